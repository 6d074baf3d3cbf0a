/*
 * Computes a wall's four-corner outline and mitres each end that meets exactly one other wall. For
 * each end, it counts walls in the list with an endpoint within 0.001. If there is exactly one, it
 * intersects this wall's two side lines with the other wall's two side lines. The resulting points
 * replace the square corners at that end, unless they are parallel or too far away.
 */
#include "render/muro_unido.h"

#include "models/geometria.h"

#include <algorithm>
#include <cmath>

namespace vellisca {

namespace {

// A zero-length vector falls back to +x so later steps never divide by zero.
QPointF unitario(const QPointF& v)
{
    const double l = largo(v);
    return l > 0 ? v / l : QPointF(1, 0);
}

QPointF normalIzquierda(const QPointF& d)
{
    return {-d.y(), d.x()};
}

// Intersects the line p + d·t with q + e·u. Crossing both sides with e gives t = cross(q − p, e) /
// cross(d, e). Nearly parallel lines give nothing.
std::optional<QPointF> cortar(const QPointF& p, const QPointF& d, const QPointF& q, const QPointF& e)
{
    const double c = cruz(d, e);
    if (std::fabs(c) < 1e-9)
        return std::nullopt;
    const double t = cruz(q - p, e) / c;
    return p + d * t;
}

} // namespace

Cuadrilatero contornoMuroUnido(const ElementoDibujo& muro, const std::vector<const ElementoDibujo*>& muros)
{
    Cuadrilatero c = contornoMuro(muro);
    const double h = muro.espesor / 2;
    for (int extremo = 0; extremo < 2; ++extremo) {
        const QPointF p = extremo == 0 ? muro.a : muro.b;
        const ElementoDibujo* otro = nullptr;
        QPointF lejano;
        int cuantos = 0;
        for (const ElementoDibujo* m : muros) {
            // Skips the wall itself, non-walls, and any other entry with the same non-empty id (a
            // copy of this wall).
            if (m == &muro || m->tipo != TipoElemento::muro || (!muro.id.isEmpty() && m->id == muro.id))
                continue;
            if (largo(m->a - p) <= 0.001) {
                ++cuantos;
                otro = m;
                lejano = m->b;
            } else if (largo(m->b - p) <= 0.001) {
                ++cuantos;
                otro = m;
                lejano = m->a;
            }
        }
        // No neighbour leaves the square end; two or more (a T or a crossing) does too.
        if (cuantos != 1)
            continue;
        const QPointF s = unitario(lejano - p);
        const QPointF dentro = unitario(extremo == 0 ? muro.b - muro.a : muro.a - muro.b);
        const double w = otro->espesor / 2;
        // Collinear or reversed neighbours have no usable mitre.
        if (std::fabs(cruz(s, dentro)) < 1e-6)
            continue;
        std::optional<QPointF> cortes[2];
        for (int i = 0; i < 2; ++i) {
            const double e = i == 0 ? 1 : -1;
            // Example: a 0.2 wall from (0,0) to (1,0) meeting a 0.2 wall from (0,0) to (0,1). Here
            // dentro is (1,0) and s is (0,1). The left line is y = 0.1 and meets x = 0.1 at
            // (0.1,0.1); the right line gives (−0.1,−0.1).
            cortes[i] = cortar(p + normalIzquierda(dentro) * (e * h), dentro, p - normalIzquierda(s) * (e * w), s);
        }
        // Very sharp angles push the intersections far out; beyond four half-thicknesses the
        // square end is kept.
        const double alcance = 4 * std::max(h, w);
        if (!cortes[0] || !cortes[1] || largo(*cortes[0] - p) > alcance || largo(*cortes[1] - p) > alcance)
            continue;
        // At the end point dentro points back toward a, so cortes[0] lies on the wall's right side
        // there, hence c[2] rather than c[1].
        if (extremo == 0) {
            c[0] = *cortes[0];
            c[3] = *cortes[1];
        } else {
            c[2] = *cortes[0];
            c[1] = *cortes[1];
        }
    }
    return c;
}

Cuadrilatero contornoMuroUnido(const ElementoDibujo& muro, const std::vector<ElementoDibujo>& muros)
{
    std::vector<const ElementoDibujo*> punteros;
    punteros.reserve(muros.size());
    for (const ElementoDibujo& m : muros)
        punteros.push_back(&m);
    return contornoMuroUnido(muro, punteros);
}

} // namespace vellisca
