/*
 * Works out a ramp's run from its rise and slope: horizontal = rise ÷ (percent ÷ 100), the sloped
 * length by hypot, both trimmed. Example: 0.5 m at 8 % gives a 6.25 m run and about 6.27 m along
 * the slope.
 */
#include "modules/calculadoras/modelo/rampa.h"

#include "base/error.h"
#include "base/numeros.h"

#include <cmath>

namespace vellisca {

Rampa rampLength(double desnivel, double porcentaje)
{
    if (!(desnivel > 0) || !(porcentaje > 0))
        throw Error(QStringLiteral("El desnivel y la pendiente deben ser mayores que cero."));
    const double horizontal = desnivel / (porcentaje / 100.0);
    return {redondear(horizontal), redondear(std::hypot(horizontal, desnivel))};
}

} // namespace vellisca
