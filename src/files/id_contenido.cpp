#include "files/id_contenido.h"

#include "shell/error.h"

#include <QCryptographicHash>
#include <QFile>

namespace vellisca {

namespace {

// Large enough that the read calls cost nothing beside the hashing, small enough to stay in cache.
constexpr qint64 tamanoBloque = 1 << 20;

} // namespace

QString idContenido(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString idContenido(QIODevice& origen)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray bloque(tamanoBloque, Qt::Uninitialized);
    while (true) {
        const qint64 leidos = origen.read(bloque.data(), tamanoBloque);
        if (leidos < 0)
            throw Error(QStringLiteral("No se pudo leer el archivo: %1").arg(origen.errorString()));
        if (leidos == 0)
            break;
        hash.addData(QByteArrayView(bloque.constData(), leidos));
    }
    return QString::fromLatin1(hash.result().toHex());
}

QString idContenidoDeArchivo(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("No se pudo leer el archivo: %1").arg(archivo.errorString()));
    return idContenido(archivo);
}

} // namespace vellisca
