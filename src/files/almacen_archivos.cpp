#include "files/almacen_archivos.h"

#include "base/error.h"
#include "base/fallo_sistema.h"
#include "files/escritura_atomica.h"
#include "files/resumen_sha256.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace vellisca {

AlmacenArchivos::AlmacenArchivos(const QString& carpetaDatos)
    : carpeta_(QDir(QFileInfo(carpetaDatos).absoluteFilePath()).filePath(QStringLiteral("archivos")))
{
}

bool AlmacenArchivos::esIdentificadorValido(const QString& id)
{
    // "." and ".." pass the character test but name folders, not files.
    if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String(".."))
        return false;
    for (const QChar c : id) {
        const char16_t u = c.unicode();
        const bool valido = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
                            u == '.' || u == '-';
        if (!valido)
            return false;
    }
    return true;
}

QString AlmacenArchivos::rutaContenido(const QString& id) const
{
    return carpeta_ + QLatin1Char('/') + id;
}

void AlmacenArchivos::guardarContenido(const QString& id, const QByteArray& bytes) const
{
    guardarContenidoDesde(id, [&bytes](QIODevice& destino) { escribirTodo(destino, bytes); });
}

bool AlmacenArchivos::guardarContenidoDesde(const QString& id,
                                            const std::function<void(QIODevice& destino)>& escritor) const
{
    if (!esIdentificadorValido(id))
        throw Error(QStringLiteral("Identificador de archivo no válido."));
    crearCarpeta();
    const QString ruta = rutaContenido(id);
    // Same identifier, same content: what is there already is what we would write.
    if (QFileInfo(ruta).isFile())
        return false;
    escribirArchivoAtomico(ruta, escritor);
    return true;
}

void AlmacenArchivos::crearCarpeta() const
{
    if (!QDir().mkpath(carpeta_))
        throw Error(QStringLiteral("No se pudo crear la carpeta «%1».").arg(carpeta_));
}

QString AlmacenArchivos::guardarArchivo(const QString& rutaOrigen, const Progreso& progreso) const
{
    QFile origen(rutaOrigen);
    if (!origen.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("No se pudo leer el archivo: %1")
                        .arg(fallo_sistema::desdeDispositivo(origen, errno, AccesoArchivo::lectura)));
    crearCarpeta();
    // The name depends on the content, known only at the end: the copy is hashed as it is written into a
    // temporary file beside its final place, then renamed. The file is read once, so what is stored is
    // exactly what was hashed even if the original changes meanwhile.
    QTemporaryFile temporal(carpeta_ + QStringLiteral("/entrante-XXXXXX"));
    if (!temporal.open())
        throw Error(QStringLiteral("No se pudo escribir el archivo: %1")
                        .arg(fallo_sistema::desdeDispositivo(temporal, errno, AccesoArchivo::escritura)));
    ResumenSha256 resumen;
    constexpr qint64 bloque = 1 << 20;
    QByteArray memoria(bloque, Qt::Uninitialized);
    const qint64 total = origen.size();
    qint64 copiados = 0;
    avanzar(progreso, 0, total);
    while (true) {
        const qint64 leidos = origen.read(memoria.data(), bloque);
        if (leidos < 0)
            throw Error(QStringLiteral("No se pudo leer el archivo: %1")
                            .arg(fallo_sistema::desdeDispositivo(origen, errno, AccesoArchivo::lectura)));
        if (leidos == 0)
            break;
        resumen.agregar(QByteArrayView(memoria.constData(), leidos));
        if (temporal.write(memoria.constData(), leidos) != leidos)
            throw Error(QStringLiteral("No se pudo escribir el archivo: %1")
                            .arg(fallo_sistema::desdeDispositivo(temporal, errno, AccesoArchivo::escritura)));
        copiados += leidos;
        avanzar(progreso, copiados, std::max(total, copiados));
    }
    // On disk before the rename: content under an identifier is never written again, so a copy cut short by a
    // power failure would stay wrong for good.
    if (!temporal.flush() || ::fsync(temporal.handle()) != 0)
        throw Error(QStringLiteral("No se pudo escribir el archivo: %1")
                        .arg(fallo_sistema::desdeDispositivo(temporal, errno, AccesoArchivo::escritura)));
    const QString id = QString::fromLatin1(resumen.resultado().toHex());
    const QString destino = rutaContenido(id);
    if (QFileInfo::exists(destino))
        return id;
    temporal.close();
    if (!temporal.rename(destino)) {
        // Someone stored the same content in the meantime: that is just as good.
        if (QFileInfo::exists(destino))
            return id;
        throw Error(QStringLiteral("No se pudo escribir el archivo: %1")
                        .arg(fallo_sistema::desdeDispositivo(temporal, errno, AccesoArchivo::escritura)));
    }
    temporal.setAutoRemove(false);
    return id;
}

void AlmacenArchivos::descartarContenido(const QString& id) const
{
    if (esIdentificadorValido(id))
        QFile::remove(rutaContenido(id));
}

std::optional<QByteArray> AlmacenArchivos::leerContenido(const QString& id) const
{
    if (!esIdentificadorValido(id))
        return std::nullopt;
    QFile archivo(rutaContenido(id));
    if (!QFileInfo(archivo).isFile())
        return std::nullopt;
    if (!archivo.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("No se pudo leer el archivo: %1")
                        .arg(fallo_sistema::desdeDispositivo(archivo, errno, AccesoArchivo::lectura)));
    QByteArray bytes = archivo.readAll();
    if (archivo.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("No se pudo leer el archivo: %1")
                        .arg(fallo_sistema::desdeDispositivo(archivo, errno, AccesoArchivo::lectura)));
    return bytes;
}

bool AlmacenArchivos::existeContenido(const QString& id) const
{
    return esIdentificadorValido(id) && QFileInfo(rutaContenido(id)).isFile();
}

} // namespace vellisca
