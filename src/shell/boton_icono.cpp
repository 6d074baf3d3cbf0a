#include "shell/boton_icono.h"

#include "shell/apariencia.h"

#include <QFocusEvent>
#include <QPainter>

namespace vellisca {

namespace {

constexpr int margen = 5;
constexpr double radio = 9;

} // namespace

BotonIcono::BotonIcono(QWidget* padre) : QAbstractButton(padre)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&Apariencia::instancia(), &Apariencia::cambiada, this, qOverload<>(&QWidget::update));
}

void BotonIcono::setIcono(const QString& nombre, const EstiloIcono& estilo)
{
    icono_ = nombre;
    estilo_ = estilo;
    update();
}

QSize BotonIcono::sizeHint() const
{
    return {ladoIcono + 2 * margen, ladoIcono + 2 * margen};
}

void BotonIcono::focusInEvent(QFocusEvent* evento)
{
    focoPorTeclado_ = evento->reason() == Qt::TabFocusReason || evento->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(evento);
}

void BotonIcono::paintEvent(QPaintEvent*)
{
    const Apariencia& apariencia = Apariencia::instancia();
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (underMouse() || isDown()) {
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(apariencia.color(Rol::lateralHover));
        pintor.drawRoundedRect(caja, radio, radio);
    }
    if (hasFocus() && focoPorTeclado_) {
        pintor.setPen(QPen(apariencia.color(Rol::amarilloOscuro), 2));
        pintor.setBrush(Qt::NoBrush);
        pintor.drawRoundedRect(caja.adjusted(1, 1, -1, -1), radio - 1, radio - 1);
    }
    if (icono_.isEmpty())
        return;
    EstiloIcono estilo = estilo_;
    if (!isEnabled())
        estilo.colorFijo = apariencia.color(Rol::texto3);
    pintor.drawPixmap((width() - ladoIcono) / 2, (height() - ladoIcono) / 2,
                      pixmapIcono(icono_, ladoIcono, estilo, devicePixelRatioF()));
}

} // namespace vellisca
