#pragma once

#include <QString>

namespace vellisca {

// A name fit for a file: the characters no file system takes become hyphens, white space is collapsed,
// at most 80 characters, "vellisca" when nothing is left.
QString safeFileName(const QString& texto);

} // namespace vellisca
