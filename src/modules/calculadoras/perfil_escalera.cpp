/*
 * Draws a flight's side profile: setEscalon stores the riser count and sizes, trazo builds the
 * step outline in centimetres, caja gives a padded view box around it and grosor a stroke width.
 * paintEvent fits that box into the widget without distortion, and heightForWidth keeps the same
 * proportions, capped at altoMaximo pixels.
 */
#include "modules/calculadoras/perfil_escalera.h"

#include "shell/apariencia.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vellisca {

PerfilEscalera::PerfilEscalera(QWidget* padre) : QWidget(padre)
{
    setAccessibleName(QStringLiteral("Perfil de la escalera"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(&Apariencia::instancia(), &Apariencia::cambiada, this, qOverload<>(&QWidget::update));
}

void PerfilEscalera::setEscalon(double contrapasos, double contrapaso, double paso)
{
    contrapasos_ = contrapasos;
    contrapaso_ = contrapaso;
    paso_ = paso;
    // The preferred height depends on the view box, so the layout must ask again before
    // repainting.
    updateGeometry();
    update();
}

void PerfilEscalera::limpiar()
{
    setEscalon(0, 0, 0);
}

int PerfilEscalera::pasosDibujados() const
{
    // The negated test also catches NaN and counts below one; an infinite count is cut to
    // pasosMaximos like any long flight.
    if (!(contrapasos_ >= 1))
        return 0;
    return static_cast<int>(std::min<double>(contrapasos_, pasosMaximos));
}

QPainterPath PerfilEscalera::trazo() const
{
    QPainterPath camino;
    const int k = pasosDibujados();
    if (k == 0)
        return camino;
    camino.moveTo(0, 0);
    double x = 0;
    double y = 0;
    // Each step rises one riser and then runs one tread, except after the last riser. Example: k =
    // 3, riser 18, tread 27 goes up to y −18, across to x 27, up to −36, across to 54 and up to
    // −54.
    for (int i = 0; i < k; ++i) {
        y -= contrapaso_;
        camino.lineTo(x, y);
        if (i + 1 < k) {
            x += paso_;
            camino.lineTo(x, y);
        }
    }
    return camino;
}

QRectF PerfilEscalera::caja() const
{
    const int k = pasosDibujados();
    if (k == 0)
        return {};
    const double alto = k * contrapaso_;
    // For the same flight the box runs from x −5 to 69 and from y −59 to 10: 5 units clear on the
    // left and top, 15 on the right and 10 below.
    return {-5, -(alto + 10) + 5, (k - 1) * paso_ + 20, alto + 15};
}

double PerfilEscalera::grosor() const
{
    // The stroke grows with the drawing so it stays visible after scaling down: a 54 cm flight
    // gives (54 + 10) ÷ 150 ≈ 0.43, raised to 1.
    return std::max(1.0, (pasosDibujados() * contrapaso_ + 10) / 150);
}

QSize PerfilEscalera::sizeHint() const
{
    // The hint asks for 400 pixels of width and the proportional height for that width.
    return {400, heightForWidth(400)};
}

int PerfilEscalera::heightForWidth(int ancho) const
{
    const QRectF vista = caja();
    if (vista.isEmpty())
        return 0;
    // Example: width 400 and a 74 × 69 box give 373 pixels, cut to altoMaximo = 220.
    return static_cast<int>(std::ceil(std::min<double>(altoMaximo, ancho * vista.height() / vista.width())));
}

void PerfilEscalera::paintEvent(QPaintEvent*)
{
    const QRectF vista = caja();
    if (vista.isEmpty())
        return;
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    // Fit the whole view box, centred, keeping proportions.
    const double escala = std::min(width() / vista.width(), height() / vista.height());
    pintor.translate((width() - vista.width() * escala) / 2, (height() - vista.height() * escala) / 2);
    pintor.scale(escala, escala);
    pintor.translate(-vista.left(), -vista.top());
    QPen lapiz(Apariencia::instancia().color(Rol::texto), grosor());
    lapiz.setJoinStyle(Qt::MiterJoin);
    pintor.setPen(lapiz);
    pintor.setBrush(Qt::NoBrush);
    pintor.drawPath(trazo());
}

} // namespace vellisca
