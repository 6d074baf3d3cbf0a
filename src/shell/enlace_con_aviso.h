#pragma once

#include <QString>

namespace vellisca {

class Plataforma;

// Opens a web address; a refusal or a failure becomes the error toast "No se pudo abrir el enlace: …".
void abrirEnlaceConAviso(Plataforma& plataforma, const QString& direccion);

} // namespace vellisca
