/*
 * Checks the procedural panel textures. Each named kind gives a fixed 256×256 tile, pinned by a
 * fingerprint of its pixels, and the tile must wrap without a visible seam in both directions.
 * Materials come out opaque and take a tint, patterns draw only their ink on transparency, and an
 * unknown kind gives a null image. The brush built from a tile is scaled so that one tile covers
 * the requested size. The seeded generator must repeat its sequence exactly for a given seed.
 */
#include "render/textura_panel.h"

#include "impresion_qt.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <cmath>

using namespace vellisca;

namespace {

// Converts to RGBA8888 first, so the hash depends only on the pixels and not on the format the
// tile was made in. It then keeps the first 16 hex characters of the SHA-256 of the raw bytes.
QString huella(const QImage& imagen)
{
    const QImage rgba = imagen.convertToFormat(QImage::Format_RGBA8888);
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayView(rgba.constBits(), rgba.sizeInBytes()), QCryptographicHash::Sha256)
            .toHex()
            .left(16));
}

// Mean, over every row, of the summed absolute R, G, B and A differences between columns x0 and
// x1. A value lies between 0 and 1020 per row.
double diferencia(const QImage& t, int x0, int x1)
{
    double suma = 0;
    for (int y = 0; y < t.height(); ++y) {
        const QColor a = t.pixelColor(x0, y), b = t.pixelColor(x1, y);
        suma += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) +
                std::abs(a.alpha() - b.alpha());
    }
    return suma / t.height();
}

TEST(Mulberry32, SecuenciaPublicada)
{
    // The first draw from seed 1 is pinned to an exact double. A second generator with the same
    // seed must then give the same second value, so the sequence depends on the seed alone.
    Mulberry32 azar(1);
    EXPECT_DOUBLE_EQ(azar.siguiente(), 0.6270739405881613);
    Mulberry32 otro(1);
    otro.siguiente();
    const double segundo = otro.siguiente();
    EXPECT_DOUBLE_EQ(azar.siguiente(), segundo);
    EXPECT_GE(segundo, 0);
    EXPECT_LT(segundo, 1);
}

TEST(TextureTile, TeselasFijasYSinCostura)
{
    // Fixed seeds: the same tile on every run. A change here changes every textured panel.
    const std::pair<const char*, const char*> huellas[] = {
        {"papel", "0719866b12539ecf"}, {"kraft", "3bd1e150cd77ac74"},
        {"concreto", "d62555805241dbbf"}, {"grano", "f2eb1f44caa3c21b"},
        {"lino", "2d2349594450c333"}, {"puntos", "240ca26a6445e14a"},
        {"rayado", "6d2fa7e44cd2162f"}, {"cuadricula", "51a3e4a72dde0863"},
    };
    for (const auto& [tipo, esperada] : huellas) {
        const QImage tesela = textureTile(QString::fromUtf8(tipo));
        ASSERT_EQ(tesela.size(), QSize(256, 256)) << tipo;
        EXPECT_EQ(huella(tesela), QString::fromUtf8(esperada)) << tipo;
        EXPECT_EQ(huella(textureTile(QString::fromUtf8(tipo))), huella(tesela)) << tipo;
        // Across the wrap the tile changes no more than between neighbouring columns inside it.
        double interior = 0;
        // The reference is the largest step between neighbouring columns in the middle of the
        // tile. If that is 20, the wrap from column 255 to column 0 may differ by at most 20 × 1.5
        // + 1 = 31.
        for (int x = 100; x < 140; ++x)
            interior = std::max(interior, diferencia(tesela, x, x + 1));
        EXPECT_LE(diferencia(tesela, 255, 0), interior * 1.5 + 1) << tipo;
        // Rotating by 90° turns rows into columns, so the same column check covers the
        // top-to-bottom wrap.
        EXPECT_LE(diferencia(tesela.transformed(QTransform().rotate(90)), 255, 0), interior * 1.5 + 1) << tipo;
    }
    EXPECT_TRUE(textureTile(QStringLiteral("madera")).isNull());

    // Materials are opaque; patterns draw their ink on transparency.
    EXPECT_EQ(textureTile(QStringLiteral("kraft")).pixelColor(3, 3).alpha(), 255);
    const QImage puntos = textureTile(QStringLiteral("puntos"), QColor(200, 0, 0));
    // (16, 16) lies on a dot and takes the ink colour exactly, while (0, 0) lies between dots and
    // stays fully transparent.
    EXPECT_EQ(puntos.pixelColor(16, 16), QColor(200, 0, 0));
    EXPECT_EQ(puntos.pixelColor(0, 0).alpha(), 0);
    const QImage rejilla = textureTile(QStringLiteral("cuadricula"));
    // The grid line at x = 32 is one pixel wide: the next column is already transparent.
    EXPECT_EQ(rejilla.pixelColor(32, 5).alpha(), 255);
    EXPECT_EQ(rejilla.pixelColor(33, 5).alpha(), 0);
    // A colour tints a material.
    const QColor teñido = textureTile(QStringLiteral("papel"), QColor(0, 0, 200)).pixelColor(128, 128);
    EXPECT_GT(teñido.blue(), teñido.red());
}

TEST(TexturePattern, UnaTeselaCubreLaEscala)
{
    const QBrush pincel = texturePattern(textureTile(QStringLiteral("rayado")), {{"escala", 64}});
    // A scale of 64 on a 256-pixel tile gives 64 / 256 = 0.25, so one tile spans 64 units.
    EXPECT_EQ(pincel.transform().m11(), 0.25);
    EXPECT_EQ(pincel.textureImage().size(), QSize(256, 256));
}

} // namespace
