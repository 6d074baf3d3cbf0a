#pragma once

namespace vellisca {

// One slope in the three ways students meet it.
struct Pendiente {
    double porcentaje = 0;
    double grados = 0;
    double relacion = 0; // n of 1:n; infinite for a flat slope
};

// Each throws vellisca::Error with the message the screen shows in place of the result.
Pendiente slopeOf(double porcentaje);
Pendiente slopeFromAngle(double grados);
Pendiente slopeFromRatio(double n);
Pendiente slopeFromRise(double desnivel, double horizontal);

} // namespace vellisca
