#include "files/codificador_imagen.h"

#include "base/progreso.h"
#include "files/cabe_raster.h"

#include "mensaje_error.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

using namespace vellisca;

namespace {

// A raster as the renderer leaves it: transparent, a half-transparent red band, an opaque black line, white cut-out.
QImage rasterDePrueba()
{
    QImage imagen = crearRaster(40, 30);
    QPainter pintor(&imagen);
    pintor.fillRect(0, 0, 40, 10, QColor(255, 0, 0, 128));
    pintor.fillRect(0, 15, 40, 2, Qt::black);
    pintor.fillRect(10, 20, 5, 5, Qt::white);
    return imagen;
}

TEST(CodificadorImagen, PngGuardaElColorRectoYLaTransparencia)
{
    const QImage raster = rasterDePrueba();
    const QImage copia = raster.copy();
    const QByteArray bytes = codificarImagen(raster, FormatoImagen::png);
    EXPECT_EQ(raster, copia); // the raster itself is left as it was
    EXPECT_EQ(uchar(bytes[25]), 6); // colour type RGBA

    const QImage leida = QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(leida.size(), QSize(40, 30));
    EXPECT_EQ(leida.pixel(3, 3), qRgba(255, 0, 0, 128)); // un-premultiplied, not 128,0,0
    EXPECT_EQ(leida.pixel(3, 12), qRgba(0, 0, 0, 0));
    EXPECT_EQ(leida.pixel(3, 16), qRgba(0, 0, 0, 255));
    EXPECT_EQ(leida.pixel(12, 22), qRgba(255, 255, 255, 255));
}

TEST(CodificadorImagen, PngOpacoSeEscribeEnRgbSinPerderPixeles)
{
    // A noisy opaque picture exercises every row filter; it must come back exactly.
    QImage imagen = crearRaster(257, 64, Qt::white);
    quint32 semilla = 7;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x) {
            semilla = semilla * 1103515245u + 12345u;
            if (y % 3 != 0) // some rows repeat the one above, some are noise
                imagen.setPixel(x, y, qRgb(semilla >> 24, (semilla >> 16) & 255, x & 255));
        }
    const QByteArray bytes = codificarImagen(imagen, FormatoImagen::png);
    EXPECT_EQ(uchar(bytes[25]), 2); // colour type RGB
    EXPECT_EQ(QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_RGB32),
              imagen.convertToFormat(QImage::Format_RGB32));
}

TEST(CodificadorImagen, JpegComponeSobreBlanco)
{
    const QImage leida = QImage::fromData(codificarImagen(rasterDePrueba(), FormatoImagen::jpg), "JPG");
    ASSERT_EQ(leida.size(), QSize(40, 30));
    const QColor transparente = leida.pixelColor(30, 27), media = leida.pixelColor(30, 4);
    EXPECT_GE(transparente.lightness(), 250); // transparent became white, not black
    EXPECT_NEAR(media.red(), 255, 6);         // half red over white is pink
    EXPECT_NEAR(media.green(), 127, 8);
    EXPECT_LE(leida.pixelColor(30, 16).lightness(), 40);
}

TEST(CodificadorImagen, AvisaElProgresoYUnaParadaNoDejaArchivo)
{
    QTemporaryDir carpeta;
    const QImage raster = rasterDePrueba();
    for (const FormatoImagen formato : {FormatoImagen::png, FormatoImagen::jpg}) {
        const QString ruta = carpeta.filePath(formato == FormatoImagen::png ? "a.png" : "a.jpg");
        qint64 ultimo = -1, total = 0;
        guardarImagen(raster, formato, ruta, [&](qint64 hecho, qint64 de) {
            EXPECT_GE(hecho, ultimo);
            ultimo = hecho;
            total = de;
            return true;
        });
        EXPECT_EQ(ultimo, 30);
        EXPECT_EQ(total, 30);
        QFile archivo(ruta);
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
        const QByteArray antes = archivo.readAll();
        archivo.close();

        // Stopped half-way: the old file stays whole and no temporary file is left.
        EXPECT_THROW(guardarImagen(raster, formato, ruta, [](qint64 hecho, qint64) { return hecho < 15; }),
                     OperacionCancelada);
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
        EXPECT_EQ(archivo.readAll(), antes);
        const QString nueva = carpeta.filePath(formato == FormatoImagen::png ? "b.png" : "b.jpg");
        EXPECT_THROW(guardarImagen(raster, formato, nueva, [](qint64 hecho, qint64) { return hecho < 15; }),
                     OperacionCancelada);
        EXPECT_FALSE(QFile::exists(nueva));
    }
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(CodificadorImagen, UnaEscrituraFallidaLlegaComoError)
{
    // A device that refuses to write: the JPEG encoder's long jump must bring the write's own error back.
    QByteArray nada;
    QBuffer soloLectura(&nada);
    soloLectura.open(QIODevice::ReadOnly);
    for (const auto escribir : {+[](const QImage& i, QIODevice& d) { escribirPng(i, d); },
                                +[](const QImage& i, QIODevice& d) { escribirJpeg(i, d); }}) {
        const QString mensaje = mensajeDe([&] { escribir(rasterDePrueba(), soloLectura); });
        EXPECT_TRUE(mensaje.startsWith(QStringLiteral("No se pudo escribir el archivo"))) << mensaje.toStdString();
    }
    EXPECT_EQ(mensajeDe([] { codificarImagen(QImage(), FormatoImagen::png); }),
              QStringLiteral("No se pudo generar la imagen (puede ser demasiado grande)."));
}

} // namespace
