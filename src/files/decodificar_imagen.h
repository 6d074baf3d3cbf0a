#pragma once

#include <QByteArray>
#include <QImage>

namespace vellisca {

// An A0 plan scanned at 300 ppp (about 140 million pixels) still opens; anything larger is refused before a
// single pixel is decoded.
inline constexpr qint64 pixelesMaximosImagen = 150'000'000;

// Decodes PNG, JPEG, WebP, GIF (first frame) or BMP bytes, turned upright by their orientation tag.
// Throws Error with a Spanish message for bytes that are not a readable picture or a picture too large.
QImage decodificarImagen(const QByteArray& bytes);

} // namespace vellisca
