#pragma once

#include "store/repositorio_documentos.h"

namespace vellisca {

// The stored panels (`paneles`), each read through normalizePanel; new ids start with `panel`.
const RepositorioDocumentos& paneles();

} // namespace vellisca
