/*
 * Checks how fallo_sistema turns errno codes, Qt file errors and SQLite result codes into Spanish
 * sentences for the user. The sentences quote the affected path between « and ». Every case builds
 * its message while the table is initialised, and comprobar then compares it either whole or by
 * its start. The shared sentences sinEspacio and danado pin that different sources of the same
 * cause end in one identical message.
 */
#include "base/fallo_sistema.h"

#include "impresion_qt.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>

using namespace vellisca;

namespace {

const QString ruta = QStringLiteral("/datos/proyecto.json");
const QString sinEspacio = QStringLiteral("No queda espacio en el disco. Libera espacio y vuelve a intentarlo.");
const QString danado = QStringLiteral(
    "El archivo de datos está dañado. Restaura un respaldo o abre el programa con otra carpeta de datos.");

// One row: the message that was produced, and what it is compared against.
struct Caso {
    const char* nombre;
    QString obtenido;
    QString esperadoOInicio; // the whole sentence, or how it starts when `inicio` is set
    bool inicio = false;
};

// A failing prefix match also prints the text that was obtained, because startsWith on its own
// would report only true or false.
void comprobar(const Caso& caso)
{
    if (caso.inicio)
        EXPECT_TRUE(caso.obtenido.startsWith(caso.esperadoOInicio)) << caso.nombre << ": " << caso.obtenido.toStdString();
    else
        EXPECT_EQ(caso.obtenido, caso.esperadoOInicio) << caso.nombre;
}

// ENOSPC and EDQUOT share the full-disk sentence. The permission sentence depends on the direction
// of access. ENOENT names the file when reading but the folder when writing. An unknown code such
// as 9999 ends up as a detail after a generic sentence.
TEST(FalloSistema, DesdeErrnoYArchivos)
{
    using fallo_sistema::desdeArchivo;
    using fallo_sistema::desdeErrno;
    const auto escritura = AccesoArchivo::escritura;
    const auto lectura = AccesoArchivo::lectura;
    // In the Qt rows the errno argument is only a hint. PermissionsError with errno 0 still yields
    // the permission sentence, and WriteError with ENOSPC becomes the full-disk sentence.
    // OpenError with no cause gets a plain open failure. An empty path drops the quoted part of
    // the sentence entirely.
    const Caso casos[] = {
        {"disco lleno", desdeErrno(ENOSPC, ruta, escritura), sinEspacio},
        {"cuota", desdeErrno(EDQUOT, ruta, escritura), sinEspacio},
        {"permiso al escribir", desdeErrno(EACCES, ruta, escritura),
         QStringLiteral("No hay permiso para escribir en «/datos/proyecto.json». Revisa los permisos de la carpeta o "
                        "elige otra.")},
        {"permiso al leer", desdeErrno(EPERM, ruta, lectura),
         QStringLiteral("No hay permiso para leer «/datos/proyecto.json». Revisa los permisos del archivo.")},
        {"no existe al leer", desdeErrno(ENOENT, ruta, lectura),
         QStringLiteral("No se encontró el archivo «/datos/proyecto.json». Puede que se haya movido o borrado.")},
        {"falta la carpeta al escribir", desdeErrno(ENOENT, ruta, escritura),
         QStringLiteral("No se encontró la carpeta donde va «/datos/proyecto.json». Puede que se haya movido o "
                        "borrado.")},
        {"solo lectura", desdeErrno(EROFS, ruta, escritura),
         QStringLiteral("«/datos/proyecto.json» está en un disco o carpeta de solo lectura. Elige un lugar donde se "
                        "pueda escribir.")},
        {"desconocido", desdeErrno(9999, ruta, escritura),
         QStringLiteral("Ocurrió un error inesperado del sistema con «/datos/proyecto.json». Vuelve a intentarlo. "
                        "(Detalle: código 9999)")},
        // Qt tells a full disk apart only as a resource error; errno, stale by then, must not override it.
        {"Qt: recurso", desdeArchivo(QFileDevice::ResourceError, ENOENT, ruta, escritura), sinEspacio},
        {"Qt: permisos", desdeArchivo(QFileDevice::PermissionsError, 0, ruta, escritura),
         QStringLiteral("No hay permiso para escribir en «/datos/proyecto.json»"), true},
        {"Qt: escritura por disco lleno", desdeArchivo(QFileDevice::WriteError, ENOSPC, ruta, escritura), sinEspacio},
        {"Qt: apertura sin causa", desdeArchivo(QFileDevice::OpenError, 0, ruta, lectura),
         QStringLiteral("No se pudo abrir «/datos/proyecto.json». Vuelve a intentarlo.")},
        {"Qt: sin causa ni código", desdeArchivo(QFileDevice::UnspecifiedError, 0, QString(), escritura),
         QStringLiteral("Ocurrió un error inesperado del sistema. Vuelve a intentarlo.")},
    };
    for (const Caso& caso : casos)
        comprobar(caso);
}

// Extended SQLite codes land in the family of their primary code, as the IOERR, READONLY, LOCKED
// and CONSTRAINT rows show. BUSY and LOCKED share the busy sentence, and CORRUPT and NOTADB share
// danado.
TEST(FalloSistema, DesdeSqlite)
{
    using fallo_sistema::desdeSqlite;
    const QString base = QStringLiteral("/datos/vellisca.db");
    // When errno is set it decides the message: CANTOPEN with EACCES gives the write-permission
    // sentence instead of a plain open failure.
    const Caso casos[] = {
        {"lleno", desdeSqlite(SQLITE_FULL, 0, base, QStringLiteral("database or disk is full")), sinEspacio},
        // The system's cause behind an I/O error says more than SQLite's "disk I/O error".
        {"E/S por disco lleno", desdeSqlite(SQLITE_IOERR_WRITE, ENOSPC, base, QStringLiteral("disk I/O error")),
         sinEspacio},
        {"E/S sin causa", desdeSqlite(SQLITE_IOERR_FSYNC, 0, base, QStringLiteral("disk I/O error")),
         QStringLiteral("El disco falló al leer o escribir la base de datos «/datos/vellisca.db»."), true},
        {"no se abre por permisos", desdeSqlite(SQLITE_CANTOPEN, EACCES, base, QStringLiteral("unable to open")),
         QStringLiteral("No hay permiso para escribir en «/datos/vellisca.db»"), true},
        {"no se abre sin causa", desdeSqlite(SQLITE_CANTOPEN, 0, base, QStringLiteral("unable to open")),
         QStringLiteral("No se pudo abrir la base de datos «/datos/vellisca.db»."), true},
        {"solo lectura", desdeSqlite(SQLITE_READONLY_DBMOVED, 0, base, QStringLiteral("readonly")),
         QStringLiteral("La base de datos «/datos/vellisca.db» es de solo lectura."), true},
        {"ocupada", desdeSqlite(SQLITE_BUSY, 0, base, QStringLiteral("database is locked")),
         QStringLiteral("La base de datos está ocupada por otro programa. Espera un momento y vuelve a intentarlo.")},
        {"bloqueada", desdeSqlite(SQLITE_LOCKED_SHAREDCACHE, 0, base, QStringLiteral("locked")),
         QStringLiteral("La base de datos está ocupada por otro programa."), true},
        {"dañada", desdeSqlite(SQLITE_CORRUPT, 0, base, QStringLiteral("database disk image is malformed")), danado},
        {"no es una base", desdeSqlite(SQLITE_NOTADB, 0, base, QStringLiteral("file is not a database")), danado},
        {"sin memoria", desdeSqlite(SQLITE_NOMEM, 0, base, QStringLiteral("out of memory")),
         QStringLiteral("No hay memoria suficiente. Cierra otros programas y vuelve a intentarlo.")},
        // A trigger's RAISE text is written for the user on purpose; anything else unexpected keeps SQLite's words
        // only as a detail of a Spanish sentence.
        {"disparador", desdeSqlite(SQLITE_CONSTRAINT_TRIGGER, 0, base, QStringLiteral("fallo provocado")),
         QStringLiteral("fallo provocado")},
        {"restricción", desdeSqlite(SQLITE_CONSTRAINT_UNIQUE, 0, base, QStringLiteral("UNIQUE constraint failed")),
         QStringLiteral("Ocurrió un error inesperado del sistema. Vuelve a intentarlo. (Detalle: UNIQUE constraint "
                        "failed)")},
        {"otro", desdeSqlite(SQLITE_ERROR, 0, base, QStringLiteral("no such table: x")),
         QStringLiteral("Ocurrió un error inesperado del sistema. Vuelve a intentarlo. (Detalle: no such table: x)")},
    };
    // Each row is checked on its own, so one wrong sentence does not hide the other failures.
    for (const Caso& caso : casos)
        comprobar(caso);
}

} // namespace
