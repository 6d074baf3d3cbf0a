#include "base/error.h"
#include "files/almacen_archivos.h"
#include "files/escritura_atomica.h"

#include "impresion_qt.h"
#include "mensaje_error.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vellisca;

namespace {

QByteArray leer(const QString& ruta)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray("<no existe>");
}

TEST(EscrituraAtomica, ReemplazaElContenidoEntero)
{
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("a.json"));
    escribirArchivoAtomico(ruta, "primero, largo");
    escribirArchivoAtomico(ruta, "2");
    EXPECT_EQ(leer(ruta), QByteArray("2"));
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left behind
}

TEST(EscrituraAtomica, UnFalloDejaElArchivoAnteriorYLoDice)
{
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("sub/inexistente/a.json"));
    EXPECT_THROW(escribirArchivoAtomico(ruta, "x"), Error);

    // A folder that cannot be written keeps the old contents.
    const QString protegida = carpeta.filePath(QStringLiteral("protegida"));
    QDir().mkpath(protegida);
    const QString archivo = protegida + QStringLiteral("/b.txt");
    escribirArchivoAtomico(archivo, "antes");
    QFile::setPermissions(protegida, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFile(protegida + QStringLiteral("/sonda")).open(QIODevice::WriteOnly))
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    try {
        escribirArchivoAtomico(archivo, "después");
        ADD_FAILURE() << "the write should have failed";
    } catch (const Error& error) {
        EXPECT_TRUE(error.mensaje().startsWith(QStringLiteral("No se pudo escribir el archivo")));
    }
    EXPECT_EQ(leer(archivo), QByteArray("antes"));
    QFile::setPermissions(protegida, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Written in pieces: a writer that fails, or a source that cannot be read, leaves the old contents and says so,
// never a copy cut short reported as saved.
TEST(EscrituraAtomica, PorPartesNoDejaNadaAMedias)
{
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("copia.bin"));
    escribirArchivoAtomico(ruta, "antes");

    QBuffer origen;
    origen.setData(QByteArray(3 * (1 << 20) + 5, 'x'));
    ASSERT_TRUE(origen.open(QIODevice::ReadOnly));
    escribirArchivoAtomico(ruta, [&](QIODevice& destino) { copiarTodo(origen, destino); });
    EXPECT_EQ(leer(ruta), origen.data());

    QBuffer sinAbrir; // reading it fails
    EXPECT_THROW(escribirArchivoAtomico(ruta, [&](QIODevice& destino) { copiarTodo(sinAbrir, destino); }), Error);
    EXPECT_THROW(escribirArchivoAtomico(ruta, [](QIODevice& destino) {
                     escribirTodo(destino, "a medias");
                     throw Error(QStringLiteral("fallo del escritor"));
                 }),
                 Error);
    EXPECT_EQ(leer(ruta), origen.data());
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left behind
}

// What the system says reaches the student as a Spanish sentence under the program's own words, never as the
// library's English text.
TEST(EscrituraAtomica, LosFallosDelSistemaSeDicenEnEspanol)
{
    // /dev/full refuses every write as a full disk does.
    QFile lleno(QStringLiteral("/dev/full"));
    if (!lleno.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        GTEST_SKIP() << "no /dev/full here";
    EXPECT_EQ(mensajeDe([&] { escribirTodo(lleno, QByteArray(4096, 'x')); }),
              QStringLiteral("No se pudo escribir el archivo: No queda espacio en el disco. Libera espacio y vuelve a "
                             "intentarlo."));

    QTemporaryDir carpeta;
    const QString falta = carpeta.filePath(QStringLiteral("plano.pdf"));
    EXPECT_EQ(mensajeDe([&] { AlmacenArchivos(carpeta.path()).guardarArchivo(falta); }),
              QStringLiteral("No se pudo leer el archivo: No se encontró el archivo «%1». Puede que se haya movido o "
                             "borrado.")
                  .arg(falta));
    const QString sinCarpeta = carpeta.filePath(QStringLiteral("no/existe/a.json"));
    EXPECT_EQ(mensajeDe([&] { escribirArchivoAtomico(sinCarpeta, "x"); }),
              QStringLiteral("No se pudo escribir el archivo: No se encontró la carpeta donde va «%1». Puede que se "
                             "haya movido o borrado.")
                  .arg(sinCarpeta));
}

} // namespace
