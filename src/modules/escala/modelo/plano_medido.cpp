/*
 * Converts measured-plan records between stored JSON and PlanoMedido, and formats one
 * measurement's value for display. leerPlanoMedido repairs what it reads and also keeps the whole
 * read object in `leido`. planoMedidoAJson writes the known keys first, then copies back every key
 * of `leido` it did not write itself, so unknown keys survive a read and write.
 * normalizarPlanoMedido chains the two and is given as the normaliser to the RepositorioDocumentos
 * of colecciones::calibraciones. The kind keys of claveTipoMedicion serve both the reader, through
 * tipoMedicionDe, and the writer.
 */
#include "modules/escala/modelo/plano_medido.h"

#include "base/campos_json.h"
#include "base/numeros.h"
#include "models/unidades.h"
#include "store/colecciones.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vellisca {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

QString claveTipoMedicion(TipoMedicion tipo)
{
    switch (tipo) {
    case TipoMedicion::distancia: return u"distancia"_s;
    case TipoMedicion::polilinea: return u"polilinea"_s;
    case TipoMedicion::area: return u"area"_s;
    }
    // Reached only by a value outside the enumerators, which is written as a distance.
    return u"distancia"_s;
}

// Tries each kind's key in turn, so this stays in step with claveTipoMedicion. The match is exact
// and case-sensitive: "Area" or an empty key give nullopt, and the reader then drops that
// measurement.
std::optional<TipoMedicion> tipoMedicionDe(const QString& clave)
{
    for (const TipoMedicion tipo : {TipoMedicion::distancia, TipoMedicion::polilinea, TipoMedicion::area})
        if (claveTipoMedicion(tipo) == clave)
            return tipo;
    return std::nullopt;
}

QString nombreTipoMedicion(TipoMedicion tipo)
{
    switch (tipo) {
    case TipoMedicion::distancia: return u"Distancia"_s;
    case TipoMedicion::polilinea: return u"Longitud"_s;
    case TipoMedicion::area: return u"Área"_s;
    }
    return {};
}

int puntosMinimos(TipoMedicion tipo)
{
    return tipo == TipoMedicion::area ? 3 : 2;
}

namespace {

// A missing, non-numeric or negative value gives 0. Others are floored and capped at the int
// maximum before the cast, so the conversion cannot overflow: 1920.7 gives 1920, and 1e12 gives
// 2147483647.
int enteroNoNegativo(const Json& datos, const char* clave)
{
    const auto valor = numeroCampo(datos, clave);
    if (!valor || *valor < 0)
        return 0;
    return int(std::min(std::floor(*valor), double(std::numeric_limits<int>::max())));
}

// Gives nullopt when "puntos" is absent or not an array, or when any vertex lacks a numeric x or
// y. An empty array gives an empty vector, which the caller rejects through puntosMinimos.
std::optional<std::vector<QPointF>> leerPuntos(const Json& medicion)
{
    const auto it = medicion.find("puntos");
    if (it == medicion.end() || !it->is_array())
        return std::nullopt;
    std::vector<QPointF> puntos;
    for (const Json& punto : *it) {
        const auto x = numeroCampo(punto, "x");
        const auto y = numeroCampo(punto, "y");
        if (!x || !y)
            return std::nullopt; // one broken vertex changes the shape: the whole measure goes
        puntos.emplace_back(*x, *y);
    }
    return puntos;
}

} // namespace

