/*
 * Works out which part of an image a frame shows and where it goes: the whole image centred for
 * "ajustar", otherwise a crop of the frame's proportions.
 */
#include "render/ajuste_imagen.h"

#include <algorithm>

namespace vellisca {

AjusteImagen fitImage(double anchoImagen, double altoImagen, double anchoCaja, double altoCaja, const QString& ajuste,
                      double zoom, double encuadreX, double encuadreY)
{
    if (ajuste == QLatin1String("ajustar")) {
        const QSizeF tamano = containSize(anchoImagen, altoImagen, anchoCaja, altoCaja);
        return {QRectF(0, 0, anchoImagen, altoImagen),
                QRectF((anchoCaja - tamano.width()) / 2, (altoCaja - tamano.height()) / 2, tamano.width(),
                       tamano.height())};
    }
    // The crop is the largest one with the frame's proportions: a 4000×2000 image in a square
    // frame is wider than the frame, so the crop is 2000×2000.
    const double proporcionCaja = anchoCaja / altoCaja;
    double ancho = anchoImagen;
    double alto = anchoImagen / proporcionCaja;
    if (anchoImagen / altoImagen > proporcionCaja) {
        alto = altoImagen;
        ancho = altoImagen * proporcionCaja;
    }
    // A zoom below 1 counts as 1, so the crop never outgrows the image; the framing factors place
    // it in the spare width and height, and 0.5 gives x = 1000 in the case above.
    const double aumento = std::max(1.0, zoom);
    ancho /= aumento;
    alto /= aumento;
    const double x = (anchoImagen - ancho) * std::clamp(encuadreX, 0.0, 1.0);
    const double y = (altoImagen - alto) * std::clamp(encuadreY, 0.0, 1.0);
    return {QRectF(x, y, ancho, alto), QRectF(0, 0, anchoCaja, altoCaja)};
}

QSizeF containSize(double ancho, double alto, double anchoCaja, double altoCaja)
{
    const double s = std::min(anchoCaja / ancho, altoCaja / alto);
    return {ancho * s, alto * s};
}

} // namespace vellisca
