#include "modules/calendario/punto_tipo.h"

#include "modules/calendario/chip_agenda.h"
#include "shell/apariencia.h"

#include <cstdlib>

#include <QPainter>

namespace vellisca {

PuntoTipo::PuntoTipo(const QString& tipo, QWidget* padre) : QWidget(padre), tipo_(tipo)
{
    setFixedSize(sizeHint());
}

void PuntoTipo::paintEvent(QPaintEvent*)
{
    const ColoresTipo colores = coloresTipo(tipo_);
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    // The border colour fills the dot: it is the kind's strong colour, and the page background of `otro` would vanish.
    // A dot as dark as the card around it (the class colour in the dark theme) gets a ring to stay visible.
    const QColor tarjeta = Apariencia::instancia().color(Rol::tarjeta);
    const bool sinContraste = std::abs(colores.borde.lightness() - tarjeta.lightness()) < 60;
    pintor.setPen(sinContraste ? QPen(Apariencia::instancia().color(Rol::texto3), 1) : QPen(Qt::NoPen));
    pintor.setBrush(colores.borde);
    pintor.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
}

} // namespace vellisca
