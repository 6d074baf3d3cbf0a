#pragma once

#include "store/repositorio_documentos.h"

namespace vellisca {

// The stored diagramas (`diagramas`), each read through the normaliser; new ids start with `diag`.
const RepositorioDocumentos& diagramas();

} // namespace vellisca
