/*
 * Builds a fixed catalogue of plan symbols. Each entry pairs an id, a name, a category, a default
 * width W and depth D, search keywords, and a recipe that turns W and D into a list of drawing
 * primitives centred on the origin. The small builders fill Primitiva with designated
 * initialisers; the recipes combine them, and colocar turns and moves a whole sub-symbol, such as
 * a chair, into place around another. catalogoSimbolos builds the list on its first call and keeps
 * it in a function-local static, so the pointers that buscarSimbolo and filtrarSimbolos return
 * point into that one vector. Sizes read as metres: the 60 cm cabinet has depth 0.6.
 */
#include "models/catalogo_simbolos.h"

#include "base/busqueda.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellisca {

namespace {

using Lista = std::vector<Primitiva>;
using T = TrazoPrimitiva;
using R = RellenoPrimitiva;

constexpr double pi = std::numbers::pi;

// Halves go up, as everywhere in the program.
int redondeo(double v)
{
    // Adding 0.5 and flooring sends halves upward even below zero: 2.5 gives 3 and −2.5 gives −2.
    return int(std::floor(v + 0.5));
}

Primitiva rect(double x, double y, double w, double h, double radio = 0, T trazo = T::base, R relleno = R::ninguno)
{
    return {.t = TipoPrimitiva::rect, .x = x, .y = y, .w = w, .h = h, .r = radio, .trazo = trazo, .relleno = relleno};
}

Primitiva cuerpo(double W, double D, double radio = 0)
{
    // A W × D rectangle centred on the origin and filled with the symbol colour; it is the outline
    // most recipes start from.
    return rect(-W / 2, -D / 2, W, D, radio, T::base, R::color);
}

Primitiva linea(std::vector<QPointF> puntos, T trazo = T::base, R relleno = R::ninguno, bool cerrada = false)
{
    return {.t = TipoPrimitiva::lin, .pts = std::move(puntos), .cerrada = cerrada, .trazo = trazo, .relleno = relleno};
}

Primitiva contorno(std::vector<QPointF> puntos, R relleno, T trazo = T::base)
{
    return linea(std::move(puntos), trazo, relleno, true);
}

Primitiva circulo(double x, double y, double radio, T trazo = T::base, R relleno = R::ninguno)
{
    return {.t = TipoPrimitiva::circ, .x = x, .y = y, .r = radio, .trazo = trazo, .relleno = relleno};
}

Primitiva elipse(double x, double y, double rx, double ry, T trazo = T::base, R relleno = R::ninguno)
{
    return {.t = TipoPrimitiva::elipse, .x = x, .y = y, .rx = rx, .ry = ry, .trazo = trazo, .relleno = relleno};
}

Primitiva arco(double x, double y, double radio, double a0, double a1, T trazo = T::base)
{
    return {.t = TipoPrimitiva::arco, .x = x, .y = y, .r = radio, .a0 = a0, .a1 = a1, .trazo = trazo};
}

Primitiva texto(double x, double y, const QString& contenido, double tam)
{
    return {.t = TipoPrimitiva::texto, .x = x, .y = y, .texto = contenido, .tam = tam};
}

// A line and a filled head whose tip is (x2, y2).
void flecha(Lista& l, double x1, double y1, double x2, double y2, double s)
{
    l.push_back(linea({{x1, y1}, {x2, y2}}));
    const double theta = std::atan2(y2 - y1, x2 - x1);
    // The two back corners of the head lie s behind the tip, at ±0.45 rad around the line's
    // direction, so the head points along the line from (x1, y1) to (x2, y2).
    l.push_back(contorno({{x2, y2},
                          {x2 - s * std::cos(theta - 0.45), y2 - s * std::sin(theta - 0.45)},
                          {x2 - s * std::cos(theta + 0.45), y2 - s * std::sin(theta + 0.45)}},
                         R::tinta));
}

// A crown of n lobes: the radius dips by k at the middle of every lobe.
Primitiva ondulada(double rx, double ry, int n, double k)
{
    std::vector<QPointF> puntos;
    const int total = 6 * n;
    for (int j = 0; j < total; ++j) {
        const double phi = 2 * pi * j / total;
        // Six points per lobe, with the radius scaled by f. With n = 9 and k = 0.12 there are 54
        // points; f is 0.88 where cos(nφ) = 1 (φ = 0, 2π/9, …) and 1 halfway between those angles.
        const double f = 1 - k * (0.5 + 0.5 * std::cos(n * phi));
        puntos.emplace_back(std::cos(phi) * rx * f, std::sin(phi) * ry * f);
    }
    return contorno(std::move(puntos), R::color);
}

// The list turned by alfa about the origin and moved by (dx, dy); shapes that cannot turn become outlines.
Lista colocar(const Lista& lista, double dx, double dy, double alfa)
{
    const double c = std::cos(alfa), s = std::sin(alfa);
    // Rotates first and then translates, so dx and dy are not rotated.
    auto mover = [&](double x, double y) { return QPointF(x * c - y * s + dx, x * s + y * c + dy); };
    Lista salida;
    for (Primitiva p : lista) {
        switch (p.t) {
        case TipoPrimitiva::rect:
            // A turned rectangle is no longer axis-aligned, so it becomes a closed four-point
            // outline and its corner radius is dropped.
            p.pts = {mover(p.x, p.y), mover(p.x + p.w, p.y), mover(p.x + p.w, p.y + p.h), mover(p.x, p.y + p.h)};
            p.t = TipoPrimitiva::lin;
            p.cerrada = true;
            p.r = 0;
            break;
        case TipoPrimitiva::elipse:
            p.pts.clear();
            // The ellipse becomes a closed 24-point polygon, each point placed and then turned.
            for (int j = 0; j < 24; ++j) {
                const double phi = 2 * pi * j / 24;
                p.pts.push_back(mover(p.x + std::cos(phi) * p.rx, p.y + std::sin(phi) * p.ry));
            }
            p.t = TipoPrimitiva::lin;
            p.cerrada = true;
            break;
        case TipoPrimitiva::lin:
            for (QPointF& punto : p.pts)
                punto = mover(punto.x(), punto.y());
            break;
        case TipoPrimitiva::circ:
        case TipoPrimitiva::texto:
        // Circles, text and arcs move only their anchor. Text keeps its orientation, while an arc
        // also shifts both of its angles by alfa so that it turns with the rest.
        case TipoPrimitiva::arco: {
            const QPointF centro = mover(p.x, p.y);
            p.x = centro.x();
            p.y = centro.y();
            if (p.t == TipoPrimitiva::arco) {
                p.a0 += alfa;
                p.a1 += alfa;
            }
            break;
        }
        }
        salida.push_back(std::move(p));
    }
    return salida;
}

void agregar(Lista& l, const Lista& mas)
{
    l.insert(l.end(), mas.begin(), mas.end());
}

// Thin lines from (x, y0) to (x, y1) at x = desde, desde + paso, … while x < hasta; counted, not summed, so that
// rounding never adds or drops a line.
template <typename F>
void cadaPaso(double desde, double paso, double hasta, F hacer)
{
    for (int i = 0;; ++i) {
        const double x = desde + i * paso;
        // The negated test ends the loop on NaN as well, and it draws nothing at all when desde is
        // not below hasta.
        if (!(x < hasta))
            break;
        hacer(x);
    }
}

// ---- Recipes ------------------------------------------------------------------------------------------------------

Lista silla(double W, double D)
{
    // The seat covers the part from 0.18·D onward, and the backrest is a 0.16·D strip at the
    // negative-y edge, leaving a 0.02·D gap between them. colocar depends on this when it turns
    // chairs so their backs face outward.
    return {rect(-W / 2, -D / 2 + 0.18 * D, W, 0.82 * D, 0.03, T::base, R::color),
            rect(-W / 2, -D / 2, W, 0.16 * D, 0.03, T::base, R::color)};
}

Lista escaleraRecta(double W, double D)
{
    // Risers about 0.28 apart, at least two. At the default D of 4.2 that gives 15 risers of 0.28
    // and 14 tread lines.
    const int n = std::max(2, redondeo(D / 0.28));
    const double r = D / n;
    Lista l{cuerpo(W, D)};
    for (int k = 1; k < n; ++k)
        l.push_back(linea({{-W / 2, -D / 2 + k * r}, {W / 2, -D / 2 + k * r}}, T::fino));
    const double c = -D / 2 + 0.62 * D;
    // A zigzag break line across the flight at 62 % of the depth.
    l.push_back(linea({{-W / 2, c + 0.18 * W}, {-0.05 * W, c + 0.18 * W}, {0.05 * W, c - 0.12 * W}, {W / 2, c - 0.12 * W}}));
    // The arrow runs from half a tread inside the positive-y end to near the negative-y end, next
    // to the SUBE label.
    flecha(l, 0, D / 2 - r / 2, 0, -D / 2 + 0.6 * r, std::min(0.15, 0.2 * W));
    l.push_back(texto(0.08 * W, D / 2 - 0.2 * r, QStringLiteral("SUBE"), std::min(0.14, 0.14 * W)));
    return l;
}

Lista escaleraU(double W, double D)
{
    // Two flights, each f wide, with a 0.1 gap between them, and a landing l0 deep that is at most
    // the flight width. At 2.2 × 3.6: f = 1.05, l0 = min(1.26, 1.05) = 1.05, L = 2.55, so n =
    // round(9.11) = 9 and o ≈ 0.283.
    const double f = (W - 0.1) / 2;
    const double l0 = std::min(0.35 * D, f);
    const double L = D - l0;
    const int n = std::max(2, redondeo(L / 0.28));
    const double o = L / n;
    const double e = -D / 2 + l0;
    Lista l{cuerpo(W, D)};
    // These two lines at x = ±0.05 are the central wall, running from the landing edge to the
    // positive-y end.
    l.push_back(linea({{-0.05, e}, {-0.05, D / 2}}));
    l.push_back(linea({{0.05, e}, {0.05, D / 2}}));
    l.push_back(linea({{-W / 2, e}, {W / 2, e}}, T::fino));
    for (int k = 1; k < n; ++k) {
        const double y = e + k * o;
        l.push_back(linea({{-W / 2, y}, {-0.05, y}}, T::fino));
        l.push_back(linea({{0.05, y}, {W / 2, y}}, T::fino));
    }
    // The walking path goes up the left flight and across the landing, and the arrow then comes
    // down the right flight.
    l.push_back(linea({{-0.05 - f / 2, D / 2 - o / 2}, {-0.05 - f / 2, e - l0 / 2}, {0.05 + f / 2, e - l0 / 2}}));
    flecha(l, 0.05 + f / 2, e - l0 / 2, 0.05 + f / 2, D / 2 - 1.2 * o, std::min(0.15, 0.25 * f));
    return l;
}

Lista escaleraCaracol(double W, double)
{
    const double R0 = W / 2;
    // The centre post has a radius of at least 0.06, whatever the diameter.
    Lista l{circulo(0, 0, R0, T::base, R::color), circulo(0, 0, std::max(0.06, 0.12 * R0))};
    for (int k = 0; k < 12; ++k) {
        const double a = 2 * pi * k / 12;
        l.push_back(linea({{std::cos(a) * 0.12 * R0, std::sin(a) * 0.12 * R0}, {std::cos(a) * R0, std::sin(a) * R0}},
                          T::fino));
    }
    // The arc runs from 0.6π to 2.3π, which is 1.7π (306°), so it stops short of closing the
    // circle.
    l.push_back(arco(0, 0, 0.62 * R0, 0.6 * pi, 2.3 * pi));
    return l;
}

Lista rampa(double W, double D)
{
    Lista l{cuerpo(W, D), linea({{-W / 2, D / 2}, {0, -D / 2}, {W / 2, D / 2}}, T::fino)};
    flecha(l, 0, D / 2 - 0.1, 0, -D / 2 + 0.15, std::min(0.18, 0.2 * W));
    l.push_back(texto(0.06 * W, D / 2 - 0.15, QStringLiteral("RAMPA"), std::min(0.14, 0.12 * W)));
    return l;
}

Lista sofa(double W, double D)
{
    // a is the armrest width and b the backrest depth, each capped. The seat between the arms is
    // split into cushions about 0.6 wide: at W 2.1, a = 0.2, the span is 1.7, n = round(2.83) = 3,
    // giving two dividers.
    const double a = std::min(0.2, 0.12 * W);
    const double b = std::min(0.22, 0.25 * D);
    Lista l{cuerpo(W, D, 0.06), rect(-W / 2, -D / 2, W, b, 0.05), rect(-W / 2, -D / 2, a, D, 0.05),
            rect(W / 2 - a, -D / 2, a, D, 0.05)};
    const int n = std::max(1, redondeo((W - 2 * a) / 0.6));
    const double o = (W - 2 * a) / n;
    for (int k = 1; k < n; ++k)
        l.push_back(linea({{-W / 2 + a + k * o, -D / 2 + b}, {-W / 2 + a + k * o, D / 2 - 0.04}}, T::fino));
    return l;
}

Lista sofaL(double W, double D)
{
    // An L outline whose two arms are 0.9 deep, whatever W and D are; the fine lines mark the back
    // and the inner corner.
    return {contorno({{-W / 2, -D / 2}, {W / 2, -D / 2}, {W / 2, -D / 2 + 0.9}, {-W / 2 + 0.9, -D / 2 + 0.9},
                      {-W / 2 + 0.9, D / 2}, {-W / 2, D / 2}},
                     R::color),
            linea({{-W / 2 + 0.2, D / 2}, {-W / 2 + 0.2, -D / 2 + 0.2}, {W / 2, -D / 2 + 0.2}}, T::fino),
            linea({{-W / 2 + 0.2, -D / 2 + 0.9}, {-W / 2 + 0.9, -D / 2 + 0.9}}, T::fino)};
}

Lista sillon(double W, double D)
{
    const double a = std::min(0.16, 0.18 * W);
    return {cuerpo(W, D, 0.08), rect(-W / 2, -D / 2, W, 0.25 * D, 0.06), rect(-W / 2, -D / 2, a, D, 0.06),
            rect(W / 2 - a, -D / 2, a, D, 0.06)};
}

Lista mesa(double W, double D)
{
    return {cuerpo(W, D, 0.04), rect(-W / 2 + 0.05, -D / 2 + 0.05, W - 0.1, D - 0.1, 0.03, T::fino)};
}

Lista comedor(double W, double D)
{
    const Lista s = silla(0.45, 0.45);
    // Chairs per long side is floor(W / 0.6), with at least one. A 1.2-wide table gets two per
    // side, and its D of 0.8 is under 0.85, so no chairs go at the ends: four in all.
    const int n = std::max(1, int(std::floor(W / 0.6)));
    Lista l;
    for (int k = 0; k < n; ++k) {
        const double x = -W / 2 + (W / n) * (k + 0.5);
        // Chairs sit 0.135 beyond the edge. The far row is turned by π so that its backrest, drawn
        // at negative y, also points away from the table.
        agregar(l, colocar(s, x, -D / 2 - 0.135, 0));
        agregar(l, colocar(s, x, D / 2 + 0.135, pi));
    }
    if (D >= 0.85) {
        agregar(l, colocar(s, -W / 2 - 0.135, 0, -pi / 2));
        agregar(l, colocar(s, W / 2 + 0.135, 0, pi / 2));
    }
    l.push_back(cuerpo(W, D, 0.02));
    return l;
}

Lista mesaRedonda(double W, double)
{
    const double R0 = W / 2;
    // One chair per 0.6 of circumference, at least three. At W 1.1: 2π · 0.55 / 0.6 ≈ 5.76,
    // rounded to 6.
    const int n = std::max(3, redondeo(2 * pi * R0 / 0.6));
    const Lista s = silla(0.42, 0.42);
    Lista l;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * pi * k / n;
        // Turned by a + π/2 so that the backrest, drawn at negative y, ends up pointing outward
        // along the angle a.
        agregar(l, colocar(s, std::cos(a) * (R0 + 0.12), std::sin(a) * (R0 + 0.12), a + pi / 2));
    }
    l.push_back(circulo(0, 0, R0, T::base, R::color));
    return l;
}

