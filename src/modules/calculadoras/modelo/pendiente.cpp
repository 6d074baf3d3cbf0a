/*
 * Converts a slope given as a percentage, an angle, a 1:n ratio or a rise over a run into all
 * three forms. Each entry point checks its own input, turns it into a percentage and passes it to
 * slopeOf, which fills and trims the result.
 */
#include "modules/calculadoras/modelo/pendiente.h"

#include "base/error.h"
#include "base/numeros.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace vellisca {

namespace {

double aGrados(double radianes)
{
    return radianes * 180.0 / std::numbers::pi;
}

} // namespace

Pendiente slopeOf(double porcentaje)
{
    // Only a finite percentage of zero or more is accepted.
    if (!std::isfinite(porcentaje) || porcentaje < 0)
        throw Error(QStringLiteral("La pendiente debe ser un número mayor o igual que cero."));
    Pendiente pendiente;
    pendiente.porcentaje = redondear(porcentaje);
    // Example: 100 % gives atan(1) = 45° and a relation of 1:1; 8 % gives about 4.57° and 1:12.5.
    pendiente.grados = redondear(aGrados(std::atan(porcentaje / 100.0)));
    pendiente.relacion =
        porcentaje == 0 ? std::numeric_limits<double>::infinity() : redondear(100.0 / porcentaje);
    return pendiente;
}

Pendiente slopeFromAngle(double grados)
{
    // 90° is excluded because its tangent has no finite percentage.
    if (!std::isfinite(grados) || grados < 0 || grados >= 90)
        throw Error(QStringLiteral("El ángulo debe estar entre 0° y 90° (sin incluir 90°)."));
    return slopeOf(std::tan(grados * std::numbers::pi / 180.0) * 100.0);
}

Pendiente slopeFromRatio(double n)
{
    if (!std::isfinite(n) || n <= 0)
        throw Error(QStringLiteral("En la relación 1:n, n debe ser mayor que cero."));
    return slopeOf(100.0 / n);
}

Pendiente slopeFromRise(double desnivel, double horizontal)
{
    // Written negated so that NaN in either input is rejected as well.
    if (!(desnivel >= 0) || !(horizontal > 0))
        throw Error(QStringLiteral("El desnivel debe ser ≥ 0 y la longitud horizontal mayor que cero."));
    return slopeOf(desnivel / horizontal * 100.0);
}

} // namespace vellisca
