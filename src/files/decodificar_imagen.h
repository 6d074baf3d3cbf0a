#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace vellisca {

// An A0 plan scanned at 300 ppp (about 140 million pixels) still opens; anything larger is refused before a
// single pixel is decoded.
inline constexpr qint64 pixelesMaximosImagen = 150'000'000;

// What reading a picture gave, for callers that word their own messages.
struct LecturaImagen {
    enum class Fallo { ninguno, ilegible, demasiadoGrande };
    Fallo fallo = Fallo::ninguno;
    QSize tamano;  // the upright size of the whole picture (also when it is too large)
    QImage imagen; // upright; reduced when a longer side was asked for
};

// Reads PNG, JPEG, WebP, GIF (first frame) or BMP bytes, turned upright by their orientation tag. The size is
// checked from the header before any pixel is decoded; a header that gives no size is unreadable. With
// `ladoMaximo`, a larger picture comes reduced to that longer side (the JPEG decoder reduces while it reads, so a
// camera photo never exists at full size). A JPEG cut short is unreadable, not a picture with a grey end.
LecturaImagen leerImagen(const QByteArray& bytes, int ladoMaximo = 0);

// The whole picture. Throws Error with a Spanish message for bytes that are not a readable picture or a picture
// too large.
QImage decodificarImagen(const QByteArray& bytes);

} // namespace vellisca
