/*
 * Builds, on first call, one shared repository over the matrix collection, reading documents
 * through normalizarMatrizJson.
 */
#include "models/repositorio_matrices.h"

#include "models/matriz.h"
#include "store/colecciones.h"

namespace vellisca {

const RepositorioDocumentos& matrices()
{
    static const RepositorioDocumentos repositorio(colecciones::matrices, QStringLiteral("matr"), normalizarMatrizJson);
    return repositorio;
}

} // namespace vellisca
