#pragma once

#include "store/repositorio_documentos.h"

namespace vellisca {

// The annotated plans as the store keeps them (collection `paint`), each read through the normaliser.
RepositorioDocumentos repositorioPaint();

} // namespace vellisca
