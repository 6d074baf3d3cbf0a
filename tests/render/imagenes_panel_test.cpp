/*
 * Tests for image import and loading over a fresh temporary storage folder. Importing encoded
 * bytes returns a JSON reference keyed by idContenido, stores one file per distinct content and
 * leaves reduced screen and thumbnail copies in the panel's caches. Hostile input must be refused
 * with a user message, without storing anything and without large memory growth. CargadorImagenes
 * is checked for which ids it delivers, which it reports as missing, and when it signals. The
 * helpers encode synthetic gradients in memory, list stored files and read peak resident memory
 * from /proc on Linux.
 */
#include "files/id_contenido.h"
#include "render/cargador_imagenes.h"
#include "render/imagenes_panel.h"

#include "esperar.h"
#include "impresion_qt.h"
#include "mensaje_error.h"
#include "png_declarado.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

// Encodes through a QBuffer into memory and returns whatever the writer produced; quality matters
// only for lossy formats such as jpeg.
QByteArray codificar(const QImage& imagen, const char* formato, int calidad = 90)
{
    QByteArray bytes;
    QBuffer destino(&bytes);
    destino.open(QIODevice::WriteOnly);
    QImageWriter escritor(&destino, formato);
    escritor.setQuality(calidad);
    escritor.write(imagen);
    return bytes;
}

// Red rises with x, green with y and blue stays 128, so the last column is almost pure red: at
// width 4000, 3999 * 255 / 4000 = 254.
QImage degradado(int ancho, int alto)
{
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    for (int y = 0; y < alto; ++y) {
        auto* fila = reinterpret_cast<QRgb*>(imagen.scanLine(y));
        for (int x = 0; x < ancho; ++x)
            fila[x] = qRgb(x * 255 / ancho, y * 255 / alto, 128);
    }
    return imagen;
}

// A small PNG whose header claims another size.
QByteArray pngQueDice(QSize declarado)
{
    return conTamanoDeclarado(codificar(degradado(8, 8), "png"), declarado);
}

QStringList guardados(const QString& carpeta)
{
    // Stored copies sit under "archivos" and are named by content id, which is what the
    // expectations compare against.
    return QDir(carpeta + QStringLiteral("/archivos")).entryList(QDir::Files);
}

// The highest resident memory since the last reset, in bytes; nothing where the system cannot reset it.
std::optional<qint64> picoMemoria(bool reiniciar)
{
    // On Linux, writing "5" to clear_refs resets the VmHWM peak; if the reset fails, no reading is
    // returned, so a stale peak is never reported.
    if (reiniciar) {
        QFile limpiar(QStringLiteral("/proc/self/clear_refs"));
        if (!limpiar.open(QIODevice::WriteOnly) || limpiar.write("5") != 1)
            return std::nullopt;
    }
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& linea : estado.readAll().split('\n'))
        if (linea.startsWith("VmHWM:"))
            return linea.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return std::nullopt;
}

// Each test gets its own empty folder. The panel is held by shared_ptr because CargadorImagenes is
// constructed from it.
class ImagenesPanelTest : public ::testing::Test {
protected:
    QTemporaryDir carpeta;
    std::shared_ptr<ImagenesPanel> imagenes = std::make_shared<ImagenesPanel>(AlmacenArchivos(carpeta.path()));
};

