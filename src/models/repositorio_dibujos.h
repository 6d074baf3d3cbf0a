#pragma once

#include "store/repositorio_documentos.h"

namespace vellisca {

// The drawings as the store keeps them (collection `dibujos`, ids `dib-…`), each read through the normaliser.
RepositorioDocumentos repositorioDibujos();

} // namespace vellisca
