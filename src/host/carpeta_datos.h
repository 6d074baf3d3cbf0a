#pragma once

#include <QString>

namespace vellisca {

// The per-user data folder, named after the program's identifier.
QString carpetaDatosPredeterminada();

// Creates the folder when missing and checks it can be written. Throws Error with a Spanish message otherwise.
QString prepararCarpetaDatos(const QString& carpeta);

} // namespace vellisca
