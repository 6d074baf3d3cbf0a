/*
 * Checks the startup image cache, a process-wide singleton. Each simulated start resets it, opens
 * the file and asks for pictures through draw callbacks, which run only when the picture is not
 * already known. It then closes the record at the first frame and saves. Only pictures requested
 * before the record closes are saved. The file is rewritten only when that set changes, and a
 * damaged or foreign file is treated as empty and replaced.
 */
#include "shell/cache_imagenes.h"

#include "impresion_qt.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace vellisca;

namespace {

// A solid square. Its device pixel ratio is set so that the cache is shown to preserve it.
QImage cuadro(QColor color, int lado = 8, qreal escala = 1)
{
    QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(color);
    imagen.setDevicePixelRatio(escala);
    return imagen;
}

class CacheImagenesPrueba : public ::testing::Test {
protected:
    // The singleton outlives each test, so it is reset both before and after to keep state from
    // leaking between tests.
    void SetUp() override { CacheImagenes::instancia().reiniciar(); }
    void TearDown() override { CacheImagenes::instancia().reiniciar(); }

    // One program start: opens the file, asks for the pictures, closes the record at the first frame and saves.
    // Returns how many pictures had to be drawn.
    int arrancar(const QStringList& claves, const QStringList& despuesDelPrimerCuadro = {})
    {
        CacheImagenes& cache = CacheImagenes::instancia();
        // Resetting before opening stands in for a fresh process: nothing is remembered except
        // what is in the file.
        cache.reiniciar();
        cache.abrir(archivo());
        int dibujadas = 0;
        for (const QString& clave : claves)
            cache.obtener(clave, [&] {
                ++dibujadas;
                return cuadro(Qt::red);
            });
        cache.cerrarRegistro();
        for (const QString& clave : despuesDelPrimerCuadro)
            cache.obtener(clave, [&] {
                ++dibujadas;
                return cuadro(Qt::blue);
            });
        EXPECT_TRUE(cache.guardar());
        return dibujadas;
    }

    // Lives in a temporary directory made fresh for each test object.
    QString archivo() const { return carpeta_.filePath(QStringLiteral(".imagenes-inicio")); }

    QTemporaryDir carpeta_;
};

TEST_F(CacheImagenesPrueba, UnArranqueLeeLoQueElAnteriorDibujo)
{
    EXPECT_EQ(arrancar({QStringLiteral("a"), QStringLiteral("b")}), 2);
    // The second start asks for the same keys and draws nothing, because every picture is read
    // from the file.
    EXPECT_EQ(arrancar({QStringLiteral("a"), QStringLiteral("b")}), 0);

    CacheImagenes& cache = CacheImagenes::instancia();
    cache.reiniciar();
    cache.abrir(archivo());
    // The callback returns a null image, so a red 8 × 8 result can only have come from the file.
    const QImage leida = cache.obtener(QStringLiteral("a"), [] { return QImage(); });
    EXPECT_EQ(leida.size(), QSize(8, 8));
    EXPECT_EQ(leida.pixelColor(3, 3), QColor(Qt::red));
}

TEST_F(CacheImagenesPrueba, ConservaLaEscalaDePantalla)
{
    CacheImagenes& cache = CacheImagenes::instancia();
    cache.abrir(archivo());
    cache.obtener(QStringLiteral("hd"), [] { return cuadro(Qt::green, 16, 2); });
    ASSERT_TRUE(cache.guardar());
    cache.reiniciar();
    cache.abrir(archivo());
    const QImage leida = cache.obtener(QStringLiteral("hd"), [] { return QImage(); });
    EXPECT_EQ(leida.size(), QSize(16, 16));
    EXPECT_EQ(leida.devicePixelRatio(), 2.0);
}

// Only what the start drew is kept: pictures of later screens are not, and pictures no longer shown are forgotten.
TEST_F(CacheImagenesPrueba, GuardaSoloLoQuePidioElArranque)
{
    // Pictures asked for after cerrarRegistro are drawn but not recorded. The second start asks
    // only for "a" before closing, so its save drops "viejo", and "tarde" must be drawn again.
    arrancar({QStringLiteral("a"), QStringLiteral("viejo")}, {QStringLiteral("tarde")});
    EXPECT_EQ(arrancar({QStringLiteral("a")}, {QStringLiteral("tarde")}), 1); // "tarde" is drawn again
    EXPECT_EQ(arrancar({QStringLiteral("a"), QStringLiteral("viejo")}), 1);   // "viejo" was forgotten
}

TEST_F(CacheImagenesPrueba, NoReescribeElArchivoSiNadaCambio)
{
    arrancar({QStringLiteral("a")});
    // The inode is compared because saving replaces the file. An unchanged inode after the second
    // start means nothing was written.
    struct stat antes {};
    ASSERT_EQ(stat(QFile::encodeName(archivo()).constData(), &antes), 0);
    EXPECT_EQ(arrancar({QStringLiteral("a")}), 0);
    struct stat despues {};
    ASSERT_EQ(stat(QFile::encodeName(archivo()).constData(), &despues), 0);
    EXPECT_EQ(antes.st_ino, despues.st_ino); // a write replaces the file
    arrancar({QStringLiteral("b")});
    ASSERT_EQ(stat(QFile::encodeName(archivo()).constData(), &despues), 0);
    EXPECT_NE(antes.st_ino, despues.st_ino);
}

// A damaged or foreign file is ignored: every picture is drawn again and the file is replaced.
TEST_F(CacheImagenesPrueba, UnArchivoDanadoSeIgnora)
{
    arrancar({QStringLiteral("a"), QStringLiteral("b")});
    QFile original(archivo());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bueno = original.readAll();
    original.close();

    QByteArray otraVersion;
    {
        QDataStream salida(&otraVersion, QIODevice::WriteOnly);
        // A header in the same stream format but with a different version string and zero entries.
        salida << quint32(0x56434931) << QStringLiteral("0.0.1|6.0.0") << quint32(0);
    }
    const QByteArray casos[] = {
        bueno.left(bueno.size() / 2),      // cut short
        bueno + QByteArray("resto"),       // trailing bytes
        QByteArray("no es una cache"),     // foreign
        QByteArray(),                      // empty
        otraVersion,                       // written by another version
    };
    for (const QByteArray& contenido : casos) {
        QFile archivo(this->archivo());
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        archivo.write(contenido);
        archivo.close();
        // For each damaged file, the first start must redraw both pictures. The second start draws
        // none, which proves the damaged file was replaced by a good one.
        EXPECT_EQ(arrancar({QStringLiteral("a"), QStringLiteral("b")}), 2);
        EXPECT_EQ(arrancar({QStringLiteral("a"), QStringLiteral("b")}), 0);
    }
}

TEST_F(CacheImagenesPrueba, SinArchivoSoloDibuja)
{
    CacheImagenes& cache = CacheImagenes::instancia();
    int dibujadas = 0;
    // Without abrir, obtener just draws, and guardar still reports success.
    cache.obtener(QStringLiteral("a"), [&] {
        ++dibujadas;
        return cuadro(Qt::red);
    });
    EXPECT_TRUE(cache.guardar());
    EXPECT_EQ(dibujadas, 1);
}

} // namespace
