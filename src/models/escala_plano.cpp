/*
 * Ties a panel element's paper box, in mm, to the drawing region it shows, in metres, at a true
 * scale 1:N. `planScale` derives N from the two widths. `setPlanScale` and `setPlanRegion` both
 * rebuild the box about the element's present centre, so the drawing stays centred when either one
 * changes. Each function returns a changed copy. The element must carry `x`, `y`, `ancho`, `alto`
 * and a `region` with the same four keys, or `at` throws.
 */
#include "models/escala_plano.h"

#include "models/panel.h"
#include "models/tablas_panel.h"

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace {

QPointF centro(const Json& e)
{
    return {e.at("x").get<double>() + e.at("ancho").get<double>() / 2,
            e.at("y").get<double>() + e.at("alto").get<double>() / 2};
}

// `e` is taken by value, so the result is a copy with only the four box keys replaced.
Json conCaja(Json e, const QRectF& caja)
{
    e["x"] = numeroJson(caja.x());
    e["y"] = numeroJson(caja.y());
    e["ancho"] = numeroJson(caja.width());
    e["alto"] = numeroJson(caja.height());
    return e;
}

} // namespace

QRectF regionPlano(const Json& e)
{
    const Json& r = e.at("region");
    return {r.at("x").get<double>(), r.at("y").get<double>(), r.at("ancho").get<double>(), r.at("alto").get<double>()};
}

double planScale(const Json& e)
{
    // For a region 10 m wide in a box 100 mm wide: 10 × 1000 / 100 = 100, so 1:100.
    return regionPlano(e).width() * 1000 / e.at("ancho").get<double>();
}

QSizeF regionSizeAtScale(const QRectF& region, double n)
{
    return {region.width() * 1000 / n, region.height() * 1000 / n};
}

double largestFittingScale(const QRectF& region, const QSizeF& caja)
{
    for (const double n : standardScales()) {
        const QSizeF tamano = regionSizeAtScale(region, n);
        // The 1e-6 mm tolerance absorbs rounding, so a region that exactly fills the box at N
        // still counts as fitting.
        if (tamano.width() <= caja.width() + 0.000001 && tamano.height() <= caja.height() + 0.000001)
            return n;
    }
    return 10000;
}

QRectF placeRegionAtScale(const QRectF& region, double n, const QPointF& centro)
{
    const QSizeF tamano = regionSizeAtScale(region, n);
    return {centro.x() - tamano.width() / 2, centro.y() - tamano.height() / 2, tamano.width(), tamano.height()};
}

Json setPlanScale(const Json& e, double n)
{
    return conCaja(e, placeRegionAtScale(regionPlano(e), n, centro(e)));
}

Json setPlanRegion(const Json& e, const QRectF& region)
{
    // The scale is read from the old element before the region is replaced. For example, at 1:100
    // a new region of 8 × 6 m gives an 80 × 60 mm box about the old centre.
    Json resultado = conCaja(e, placeRegionAtScale(region, planScale(e), centro(e)));
    resultado["region"] = Json{{"x", numeroJson(region.x())},
                               {"y", numeroJson(region.y())},
                               {"ancho", numeroJson(region.width())},
                               {"alto", numeroJson(region.height())}};
    return resultado;
}

} // namespace vellisca
