#pragma once

#include "models/diagrama.h"
#include "render/escena.h"

#include <QByteArray>
#include <QString>

namespace vellisca {

// The vector drawing of a diagram over a white ground covering limitesConLeyenda: connections, then elements,
// then the legend. Scene units are diagram units moved so the bounds start at the origin.
Escena vistaDiagrama(const Diagrama& diagrama);

// The drawing as a standalone SVG document of the bounds' size.
QString svgDeDiagrama(const Diagrama& diagrama);

// The largest pixel ratio up to `pedido` at which a picture of that size fits the raster limits; nothing when the
// size is not finite.
std::optional<double> factorQueCabe(double ancho, double alto, double pedido = 2);

// The drawing as PNG at twice its size on white, or at the largest ratio that fits. Throws Error
// "No se pudo generar la imagen (puede ser demasiado grande)." for a drawing of no finite size.
QByteArray pngDeDiagrama(const Diagrama& diagrama);

} // namespace vellisca