Lista muebleTv(double W, double D)
{
    return {cuerpo(W, D), rect(-0.4 * W, -D / 2 + 0.15 * D, 0.8 * W, 0.25 * D, 0, T::base, R::tinta)};
}

Lista diagonales(double W, double D, Lista l)
{
    l.push_back(linea({{-W / 2, -D / 2}, {W / 2, D / 2}}, T::fino));
    l.push_back(linea({{W / 2, -D / 2}, {-W / 2, D / 2}}, T::fino));
    return l;
}

Lista aparador(double W, double D)
{
    return diagonales(W, D, {cuerpo(W, D)});
}

Lista cama(double W, double D)
{
    // Two pillows from a width of 1.2 up, otherwise one. At W 1.4 each pillow is (1.4 − 0.2) / 2 −
    // 0.05 = 0.55 wide, with a 0.1 gap between them.
    const int p = W >= 1.2 ? 2 : 1;
    const double q = (W - 0.2) / p - 0.05;
    Lista l{cuerpo(W, D, 0.03), rect(-W / 2, -D / 2, W, 0.06, 0, T::base, R::tinta)};
    for (int k = 0; k < p; ++k)
        l.push_back(rect(-W / 2 + 0.1 + k * (q + 0.1), -D / 2 + 0.12, q, 0.32, 0.08));
    // The turned-back sheet: a straight line at 32 % of the depth, and a fine diagonal from it
    // down to 44 %.
    l.push_back(linea({{-W / 2, -D / 2 + 0.32 * D}, {W / 2, -D / 2 + 0.32 * D}}));
    l.push_back(linea({{-W / 2, -D / 2 + 0.32 * D}, {W / 2, -D / 2 + 0.44 * D}}, T::fino));
    return l;
}

