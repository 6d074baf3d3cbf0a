#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <vector>

namespace vellisca {

// The geometry of panel elements on the sheet, in millimetres: an element is its box (x, y, ancho, alto) turned
// clockwise by `rotacion` degrees about its centre.
namespace geometria_panel {

using Json = nlohmann::ordered_json;

QPointF centro(const Json& elemento);
// Clockwise on screen (y grows downwards).
QPointF girar(const QPointF& p, const QPointF& c, double grados);
// Top-left, top-right, bottom-right, bottom-left of the turned box.
std::array<QPointF, 4> esquinas(const Json& elemento);
QRectF cajaEnvolvente(const Json& elemento);
std::optional<QRectF> cajaUnion(const std::vector<QRectF>& cajas);
// Whether the point lies in the element's own box grown by `tolerancia` on every side.
bool contiene(const Json& elemento, const QPointF& p, double tolerancia);

struct Asa {
    QString id;
    int hx;
    int hy;
    QString cursor;
};
// The eight resize handles, each with its direction and pointer shape.
const std::vector<Asa>& asas();
// Lines, arrows and texts only stretch sideways; plans and north arrows only scale from a corner.
std::vector<Asa> asasDe(const Json& elemento);
QPointF posicionAsa(const Json& elemento, int hx, int hy);
// The rotation handle, `distancia` (in mm) beyond the middle of the top edge along the element's own up.
QPointF posicionGiro(const Json& elemento, double distancia);

bool esLinea(const Json& elemento);

// From the front, skipping hidden and locked elements: the first that contains the point. Lines and arrows are
// thin, so they are picked with at least 2 mm to spare.
std::optional<QString> elegir(const Json& panel, const QPointF& p, double tolerancia);
// The visible, unlocked elements whose bounding box lies wholly inside the rectangle.
QStringList enMarco(const Json& panel, const QRectF& marco);
// The ids plus every unlocked element sharing a group with one of them.
QStringList expandirGrupos(const Json& panel, const QStringList& ids);

// Whether a handle drag keeps the box's proportion for this element and modifier.
bool mantieneProporcion(const Json& elemento, int hx, int hy, bool mayus);
// The element stretched by a handle towards the pointer, the opposite edge staying where it was.
Json redimensionar(const Json& elemento, int hx, int hy, const QPointF& puntero, bool proporcion);
// The element's angle when its rotation handle is dragged to the pointer, in whole steps when `paso` > 0, to a
// tenth of a degree within [0, 360).
double anguloGiro(const Json& elemento, const QPointF& puntero, double paso);

// The area inside the margins.
QRectF zonaUtil(const Json& panel);

} // namespace geometria_panel

} // namespace vellisca
