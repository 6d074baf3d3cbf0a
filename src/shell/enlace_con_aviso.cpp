#include "shell/enlace_con_aviso.h"

#include "base/error.h"
#include "files/plataforma.h"
#include "shell/aviso_flotante.h"

namespace vellisca {

void abrirEnlaceConAviso(Plataforma& plataforma, const QString& direccion)
{
    try {
        plataforma.abrirEnlace(direccion);
    } catch (const Error& error) {
        avisar(QStringLiteral("No se pudo abrir el enlace: %1").arg(error.mensaje()), TipoMensaje::error);
    }
}

} // namespace vellisca
