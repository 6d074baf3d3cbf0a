#include "modules/calendario/punto_tipo.h"

#include "modules/calendario/chip_agenda.h"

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
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(colores.borde);
    pintor.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
}

} // namespace vellisca
