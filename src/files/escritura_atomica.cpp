#include "files/escritura_atomica.h"

#include "shell/error.h"

#include <QSaveFile>

namespace vellisca {

void escribirArchivoAtomico(const QString& ruta, const QByteArray& contenido)
{
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("No se pudo escribir el archivo: %1").arg(archivo.errorString()));
    if (archivo.write(contenido) != contenido.size()) {
        const QString motivo = archivo.errorString();
        archivo.cancelWriting();
        throw Error(QStringLiteral("No se pudo escribir el archivo: %1").arg(motivo));
    }
    if (!archivo.commit())
        throw Error(QStringLiteral("No se pudo escribir el archivo: %1").arg(archivo.errorString()));
}

} // namespace vellisca