Lista cuna(double W, double D)
{
    Lista l{cuerpo(W, D, 0.02), rect(-W / 2 + 0.04, -D / 2 + 0.04, W - 0.08, D - 0.08, 0, T::fino)};
    // Bars every 0.1 on both long sides, starting 0.1 in from one end and stopping before 0.05
    // from the other.
    cadaPaso(-W / 2 + 0.1, 0.1, W / 2 - 0.05, [&](double x) {
        l.push_back(linea({{x, -D / 2}, {x, -D / 2 + 0.04}}, T::fino));
        l.push_back(linea({{x, D / 2 - 0.04}, {x, D / 2}}, T::fino));
    });
    return l;
}

Lista velador(double W, double D)
{
    const double s = std::min(W, D);
    return {cuerpo(W, D), circulo(0, 0, 0.25 * s, T::fino), linea({{-0.18 * s, 0}, {0.18 * s, 0}}, T::fino),
            linea({{0, -0.18 * s}, {0, 0.18 * s}}, T::fino)};
}

Lista ropero(double W, double D)
{
    const double y = -D / 2 + 0.45 * D;
    Lista l{cuerpo(W, D), linea({{-W / 2 + 0.05, y}, {W / 2 - 0.05, y}}, T::discontinuo)};
    // Doors about 0.5 wide: at 1.5 wide that makes three doors, so two divider ticks.
    const int n = std::max(1, redondeo(W / 0.5));
    for (int k = 1; k < n; ++k)
        l.push_back(linea({{-W / 2 + k * W / n, D / 2 - 0.05}, {-W / 2 + k * W / n, D / 2}}));
    // Hangers drawn as short slanted strokes every 0.25 along the dashed rail.
    cadaPaso(-W / 2 + 0.15, 0.25, W / 2 - 0.1,
             [&](double x) { l.push_back(linea({{x - 0.06, y - 0.18}, {x + 0.06, y + 0.18}}, T::fino)); });
    return l;
}

