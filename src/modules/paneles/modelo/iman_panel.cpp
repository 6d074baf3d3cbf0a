/*
 * Computes snapping for the panel editor. lineasIman gathers candidate x and y lines from the
 * sheet edges and middle, the margins, the composition grid, the guides when shown, and the
 * visible elements. ajustarCaja measures a box's left, centre and right (and top, centre and
 * bottom) against those lines and returns the shift and the line met on each axis. An axis with no
 * line within tolerance falls back to the grid step, when the grid is shown. The overload without
 * a LineasIman, and ajustarPunto, rebuild the lines on every call; a caller snapping repeatedly
 * can build them once and pass them in.
 */
#include "modules/paneles/modelo/iman_panel.h"

#include "base/campos_json.h"
#include "modules/paneles/modelo/geometria_panel.h"

#include <array>
#include <cmath>

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace {

// Reads a numeric field, and uses porDefecto when numeroCampo yields nothing.
double num(const Json& e, const char* clave, double porDefecto = 0)
{
    return numeroCampo(e, clave).value_or(porDefecto);
}

// Splits largo into n equal tracks separated by medianil gutters, starting at desde. Example:
// desde 10, largo 100, n 3 and medianil 5 give a width of (100 − 10) / 3 = 30 and the tracks
// 10–40, 45–75 and 80–110. The list is empty when n is below 1 or when the gutters leave no
// positive width.
std::vector<std::pair<double, double>> tramos(double desde, double largo, int n, double medianil)
{
    std::vector<std::pair<double, double>> lista;
    const double ancho = (largo - medianil * (n - 1)) / n;
    if (n < 1 || ancho <= 0)
        return lista;
    for (int i = 0; i < n; ++i) {
        const double x = desde + i * (ancho + medianil);
        lista.emplace_back(x, x + ancho);
    }
    return lista;
}

// Result of buscar: the shift that moves a measured value onto its line, and that line. linea is
// empty when nothing was within tolerance, and then desplazamiento stays 0.
struct Encuentro {
    double desplazamiento = 0;
    std::optional<double> linea;
};

// Tries every value against every line and keeps the closest pair within tolerancia. A pair
// replaces the kept one only when strictly closer, so on equal distance the earlier value (near
// edge, then centre, then far edge) and the earlier line win. Example: values 98, 110 and 122,
// lines {100, 120}, tolerance 3: 98→100 gives d 2, and 122→120 is also 2 but not smaller, so the
// shift is +2 onto 100.
Encuentro buscar(const std::vector<double>& lineas, const std::array<double, 3>& valores, double tolerancia)
{
    Encuentro mejor;
    // Only read once mejor.linea is set; the !mejor.linea test lets the first hit within tolerance
    // be taken whatever this starting 0 is.
    double distancia = 0;
    for (double v : valores)
        for (double l : lineas) {
            const double d = std::abs(l - v);
            if (d <= tolerancia && (!mejor.linea || d < distancia)) {
                mejor = {l - v, l};
                distancia = d;
            }
        }
    return mejor;
}

} // namespace

// Columns span the usable zone's width; with no columnas count there is one column covering the
// whole usable width.
std::vector<std::pair<double, double>> columnasReticula(const Json& panel)
{
    const QRectF util = geometria_panel::zonaUtil(panel);
    const Json& r = panel.at("reticula");
    return tramos(util.left(), util.width(), static_cast<int>(num(r, "columnas", 1)), num(r, "medianil"));
}

// Rows are produced only from two up, so a one-row grid adds no horizontal lines beyond the
// margins. at() throws when the panel has no reticula.
std::vector<std::pair<double, double>> filasReticula(const Json& panel)
{
    const Json& r = panel.at("reticula");
    const int filas = static_cast<int>(num(r, "filas", 1));
    if (filas < 2)
        return {};
    const QRectF util = geometria_panel::zonaUtil(panel);
    return tramos(util.top(), util.height(), filas, num(r, "medianil"));
}

