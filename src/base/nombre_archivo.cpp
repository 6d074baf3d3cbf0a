/*
 * Cleans free text into a file name with two regular expressions compiled once, then trims it,
 * truncates it and falls back.
 */
#include "base/nombre_archivo.h"

#include <QRegularExpression>

namespace vellisca {

QString safeFileName(const QString& texto)
{
    static const QRegularExpression prohibidos(QStringLiteral(R"([\\/:*?"<>|]+)"));
    static const QRegularExpression espacios(QStringLiteral(R"(\s+)"));
    QString nombre = texto;
    // A run of forbidden characters becomes one hyphen: "a/:b" gives "a-b".
    nombre.replace(prohibidos, QStringLiteral("-"));
    nombre.replace(espacios, QStringLiteral(" "));
    nombre = nombre.trimmed().left(80);
    return nombre.isEmpty() ? QStringLiteral("vellisca") : nombre;
}

} // namespace vellisca
