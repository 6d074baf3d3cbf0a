#pragma once

#include "models/catalogo_simbolos.h"

#include <QImage>

namespace vellisca {

inline constexpr int ladoVistaPreviaSimbolo = 64;

// The library tile's picture: the symbol at its usual size, its larger side spanning 54 of the 64 pixels, centred,
// in ink #111111 on white fills with a 1.1-pixel base weight, on a transparent square. At a device pixel ratio above
// 1 the picture has that many more pixels, so that it stays sharp.
QImage vistaPreviaSimbolo(const EntradaCatalogo& entrada, qreal proporcionDispositivo = 1);

} // namespace vellisca
