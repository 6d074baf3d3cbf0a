#pragma once

#include <QString>

namespace vellisca {

class PantallaModulo;

// The screen of a module by its registry id, or nothing for a module whose screen is not part of this build.
PantallaModulo* crearPantalla(const QString& moduloId, QWidget* padre = nullptr);

} // namespace vellisca
