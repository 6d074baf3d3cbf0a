#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

namespace vellisca {

// Which part of an image shows in a frame, and where in the frame it goes.
struct AjusteImagen {
    QRectF origen;  // image pixels
    QRectF destino; // frame units, from the frame's top-left corner
};

// `rellenar` crops the image to the frame's proportions (magnified by `zoom`, placed by the two framing
// factors, 0 left/top to 1 right/bottom); `ajustar` shows it whole, centred.
AjusteImagen fitImage(double anchoImagen, double altoImagen, double anchoCaja, double altoCaja,
                      const QString& ajuste, double zoom = 1, double encuadreX = 0.5, double encuadreY = 0.5);

// The largest size of those proportions inside the box.
QSizeF containSize(double ancho, double alto, double anchoCaja, double altoCaja);

} // namespace vellisca