TEST_F(ImagenesPanelTest, ImportaGuardaYDejaLaCopiaDePantalla)
{
    // The screen copy's long side is capped at 3000 with the aspect ratio kept: 4000 × 3000
    // becomes 3000 × 3000 * 3000 / 4000 = 3000 × 2250.
    const QByteArray jpeg = codificar(degradado(4000, 3000), "jpeg");
    const Json referencia = imagenes->importar(jpeg, QStringLiteral("foto.jpg"));
    EXPECT_EQ(referencia, Json({{"id", idContenido(jpeg).toStdString()}, {"nombre", "foto.jpg"}, {"ancho", 4000},
                                {"alto", 3000}}));
    EXPECT_EQ(guardados(carpeta.path()), QStringList{idContenido(jpeg)});
    const auto pantalla = imagenes->cachePantalla().obtener(idContenido(jpeg));
    ASSERT_TRUE(pantalla);
    EXPECT_EQ(pantalla->size(), QSize(3000, 2250));
    // The right edge of the gradient must still read near 255 red; the tolerance of 6 absorbs jpeg
    // and scaling error.
    EXPECT_NEAR(pantalla->pixelColor(2999, 10).red(), 255, 6) << "the reduced copy keeps the picture";

    // The same photo twice is one stored copy.
    EXPECT_EQ(imagenes->importar(jpeg, QStringLiteral("otra.jpg"))["id"], referencia["id"]);
    // A second import under another name yields the same id and adds no file.
    EXPECT_EQ(guardados(carpeta.path()).size(), 1);

    // A PNG reduces too, and a small one stays as it is.
    const QByteArray png = codificar(degradado(200, 3200), "png");
    imagenes->importar(png, QStringLiteral("alta.png"));
    // The same cap rounds: 200 × 3200 scaled to a long side of 3000 gives a width of 187.5, which
    // becomes 188.
    EXPECT_EQ(imagenes->pantalla(idContenido(png))->size(), QSize(188, 3000));
    const QByteArray chica = codificar(degradado(30, 20), "png");
    imagenes->importar(chica, QStringLiteral("chica.png"));
    EXPECT_EQ(imagenes->miniatura(idContenido(chica))->size(), QSize(30, 20));
    // Thumbnails cap the long side at 360: 200 * 360 / 3200 = 22.5 becomes 23. The 30 × 20 image
    // sits under both caps and is kept unchanged.
    EXPECT_EQ(imagenes->miniatura(idContenido(png))->size(), QSize(23, 360));
}

TEST_F(ImagenesPanelTest, ArchivosHostilesNoGuardanNada)
{
    const QByteArray jpeg = codificar(degradado(300, 200), "jpeg");
    struct Caso {
        const char* nombre;
        QByteArray bytes;
        QString mensaje;
    };
    // Both oversized PNGs are refused on the size their header declares, as the message shows.
    // Truncated, non-image and empty bytes all get the same unreadable message.
    const Caso casos[] = {
        {"bomba.png", pngQueDice(QSize(100000, 100000)),
         QStringLiteral("«bomba.png» es demasiado grande (100000 × 100000 píxeles).")},
        {"justo.png", pngQueDice(QSize(15000, 10001)), QStringLiteral("«justo.png» es demasiado grande (15000 × 10001 píxeles).")},
        {"cortada.jpg", jpeg.left(jpeg.size() / 2), QStringLiteral("No se pudo leer «cortada.jpg». Usa PNG, JPG o WebP.")},
        {"texto.png", QByteArray("esto no es una imagen\n").repeated(40),
         QStringLiteral("No se pudo leer «texto.png». Usa PNG, JPG o WebP.")},
        {"vacia.png", QByteArray(), QStringLiteral("No se pudo leer «vacia.png». Usa PNG, JPG o WebP.")},
    };
    // The bomb is under 1 KB, so only its declared dimensions, not its byte count, can reject it.
    EXPECT_LT(casos[0].bytes.size(), 1024);
    for (const Caso& c : casos) {
        // The peak is reset before each import, so the growth measured is due to that import
        // alone. 50 << 20 is 50 MiB, far below what decoding 100000 × 100000 pixels would need.
        const auto antes = picoMemoria(true);
        EXPECT_EQ(mensajeDe([&] { imagenes->importar(c.bytes, QString::fromUtf8(c.nombre)); }), c.mensaje) << c.nombre;
        if (const auto despues = picoMemoria(false); antes && despues) {
            EXPECT_LT(*despues - *antes, 50 << 20) << c.nombre;
        }
        EXPECT_TRUE(guardados(carpeta.path()).isEmpty()) << c.nombre;
    }

    // 157286401 is 150 * 1048576 + 1, one byte over 150 MiB. The buffer is allocated before the
    // peak reset, so only the import's own memory counts.
    QByteArray enorme(157286401, '\0');
    const auto antes = picoMemoria(true);
    EXPECT_EQ(mensajeDe([&] { imagenes->importar(enorme, QStringLiteral("enorme.png")); }),
              QStringLiteral("«enorme.png» supera 150 MB."));
    if (const auto despues = picoMemoria(false); antes && despues) {
        EXPECT_LT(*despues - *antes, 50 << 20);
    }
    EXPECT_TRUE(guardados(carpeta.path()).isEmpty());
}

