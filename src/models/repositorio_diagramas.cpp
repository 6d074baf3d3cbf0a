/*
 * Builds, on first call, one shared repository over the diagram collection, reading each document
 * through normalizarDiagramaJson.
 */
#include "models/repositorio_diagramas.h"

#include "models/diagrama.h"
#include "store/colecciones.h"

namespace vellisca {

const RepositorioDocumentos& diagramas()
{
    static const RepositorioDocumentos repositorio(colecciones::diagramas, QStringLiteral("diag"), normalizarDiagramaJson);
    return repositorio;
}

} // namespace vellisca
