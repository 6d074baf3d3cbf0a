#include "files/almacen_archivos.h"

#include "files/escritura_atomica.h"
#include "shell/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    if (!esIdentificadorValido(id))
        throw Error(QStringLiteral("Identificador de archivo no válido."));
    if (!QDir().mkpath(carpeta_))
        throw Error(QStringLiteral("No se pudo crear la carpeta «%1».").arg(carpeta_));
    const QString ruta = rutaContenido(id);
    // Same identifier, same content: what is there already is what we would write.
    if (QFileInfo::exists(ruta))
        return;
    escribirArchivoAtomico(ruta, bytes);
}

std::optional<QByteArray> AlmacenArchivos::leerContenido(const QString& id) const
{
    if (!esIdentificadorValido(id))
        return std::nullopt;
    QFile archivo(rutaContenido(id));
    if (!QFileInfo(archivo).isFile())
        return std::nullopt;
    if (!archivo.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("No se pudo leer el archivo: %1").arg(archivo.errorString()));
    QByteArray bytes = archivo.readAll();
    if (archivo.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("No se pudo leer el archivo: %1").arg(archivo.errorString()));
    return bytes;
}

bool AlmacenArchivos::existeContenido(const QString& id) const
{
    return esIdentificadorValido(id) && QFileInfo(rutaContenido(id)).isFile();
}

} // namespace vellisca
