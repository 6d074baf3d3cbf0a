/*
 * Finds the folder where the program keeps its data, creating it and proving it writable before
 * anything is stored there; failures are thrown as Error with a Spanish reason.
 */
#include "host/carpeta_datos.h"

#include "base/error.h"
#include "base/fallo_sistema.h"
#include "base/identidad.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

namespace vellisca {

QString carpetaDatosPredeterminada()
{
    // The platform's shared writable data location, joined with the program's identifier.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(identidad::identificador);
}

QString prepararCarpetaDatos(const QString& carpeta)
{
    const QString absoluta = QFileInfo(carpeta).absoluteFilePath();
    auto fallo = [&](const QString& motivo) {
        return Error(QStringLiteral("No se pudo usar la carpeta de datos «%1»: %2").arg(absoluta, motivo));
    };
    const QFileInfo info(absoluta);
    if (info.exists() && !info.isDir())
        throw fallo(QStringLiteral("existe un archivo con ese nombre."));
    // mkpath also succeeds when the folder already exists, so only a real failure throws.
    if (!QDir().mkpath(absoluta))
        throw fallo(QStringLiteral("no se pudo crear."));

    // Permissions alone do not tell (read-only mounts, full disks): write and remove a small file.
    QFile prueba(QDir(absoluta).filePath(QStringLiteral(".prueba-escritura")));
    if (!prueba.open(QIODevice::WriteOnly) || prueba.write("ok") != 2) {
        // errno is read here, before remove runs and could change it.
        const QString motivo = fallo_sistema::desdeArchivo(prueba, errno, AccesoArchivo::escritura);
        prueba.remove();
        throw fallo(motivo);
    }
    prueba.close();
    prueba.remove();
    // The path is returned cleaned, so the same folder always gives the same string.
    return QDir::cleanPath(absoluta);
}

} // namespace vellisca
