#pragma once

#include "models/calibracion.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vellisca {

// The geometry of the annotations of an annotated plan (`anotaciones` of a `paint` record), in page pixels: hit
// tests, the eraser, moving, bounds and the texts of dimension and measurement labels. Annotations stay JSON
// objects as the normaliser leaves them, so fields of other versions travel along untouched.

using IdsCapas = std::set<std::string>;

// Beyond an edge, a revision cloud's arcs bulge out about this far; a click on them still picks the cloud.
inline constexpr double margenNube = 8;
inline constexpr double factorAnchoCaracter = 0.56;
inline constexpr double factorInterlinea = 1.3;

QPointF puntoAnotacion(const nlohmann::ordered_json& valor);
nlohmann::ordered_json jsonPuntoAnotacion(const QPointF& p);
std::vector<QPointF> puntosAnotacion(const nlohmann::ordered_json& lista);
nlohmann::ordered_json jsonPuntosAnotacion(const std::vector<QPointF>& puntos);

// The layers new work may touch: visible and unlocked.
IdsCapas capasUsables(const nlohmann::ordered_json& capas);
IdsCapas capasVisibles(const nlohmann::ordered_json& capas);

// The box of a text or a sticky note, estimated from its characters so that it is the same everywhere: the
// longest line × size × 0.56 wide, lines × size × 1.3 high, plus a margin of 0.8 × size around a note's text.
QRectF cajaTextoAnotacion(const nlohmann::ordered_json& anotacion);
double margenTextoAnotacion(const nlohmann::ordered_json& anotacion);
double radioComentario(const nlohmann::ordered_json& anotacion);
// The radius of a revision cloud's arcs.
double radioNube(double grosor);

// Whether `p` touches the annotation with `tolerancia` page pixels to spare; `interior` lets filled shapes and
// closed areas be picked anywhere inside.
bool tocaAnotacion(const nlohmann::ordered_json& anotacion, const QPointF& p, double tolerancia, bool interior = true);
// The index of the topmost annotation under `p` on the given layers: outlines first, then interiors, so a line
// drawn over a filled rectangle is still picked by clicking it.
std::optional<size_t> anotacionEn(const nlohmann::ordered_json& anotaciones, const QPointF& p, double tolerancia,
                                  const IdsCapas& capas);
// The annotations that survive an eraser passed along `recorrido`; the path is cut into steps no longer than half
// the tolerance, so a fast stroke does not jump over thin lines.
nlohmann::ordered_json borrarEnRecorrido(const nlohmann::ordered_json& anotaciones, const std::vector<QPointF>& recorrido,
                                         double tolerancia, const IdsCapas& capas);

// Douglas–Peucker: both ends stay, and every point farther than `tolerancia` from the chord of its part.
std::vector<QPointF> simplificarTrazo(const std::vector<QPointF>& puntos, double tolerancia);

nlohmann::ordered_json desplazarAnotacion(const nlohmann::ordered_json& anotacion, const QPointF& desplazamiento);
// What the annotation covers, without its line width.
QRectF limitesAnotacion(const nlohmann::ordered_json& anotacion);

// One above the highest comment number, starting at 1.
int siguienteNumeroComentario(const nlohmann::ordered_json& anotaciones);

// What the labels of dimensions and measurements need.
struct OpcionesEtiqueta {
    std::optional<Calibracion> calibracion;
    QString unidad = QStringLiteral("m");
    double tamanoEtiqueta = 12;
};

QString etiquetaCota(const nlohmann::ordered_json& cota, const OpcionesEtiqueta& opciones);
QString etiquetaMedida(const nlohmann::ordered_json& medida, const OpcionesEtiqueta& opciones);

// Sizes taken from the page's longer side, so a pen line reads the same on a phone photo and on an A0 scan.
struct TamanosPagina {
    double lapiz = 3;
    double resaltador = 18;
    double texto = 24;
    double etiqueta = 12;
};
TamanosPagina tamanosParaPagina(double ancho, double alto);

} // namespace vellisca
