#pragma once

#include "models/esquema_estructural.h"

#include <QHash>

#include <vector>

namespace vellisca {

struct AreaTributaria {
    double area = 0; // m², to 2 decimals
    std::vector<RectanguloPlanta> franjas;
};

// The part of the slab outline (cantilevers included) closer to each column than to any other, on cells of about
// `celda` metres; on a tie the column listed first by schemeColumns takes the cell. Keyed by column key.
// Results are kept by geometry, so the plan, the summary and the pre-dimensioning share one computation.
QHash<QString, AreaTributaria> tributaryAreas(const EsquemaEstructural& esquema, double celda = 0.1);

// The computations kept for reuse (bounded; the least recently used goes first).
int areasTributariasEnCache();
void vaciarCacheAreasTributarias();

} // namespace vellisca
