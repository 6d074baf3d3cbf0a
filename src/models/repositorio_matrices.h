#pragma once

#include "store/repositorio_documentos.h"

namespace vellisca {

// The stored matrices (`matrices`), each read through the normaliser; new ids start with `matr`.
const RepositorioDocumentos& matrices();

} // namespace vellisca
