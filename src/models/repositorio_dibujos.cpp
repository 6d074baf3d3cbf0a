/*
 * Builds a fresh repository over the drawing collection on each call, reading through
 * normalizarDatosDibujo.
 */
#include "models/repositorio_dibujos.h"

#include "models/dibujo.h"
#include "store/colecciones.h"

namespace vellisca {

RepositorioDocumentos repositorioDibujos()
{
    return RepositorioDocumentos(colecciones::dibujos, QStringLiteral("dib"), &normalizarDatosDibujo);
}

} // namespace vellisca