PlanoMedido leerPlanoMedido(const Json& datos)
{
    PlanoMedido plano;
    // A non-object input is kept as an empty object, so the writer has nothing extra to copy back.
    plano.leido = datos.is_object() ? datos : Json::object();
    plano.nombre = textoCampo(datos, "nombre");
    plano.ancho = enteroNoNegativo(datos, "ancho");
    plano.alto = enteroNoNegativo(datos, "alto");
    if (datos.is_object())
        if (const auto it = datos.find("calibracion"); it != datos.end())
            plano.calibracion = leerCalibracion(*it);
    const auto lista = datos.is_object() ? datos.find("mediciones") : datos.end();
    if (!datos.is_object() || lista == datos.end() || !lista->is_array())
        return plano;

    // Runs parallel to plano.mediciones: entry i says that measurement i needs a new id. New ids
    // are handed out only after every kept id is in `usados`, so a generated id never takes one
    // that a later measurement carries.
    std::vector<bool> sinId;
    QSet<QString> usados;
    for (const Json& entrada : *lista) {
        if (!entrada.is_object())
            continue;
        const auto tipo = tipoMedicionDe(textoCampo(entrada, "tipo"));
        auto puntos = leerPuntos(entrada);
        if (!tipo || !puntos || int(puntos->size()) < puntosMinimos(*tipo))
            continue;
        // A distance has already passed the two-point minimum, so this only drops the extra
        // points.
        if (*tipo == TipoMedicion::distancia)
            puntos->resize(2);
        Medicion medicion{textoCampo(entrada, "id"), *tipo, std::move(*puntos)};
        // The first measurement with a given id keeps it; an empty id and every later repeat are
        // flagged.
        const bool repetido = medicion.id.isEmpty() || usados.contains(medicion.id);
        sinId.push_back(repetido);
        if (!repetido)
            usados.insert(medicion.id);
        plano.mediciones.push_back(std::move(medicion));
    }
    for (size_t i = 0; i < plano.mediciones.size(); ++i) {
        if (!sinId[i])
            continue;
        QString id;
        // The search starts at the measurement's 1-based position and counts up past taken ids.
        // For example, the third entry (i = 2) with no id tries "medicion-3" and then "medicion-4"
        // if that is taken. Each id it picks goes into `usados`, so two flagged entries never
        // share one.
        for (int n = int(i) + 1; id.isEmpty() || usados.contains(id); ++n)
            id = u"medicion-"_s + QString::number(n);
        usados.insert(id);
        plano.mediciones[i].id = id;
    }
    return plano;
}

Json planoMedidoAJson(const PlanoMedido& plano)
{
    Json datos = Json::object();
    datos["nombre"] = plano.nombre.toStdString();
    datos["ancho"] = plano.ancho;
    datos["alto"] = plano.alto;
    // A missing calibration is written as an explicit null, not left out, so the key keeps its
    // place in the order.
    datos["calibracion"] = plano.calibracion ? calibracionAJson(*plano.calibracion) : Json(nullptr);
    Json mediciones = Json::array();
    for (const Medicion& medicion : plano.mediciones) {
        Json puntos = Json::array();
        for (const QPointF& p : medicion.puntos)
            puntos.push_back({{"x", p.x()}, {"y", p.y()}});
        mediciones.push_back({{"id", medicion.id.toStdString()},
                              {"tipo", claveTipoMedicion(medicion.tipo).toStdString()},
                              {"puntos", std::move(puntos)}});
    }
    datos["mediciones"] = std::move(mediciones);
    // A key from `leido` is copied only if it was not just written, so stale stored values never
    // override the current fields.
    if (plano.leido.is_object())
        for (auto it = plano.leido.begin(); it != plano.leido.end(); ++it)
            if (!datos.contains(it.key()))
                datos[it.key()] = it.value();
    return datos;
}

Json normalizarPlanoMedido(const Json& datos)
{
    return planoMedidoAJson(leerPlanoMedido(datos));
}

RepositorioDocumentos repositorioPlanosMedidos()
{
    return RepositorioDocumentos(colecciones::calibraciones, {}, &normalizarPlanoMedido);
}

// A distance reads puntos.at(0) and at(1), which throw on fewer than two points; leerPlanoMedido
// guarantees two for that kind. An area is measured in square metres, converted to the area unit
// that areaUnitFor gives for the length unit, and shown with "²" after the unit.
QString textoMedicion(const std::optional<Calibracion>& calibracion, const Medicion& medicion, const QString& unidad)
{
    if (!calibracion)
        return u"—"_s;
    switch (medicion.tipo) {
    case TipoMedicion::distancia:
        return formatearNumero(measuredDistance(*calibracion, medicion.puntos.at(0), medicion.puntos.at(1), unidad), 3) +
               u' ' + unidad;
    case TipoMedicion::polilinea:
        return formatearNumero(measuredLength(*calibracion, medicion.puntos, false, unidad), 3) + u' ' + unidad;
    case TipoMedicion::area: {
        const double m2 = measuredArea(*calibracion, medicion.puntos);
        return formatearNumero(convertArea(m2, u"m2"_s, areaUnitFor(unidad)), 3) + u' ' + unidad + u"²"_s;
    }
    }
    // Only a value outside the enumerators gets here.
    return u"—"_s;
}

} // namespace vellisca
