/*
 * Classifies a file name by the lower-cased text after its last dot: picture extensions give
 * "imagen", "pdf" gives "pdf", and no dot or anything else gives "no-compatible".
 */
#include "files/tipo_archivo.h"

namespace vellisca {

QString tipoArchivo(const QString& nombre)
{
    const qsizetype punto = nombre.lastIndexOf(QLatin1Char('.'));
    if (punto < 0)
        return QStringLiteral("no-compatible");
    const QString extension = nombre.mid(punto + 1).toLower();
    if (extensionesImagen.contains(extension))
        return QStringLiteral("imagen");
    if (extension == QLatin1String("pdf"))
        return QStringLiteral("pdf");
    return QStringLiteral("no-compatible");
}

} // namespace vellisca
