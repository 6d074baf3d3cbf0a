/*
 * Builds a new repository over the scheme collection on each call, repairing documents with
 * normalizarDatosEsquema.
 */
#include "models/repositorio_esquemas.h"

#include "models/esquema_estructural.h"
#include "store/colecciones.h"

namespace vellisca {

RepositorioDocumentos repositorioEsquemas()
{
    return RepositorioDocumentos(colecciones::esquemas, QStringLiteral("esq"), &normalizarDatosEsquema);
}

} // namespace vellisca
