#include "models/miniatura.h"

#include "files/decodificar_imagen.h"

#include <QImageReader>

#include <algorithm>

namespace vellisca {

QImage leerMiniatura(const QString& ruta, int lado, qint64 pixelesMaximos)
{
    QImageReader lector(ruta);
    // The header is trusted for nothing but these checks: a few bytes can claim any size.
    const QSize tamano = lector.size();
    if (!tamano.isValid() || tamano.isEmpty() || lado <= 0)
        return {};
    const qint64 pixeles = qint64(tamano.width()) * tamano.height();
    if (pixeles > std::min(pixelesMaximos, pixelesMaximosImagen))
        return {};
    // Most decoders hold the whole picture before scaling it down, at up to eight bytes a pixel for a 16-bit PNG:
    // Qt's usual ceiling would leave a large photo without its thumbnail. Raised for this one decode only, to what
    // the declared size needs.
    const qint64 megas = (pixeles * 8 + (1 << 20) - 1) >> 20;
    lector.setAllocationLimit(int(std::max<qint64>(lector.allocationLimit(), megas)));
    // A very long, thin picture still gets a line of at least one pixel.
    const QSize reducido = tamano.scaled(lado, lado, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    lector.setScaledSize(reducido);
    const QImage imagen = lector.read();
    if (imagen.isNull())
        return {};
    return imagen.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace vellisca
