#pragma once

#include "models/dibujo.h"

#include <QRectF>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace vellisca {

// What the editor puts on a panel from outside: pictures (as background, into a frame or as new elements), sheet
// graphics, and the part of a drawing a plan frame shows.
namespace insercion_panel {

using Json = nlohmann::ordered_json;

// The first picture as the background, over the current background colour (white when there is none).
Json comoFondo(const Json& panel, const Json& archivo);
// The frame showing the picture, its crop back to the whole picture.
Json enMarco(const Json& marco, const Json& archivo);
// One new element per picture, each as large as its proportion allows within half the usable area, centred and
// stepped down-right so none hides the one before; named after its file without the extension.
std::vector<Json> comoElementos(const Json& panel, const std::vector<Json>& archivos);

// A graphic scale, north arrow, title block (`rotulo`) or legend at its size for the sheet, centred on it. A scale
// follows the first selected plan, else the panel's first plan.
Json grafico(const Json& panel, const QString& tipo, const QStringList& seleccion);

// The drawn part of a drawing, in metres, with 1 m around it; nothing when nothing is drawn.
std::optional<QRectF> limitesContenido(const Dibujo& dibujo);
// The drawing's whole sheet in metres.
QRectF hojaCompleta(const Dibujo& dibujo);

} // namespace insercion_panel

} // namespace vellisca
