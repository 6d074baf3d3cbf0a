/*
 * Shows one named icon in a fixed square widget. Each paint asks pixmapIcono for a picture at the
 * widget's side and screen pixel ratio, so a theme change only needs a repaint.
 */
#include "shell/icono_vista.h"

#include "shell/apariencia.h"

#include <QPainter>

namespace vellisca {

IconoVista::IconoVista(const QString& nombre, int lado, const EstiloIcono& estilo, QWidget* padre)
    : QWidget(padre), nombre_(nombre), lado_(lado), estilo_(estilo)
{
    setFixedSize(lado, lado);
    setAttribute(Qt::WA_TranslucentBackground);
    // qOverload<> picks the no-argument update() among QWidget's overloads, so a theme change
    // schedules a repaint.
    connect(&Apariencia::instancia(), &Apariencia::cambiada, this, qOverload<>(&QWidget::update));
}

void IconoVista::setIcono(const QString& nombre)
{
    nombre_ = nombre;
    update();
}

void IconoVista::setEstilo(const EstiloIcono& estilo)
{
    estilo_ = estilo;
    update();
}

void IconoVista::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmapIcono(nombre_, lado_, estilo_, devicePixelRatioF()));
}

} // namespace vellisca
