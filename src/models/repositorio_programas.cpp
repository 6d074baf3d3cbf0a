/*
 * Builds, on first call, one shared repository over the programme collection, with id prefix prog,
 * reading documents through normalizarProgramaJson.
 */
#include "models/repositorio_programas.h"

#include "models/programa.h"
#include "store/colecciones.h"

namespace vellisca {

const RepositorioDocumentos& programas()
{
    static const RepositorioDocumentos repositorio(colecciones::programas, QStringLiteral("prog"),
                                                   normalizarProgramaJson);
    return repositorio;
}

} // namespace vellisca
