#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace vellisca {

// The content identifier: SHA-256 of the bytes as 64 lower-case hexadecimal digits. Equal content always gives
// the same identifier, so content stored under it is kept once.
QString idContenido(const QByteArray& bytes);

// The same, read in pieces from an open device or a file, so memory does not grow with the size.
// Throws Error when reading fails.
QString idContenido(QIODevice& origen);
QString idContenidoDeArchivo(const QString& ruta);

// Exactly 64 lower-case hexadecimal digits: what an identifier read from a document or a package must be before
// it is used to reach a stored file.
bool esIdContenido(const QString& texto);

} // namespace vellisca