Lista inodoro(double W, double D)
{
    // The tank takes 28 % of the depth, and the bowl ellipse fills the rest.
    const double t = 0.28 * D;
    return {rect(-W / 2, -D / 2, W, t, 0.03, T::base, R::color),
            elipse(0, -D / 2 + t + (D - t) / 2, 0.42 * W, (D - t) / 2, T::base, R::color),
            elipse(0, -D / 2 + t + 0.55 * (D - t), 0.28 * W, 0.32 * (D - t), T::fino)};
}

Lista lavatorio(double W, double D)
{
    return {cuerpo(W, D, 0.03), elipse(0, 0.06 * D, 0.36 * W, 0.32 * D, T::fino),
            circulo(0, -D / 2 + 0.07, 0.025, T::base, R::tinta)};
}

Lista lavatorioPedestal(double W, double D)
{
    return {elipse(0, 0, W / 2, D / 2, T::base, R::color), elipse(0, 0.08 * D, 0.34 * W, 0.28 * D, T::fino),
            linea({{-W / 2, -D / 2}, {W / 2, -D / 2}})};
}

Lista ducha(double W, double D)
{
    Lista l = diagonales(W, D, {cuerpo(W, D)});
    l.push_back(circulo(0, 0, 0.04, T::base, R::fondo));
    return l;
}

