/*
 * Paints the study timer as a dial on a 200-unit square scaled to the widget's fixed size: a full
 * circular track, an arc for the part of the phase already spent, the phase name and the clock. It
 * repaints when the timer emits cambiado or the appearance emits cambiada. On each timer change it
 * also rebuilds the accessible name from the phase name and clock, so screen readers follow the
 * same state as the drawing.
 */
#include "modules/calculadoras/anillo_estudio.h"

#include "models/temporizador_estudio.h"
#include "shell/apariencia.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vellisca {

namespace {

// The drawing is laid out on a 200-unit square and shown at the widget's size.
constexpr double caja = 200;
// The ring's centre line sits 88 units from the middle and the stroke is 12 wide, so its outer
// edge reaches 94, leaving 6 units clear on each side of the 200 box.
constexpr double radio = 88;
constexpr double trazo = 12;

} // namespace

AnilloEstudio::AnilloEstudio(TemporizadorEstudio& temporizador, QWidget* padre)
    : QWidget(padre), temporizador_(temporizador)
{
    // With lado 230 both scale factors in paintEvent are 230 ÷ 200 = 1.15, so the circle stays
    // round.
    setFixedSize(lado, lado);
    connect(&temporizador_, &TemporizadorEstudio::cambiado, this, [this] {
        setAccessibleName(nombreFase() + QStringLiteral(", ") + reloj());
        update();
    });
    connect(&Apariencia::instancia(), &Apariencia::cambiada, this, qOverload<>(&QWidget::update));
    // Set once here as well, so the name is right before the timer's first change.
    setAccessibleName(nombreFase() + QStringLiteral(", ") + reloj());
}

double AnilloEstudio::avance() const
{
    const double total = temporizador_.duracionActual();
    // The negated test also catches a NaN total, not only zero or negative ones, and avoids
    // dividing by zero.
    if (!(total > 0))
        return 0;
    // Example: a 1500 s phase with 600 s left gives 1 − 600/1500 = 0.6; the clamp keeps a
    // remaining time outside 0…total within 0 to 1.
    return std::clamp(1 - temporizador_.estado().restante / total, 0.0, 1.0);
}

QString AnilloEstudio::nombreFase() const
{
    // Only the two rest phases are named in the switch; trabajo, and any other value, falls
    // through to the work name below.
    switch (temporizador_.estado().fase) {
    case FaseEstudio::descanso:
        return QStringLiteral("Descanso corto");
    case FaseEstudio::descansoLargo:
        return QStringLiteral("Descanso largo");
    case FaseEstudio::trabajo:
        break;
    }
    return QStringLiteral("Trabajo concentrado");
}

QString AnilloEstudio::reloj() const
{
    return formatClock(temporizador_.estado().restante);
}

void AnilloEstudio::paintEvent(QPaintEvent*)
{
    const Apariencia& apariencia = Apariencia::instancia();
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.scale(width() / caja, height() / caja);

    const QRectF circulo(caja / 2 - radio, caja / 2 - radio, 2 * radio, 2 * radio);
    QPen pista(apariencia.color(Rol::borde), trazo);
    pintor.setPen(pista);
    pintor.drawEllipse(circulo);

    const double parte = avance();
    // Nothing is drawn over the track at the very start of a phase.
    if (parte > 0) {
        const bool trabajo = temporizador_.estado().fase == FaseEstudio::trabajo;
        QPen arco(apariencia.color(trabajo ? Rol::amarillo : Rol::ok), trazo);
        arco.setCapStyle(Qt::RoundCap);
        // For parte 0.25 the span is −1440 sixteenths, a quarter turn from twelve to three
        // o'clock; the round cap makes its ends rounded.
        pintor.setPen(arco);
        // From twelve o'clock, clockwise (Qt counts sixteenths of a degree, anticlockwise).
        pintor.drawArc(circulo, 90 * 16, -static_cast<int>(std::lround(parte * 360 * 16)));
    }

    pintor.setPen(apariencia.color(Rol::texto2));
    QFont fuenteFase = font();
    fuenteFase.setPixelSize(12);
    fuenteFase.setWeight(QFont::DemiBold);
    pintor.setFont(fuenteFase);
    // The phase name sits in a band from y 62 to 82 and the clock in the band from 82 to 136, both
    // centred across the full 200-unit width.
    pintor.drawText(QRectF(0, 62, caja, 20), Qt::AlignHCenter | Qt::AlignVCenter, nombreFase());

    pintor.setPen(apariencia.color(Rol::texto));
    pintor.setFont(Apariencia::fuenteTitulo(40, 800));
    pintor.drawText(QRectF(0, 82, caja, 54), Qt::AlignHCenter | Qt::AlignVCenter, reloj());
}

} // namespace vellisca
