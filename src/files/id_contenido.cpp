/*
 * Content identifiers are the lowercase hex of a SHA-256 digest of the bytes. They can be computed
 * from memory, from a device read to its end in 1 MiB blocks, or from a file path. The same bytes
 * give the same identifier whichever path computes them, and esIdContenido checks only that a
 * string has that form.
 */
#include "files/id_contenido.h"

#include "base/error.h"
#include "base/fallo_sistema.h"
#include "files/resumen_sha256.h"

#include <QFile>

#include <cerrno>

namespace vellisca {

namespace {

// Large enough that read calls cost nothing beside the hashing; memory stays the same whatever the file size.
constexpr qint64 tamanoBloque = 1 << 20;

} // namespace

QString idContenido(const QByteArray& bytes)
{
    ResumenSha256 resumen;
    resumen.agregar(bytes);
    return QString::fromLatin1(resumen.resultado().toHex());
}

QString idContenido(QIODevice& origen)
{
    ResumenSha256 resumen;
    QByteArray bloque(tamanoBloque, Qt::Uninitialized);
    while (true) {
        // Reads from the device's current position, so bytes already read before the call are not
        // part of the identifier.
        const qint64 leidos = origen.read(bloque.data(), tamanoBloque);
        if (leidos < 0)
            throw Error(QStringLiteral("No se pudo leer el archivo: %1")
                            .arg(fallo_sistema::desdeDispositivo(origen, errno, AccesoArchivo::lectura)));
        // End of data; an empty source gives the digest of no bytes.
        if (leidos == 0)
            break;
        resumen.agregar(QByteArrayView(bloque.constData(), leidos));
    }
    return QString::fromLatin1(resumen.resultado().toHex());
}

QString idContenidoDeArchivo(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("No se pudo leer el archivo: %1")
                        .arg(fallo_sistema::desdeDispositivo(archivo, errno, AccesoArchivo::lectura)));
    return idContenido(archivo);
}

bool esIdContenido(const QString& texto)
{
    // 64 characters are the 32 digest bytes in hex. Uppercase is refused because toHex writes
    // lowercase, so one content has one spelling.
    if (texto.size() != 64)
        return false;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f')))
            return false;
    }
    return true;
}

} // namespace vellisca