Lista tina(double W, double D)
{
    return {cuerpo(W, D, 0.04), rect(-W / 2 + 0.07, -D / 2 + 0.07, W - 0.14, D - 0.14, 0.3 * std::min(W, D), T::fino),
            circulo(W / 2 - 0.2, 0, 0.03, T::base, R::tinta)};
}

Lista urinario(double W, double D)
{
    return {contorno({{-W / 2, -D / 2}, {W / 2, -D / 2}, {W / 2, 0}, {0, D / 2}, {-W / 2, 0}}, R::color),
            circulo(0, 0, 0.025, T::base, R::tinta)};
}

Lista cocina(double W, double D)
{
    // Burner radius follows the smaller side, with the rear pair slightly larger than the front
    // pair.
    const double b = 0.16 * std::min(W, D);
    return {cuerpo(W, D), circulo(-W / 4, -D / 4 + 0.04, b), circulo(W / 4, -D / 4 + 0.04, b),
            circulo(-W / 4, D / 4, 0.8 * b), circulo(W / 4, D / 4, 0.8 * b)};
}

Lista lavaderoCocina(double W, double D)
{
    const double s = std::min(0.4, 0.45 * W);
    return {cuerpo(W, D), rect(-W / 2 + 0.06, -D / 2 + 0.06, s, D - 0.12, 0.04, T::fino),
            linea({{W / 2 - 0.06, -D / 2 + 0.1}, {-W / 2 + s + 0.11, -D / 2 + 0.1}}, T::fino),
            linea({{-W / 2 + s + 0.12, -D / 2 + 0.16}, {W / 2 - 0.06, -D / 2 + 0.16}}, T::fino),
            circulo(-W / 2 + 0.06 + s / 2, 0, 0.02, T::base, R::tinta)};
}

Lista refrigeradora(double W, double D)
{
    return {cuerpo(W, D), linea({{-W / 2, D / 2 - 0.06}, {W / 2, D / 2 - 0.06}}, T::fino),
            texto(-0.2 * W, 0.05, QStringLiteral("R"), 0.3 * std::min(W, D))};
}

Lista muebleBajo(double W, double D)
{
    return {cuerpo(W, D), linea({{-W / 2, D / 2 - 0.05}, {W / 2, D / 2 - 0.05}}, T::fino)};
}

Lista lavadora(double W, double D)
{
    const double s = std::min(W, D);
    return {cuerpo(W, D, 0.02), circulo(0, 0.03, 0.32 * s), circulo(0, 0.03, 0.22 * s, T::fino)};
}

