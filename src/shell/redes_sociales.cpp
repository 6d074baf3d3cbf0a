/*
 * Lays out one round BotonRed for each network in tablaEnlaces().redes, kept to the left by a
 * trailing stretch. Each button paints itself. It draws a circle whose fill depends on the Fondo
 * and on hover, then the network's glyph at half the button's side, then a dashed ring when the
 * button has focus. A click hands the network's url to abrirEnlaceConAviso together with
 * plataforma().
 */
#include "shell/redes_sociales.h"

#include "files/plataforma_actual.h"
#include "models/enlaces_vellisca.h"
#include "shell/apariencia.h"
#include "shell/enlace_con_aviso.h"
#include "shell/iconos.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

namespace vellisca {

namespace {

class BotonRed : public QAbstractButton {
public:
    BotonRed(const RedSocial& red, int lado, RedesSociales::Fondo fondo, QWidget* padre)
        : QAbstractButton(padre), glifo_(QStringLiteral("branding/redes/") + red.id), fondo_(fondo)
    {
        setFixedSize(lado, lado);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("%1 de Vellisca").arg(red.titulo));
        setAccessibleName(QStringLiteral("Abrir %1 de Vellisca en el navegador").arg(red.titulo));
        // The url is captured by value, so the handler does not depend on the RedSocial it was
        // read from.
        connect(this, &QAbstractButton::clicked, this, [url = red.url] { abrirEnlaceConAviso(plataforma(), url); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Apariencia& ap = Apariencia::instancia();
        const bool oscuro = fondo_ == RedesSociales::Fondo::oscuro;
        QPainter pintor(this);
        pintor.setRenderHint(QPainter::Antialiasing);
        // On a dark background the fill is translucent white, with alpha 46 on hover and 26
        // otherwise. On a light background it uses the palette's amarilloSuave on hover and
        // tarjeta otherwise.
        QColor relleno = oscuro ? QColor(255, 255, 255, underMouse() ? 46 : 26) : ap.color(underMouse() ? Rol::amarilloSuave : Rol::tarjeta);
        pintor.setPen(oscuro ? Qt::NoPen : QPen(ap.color(Rol::borde), 1));
        pintor.setBrush(relleno);
        // The circle is inset by half a pixel, so its one-pixel border lies inside the widget.
        pintor.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        EstiloIcono estilo;
        if (oscuro)
            estilo.colorFijo = QColor(Qt::white);
        else
            estilo.rol = Rol::texto;
        // The glyph is half the side and centred. With the default side of 36 it is 18 pixels,
        // placed 9 pixels in from each edge.
        const int lado = width() / 2;
        const QPixmap glifo = pixmapIcono(glifo_, lado, estilo, devicePixelRatioF());
        pintor.drawPixmap(QRect((width() - lado) / 2, (height() - lado) / 2, lado, lado), glifo);
        if (hasFocus()) {
            pintor.setPen(QPen(ap.color(Rol::enlace), 1.5, Qt::DashLine));
            pintor.setBrush(Qt::NoBrush);
            // The focus ring is inset 2 pixels, inside the filled circle.
            pintor.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
        }
    }
    // Entering or leaving repaints the button, because the fill depends on underMouse.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    QString glifo_;
    RedesSociales::Fondo fondo_;
};

} // namespace

RedesSociales::RedesSociales(int lado, Fondo fondo, QWidget* padre) : QWidget(padre)
{
    setAccessibleName(QStringLiteral("Redes sociales de Vellisca"));
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(8);
    for (const RedSocial& red : tablaEnlaces().redes)
        fila->addWidget(new BotonRed(red, lado, fondo, this));
    fila->addStretch();
}

} // namespace vellisca
