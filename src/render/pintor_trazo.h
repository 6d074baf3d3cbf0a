#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <vector>

class QPainter;

namespace vellisca {

// A sample of a freehand stroke: a point in metres and the pen's pressure, 0 to 1.
struct PuntoTrazo {
    double x = 0;
    double y = 0;
    double p = 0.5;
};

// A sketching tool: its weight in paper millimetres, how much pressure changes it, its opacity and line cap.
struct Pincel {
    QString clave;
    QString titulo;
    double grosor = 0;
    double presion = 0;
    double opacidad = 1;
    Qt::PenCapStyle tapa = Qt::RoundCap;
};

const std::array<Pincel, 4>& pinceles();
// The brush of that key; `lapiz` for any other.
const Pincel& pincelDe(const QString& herramienta);

// The nominal weight at half pressure, up to (1 + sensibilidad) times at full pressure, never under 15 %.
double anchoPorPresion(double grosor, double presion, double sensibilidad);

// A uniform Catmull-Rom resampling with `pasos` points per segment after the first sample; the pressure goes
// linearly along each segment. Fewer than 3 samples come back as they are.
std::vector<PuntoTrazo> curvaTrazo(const std::vector<PuntoTrazo>& muestras, int pasos);

// Paints a stroke of `grosor` paper millimetres, `metrosPorMm` metres each, at the painter's opacity times the
// brush's. A pressure-sensitive stroke is one path of discs and joining quadrilaterals filled once with the
// non-zero rule, so that a translucent stroke never darkens where its pieces overlap.
void dibujarTrazo(QPainter& pintor, const std::vector<PuntoTrazo>& muestras, const QColor& color, double grosor,
                  const QString& herramienta, double metrosPorMm);

} // namespace vellisca
