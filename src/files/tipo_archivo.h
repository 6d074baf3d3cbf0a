#pragma once

#include <QString>
#include <QStringList>

namespace vellisca {

// Extensions (lower case, no dot) read as pictures.
inline const QStringList extensionesImagen = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                              QStringLiteral("webp"), QStringLiteral("gif"), QStringLiteral("bmp")};

// "imagen", "pdf" or "no-compatible", by the text after the name's last dot in any letter case.
QString tipoArchivo(const QString& nombre);

} // namespace vellisca
