/*
 * Opens a web address through the platform, wrapping the call in intentar with the message prefix
 * used on failure.
 */
#include "shell/enlace_con_aviso.h"

#include "base/error.h"
#include "files/plataforma.h"
#include "shell/intentar.h"

namespace vellisca {

void abrirEnlaceConAviso(Plataforma& plataforma, const QString& direccion)
{
    intentar([&] { plataforma.abrirEnlace(direccion); }, QStringLiteral("No se pudo abrir el enlace: "));
}

} // namespace vellisca
