#pragma once

#include "models/esquema_estructural.h"
#include "render/piezas_estructurales.h"

namespace vellisca {

// The prisms seen from above over the slab outline and the axes. Tags in the editor: "prisma:<id>" and, on the
// selected one, "esquina:<id>:<0…3>" (north-west, north-east, south-east, south-west).
VistaEsquema compositionPlan(const EsquemaEstructural& esquema, const QString& seleccion = QString(),
                             bool editor = false);

} // namespace vellisca
