/*
 * Converts lengths and areas through fixed tables of millimetres and square millimetres per unit.
 * The lookups return pointers into the static tables. convertLength, convertArea and areaUnitFor
 * go through private wrappers that throw Error for an unknown key.
 */
#include "models/unidades.h"

#include "base/error.h"
#include "base/numeros.h"

namespace vellisca {

using namespace Qt::StringLiterals;

const std::vector<UnidadLongitud>& lengthUnits()
{
    static const std::vector<UnidadLongitud> tabla = {
        {u"mm"_s, u"milímetros"_s, 1, u"mm2"_s},
        {u"cm"_s, u"centímetros"_s, 10, u"cm2"_s},
        {u"m"_s, u"metros"_s, 1000, u"m2"_s},
        {u"km"_s, u"kilómetros"_s, 1000000, u"km2"_s},
        {u"in"_s, u"pulgadas"_s, 25.4, u"ft2"_s},
        {u"ft"_s, u"pies"_s, 304.8, u"ft2"_s},
    };
    return tabla;
}

const std::vector<UnidadArea>& areaUnits()
{
    // Each factor is the square of a length factor. Square feet are 304.8 × 304.8 = 92903.04, and
    // a hectare, 100 m square, is 1e5 × 1e5 = 1e10.
    static const std::vector<UnidadArea> tabla = {
        {u"mm2"_s, u"mm²"_s, 1},
        {u"cm2"_s, u"cm²"_s, 100},
        {u"m2"_s, u"m²"_s, 1e6},
        {u"ha"_s, u"hectáreas"_s, 1e10},
        {u"km2"_s, u"km²"_s, 1e12},
        {u"ft2"_s, u"pies²"_s, 92903.04},
    };
    return tabla;
}

const QStringList& scaleUnits()
{
    static const QStringList lista = {u"mm"_s, u"cm"_s, u"m"_s};
    return lista;
}

// The pointer refers into the static table and stays valid for the whole run.
const UnidadLongitud* buscarUnidadLongitud(const QString& clave)
{
    for (const UnidadLongitud& unidad : lengthUnits())
        if (unidad.clave == clave)
            return &unidad;
    return nullptr;
}

const UnidadArea* buscarUnidadArea(const QString& clave)
{
    for (const UnidadArea& unidad : areaUnits())
        if (unidad.clave == clave)
            return &unidad;
    return nullptr;
}

namespace {

// Keys reach here from stored records too (a calibration's unit), so an unknown one is a message, not a crash.
const UnidadLongitud& unidadLongitud(const QString& clave)
{
    if (const UnidadLongitud* unidad = buscarUnidadLongitud(clave))
        return *unidad;
    throw Error(u"Unidad de longitud desconocida: «%1»."_s.arg(clave));
}

const UnidadArea& unidadArea(const QString& clave)
{
    if (const UnidadArea* unidad = buscarUnidadArea(clave))
        return *unidad;
    throw Error(u"Unidad de área desconocida: «%1»."_s.arg(clave));
}

} // namespace

double convertLength(double valor, const QString& desde, const QString& hacia)
{
    // Both keys are checked before the equality shortcut, so an unknown key throws even when both
    // keys are the same.
    const UnidadLongitud& origen = unidadLongitud(desde);
    const UnidadLongitud& destino = unidadLongitud(hacia);
    if (desde == hacia)
        return valor;
    // Converts through millimetres: 2.5 m to cm is 2.5 × 1000 / 10 = 250, then passed through
    // redondear.
    return redondear(valor * origen.mmPorUnidad / destino.mmPorUnidad);
}

double convertArea(double valor, const QString& desde, const QString& hacia)
{
    const UnidadArea& origen = unidadArea(desde);
    const UnidadArea& destino = unidadArea(hacia);
    if (desde == hacia)
        return valor;
    return redondear(valor * origen.mm2PorUnidad / destino.mm2PorUnidad);
}

QString areaUnitFor(const QString& clave)
{
    return unidadLongitud(clave).claveArea;
}

} // namespace vellisca
