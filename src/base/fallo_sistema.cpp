/*
 * Builds the Spanish messages for system failures. Each public entry point first tries the causes
 * that have a sentence of their own, shared through conocidoPorErrno. Only after that does it fall
 * back to a coarser message for the Qt error kind or SQLite code, or to a generic text. The
 * generic text names the path when one is given and appends the raw code or library message as a
 * detail. Paths are quoted in «», and an empty path reads as a general noun instead.
 */
#include "base/fallo_sistema.h"

#include <sqlite3.h>

#include <cerrno>

namespace vellisca::fallo_sistema {

namespace {

const QString sinEspacio = QStringLiteral("No queda espacio en el disco. Libera espacio y vuelve a intentarlo.");
const QString sinMemoria = QStringLiteral("No hay memoria suficiente. Cierra otros programas y vuelve a intentarlo.");
const QString baseDanada = QStringLiteral(
    "El archivo de datos está dañado. Restaura un respaldo o abre el programa con otra carpeta de datos.");
const QString baseOcupada =
    QStringLiteral("La base de datos está ocupada por otro programa. Espera un momento y vuelve a intentarlo.");

// Names the path in «» quotes, or "el archivo" in general when no path is known.
QString citar(const QString& ruta)
{
    return ruta.isEmpty() ? QStringLiteral("el archivo") : QStringLiteral("«%1»").arg(ruta);
}

QString sinPermiso(const QString& ruta, AccesoArchivo acceso)
{
    return acceso == AccesoArchivo::escritura
               ? QStringLiteral("No hay permiso para escribir en %1. Revisa los permisos de la carpeta o elige otra.")
                     .arg(citar(ruta))
               : QStringLiteral("No hay permiso para leer %1. Revisa los permisos del archivo.").arg(citar(ruta));
}

QString soloLectura(const QString& ruta)
{
    return QStringLiteral("%1 está en un disco o carpeta de solo lectura. Elige un lugar donde se pueda escribir.")
        .arg(ruta.isEmpty() ? QStringLiteral("El archivo") : QStringLiteral("«%1»").arg(ruta));
}

QString noEncontrado(const QString& ruta, AccesoArchivo acceso)
{
    // Writing fails with "not found" only when a folder on the way is missing.
    return acceso == AccesoArchivo::escritura
               ? QStringLiteral("No se encontró la carpeta donde va %1. Puede que se haya movido o borrado.")
                     .arg(citar(ruta))
               : QStringLiteral("No se encontró el archivo %1. Puede que se haya movido o borrado.").arg(citar(ruta));
}

// Any detail is cut to its first 200 characters, so a long library message cannot flood the
// sentence.
QString desconocido(const QString& ruta, const QString& detalle)
{
    QString texto =
        ruta.isEmpty()
            ? QStringLiteral("Ocurrió un error inesperado del sistema. Vuelve a intentarlo.")
            : QStringLiteral("Ocurrió un error inesperado del sistema con «%1». Vuelve a intentarlo.").arg(ruta);
    if (!detalle.isEmpty())
        texto += QStringLiteral(" (Detalle: %1)").arg(detalle.left(200));
    return texto;
}

// Only causes with a sentence of their own; anything else is left to the caller.
QString conocidoPorErrno(int numero, const QString& ruta, AccesoArchivo acceso)
{
    // Causes are grouped by the advice they need: a full disk, a quota and a too-large file all
    // mean freeing space. EACCES and EPERM both read as missing permission, and ENOTDIR counts as
    // not found because a part of the path is not a folder.
    switch (numero) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return sinEspacio;
    case EACCES:
    case EPERM:
        return sinPermiso(ruta, acceso);
    case EROFS:
        return soloLectura(ruta);
    case ENOENT:
    case ENOTDIR:
        return noEncontrado(ruta, acceso);
    case EISDIR:
        return QStringLiteral("%1 es una carpeta, no un archivo.")
            .arg(ruta.isEmpty() ? QStringLiteral("La ruta") : QStringLiteral("«%1»").arg(ruta));
    case ENOMEM:
        return sinMemoria;
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Hay demasiados archivos abiertos. Cierra otros programas y vuelve a intentarlo.");
    case ENAMETOOLONG:
        return QStringLiteral("La ruta %1 es demasiado larga. Usa una carpeta con un nombre más corto.")
            .arg(citar(ruta));
    case EIO:
        return QStringLiteral("El disco falló al %1 %2. Revisa el disco o la memoria USB y vuelve a intentarlo.")
            .arg(acceso == AccesoArchivo::escritura ? QStringLiteral("escribir") : QStringLiteral("leer"), citar(ruta));
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("%1 está en uso por otro programa. Ciérralo y vuelve a intentarlo.")
            .arg(ruta.isEmpty() ? QStringLiteral("El archivo") : QStringLiteral("«%1»").arg(ruta));
    default:
        return {};
    }
}

} // namespace

