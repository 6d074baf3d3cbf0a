#pragma once

#include <QColor>
#include <QPainterPath>
#include <QString>

class QPainter;

namespace vellisca {

// A room's floor hatch, clipped to its outline. `m` is metres per paper millimetre, so line weights keep their
// printed size.
class PintorTrama {
public:
    // No hatch ever draws more than this many segments in one call.
    static constexpr int segmentosMaximos = 20000;
    // Dots of the concrete stipple, at most.
    static constexpr int puntosMaximosConcreto = 6000;

    // Lines are generated only where the output shows; a hatch whose lines would lie closer than 2 output pixels,
    // or would take more than segmentosMaximos, is painted as a flat tone that covers as much as its lines would.
    static void dibujar(QPainter& pintor, const QPainterPath& contorno, const QString& trama, const QColor& color,
                        double m);
};

} // namespace vellisca
