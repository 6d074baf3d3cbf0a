/*
 * Keeps each date's block count in a map for this run only; a date never saved reads as 0.
 */
#include "models/registro_estudio.h"

namespace vellisca {

int RegistroEstudioEnMemoria::bloques(const QString& fecha)
{
    const auto it = bloques_.find(fecha);
    return it == bloques_.end() ? 0 : it->second;
}

void RegistroEstudioEnMemoria::guardar(const QString& fecha, int bloques)
{
    bloques_[fecha] = bloques;
}

} // namespace vellisca
