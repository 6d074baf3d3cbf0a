#pragma once

#include "base/progreso.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class QIODevice;

namespace vellisca {

enum class FormatoImagen { png, jpg };

inline constexpr int calidadJpeg = 92;

// The encoders read the picture a row at a time and never copy it whole: a premultiplied ARGB32 raster (what
// crearRaster gives) is turned into straight colour row by row for PNG, and composed over white row by row for
// JPEG, which has no transparency; a JPEG raster that starts white and stays opaque is handed to the encoder as it
// is. Other formats are converted once first. Each row asks `progreso` (rows done, total rows) whether to go on; a
// stop throws OperacionCancelada. A failure of the encoder throws Error "No se pudo generar la imagen (puede ser
// demasiado grande)."; a failed write throws the write's own Error.

// An opaque picture is written as RGB, one with any transparency as RGBA; 8 bits a channel.
void escribirPng(const QImage& imagen, QIODevice& destino, const Progreso& progreso = {});
void escribirJpeg(const QImage& imagen, QIODevice& destino, int calidad = calidadJpeg, const Progreso& progreso = {});

QByteArray codificarImagen(const QImage& imagen, FormatoImagen formato, const Progreso& progreso = {});
// Writes the file whole or not at all: a failure or a stop leaves no file (and an older one untouched).
void guardarImagen(const QImage& imagen, FormatoImagen formato, const QString& ruta, const Progreso& progreso = {});

} // namespace vellisca
