/*
 * Builds a new repository over the paint collection on each call, with prefix paint and
 * normalizarDocPaint.
 */
#include "models/repositorio_paint.h"

#include "models/documento_paint.h"
#include "store/colecciones.h"

namespace vellisca {

RepositorioDocumentos repositorioPaint()
{
    return RepositorioDocumentos(colecciones::paint, QStringLiteral("paint"), &normalizarDocPaint);
}

} // namespace vellisca
