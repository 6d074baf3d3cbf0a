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
    const int ancho = Logotipo::anchoPara(alto);
    const bool oscuro = Apariencia::instancia().tema() == NombreTema::oscuro;
    const QString logo = oscuro ? QStringLiteral(":/branding/logo-negativo.svg")
                                : QStringLiteral(":/branding/logo-principal-transparente.svg");
    const double arriba = (height() - alto) / 2.0;
    QSvgRenderer(logo).render(&painter, QRectF(0, arriba, ancho, alto));
    // "Studio" follows the word of the logo on its baseline; the logo's word starts at 96 and sits on 63 of its
    // 83 units of height, set 62 units high.
    const double escala = alto / 83.0;
    const double finPalabra = (96 + QFontMetricsF(Apariencia::fuenteTitulo(62, 800)).horizontalAdvance(
                                        QStringLiteral("Vellisca"))) * escala;
    painter.setFont(Apariencia::fuenteTitulo(13, 700));
    painter.setPen(Apariencia::instancia().color(Rol::texto2));
    painter.drawText(QPointF(finPalabra + 5, arriba + 63 * escala), QStringLiteral("Studio"));
}

} // namespace vellisca
