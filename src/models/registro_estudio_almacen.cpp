/*
 * Reads and writes one store record per date in the study collection, repairing the stored count
 * on each read so callers always get a usable int.
 */
#include "models/registro_estudio_almacen.h"

#include "base/campos_json.h"

#include "store/almacen.h"
#include "store/colecciones.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vellisca {

RegistroEstudioAlmacen::RegistroEstudioAlmacen(Almacen& almacen) : almacen_(almacen) {}

int RegistroEstudioAlmacen::leerBloques(const nlohmann::ordered_json& datos)
{
    const auto valor = numeroCampo(datos, "bloques");
    if (!valor || *valor < 0)
        return 0;
    // Fractions are floored and values past the int range stop one below its maximum before the
    // cast; a stored 3.9 reads as 3.
    return static_cast<int>(std::min(std::floor(*valor), double(std::numeric_limits<int>::max() - 1)));
}

int RegistroEstudioAlmacen::bloques(const QString& fecha)
{
    const auto registro = almacen_.obtener(colecciones::estudio, fecha);
    return registro ? leerBloques(registro->datos) : 0;
}

void RegistroEstudioAlmacen::guardar(const QString& fecha, int bloques)
{
    // The whole document is rewritten each time, with the date stored inside it as well as used as
    // the record id.
    nlohmann::ordered_json datos;
    datos["fecha"] = fecha.toStdString();
    datos["bloques"] = bloques;
    almacen_.guardar(colecciones::estudio, fecha, datos);
}

} // namespace vellisca
