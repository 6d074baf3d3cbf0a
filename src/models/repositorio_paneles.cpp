/*
 * Builds, on first call, one shared repository over the panel collection, reading each document
 * through normalizePanel.
 */
#include "models/repositorio_paneles.h"

#include "models/panel.h"
#include "store/colecciones.h"

namespace vellisca {

const RepositorioDocumentos& paneles()
{
    static const RepositorioDocumentos repositorio(colecciones::paneles, QStringLiteral("panel"), normalizePanel);
    return repositorio;
}

} // namespace vellisca
