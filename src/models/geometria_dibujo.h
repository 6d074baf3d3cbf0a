#pragma once

#include "models/elemento_dibujo.h"

#include <QPointF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace vellisca {

// Pure geometry of drawing elements, in metres. Lists of walls may hold any elements: only the walls count.

using Cuadrilatero = std::array<QPointF, 4>;

double largoMuro(const ElementoDibujo& muro);
// The unjoined rectangle around the axis: left at a, left at b, right at b, right at a (left normal (−dy, dx)).
Cuadrilatero contornoMuro(const ElementoDibujo& muro);

// Where an opening sits on its wall.
struct MarcoAbertura {
    QPointF centro;
    QPointF dir; // unit a→b of the wall
    QPointF n;   // its left normal
    QPointF inicio;
    QPointF fin;
    double espesor = 0;
    double ancho = 0;
    Cuadrilatero vano; // the cut-out, 2 mm wider than the wall on each face
};

// Nothing when the wall is missing or shorter than a micrometre.
std::optional<MarcoAbertura> marcoAbertura(const ElementoDibujo& abertura, const std::vector<ElementoDibujo>& muros);
// The centre distance clamped so that an opening of that width stays on the wall (the middle when it is wider).
double ajustarDistancia(const ElementoDibujo& muro, double distancia, double ancho);
// Openings without their wall are removed; the others are narrowed to their wall and kept on it.
std::vector<ElementoDibujo> ajustarAberturas(std::vector<ElementoDibujo> elementos);
// Whether another opening on the same wall overlaps this one; openings that only touch do not.
bool aberturaSolapada(const ElementoDibujo& abertura, const std::vector<ElementoDibujo>& aberturas);

struct MuroCercano {
    const ElementoDibujo* muro = nullptr;
    double distancia = 0; // along the wall from a
    double separacion = 0; // from the point to the axis
};
// The wall whose axis is nearest, among those within tolerancia + half their thickness; ties keep the first.
std::optional<MuroCercano> muroCercano(const QPointF& punto, const std::vector<ElementoDibujo>& muros,
                                       double tolerancia);

double areaAmbiente(const std::vector<QPointF>& puntos);
double perimetroAmbiente(const std::vector<QPointF>& puntos);
// Area-weighted, or the mean of the vertices for an outline without area.
QPointF centroide(const std::vector<QPointF>& puntos);

struct Limites {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
};
std::vector<QPointF> puntosElemento(const ElementoDibujo& elemento, const std::vector<ElementoDibujo>& muros);
std::optional<Limites> limitesElemento(const ElementoDibujo& elemento, const std::vector<ElementoDibujo>& muros);

// Transforms return a new element; an opening follows its wall and is not moved or turned itself.
ElementoDibujo moverElemento(const ElementoDibujo& elemento, const QPointF& d);
// A rectangle turned by other than a multiple of 90° becomes a closed polyline with the same fill.
ElementoDibujo girarElemento(const ElementoDibujo& elemento, const QPointF& centro, double angulo);
// Reflection in the vertical line x = k; texts are never mirrored and dimensions keep their side.
ElementoDibujo espejarElemento(const ElementoDibujo& elemento, double k);
ElementoDibujo fijarLargoMuro(const ElementoDibujo& muro, double largo);

struct ContornoHabitacion {
    std::vector<QPointF> puntos;
    bool cerrado = true;
};
// `rect`, `L` or `U` (three walls, open along the top) over the box spanned by p and q.
ContornoHabitacion contornoHabitacion(const QString& forma, const QPointF& p, const QPointF& q);
// Moves every edge inward by the distance, whatever the winding.
std::vector<QPointF> contraerPoligono(const std::vector<QPointF>& puntos, double distancia);

} // namespace vellisca