// Lines are added in this order: sheet edges and middle, margins, grid tracks, guides, then
// elements. Because buscar keeps the earlier line on ties, this order decides which line is
// reported when two coincide. Hidden elements and those whose id is in excluidos add nothing, so
// an element can be kept from snapping to itself.
LineasIman lineasIman(const Json& panel, const QStringList& excluidos)
{
    LineasIman l;
    const double ancho = num(panel, "ancho"), alto = num(panel, "alto");
    const QRectF util = geometria_panel::zonaUtil(panel);
    l.verticales = {0, ancho / 2, ancho, util.left(), util.right()};
    l.horizontales = {0, alto / 2, alto, util.top(), util.bottom()};
    for (const auto& [a, b] : columnasReticula(panel)) {
        l.verticales.push_back(a);
        l.verticales.push_back(b);
    }
    for (const auto& [a, b] : filasReticula(panel)) {
        l.horizontales.push_back(a);
        l.horizontales.push_back(b);
    }
    // Guides count only while shown; any orientacion other than "v" is taken as horizontal.
    if (marcaCampo(panel.at("ayudas"), "verGuias"))
        for (const Json& g : panel.at("guias"))
            (textoCampo(g, "orientacion") == QLatin1String("v") ? l.verticales : l.horizontales).push_back(num(g, "pos"));
    for (const Json& e : panel.at("elementos")) {
        if (marcaCampo(e, "oculto") || excluidos.contains(textoCampo(e, "id")))
            continue;
        const QRectF c = geometria_panel::cajaEnvolvente(e);
        l.verticales.insert(l.verticales.end(), {c.left(), c.center().x(), c.right()});
        l.horizontales.insert(l.horizontales.end(), {c.top(), c.center().y(), c.bottom()});
    }
    return l;
}

// Vertical lines give dx and horizontal lines give dy, each axis on its own, so a box can meet a
// line on one axis and the grid on the other.
AjusteIman ajustarCaja(const Json& panel, const LineasIman& lineas, const QRectF& caja, double tolerancia)
{
    AjusteIman ajuste;
    const Encuentro v = buscar(lineas.verticales, {caja.left(), caja.center().x(), caja.right()}, tolerancia);
    const Encuentro h = buscar(lineas.horizontales, {caja.top(), caja.center().y(), caja.bottom()}, tolerancia);
    ajuste.dx = v.desplazamiento;
    ajuste.lineaV = v.linea;
    ajuste.dy = h.desplazamiento;
    ajuste.lineaH = h.linea;
    const Json& ayudas = panel.at("ayudas");
    const double paso = num(ayudas, "cuadricula");
    // The grid is only a fallback. It applies when shown with a positive step, only on an axis
    // where no line was found, and only to the left or top edge.
    if (marcaCampo(ayudas, "verCuadricula") && paso > 0) {
        auto cuadricula = [&](double valor, double& desplazamiento) {
            // Example: step 10, tolerance 3, left edge 47: round(4.7) × 10 = 50, and the distance
            // 3 ≤ 3, so dx becomes +3. At 44 the nearest multiple is 40, at distance 4, so dx
            // stays 0.
            const double cercano = std::round(valor / paso) * paso;
            if (std::abs(cercano - valor) <= tolerancia)
                desplazamiento = cercano - valor;
        };
        if (!v.linea)
            cuadricula(caja.left(), ajuste.dx);
        if (!h.linea)
            cuadricula(caja.top(), ajuste.dy);
    }
    return ajuste;
}

// Rebuilds the whole line set from the panel on every call.
AjusteIman ajustarCaja(const Json& panel, const QRectF& caja, double tolerancia, const QStringList& excluidos)
{
    return ajustarCaja(panel, lineasIman(panel, excluidos), caja, tolerancia);
}

// A point is a zero-size box, so its left, centre and right coincide and it snaps to the nearest
// line on each axis; no element is excluded. When salida is non-null it receives the full
// adjustment, including the lines met.
QPointF ajustarPunto(const Json& panel, const QPointF& p, double tolerancia, AjusteIman* salida)
{
    const AjusteIman a = ajustarCaja(panel, QRectF(p, QSizeF(0, 0)), tolerancia, {});
    if (salida)
        *salida = a;
    return {p.x() + a.dx, p.y() + a.dy};
}

} // namespace vellisca
