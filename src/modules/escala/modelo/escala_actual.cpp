/*
 * Builds the starting scale, falling back to 1:100 whenever the preferred one is not valid.
 */
#include "modules/escala/modelo/escala_actual.h"

namespace vellisca {

Scale escalaInicial(double escalaPreferida)
{
    const Scale preferida = makeScale(escalaPreferida);
    return isValidScale(preferida) ? preferida : makeScale(100);
}

} // namespace vellisca
