#include "files/decodificar_imagen.h"

#include "base/error.h"

#include <QBuffer>
#include <QImageReader>

namespace vellisca {

namespace {

const QString mensajeIlegible = QStringLiteral(
    "No se pudo leer la imagen. Puede estar dañada o en un formato no compatible (usa PNG, JPG o WEBP).");

// The decoder's own ceiling in MiB, for the rare reader that cannot tell its size before decoding: four bytes
// per pixel at the largest size we accept.
constexpr int limiteAsignacionMb = int((pixelesMaximosImagen * 4 + (1 << 20) - 1) >> 20);

Error demasiadoGrande(qint64 ancho, qint64 alto)
{
    return Error(QStringLiteral("La imagen es demasiado grande (%1 × %2 píxeles); el máximo es de %3 millones de "
                                "píxeles.")
                     .arg(ancho)
                     .arg(alto)
                     .arg(pixelesMaximosImagen / 1'000'000));
}

} // namespace

QImage decodificarImagen(const QByteArray& bytes)
{
    QBuffer origen;
    origen.setData(bytes);
    origen.open(QIODevice::ReadOnly);
    QImageReader lector(&origen);
    lector.setAllocationLimit(limiteAsignacionMb);
    lector.setAutoTransform(true);

    // The header is trusted for nothing but this check: a few bytes can claim any size.
    const QSize declarado = lector.size();
    if (declarado.isValid() && qint64(declarado.width()) * declarado.height() > pixelesMaximosImagen)
        throw demasiadoGrande(declarado.width(), declarado.height());

    QImage imagen;
    if (!lector.read(&imagen) || imagen.isNull())
        throw Error(mensajeIlegible);
    if (qint64(imagen.width()) * imagen.height() > pixelesMaximosImagen)
        throw demasiadoGrande(imagen.width(), imagen.height());
    return imagen;
}

} // namespace vellisca
