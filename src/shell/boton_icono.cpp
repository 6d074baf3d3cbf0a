/*
 * Paints a fixed-size icon button entirely in code: an optional rounded fill, a ring shown only
 * for keyboard focus, and the icon pixmap centred. The painting steps are separate methods so
 * subclasses can combine them in their own paintEvent. Each theme change triggers a repaint, since
 * colours are read from Apariencia at paint time.
 */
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
    // WA_Hover has Qt repaint the button when the pointer enters or leaves, which the hover fill
    // needs.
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
    // A 19 px icon plus 5 px on each side: 29 by 29.
    return {ladoIcono + 2 * margen, ladoIcono + 2 * margen};
}

void BotonIcono::focusInEvent(QFocusEvent* evento)
{
    // Only keyboard focus is drawn; a click gives focus too, without the user asking to see it.
    focoPorTeclado_ = evento->reason() == Qt::TabFocusReason || evento->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(evento);
}

void BotonIcono::pintarFondo(QPainter& pintor, std::optional<Rol> relleno) const
{
    const Apariencia& apariencia = Apariencia::instancia();
    pintor.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the antialiased edge inside the widget.
    const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (!relleno && apuntado())
        relleno = Rol::lateralHover;
    if (relleno) {
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(apariencia.color(*relleno));
        pintor.drawRoundedRect(caja, radio, radio);
    }
    pintarAnilloFoco(pintor);
}

void BotonIcono::pintarAnilloFoco(QPainter& pintor) const
{
    if (!hasFocus() || !focoPorTeclado_)
        return;
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QPen(Apariencia::instancia().color(Rol::amarilloOscuro), 2));
    pintor.setBrush(Qt::NoBrush);
    // Inset by 1.5 px so the 2 px pen stays inside the widget, with the radius one less to follow
    // the fill's curve.
    pintor.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), radio - 1, radio - 1);
}

void BotonIcono::pintarIcono(QPainter& pintor, QPoint esquina, const EstiloIcono& estilo) const
{
    if (icono_.isEmpty())
        return;
    EstiloIcono efectivo = estilo;
    // A disabled button draws its icon in the texto3 colour whatever style was given.
    if (!isEnabled())
        efectivo.colorFijo = Apariencia::instancia().color(Rol::texto3);
    // The device pixel ratio is passed so the pixmap is made for the screen's density.
    pintor.drawPixmap(esquina, pixmapIcono(icono_, ladoIcono, efectivo, devicePixelRatioF()));
}

void BotonIcono::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintarFondo(pintor);
    pintarIcono(pintor, QPoint((width() - ladoIcono) / 2, (height() - ladoIcono) / 2), estilo_);
}

} // namespace vellisca
