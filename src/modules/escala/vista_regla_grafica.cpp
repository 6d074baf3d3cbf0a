/*
 * Paints a DibujoReglaGrafica inside a white rounded box. The drawing is a set of rectangles
 * (tramos) and text labels (rotulos) measured in paper millimetres. Every length is scaled to
 * pixels by one factor, so the drawing keeps its proportions. The widget's height is always
 * derived from its width through heightForWidth. The constructor, setDibujo and resizeEvent each
 * fix the height to that value, so the box follows the drawing's aspect ratio.
 */
#include "modules/escala/vista_regla_grafica.h"

#include "shell/apariencia.h"

#include <QPainter>

#include <algorithm>

namespace vellisca {

namespace {

// Pixel gap between the box's edge and the drawing on each side; heightForWidth and paintEvent
// both subtract it twice from a dimension.
constexpr int relleno = 12;

} // namespace

VistaReglaGrafica::VistaReglaGrafica(QWidget* padre) : QWidget(padre)
{
    setMaximumWidth(anchoMaximo);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(heightForWidth(anchoMaximo));
    setAccessibleName(QStringLiteral("Vista previa de la regla gráfica"));
}

void VistaReglaGrafica::setDibujo(const DibujoReglaGrafica& dibujo)
{
    dibujo_ = dibujo;
    // The width may not change when a new drawing arrives, so resizeEvent would not run; the
    // height is fixed here for the new proportions.
    setFixedHeight(heightForWidth(width()));
    update();
}

int VistaReglaGrafica::heightForWidth(int ancho) const
{
    if (dibujo_.anchoMm <= 0)
        return 2 * relleno;
    // Example: width 900 with a 200 × 20 mm drawing gives (900 − 24) · 20 / 200 = 87.6, truncated
    // to 87, plus 24 = 111 px.
    return static_cast<int>((ancho - 2 * relleno) * dibujo_.altoMm / dibujo_.anchoMm) + 2 * relleno;
}

void VistaReglaGrafica::resizeEvent(QResizeEvent*)
{
    const int alto = heightForWidth(width());
    // The height is compared first, so a resize that already leaves the right height does not set
    // it again.
    if (alto != height())
        setFixedHeight(alto);
}

QSize VistaReglaGrafica::sizeHint() const
{
    return {anchoMaximo, heightForWidth(anchoMaximo)};
}

void VistaReglaGrafica::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Apariencia::instancia().color(Rol::borde));
    painter.setBrush(Qt::white);
    // The half-pixel inset puts the antialiased one-pixel border on pixel centres, so the widget's
    // edge does not clip it.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radioControl, radioControl);
    // With no drawing width only the empty box shows; returning here also keeps the division that
    // computes k from running with a zero divisor.
    if (dibujo_.anchoMm <= 0)
        return;

    // Paper millimetres to pixels; the drawing keeps its proportions.
    const double k = std::min((width() - 2.0 * relleno) / dibujo_.anchoMm, (height() - 2.0 * relleno) / dibujo_.altoMm);
    painter.translate(relleno, relleno);
    const QColor tinta(0x11, 0x11, 0x11);
    for (const auto& tramo : dibujo_.tramos) {
        // The stroke is 0.25 mm scaled to pixels, but never thinner than one pixel.
        painter.setPen(QPen(tinta, std::max(0.25 * k, 1.0)));
        painter.setBrush(tramo.oscuro ? tinta : Qt::white);
        painter.drawRect(QRectF(tramo.x * k, tramo.y * k, tramo.ancho * k, tramo.alto * k));
    }
    painter.setPen(tinta);
    for (const auto& rotulo : dibujo_.rotulos) {
        QFont fuente(QStringLiteral("Arial"));
        // The label's size in millimetres is scaled and rounded to whole pixels, with a floor of
        // one pixel.
        fuente.setPixelSize(std::max(1, static_cast<int>(rotulo.tamano * k + 0.5)));
        fuente.setBold(rotulo.negrita);
        painter.setFont(fuente);
        const double ancho = painter.fontMetrics().horizontalAdvance(rotulo.texto);
        double x = (rotulo.x + rotulo.dx) * k;
        // A label anchored in the middle moves left by half its measured advance; any other anchor
        // starts the text at x, which already includes the dx offset.
        if (rotulo.ancla == DibujoReglaGrafica::Ancla::medio)
            x -= ancho / 2;
        painter.drawText(QPointF(x, rotulo.y * k), rotulo.texto);
    }
}

} // namespace vellisca
