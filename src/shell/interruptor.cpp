/*
 * Draws and sizes an on/off switch: a 34×18 rounded track with a white knob, and the label wrapped
 * to its right. Height depends on width through the wrapped label, so the layout asks
 * heightForWidth. The on/off state lives in QAbstractButton's checked flag, and user clicks are
 * re-emitted as cambiado.
 */
#include "shell/interruptor.h"

#include "shell/apariencia.h"

#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>
#include <QStyleOptionFocusRect>

namespace vellisca {

namespace {

constexpr int anchoPista = 34;
constexpr int altoPista = 18;
constexpr int separacion = 8;

} // namespace

Interruptor::Interruptor(const QString& texto, bool activo, QWidget* padre)
    : QAbstractButton(padre)
{
    setText(texto);
    setCheckable(true);
    setChecked(activo);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(texto);
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
    // clicked comes from user action, not from setChecked, so cambiado stays silent when the
    // screen sets the state.
    connect(this, &QAbstractButton::clicked, this, [this](bool marcado) { emit cambiado(marcado); });
}

void Interruptor::setActivo(bool activo)
{
    // Blocks every signal of the button during the change, toggled included, so no listener hears
    // it.
    const QSignalBlocker bloqueo(this);
    setChecked(activo);
}

QRect Interruptor::rectTexto(int ancho) const
{
    const int x = anchoPista + separacion;
    // The label starts after the track and gap. For example, width 200 gives x 42 and a text width
    // of 158; the width never drops below 40. The 10000 height leaves room for any number of
    // wrapped lines.
    const QRect limite = fontMetrics().boundingRect(QRect(x, 0, std::max(40, ancho - x), 10000), Qt::TextWordWrap,
                                                    text());
    return limite;
}

int Interruptor::heightForWidth(int ancho) const
{
    // At least the track plus 4 px, which is 22; taller when the label wraps to more lines.
    return std::max(altoPista + 4, rectTexto(ancho).height() + 4);
}

QSize Interruptor::sizeHint() const
{
    const int ancho = anchoPista + separacion + fontMetrics().horizontalAdvance(text()) + 2;
    return {ancho, heightForWidth(ancho)};
}

QSize Interruptor::minimumSizeHint() const
{
    // Room for the track, the gap and 80 px of label; any narrower and the label wraps more.
    return {anchoPista + separacion + 80, altoPista + 4};
}

void Interruptor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Apariencia& a = Apariencia::instancia();
    // A disabled switch is drawn at 45% opacity, label included.
    const double opacidad = isEnabled() ? 1 : 0.45;
    p.setOpacity(opacidad);
    const int y = 2;
    // The half-pixel offset puts the 1 px border on pixel centres so it draws sharp.
    const QRectF pista(0.5, y + 0.5, anchoPista - 1, altoPista - 1);
    p.setPen(QPen(isChecked() ? a.color(Rol::info) : a.color(Rol::bordeFuerte), 1));
    p.setBrush(isChecked() ? a.color(Rol::info) : a.color(Rol::borde));
    p.drawRoundedRect(pista, altoPista / 2.0, altoPista / 2.0);
    const double lado = altoPista - 6;
    // The knob side is 12 with a 3 px margin: off at x=3, on at 34−3−12=19.
    const double x = isChecked() ? anchoPista - 3 - lado : 3;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, y + 3, lado, lado));
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(a.color(Rol::enlace), 1.5));
        p.drawRoundedRect(pista.adjusted(-2, -2, 2, 2), altoPista / 2.0 + 2, altoPista / 2.0 + 2);
    }
    p.setPen(a.color(Rol::texto));
    const QRect caja = rectTexto(width());
    // The label box runs from the text's x to the right edge over the full height, centred
    // vertically.
    p.drawText(QRect(caja.x(), 0, width() - caja.x(), height()), Qt::AlignVCenter | Qt::TextWordWrap, text());
}

} // namespace vellisca
