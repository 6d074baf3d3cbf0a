/*
 * Stores the scale exercise score as one record in the progress collection and rebuilds it from
 * JSON, forcing both counts into a consistent, non-negative range.
 */
#include "modules/escala/modelo/marcador_ejercicios.h"

#include "base/campos_json.h"

#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/colecciones.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vellisca {

nlohmann::ordered_json marcadorAJson(const Marcador& marcador)
{
    return {{"aciertos", marcador.aciertos}, {"intentos", marcador.intentos}};
}

namespace {

int cuenta(const nlohmann::ordered_json& valor, const char* clave)
{
    const auto numero = numeroCampo(valor, clave);
    if (!numero || *numero <= 0)
        return 0;
    // Fractions are floored and huge values capped just below the int maximum, so the cast cannot
    // overflow.
    return static_cast<int>(std::min(std::floor(*numero), double(std::numeric_limits<int>::max() - 1)));
}

} // namespace

namespace {

const QString idMarcador = QStringLiteral("escala");

} // namespace

std::optional<Marcador> MarcadorEnAlmacen::leer()
{
    // No record under the escala id means no score has been saved yet, reported as nullopt.
    const auto registro = almacen().obtener(colecciones::progreso, idMarcador);
    if (!registro)
        return std::nullopt;
    return leerMarcador(registro->datos);
}

void MarcadorEnAlmacen::guardar(const Marcador& marcador)
{
    almacen().guardar(colecciones::progreso, idMarcador, marcadorAJson(marcador));
}

Marcador leerMarcador(const nlohmann::ordered_json& valor)
{
    Marcador marcador;
    marcador.intentos = cuenta(valor, "intentos");
    // Hits never exceed attempts: intentos 3.7 and aciertos 5 read back as 3 and 3.
    marcador.aciertos = std::min(cuenta(valor, "aciertos"), marcador.intentos);
    return marcador;
}

} // namespace vellisca
