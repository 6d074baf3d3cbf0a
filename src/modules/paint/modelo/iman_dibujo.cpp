/*
 * Turns a pointer position into a snapped point and the kind of snap that won. imanPunto applies
 * one rule in a fixed priority. imantar builds that rule from the document's magnet setting, the
 * held keys and the zoom, then overrides it with guide lines. puntosIman gathers the candidate
 * points imantar expects from the elements on visible layers, taking wall corners from a supplied
 * callback.
 */
#include "modules/paint/modelo/iman_dibujo.h"

#include "models/geometria.h"

#include <cmath>
#include <numbers>

namespace vellisca {

namespace {

constexpr double grado = std::numbers::pi / 180;

} // namespace

ResultadoIman imanPunto(const QPointF& p, const ReglaIman& regla)
{
    const QPointF* mejor = nullptr;
    double mejorDistancia = 0;
    for (const QPointF& c : regla.candidatos) {
        const double d = distance(p, c);
        // The test uses <=, so on equal distances the later candidate in the list wins.
        if (d <= regla.radio && (!mejor || d <= mejorDistancia)) {
            mejor = &c;
            mejorDistancia = d;
        }
    }
    if (mejor)
        return {*mejor, TipoIman::punto};

    // Angle snapping needs both a reference point and a positive step; a pointer on the reference
    // itself (length under 1e-6) skips to the grid.
    if (regla.referencia && regla.paso && *regla.paso > 0) {
        const QPointF v = p - *regla.referencia;
        const double l = largo(v);
        if (l > 1e-6) {
            const double theta = std::atan2(v.y(), v.x());
            // With a 15° step and the pointer at 47°, 47/15 rounds to 3, giving 45°; the 2° gap is
            // within a 4° tolerance, so it snaps. At 52° the gap is 7° and the grid is tried
            // instead.
            const double redondo = std::round(theta / *regla.paso) * *regla.paso;
            if (!regla.tolerancia || std::abs(theta - redondo) <= *regla.tolerancia) {
                double longitud = l;
                if (regla.cuadricula && *regla.cuadricula > 0) {
                    const double g = *regla.cuadricula;
                    // The length rounds to fifths of the grid and never falls below one grid: with
                    // g = 0.5 and l = 1.23, l / 0.1 rounds to 12, giving 1.2; with l = 0.2 the
                    // result is 0.5.
                    longitud = std::max(g, std::round(l / (g / 5)) * (g / 5));
                }
                return {*regla.referencia + QPointF(std::cos(redondo), std::sin(redondo)) * longitud,
                        TipoIman::angulo};
            }
        }
    }
    // Reached when no candidate is near and no angle rule applied; each coordinate rounds to the
    // nearest grid multiple.
    if (regla.cuadricula && *regla.cuadricula > 0) {
        const double g = *regla.cuadricula;
        return {{std::round(p.x() / g) * g, std::round(p.y() / g) * g}, TipoIman::cuadricula};
    }
    return {p, TipoIman::libre};
}

ResultadoIman imantar(const Dibujo& dibujo, const QPointF& p, TeclasIman teclas, const std::optional<QPointF>& referencia,
                      double zoom, const std::vector<QPointF>& candidatos)
{
    // Alt skips every snap, including the guides below.
    if (teclas.alt)
        return {p, TipoIman::libre};
    ReglaIman regla;
    // With the magnet off, no grid or candidate points are used, so only Shift's angle steps and
    // the guides can still act.
    if (dibujo.iman) {
        regla.cuadricula = dibujo.cuadricula;
        regla.candidatos = candidatos;
    }
    // The radius is 10 screen pixels in document units: at zoom 2 it is 5.
    regla.radio = 10 / zoom;
    regla.referencia = referencia;
    // Shift sets 90° steps with no tolerance, so any direction snaps; it takes precedence over the
    // magnet's 15° steps with a 4° tolerance.
    if (teclas.mayus)
        regla.paso = 90 * grado;
    else if (dibujo.iman) {
        regla.paso = 15 * grado;
        regla.tolerancia = 4 * grado;
    }
    ResultadoIman r = imanPunto(p, regla);
    // A candidate-point snap is final; guides only adjust angle, grid or free results.
    if (r.tipo == TipoIman::punto)
        return r;
    // Guides are measured from the raw pointer, not the snapped point. A vertical guide replaces x
    // and any other orientation replaces y, so one guide of each kind can fix both coordinates. A
    // later guide on the same axis overrides an earlier one.
    const double alcance = 8 / zoom;
    for (const GuiaDibujo& g : dibujo.guias) {
        if (g.orientacion == QLatin1String("v")) {
            if (std::abs(p.x() - g.pos) <= alcance) {
                r.punto.setX(g.pos);
                r.tipo = TipoIman::guia;
            }
        } else if (std::abs(p.y() - g.pos) <= alcance) {
            r.punto.setY(g.pos);
            r.tipo = TipoIman::guia;
        }
    }
    return r;
}

std::vector<QPointF> puntosIman(const Dibujo& dibujo, const EsquinasMuro& esquinas, const QSet<QString>& excluidos)
{
    QSet<QString> visibles;
    for (const CapaDibujo& c : dibujo.capas)
        if (c.visible)
            visibles.insert(c.id);
    // The neighbour walls passed to the corner callback are not filtered by layer visibility, only
    // by the excluded ids.
    std::vector<ElementoDibujo> muros;
    for (const ElementoDibujo& e : dibujo.elementos)
        if (e.tipo == TipoElemento::muro && !excluidos.contains(e.id))
            muros.push_back(e);
    std::vector<QPointF> lista;
    for (const ElementoDibujo& e : dibujo.elementos) {
        if (!visibles.contains(e.capa) || excluidos.contains(e.id))
            continue;
        switch (e.tipo) {
        case TipoElemento::muro: {
            // Without a callback, a wall contributes only its two axis endpoints.
            if (esquinas) {
                const Cuadrilatero c = esquinas(e, muros);
                lista.insert(lista.end(), c.begin(), c.end());
            }
            lista.push_back(e.a);
            lista.push_back(e.b);
            break;
        }
        case TipoElemento::linea:
        case TipoElemento::flecha:
        case TipoElemento::cota:
            lista.push_back(e.a);
            lista.push_back(e.b);
            break;
        case TipoElemento::polilinea:
        case TipoElemento::ambiente:
            for (const PuntoElemento& q : e.puntos)
                lista.push_back(q.punto());
            break;
        // All four rectangle corners are listed, built from the two stored opposite corners.
        case TipoElemento::rect:
            lista.push_back(e.a);
            lista.push_back({e.b.x(), e.a.y()});
            lista.push_back(e.b);
            lista.push_back({e.a.x(), e.b.y()});
            break;
        case TipoElemento::circulo:
            lista.push_back(e.c);
            break;
        case TipoElemento::simbolo:
            lista.push_back(e.p);
            break;
        default:
            break;
        }
    }
    return lista;
}

} // namespace vellisca
