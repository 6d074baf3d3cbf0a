/*
 * Draws a fixed-size preview of a sheet from an EsquemaLamina. It shows the sheet outline, the
 * dashed usable area inside the margins and an optional title-block strip. If a fit is given, it
 * also shows the drawing's footprint on paper, coloured by whether it fits. Every millimetre value
 * is multiplied by one factor k, chosen so the longer side of the sheet spans ladoMayor pixels.
 */
#include "modules/escala/vista_lamina.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vellisca {

VistaLamina::VistaLamina(const EsquemaLamina& esquema, QWidget* padre) : QWidget(padre), esquema_(esquema)
{
    setAccessibleName(QStringLiteral("Vista previa de la lámina"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize VistaLamina::sizeHint() const
{
    // For a 300 × 200 mm sheet, k = ladoMayor / 300. Each side is rounded up and given 2 extra
    // pixels so the 1 px outline fits on both edges.
    const double k = ladoMayor / std::max(esquema_.lamina.ancho, esquema_.lamina.alto);
    return {static_cast<int>(std::ceil(esquema_.lamina.ancho * k)) + 2,
            static_cast<int>(std::ceil(esquema_.lamina.alto * k)) + 2};
}

void VistaLamina::paintEvent(QPaintEvent*)
{
    const EsquemaLamina& e = esquema_;
    const double k = ladoMayor / std::max(e.lamina.ancho, e.lamina.alto);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(rect());
    // The one-pixel shift keeps the outline at x = 0 and y = 0 inside the clip rectangle.
    painter.translate(1, 1);

    const QColor gris(0x8b, 0x93, 0xa5);
    painter.setPen(QPen(gris, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(0, 0, e.lamina.ancho * k, e.lamina.alto * k));

    const QRectF util(e.margenes.izquierdo * k, e.margenes.superior * k, e.util.ancho * k, e.util.alto * k);
    QPen discontinua(QColor(0xc1, 0xc7, 0xd3), 1);
    discontinua.setDashPattern({3, 2});
    painter.setPen(discontinua);
    painter.setBrush(QColor(0xf3, 0xf5, 0xf9));
    painter.drawRect(util);

    if (e.cajetin.posicion != PosicionCajetin::ninguno) {
        const double t = e.cajetin.tamano * k;
        // A right-hand strip sits just outside the usable area on its right, with the same height;
        // any other position puts it just below, with the same width.
        const QRectF franja = e.cajetin.posicion == PosicionCajetin::derecha
                                  ? QRectF(util.right(), util.top(), t, util.height())
                                  : QRectF(util.left(), util.bottom(), util.width(), t);
        painter.setPen(QPen(gris, 1));
        painter.setBrush(QColor(0xe8, 0xeb, 0xf2));
        painter.drawRect(franja);
    }

    if (e.ajuste) {
        const double ancho = e.ajuste->anchoPapelMm * k;
        const double alto = e.ajuste->altoPapelMm * k;
        // Centred, but an overflowing drawing starts at the usable area's corner.
        const double x = util.left() + std::max(0.0, (util.width() - ancho) / 2);
        const double y = util.top() + std::max(0.0, (util.height() - alto) / 2);
        // Amber when the drawing fits, red when it does not. The fill alphas round to 89 (0.35 ×
        // 255 + 0.5) and 64 (0.25 × 255 + 0.5).
        if (e.ajuste->cabe) {
            painter.setPen(QPen(QColor(0xd9, 0x9a, 0x00), 1.5));
            painter.setBrush(QColor(245, 184, 28, static_cast<int>(0.35 * 255 + 0.5)));
        } else {
            painter.setPen(QPen(QColor(0xc9, 0x37, 0x2c), 1.5));
            painter.setBrush(QColor(201, 55, 44, static_cast<int>(0.25 * 255 + 0.5)));
        }
        painter.drawRect(QRectF(x, y, ancho, alto));
    }
}

} // namespace vellisca
