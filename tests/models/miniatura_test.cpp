#include "models/miniatura.h"

#include "impresion_qt.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace vellisca;

namespace {

class MiniaturaPrueba : public ::testing::Test {
protected:
    QString escribir(const QString& nombre, const QImage& imagen, const char* formato = "PNG", int calidad = 80)
    {
        const QString ruta = carpeta.filePath(nombre);
        EXPECT_TRUE(imagen.save(ruta, formato, calidad)) << nombre.toStdString();
        return ruta;
    }

    QTemporaryDir carpeta;
};

// A photo larger than Qt's usual decoding ceiling (64 MB) still gets its thumbnail: a 16-bit 4000 × 3000 PNG
// takes 96 MB while it is decoded.
TEST_F(MiniaturaPrueba, UnaFotoDe16BitsGrandeTieneMiniatura)
{
    QImage foto(4000, 3000, QImage::Format_RGBA64);
    foto.fill(QColor(30, 140, 200));
    const QString ruta = escribir(QStringLiteral("grande16.png"), foto);
    foto = QImage();

    const QImage miniatura = leerMiniatura(ruta, 56);
    ASSERT_FALSE(miniatura.isNull());
    EXPECT_EQ(miniatura.size(), QSize(56, 42));
    EXPECT_EQ(miniatura.pixelColor(28, 21).rgb(), QColor(30, 140, 200).rgb());
}

TEST_F(MiniaturaPrueba, ProporcionesYCasosSinImagen)
{
    const struct {
        QSize tamano;
        int lado;
        QSize esperado;
    } casos[] = {
        {{300, 100}, 56, {56, 18}},
        {{100, 300}, 112, {37, 112}},
        {{40, 30}, 56, {56, 42}},     // a small picture fills the square as before
        {{5000, 2}, 56, {56, 1}},     // a thin line keeps at least one pixel
    };
    for (const auto& caso : casos) {
        QImage imagen(caso.tamano, QImage::Format_RGB32);
        imagen.fill(Qt::darkGreen);
        const QString ruta = escribir(QStringLiteral("p.png"), imagen);
        EXPECT_EQ(leerMiniatura(ruta, caso.lado).size(), caso.esperado) << caso.tamano.width() << "x" << caso.tamano.height();
        // A caller's lower limit counts the header's pixels.
        const qint64 pixeles = qint64(caso.tamano.width()) * caso.tamano.height();
        EXPECT_FALSE(leerMiniatura(ruta, caso.lado, pixeles).isNull());
        EXPECT_TRUE(leerMiniatura(ruta, caso.lado, pixeles - 1).isNull());
    }

    // Not a picture, a missing file, and a header that claims more pixels than the program opens.
    QFile texto(carpeta.filePath(QStringLiteral("nota.png")));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("no es una imagen");
    texto.close();
    EXPECT_TRUE(leerMiniatura(texto.fileName(), 56).isNull());
    EXPECT_TRUE(leerMiniatura(carpeta.filePath(QStringLiteral("falta.png")), 56).isNull());

    // A valid PNG signature and IHDR of 20000 × 20000 (400 million pixels), with nothing after it.
    QByteArray cabecera = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"
                                              "00004e2000004e200806000000");
    cabecera += QByteArray::fromHex("e3704639");
    QFile enorme(carpeta.filePath(QStringLiteral("enorme.png")));
    ASSERT_TRUE(enorme.open(QIODevice::WriteOnly));
    enorme.write(cabecera);
    enorme.close();
    EXPECT_TRUE(leerMiniatura(enorme.fileName(), 56).isNull());
}

} // namespace