QString desdeErrno(int numero, const QString& ruta, AccesoArchivo acceso)
{
    const QString conocido = conocidoPorErrno(numero, ruta, acceso);
    if (!conocido.isEmpty())
        return conocido;
    // An errno of 0 or below adds no detail, so the generic sentence then stands alone.
    return desconocido(ruta, numero > 0 ? QStringLiteral("código %1").arg(numero) : QString());
}

QString desdeArchivo(QFileDevice::FileError error, int numero, const QString& ruta, AccesoArchivo acceso)
{
    // Qt reports a full disk as a resource error, and a refusal as a permissions error; errno may be stale by
    // then, so these two take Qt's word.
    if (error == QFileDevice::ResourceError && numero != EMFILE && numero != ENFILE && numero != ENOMEM)
        return sinEspacio;
    // EROFS is let through so that a read-only disk gets its own sentence rather than the
    // permission one.
    if (error == QFileDevice::PermissionsError && numero != EROFS)
        return sinPermiso(ruta, acceso);
    const QString conocido = conocidoPorErrno(numero, ruta, acceso);
    if (!conocido.isEmpty())
        return conocido;
    // Reached only when errno names no known cause; each Qt error kind then gets a generic
    // sentence for its operation.
    switch (error) {
    case QFileDevice::ReadError:
        return QStringLiteral("No se pudo leer %1. Vuelve a intentarlo.").arg(citar(ruta));
    case QFileDevice::WriteError:
        return QStringLiteral("No se pudo escribir en %1. Vuelve a intentarlo.").arg(citar(ruta));
    case QFileDevice::OpenError:
        return QStringLiteral("No se pudo abrir %1. Vuelve a intentarlo.").arg(citar(ruta));
    case QFileDevice::RenameError:
        return QStringLiteral("No se pudo reemplazar %1. Revisa que no esté abierto en otro programa.")
            .arg(citar(ruta));
    default:
        return desconocido(ruta, numero > 0 ? QStringLiteral("código %1").arg(numero) : QString());
    }
}

QString desdeArchivo(const QFileDevice& archivo, int numero, AccesoArchivo acceso)
{
    return desdeArchivo(archivo.error(), numero, archivo.fileName(), acceso);
}

QString desdeDispositivo(const QIODevice& dispositivo, int numero, AccesoArchivo acceso)
{
    // A QFileDevice, such as a QFile or QSaveFile, gets the path and errno treatment; any other
    // device returns its own errorString unchanged.
    if (const auto* archivo = qobject_cast<const QFileDevice*>(&dispositivo))
        return desdeArchivo(*archivo, numero, acceso);
    return dispositivo.errorString();
}

QString desdeSqlite(int codigo, int numero, const QString& ruta, const QString& detalle)
{
    // Extended result codes keep their primary code in the low byte. Masking with 0xff therefore
    // lets SQLITE_IOERR_NOMEM reach the SQLITE_IOERR case and SQLITE_CONSTRAINT_TRIGGER reach the
    // constraint case.
    switch (codigo & 0xff) {
    case SQLITE_FULL:
        return sinEspacio;
    case SQLITE_NOMEM:
        return sinMemoria;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return baseDanada;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return baseOcupada;
    case SQLITE_READONLY:
        return QStringLiteral("La base de datos %1 es de solo lectura. Revisa los permisos de la carpeta de datos o "
                              "usa otra.")
            .arg(citar(ruta));
    case SQLITE_PERM:
    case SQLITE_AUTH:
        // A refusal here is phrased as a write refusal, whatever the operation was.
        return sinPermiso(ruta, AccesoArchivo::escritura);
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN: {
        // The operating system's own cause, when SQLite kept it, says more than "disk I/O error".
        const QString conocido = conocidoPorErrno(numero, ruta, AccesoArchivo::escritura);
        if (!conocido.isEmpty())
            return conocido;
        // The full extended code is compared here, so a memory failure inside the I/O layer reads
        // as lack of memory rather than as a disk fault.
        if (codigo == SQLITE_IOERR_NOMEM)
            return sinMemoria;
        // Masked again to tell an open failure from any other I/O error, since `codigo` may be
        // extended.
        return (codigo & 0xff) == SQLITE_CANTOPEN
                   ? QStringLiteral("No se pudo abrir la base de datos %1. Revisa que la carpeta de datos exista y se "
                                    "pueda escribir en ella.")
                         .arg(citar(ruta))
                   : QStringLiteral("El disco falló al leer o escribir la base de datos %1. Revisa el disco y vuelve "
                                    "a intentarlo.")
                         .arg(citar(ruta));
    }
    case SQLITE_CONSTRAINT:
        // A trigger's RAISE carries a message written for the user on purpose.
        if (codigo == SQLITE_CONSTRAINT_TRIGGER && !detalle.isEmpty())
            return detalle;
        // Other constraint failures, and a trigger with no message, show as an unexpected error
        // with SQLite's text as the detail and no path.
        return desconocido(QString(), detalle);
    default:
        return desconocido(QString(), detalle);
    }
}

} // namespace vellisca::fallo_sistema
