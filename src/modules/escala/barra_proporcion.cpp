/*
 * Draws a rounded track with a yellow fill whose width follows the percentage given at
 * construction, and repaints whenever the shared appearance changes so the theme colours stay
 * current.
 */
#include "modules/escala/barra_proporcion.h"

#include "base/numeros.h"
#include "shell/apariencia.h"

#include <QPainter>

#include <algorithm>

namespace vellisca {

BarraProporcion::BarraProporcion(double porcentaje, QWidget* padre) : QWidget(padre), porcentaje_(porcentaje)
{
    setMinimumHeight(12);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Longitud relativa"));
    setAccessibleDescription(formatearNumero(porcentaje, 1) + QStringLiteral(" %"));
    // qOverload picks the no-argument update() so the appearance signal can connect to it
    // directly.
    connect(&Apariencia::instancia(), &Apariencia::cambiada, this, qOverload<>(&QWidget::update));
}

void BarraProporcion::paintEvent(QPaintEvent*)
{
    const Apariencia& a = Apariencia::instancia();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF fondo = QRectF(rect()).adjusted(0, 2, 0, -2);
    const double radio = fondo.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(a.color(Rol::fondo));
    painter.drawRoundedRect(fondo, radio, radio);
    QRectF lleno = fondo;
    // Even the thinnest bar keeps a visible sliver.
    lleno.setWidth(std::max(fondo.width() * std::clamp(porcentaje_, 0.0, 100.0) / 100, 2.0));
    painter.setBrush(a.color(Rol::amarillo));
    painter.drawRoundedRect(lleno, std::min(radio, lleno.width() / 2), radio);
}

} // namespace vellisca
