#include "shell/boton_marca.h"

#include "shell/apariencia.h"
#include "shell/logotipo.h"

#include <QFocusEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace vellisca {

BotonMarca::BotonMarca(QWidget* padre) : QAbstractButton(padre)
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Vellisca Studio: ir al inicio"));
    setToolTip(QStringLiteral("Ir al inicio"));
    setFocusPolicy(Qt::TabFocus);
    connect(&Apariencia::instancia(), &Apariencia::cambiada, this, qOverload<>(&QWidget::update));
}

void BotonMarca::focusInEvent(QFocusEvent* evento)
{
    // Only keyboard focus is drawn; the window's first focus lands here without the user asking.
    focoPorTeclado_ = evento->reason() == Qt::TabFocusReason || evento->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(evento);
}

void BotonMarca::setPlegado(bool plegado)
{
    plegado_ = plegado;
    updateGeometry();
    update();
}

QSize BotonMarca::sizeHint() const
{
    return plegado_ ? QSize(44, 44) : QSize(200, 44);
}

void BotonMarca::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hasFocus() && focoPorTeclado_) {
        painter.setPen(QPen(Apariencia::instancia().color(Rol::amarilloOscuro), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 9, 9);
    }
    if (plegado_) {
        QSvgRenderer(QStringLiteral(":/branding/logo-icono.svg")).render(&painter, QRectF((width() - 44) / 2.0, 0, 44, 44));
        return;
    }
    const int alto = 30;
    const bool oscuro = Apariencia::instancia().tema() == NombreTema::oscuro;
    const double arriba = (height() - alto) / 2.0;
    const double finPalabra = Logotipo::pintar(painter, QRectF(0, arriba, Logotipo::anchoPara(alto), alto), oscuro);
    // "Studio" follows the word of the logo on its baseline (63 of the logo's 83 units).
    painter.setFont(Apariencia::fuenteTitulo(13, 700));
    painter.setPen(Apariencia::instancia().color(Rol::texto2));
    painter.drawText(QPointF(finPalabra + 5, arriba + 63 * alto / 83.0), QStringLiteral("Studio"));
}

} // namespace vellisca
