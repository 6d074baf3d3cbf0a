/*
 * Draws a catalogue entry's symbol into a square transparent image for the library tile, scaled so
 * its larger side spans 54 logical pixels about the centre.
 */
#include "render/vista_previa_simbolo.h"

#include "render/primitivas_simbolo.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vellisca {

QImage vistaPreviaSimbolo(const EntradaCatalogo& entrada, qreal proporcionDispositivo)
{
    // The ratio is held between 1 and 8; at 1.5 the image is 96 pixels a side.
    const qreal proporcion = std::clamp<qreal>(proporcionDispositivo, 1, 8);
    const int lado = int(std::ceil(ladoVistaPreviaSimbolo * proporcion));
    QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    imagen.setDevicePixelRatio(proporcion);

    const double mayor = std::max(entrada.ancho, entrada.largo);
    // A zero, negative or NaN size gives a blank tile.
    if (!(mayor > 0))
        return imagen;
    const double pxPorM = 54.0 / mayor;
    QPainter pintor(&imagen);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.translate(ladoVistaPreviaSimbolo / 2.0, ladoVistaPreviaSimbolo / 2.0);
    pintor.scale(pxPorM, pxPorM);
    EstiloPrimitivas estilo;
    estilo.tinta = QColor(0x11, 0x11, 0x11);
    estilo.relleno = Qt::white;
    estilo.papel = Qt::white;
    // Divided by the scale so lines come out 1.1 pixels wide.
    estilo.grosorBase = 1.1 / pxPorM;
    dibujarPrimitivas(pintor, entrada, entrada.ancho, entrada.largo, estilo);
    return imagen;
}

} // namespace vellisca
