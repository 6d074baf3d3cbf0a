#pragma once

#include <QByteArray>
#include <QString>

namespace vellisca {

// Writes the whole file or nothing: the old contents stay until the new ones are complete on disk.
// Throws Error with a Spanish message when the file cannot be written.
void escribirArchivoAtomico(const QString& ruta, const QByteArray& contenido);

} // namespace vellisca
