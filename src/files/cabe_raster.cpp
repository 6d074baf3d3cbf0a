/*
 * Guards picture allocation. cabeRaster checks each side and the total pixel count against the
 * limits, and crearRaster throws one Error both when that check fails and when QImage comes back
 * null.
 */
#include "files/cabe_raster.h"

#include "base/error.h"

namespace vellisca {

bool cabeRaster(qint64 ancho, qint64 alto)
{
    // Two sides at the limit, 16384 × 16384 = 268,435,456 pixels, still fail the total.
    return ancho > 0 && alto > 0 && ancho <= ladoMaximoRaster && alto <= ladoMaximoRaster
        && ancho * alto <= pixelesMaximosRaster;
}

QImage crearRaster(qint64 ancho, qint64 alto, const QColor& fondo)
{
    const QString mensaje =
        QStringLiteral("No se pudo crear la imagen (puede ser demasiado grande para la memoria disponible).");
    if (!cabeRaster(ancho, alto))
        throw Error(mensaje);
    QImage imagen(int(ancho), int(alto), QImage::Format_ARGB32_Premultiplied);
    if (imagen.isNull())
        throw Error(mensaje);
    imagen.fill(fondo);
    return imagen;
}

} // namespace vellisca