Lista lavaderoRopa(double W, double D)
{
    return {cuerpo(W, D, 0.02), rect(-W / 2 + 0.05, -D / 2 + 0.05, W - 0.1, 0.55 * D, 0.03, T::fino),
            linea({{-W / 2 + 0.08, 0.2 * D}, {W / 2 - 0.08, 0.2 * D}}, T::fino)};
}

Lista escritorio(double W, double D)
{
    return {cuerpo(W, D, 0.02), rect(-0.2 * W, -D / 2 + 0.06, 0.4 * W, 0.05, 0, T::base, R::tinta),
            rect(-0.15 * W, 0.02 * D, 0.3 * W, 0.2 * D, 0.02, T::fino)};
}

Lista sillaOficina(double W, double)
{
    const double R0 = W / 2;
    Lista l;
    for (int k = 0; k < 5; ++k) {
        const double a = -pi / 2 + 2 * pi * k / 5;
        const QPointF punta(std::cos(a) * R0, std::sin(a) * R0);
        l.push_back(linea({{0, 0}, punta}, T::fino));
        l.push_back(circulo(punta.x(), punta.y(), 0.025));
    }
    l.push_back(circulo(0, 0.02, 0.65 * R0, T::base, R::color));
    l.push_back(rect(-0.6 * R0, -0.75 * R0, 1.2 * R0, 0.25 * R0, 0.04, T::base, R::color));
    return l;
}

Lista librero(double W, double D)
{
    Lista l{cuerpo(W, D)};
    cadaPaso(-W / 2 + 0.08, 0.07, W / 2 - 0.04,
             [&](double x) { l.push_back(linea({{x, -D / 2 + 0.04}, {x, D / 2 - 0.04}}, T::fino)); });
    return l;
}

Lista arbol(double W, double D)
{
    // A crown of nine lobes with a dark trunk dot, and six branch lines turned 0.3 rad off the
    // axes.
    Lista l{ondulada(W / 2, D / 2, 9, 0.12), circulo(0, 0, 0.05 * std::min(W, D), T::base, R::tinta)};
    for (int k = 0; k < 6; ++k) {
        const double a = 2 * pi * k / 6 + 0.3;
        l.push_back(linea({{0, 0}, {std::cos(a) * 0.3 * W, std::sin(a) * 0.3 * D}}, T::fino));
    }
    return l;
}

Lista arbusto(double W, double D)
{
    return {ondulada(W / 2, D / 2, 7, 0.18), ondulada(0.25 * W, 0.25 * D, 5, 0.2)};
}

Lista maceta(double W, double)
{
    return {circulo(0, 0, W / 2, T::base, R::color), circulo(0, 0, 0.4 * W, T::fino),
            ondulada(0.32 * W, 0.32 * W, 6, 0.25)};
}

Lista persona(double W, double D)
{
    return {elipse(0, 0, W / 2, D / 2, T::base, R::color), circulo(0, 0, 0.4 * std::min(W, D), T::base, R::suave)};
}

Lista piano(double W, double D)
{
    Lista l{cuerpo(W, D), rect(-W / 2, D / 2 - 0.22 * D, W, 0.22 * D, 0, T::fino)};
    // Dark keys W/52 wide every W/13, starting W/26 in. The positions are −W/2 + W/26 + i·W/13
    // while they stay below W/2, which holds for i = 0 to 12, so there are thirteen keys.
    cadaPaso(-W / 2 + W / 26, W / 13, W / 2,
             [&](double x) { l.push_back(rect(x, D / 2 - 0.22 * D, W / 52, 0.12 * D, 0, T::base, R::tinta)); });
    return l;
}

Lista automovil(double W, double D)
{
    return {cuerpo(W, D, 0.3), rect(-W / 2 + 0.12, -D / 2 + 0.28 * D, W - 0.24, 0.18 * D, 0.08, T::fino),
            rect(-W / 2 + 0.12, 0.14 * D, W - 0.24, 0.22 * D, 0.08, T::fino)};
}

Lista norte(double W, double)
{
    const double R0 = W / 2;
    // The arrow points toward negative y, and the N sits just beyond that edge of the circle.
    return {circulo(0, 0, R0, T::base, R::fondo),
            contorno({{0, -R0}, {0.38 * R0, 0.55 * R0}, {0, 0.25 * R0}, {-0.38 * R0, 0.55 * R0}}, R::tinta),
            texto(-0.17 * R0, -1.08 * R0, QStringLiteral("N"), 0.5 * R0)};
}

Lista nivel(double W, double)
{
    const double R0 = W / 2;
    // Two opposite quadrants are filled with ink and the other two left as background.
    return {circulo(0, 0, R0, T::base, R::fondo), linea({{-R0, 0}, {R0, 0}}), linea({{0, -R0}, {0, R0}}),
            contorno({{0, -R0}, {R0, -R0}, {R0, 0}, {0, 0}}, R::tinta),
            contorno({{0, 0}, {-R0, 0}, {-R0, R0}, {0, R0}}, R::tinta)};
}