// A valid PNG and undecodable bytes are written straight to storage. The request also includes an
// id that has no file and a path-like string.
TEST_F(ImagenesPanelTest, CargadorConFaltantesYReintento)
{
    const QByteArray png = codificar(degradado(40, 30), "png");
    const QString id = idContenido(png);
    const QString ausente = idContenido(QByteArray("todavía no"));
    const QByteArray rota("no es imagen");
    const QString idRota = idContenido(rota);
    AlmacenArchivos(carpeta.path()).guardarContenido(id, png);
    AlmacenArchivos(carpeta.path()).guardarContenido(idRota, rota);

    CargadorImagenes cargador(imagenes, CargadorImagenes::Tamano::pantalla);
    QSignalSpy listo(&cargador, &CargadorImagenes::listo);
    cargador.pedir({id, ausente, idRota, QStringLiteral("../fuera")});
    // Loading is asynchronous, so the test waits up to 5 s for the first listo signal.
    ASSERT_TRUE(listo.wait(5000));
    EXPECT_EQ(cargador.imagenes().keys(), QList<QString>{id});
    // Everything that could not be decoded, whatever the reason, is reported in the order it was
    // asked for.
    EXPECT_EQ(cargador.faltan(), (QStringList{ausente, idRota, QStringLiteral("../fuera")}));

    // The missing copy arrives (an import, a restored package): the next ask finds it.
    const QByteArray llega = codificar(degradado(10, 10), "png");
    const QString idLlega = idContenido(llega);
    EXPECT_FALSE(imagenes->pantalla(idLlega));
    AlmacenArchivos(carpeta.path()).guardarContenido(idLlega, llega);
    // A failed lookup is not remembered: once the file exists, the next call decodes it. The
    // broken file still yields nothing.
    EXPECT_TRUE(imagenes->pantalla(idLlega));
    EXPECT_FALSE(imagenes->pantalla(idRota));

    // An evicted copy is decoded again.
    imagenes->cachePantalla().vaciar();
    // Emptying the screen cache forces a fresh decode at the stored 40 × 30.
    EXPECT_EQ(imagenes->pantalla(id)->size(), QSize(40, 30));

    // A newer set replaces the older; the same set asks for nothing new.
    cargador.pedir({idRota});
    cargador.pedir({id});
    ASSERT_TRUE(listo.wait(5000));
    // The pause gives any stray extra emission time to arrive before the count is checked.
    QTest::qWait(200);
    EXPECT_EQ(listo.count(), 2);
    EXPECT_TRUE(cargador.faltan().isEmpty());
    // Repeating the set that is already loaded must emit nothing.
    cargador.pedir({id});
    QTest::qWait(200);
    EXPECT_EQ(listo.count(), 2);

    // completas returns id/image pairs only for decodable ids, at full resolution rather than the
    // screen copy.
    const auto completas = imagenes->completas({id, idRota, ausente});
    ASSERT_EQ(completas.size(), 1u);
    EXPECT_EQ(completas[0].second.size(), QSize(40, 30));
}

} // namespace
