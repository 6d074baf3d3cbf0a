#pragma once

#include "render/escena.h"

#include <QLineF>
#include <QRectF>

#include <vector>

namespace vellisca {

// Drawing units per metre in every structural drawing.
inline constexpr double unidadesPorMetro = 40;

// A structural drawing in its own units, with the box it is seen through. Primitives are in drawing coordinates;
// `enEscena` moves them so that the box starts at the scene's origin.
struct VistaEsquema {
    QRectF caja;
    std::vector<PrimitivaEscena> primitivas;
};

// "Segoe UI", Arial, sans-serif, as every structural drawing writes its texts.
QStringList familiasEsquema();
// The hatch of footings and ground, as the pattern `achurado`.
PatronEscena patronAchurado();
inline const QString idAchurado = QStringLiteral("achurado");

// Numbers in the drawings: always two decimals.
QString numeroEsquema(double x);

// Small builders over a list of primitives.
PrimitivaEscena rutaEsquema(const QPainterPath& ruta, std::optional<QColor> relleno, std::optional<QColor> trazo,
                            double grosor = 1);
PrimitivaEscena lineaEsquema(QPointF a, QPointF b, const QColor& color, double grosor,
                             std::vector<double> guiones = {});
PrimitivaEscena textoEsquema(const QString& texto, QPointF origen, double tamano, int peso = 400,
                             const QColor& color = QColor(0x11, 0x11, 0x11), AnclaTexto ancla = AnclaTexto::inicio);
// A stroke nobody sees that the pointer finds: `ancho` is the whole band.
PrimitivaEscena zonaToque(const QPainterPath& ruta, double ancho, const QString& etiqueta,
                          std::optional<Qt::CursorShape> cursor = std::nullopt, const QString& ayuda = QString());

// Circle of radius 16.8 with the axis name.
void burbujaEje(std::vector<PrimitivaEscena>& v, QPointF centro, const QString& nombre, bool seleccionada,
                const QString& etiqueta = QString());
inline constexpr double radioBurbuja = 16.8;
// A dimension between two points with 45° slashes and its text above (or, upright, to the left of) the line.
// With a tag it gets a 22-unit hit strip and a text cursor.
void cotaEsquema(std::vector<PrimitivaEscena>& v, QPointF a, QPointF b, const QString& texto,
                 const QString& etiqueta = QString());
// A line with a filled head whose tip is `hasta`.
void flechaEsquema(std::vector<PrimitivaEscena>& v, QPointF desde, QPointF hasta, const QColor& color, double grosor,
                   double opacidad = 1);
PrimitivaEscena lineaEjeEsquema(QPointF a, QPointF b);

// The view as a scene: the hatch, a white sheet over the box, the drawing.
Escena enEscena(const VistaEsquema& vista);

} // namespace vellisca
