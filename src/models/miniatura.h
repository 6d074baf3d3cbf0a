#pragma once

#include "files/decodificar_imagen.h"

#include <QImage>
#include <QString>

namespace vellisca {

// A picture file read at thumbnail size: it fits a square of `lado` pixels and keeps its proportions. A null
// image when the file is not a readable picture or is larger than the program opens. Slow for large photos
// (the whole file is decoded), so it is meant for a worker thread; it touches nothing but the file.
// `pixelesMaximos` lowers the limit for callers that show many pictures at once.
QImage leerMiniatura(const QString& ruta, int lado, qint64 pixelesMaximos = pixelesMaximosImagen);

} // namespace vellisca
