#pragma once

#include "store/repositorio_documentos.h"

namespace vellisca {

// The structural schemes as the store keeps them (collection `esquemas`, ids `esq-…`), each read repaired.
RepositorioDocumentos repositorioEsquemas();

} // namespace vellisca
