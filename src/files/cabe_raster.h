#pragma once

#include <QColor>
#include <QImage>
#include <QtGlobal>

namespace vellisca {

// The largest picture the program draws or exports: 16384 pixels a side and 80 million pixels in all. Checked
// before allocating, because on a system that overcommits memory a huge allocation "succeeds" and only fails
// when the pixels are touched, far from any place that could report it.
inline constexpr qint64 ladoMaximoRaster = 16384;
inline constexpr qint64 pixelesMaximosRaster = 80'000'000;

bool cabeRaster(qint64 ancho, qint64 alto);

// A premultiplied ARGB32 picture of that size filled with `fondo`, ready to paint on. Throws Error "No se pudo crear
// la imagen (puede ser demasiado grande para la memoria disponible)." when it does not fit or cannot be allocated.
QImage crearRaster(qint64 ancho, qint64 alto, const QColor& fondo = Qt::transparent);

} // namespace vellisca