Lista eje(double W, double)
{
    return {circulo(0, 0, W / 2, T::base, R::fondo), texto(-0.15 * W, 0.17 * W, QStringLiteral("A"), 0.45 * W)};
}

Lista corte(double W, double D)
{
    const double s = std::min(0.2, 0.3 * D);
    Lista l{linea({{-W / 2, 0}, {W / 2, 0}}, T::discontinuo)};
    // Both arrows start on the cut line and point toward negative y; the A labels sit just outside
    // each end.
    flecha(l, -W / 2, 0, -W / 2, -D / 2, s);
    flecha(l, W / 2, 0, W / 2, -D / 2, s);
    l.push_back(texto(-W / 2 - 0.25, 0.12, QStringLiteral("A"), std::min(0.35, 0.4 * D)));
    l.push_back(texto(W / 2 + 0.06, 0.12, QStringLiteral("A"), std::min(0.35, 0.4 * D)));
    return l;
}

std::vector<EntradaCatalogo> crearCatalogo()
{
    // Category names are taken from CATEGORIAS by index, so the catalogue depends on the order of
    // that array.
    const QString escaleras = CATEGORIAS[5], sala = CATEGORIAS[0], dormitorio = CATEGORIAS[1], bano = CATEGORIAS[2],
                  cocinaYLavanderia = CATEGORIAS[3], estudio = CATEGORIAS[4], vegetacion = CATEGORIAS[6],
                  personas = CATEGORIAS[7], equipamiento = CATEGORIAS[8], plano = CATEGORIAS[9];
    // Converts the UTF-8 literals once while the list is built.
    auto e = [](const char* id, const char* nombre, const QString& categoria, double W, double D, const char* claves,
                RecetaSimbolo receta) {
        return EntradaCatalogo{QString::fromUtf8(id), QString::fromUtf8(nombre), categoria, W, D,
                               QString::fromUtf8(claves), receta};
    };
    // This order is the order filtrarSimbolos returns its matches in, and it is the order in which
    // buscarSimbolo checks ids.
    return {
        e("escalera-recta", "Escalera recta", escaleras, 1, 4.2, "escalera tramo gradas peldaños stairs", escaleraRecta),
        e("escalera-u", "Escalera en U (dos tramos)", escaleras, 2.2, 3.6, "escalera ida y vuelta descanso", escaleraU),
        e("escalera-caracol", "Escalera de caracol", escaleras, 1.6, 1.6, "escalera helicoidal circular",
          escaleraCaracol),
        e("rampa", "Rampa", escaleras, 1.2, 6, "rampa pendiente accesibilidad", rampa),
        e("sofa-3", "Sofá de 3 cuerpos", sala, 2.1, 0.9, "sofa sillon sala living", sofa),
        e("sofa-2", "Sofá de 2 cuerpos", sala, 1.6, 0.9, "sofa loveseat sala", sofa),
        e("sofa-l", "Sofá en L", sala, 2.6, 2, "sofa esquinero seccional sala", sofaL),
        e("sillon", "Sillón individual", sala, 0.85, 0.85, "sillon butaca poltrona", sillon),
        e("mesa-centro", "Mesa de centro", sala, 1.1, 0.6, "mesa centro sala", mesa),
        e("mesa-4", "Comedor de 4 sillas", sala, 1.2, 0.8, "mesa comedor sillas", comedor),
        e("mesa-6", "Comedor de 6 sillas", sala, 1.8, 0.9, "mesa comedor sillas", comedor),
        e("mesa-redonda", "Mesa redonda", sala, 1.1, 1.1, "mesa circular comedor", mesaRedonda),
        e("silla", "Silla", sala, 0.45, 0.5, "silla asiento", silla),
        e("mueble-tv", "Mueble de TV", sala, 1.8, 0.45, "television tv rack", muebleTv),
        e("aparador", "Aparador / mueble alto", sala, 1.2, 0.45, "aparador mueble alacena repostero", aparador),
        e("cama-1", "Cama de 1 plaza", dormitorio, 0.9, 1.9, "cama individual plaza dormitorio", cama),
        e("cama-15", "Cama de 1½ plazas", dormitorio, 1.05, 1.9, "cama plaza y media dormitorio", cama),
        e("cama-2", "Cama de 2 plazas", dormitorio, 1.4, 1.9, "cama matrimonial dos plazas", cama),
        e("cama-queen", "Cama queen", dormitorio, 1.6, 2, "cama queen matrimonial", cama),
        e("cama-king", "Cama king", dormitorio, 2, 2, "cama king matrimonial", cama),
        e("cuna", "Cuna", dormitorio, 0.7, 1.3, "cuna bebe", cuna),
        e("velador", "Velador / mesa de noche", dormitorio, 0.45, 0.4, "velador mesa noche lampara", velador),
        e("ropero", "Ropero / clóset", dormitorio, 1.5, 0.6, "ropero closet armario", ropero),
        e("inodoro", "Inodoro", bano, 0.4, 0.7, "inodoro wc water sanitario", inodoro),
        e("lavatorio", "Lavatorio con mueble", bano, 0.6, 0.48, "lavatorio lavamanos ovalin", lavatorio),
        e("lavatorio-pedestal", "Lavatorio de pedestal", bano, 0.55, 0.45, "lavatorio pedestal lavamanos",
          lavatorioPedestal),
        e("ducha", "Ducha", bano, 0.9, 0.9, "ducha plato regadera", ducha),
        e("tina", "Tina", bano, 0.75, 1.6, "tina bañera", tina),
        e("urinario", "Urinario", bano, 0.4, 0.35, "urinario sanitario", urinario),
        e("cocina-4", "Cocina de 4 hornillas", cocinaYLavanderia, 0.6, 0.6, "cocina hornillas horno estufa", cocina),
        e("lavadero-cocina", "Lavadero de cocina", cocinaYLavanderia, 1, 0.6, "lavadero fregadero cocina poza",
          lavaderoCocina),
        e("refrigeradora", "Refrigeradora", cocinaYLavanderia, 0.75, 0.7, "refrigeradora nevera refrigerador",
          refrigeradora),
        e("mueble-bajo", "Mueble bajo (60 cm)", cocinaYLavanderia, 1.2, 0.6, "mueble bajo encimera tablero cocina",
          muebleBajo),
        e("isla", "Isla de cocina", cocinaYLavanderia, 1.8, 0.9, "isla barra cocina", mesa),
        e("lavadora", "Lavadora", cocinaYLavanderia, 0.6, 0.6, "lavadora secadora lavanderia", lavadora),
        e("lavadero-ropa", "Lavadero de ropa", cocinaYLavanderia, 0.6, 0.55, "lavadero ropa batea lavanderia",
          lavaderoRopa),
        e("escritorio", "Escritorio", estudio, 1.2, 0.6, "escritorio mesa trabajo estudio", escritorio),
        e("silla-oficina", "Silla de oficina", estudio, 0.6, 0.6, "silla oficina giratoria", sillaOficina),
        e("librero", "Librero / estante", estudio, 1, 0.35, "librero estante biblioteca", librero),
        e("mesa-dibujo", "Mesa de dibujo", estudio, 1.4, 0.9, "mesa dibujo tablero arquitecto", escritorio),
        e("arbol", "Árbol", vegetacion, 4, 4, "arbol vegetacion tree", arbol),
        e("arbol-chico", "Árbol pequeño", vegetacion, 2, 2, "arbol vegetacion", arbol),
        e("arbusto", "Arbusto", vegetacion, 1, 1, "arbusto planta seto", arbusto),
        e("maceta", "Planta en maceta", vegetacion, 0.45, 0.45, "maceta planta interior", maceta),
        e("persona", "Persona (planta)", personas, 0.6, 0.35, "persona gente escala", persona),
        e("piano", "Piano vertical", equipamiento, 1.5, 0.6, "piano musica", piano),
        e("auto", "Automóvil", equipamiento, 1.8, 4.5, "auto carro vehiculo estacionamiento", automovil),
        e("norte", "Norte", plano, 1, 1, "norte orientacion", norte),
        e("nivel", "Nivel de piso", plano, 0.4, 0.4, "nivel npt cota", nivel),
        e("eje", "Eje", plano, 0.6, 0.6, "eje estructural grilla", eje),
        e("corte", "Línea de corte", plano, 6, 0.6, "corte seccion", corte),
    };
}

} // namespace

const std::vector<EntradaCatalogo>& catalogoSimbolos()
{
    // Built on the first call. The language guarantees that this local static is initialised only
    // once, even when first calls come from several threads at the same time.
    static const std::vector<EntradaCatalogo> catalogo = crearCatalogo();
    return catalogo;
}

const EntradaCatalogo* buscarSimbolo(const QString& id)
{
    // A linear scan that returns the first entry with this id, or nullptr when none has it.
    for (const EntradaCatalogo& entrada : catalogoSimbolos())
        if (entrada.id == id)
            return &entrada;
    return nullptr;
}

std::vector<const EntradaCatalogo*> filtrarSimbolos(const QString& consulta)
{
    std::vector<const EntradaCatalogo*> encontradas;
    for (const EntradaCatalogo& entrada : catalogoSimbolos())
        if (coincide(consulta, {entrada.nombre, entrada.claves, entrada.categoria}))
            encontradas.push_back(&entrada);
    return encontradas;
}

} // namespace vellisca
