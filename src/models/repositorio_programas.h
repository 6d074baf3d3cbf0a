#pragma once

#include "store/repositorio_documentos.h"

namespace vellisca {

// The stored programmes (`programas`), each read through normalizeProgramme; new ids start with `prog`.
const RepositorioDocumentos& programas();

} // namespace vellisca
