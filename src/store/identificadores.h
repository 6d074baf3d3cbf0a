#pragma once

#include <QString>

namespace vellisca {

// The store's clock: now, as ISO 8601 UTC with milliseconds (2025-03-07T14:05:09.120Z).
QString ahora();

// prefix + milliseconds since 1970 in base 36 + "-" + 8 random lower-case hex digits.
QString nuevoIdAlmacen(const QString& prefijo = QString());

// prefix + "-" + milliseconds since 1970 in base 36 + "-" + 5 random base-36 characters.
QString idElemento(const QString& prefijo);

} // namespace vellisca
