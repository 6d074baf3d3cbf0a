/*
 * Paints a PinturaLienzo onto a fresh surface and checks it pixel by pixel. The checks cover the
 * desk colour, the white page and the shadow that fades away from it, and hard-edged pixels from
 * zoom 2 upward unless smoothing is forced. They also cover zoomed-out averaging without bands,
 * and a cache that turns small pans into copies and is rebuilt on a zoom change. The last test
 * checks desenfocar on its own: mass is kept, the centre stays put and the spread is symmetric.
 */
#include "render/pintura_lienzo.h"
#include "render/sombra.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace vellisca;

namespace {

// The surface is not filled first, so the assertions rely on pintar covering every pixel they
// read.
QImage pintar(PinturaLienzo& pintura, QSize superficie, const Vista& vista, double ancho, double alto,
              bool suavizar = false)
{
    QImage imagen(superficie, QImage::Format_ARGB32_Premultiplied);
    QPainter pintor(&imagen);
    pintura.pintar(pintor, superficie, vista, ancho, alto, suavizar);
    return imagen;
}

// One-pixel black and white stripes: any sampling that skips pixels shows bands instead of grey.
QImage rayas(int ancho, int alto)
{
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    for (int y = 0; y < alto; ++y) {
        // Format_RGB32 stores one 32-bit word per pixel, so each scan line is written as quint32.
        // (x + y) % 2 alternates along both axes, giving a checkerboard whose true average is mid
        // grey, about 127.
        auto* fila = reinterpret_cast<quint32*>(imagen.scanLine(y));
        for (int x = 0; x < ancho; ++x)
            fila[x] = (x + y) % 2 ? 0xffffffff : 0xff000000;
    }
    return imagen;
}

TEST(PinturaLienzo, EscritorioPaginaBlancaYSombra)
{
    PinturaLienzo pintura;
    const QImage imagen = pintar(pintura, {300, 200}, Vista{1, 50, 50}, 200, 100);
    EXPECT_EQ(imagen.pixelColor(2, 2), PinturaLienzo::colorEscritorio);
    EXPECT_EQ(imagen.pixelColor(150, 100), QColor(Qt::white));
    // The shadow darkens the desk next to the page and fades away from it.
    const int cerca = qGray(imagen.pixel(150, 152));
    const int lejos = qGray(imagen.pixel(150, 190));
    // A lower grey value means darker, so the shadow is strongest beside the page; by y 190 it has
    // faded into the plain desk colour.
    EXPECT_LT(cerca, lejos);
    EXPECT_EQ(imagen.pixelColor(150, 190), PinturaLienzo::colorEscritorio);
}

TEST(PinturaLienzo, PixelesNitidosDesdeZoomDosSalvoSuavizado)
{
    QImage dos(2, 1, QImage::Format_RGB32);
    dos.setPixel(0, 0, 0xff000000);
    dos.setPixel(1, 0, 0xffffffff);
    struct Caso {
        double zoom;
        bool suavizarSiempre;
        bool nitido;
    };
    for (const Caso c : {Caso{2, false, true}, Caso{8, false, true}, Caso{8, true, false}, Caso{1.5, false, false}}) {
        PinturaLienzo pintura;
        pintura.setImagen(dos);
        const QImage imagen = pintar(pintura, {100, 40}, Vista{c.zoom, 0, 0}, 2, 1, c.suavizarSiempre);
        int intermedios = 0;
        // Only the first 2 × zoom pixels of row 0 are read, the width the two source pixels cover
        // (16 at zoom 8). Any grey between 20 and 235 there is a blend of black and white.
        for (int x = 0; x < int(2 * c.zoom); ++x) {
            const int gris = qGray(imagen.pixel(x, 0));
            intermedios += gris > 20 && gris < 235;
        }
        EXPECT_EQ(intermedios == 0, c.nitido) << c.zoom << " " << c.suavizarSiempre;
    }
}

TEST(PinturaLienzo, AlejarPromediaSinBandas)
{
    PinturaLienzo pintura;
    pintura.setImagen(rayas(800, 600));
    // At 0.03 each output pixel covers more than 33 source pixels a side, so skipping any of them
    // would show up as light or dark patches.
    for (const double zoom : {0.5, 0.25, 0.1, 0.03}) {
        const QImage imagen = pintar(pintura, {400, 300}, Vista{zoom, 0, 0}, 800, 600);
        int minimo = 255, maximo = 0;
        // A two-pixel border is skipped so the page edge doesn't count; the 100–155 bounds around
        // mid grey catch any band of black or white.
        for (int y = 2; y < int(600 * zoom) - 2; ++y)
            for (int x = 2; x < int(800 * zoom) - 2; ++x) {
                minimo = std::min(minimo, qGray(imagen.pixel(x, y)));
                maximo = std::max(maximo, qGray(imagen.pixel(x, y)));
            }
        EXPECT_GT(minimo, 100) << zoom;
        EXPECT_LT(maximo, 155) << zoom;
    }
}

TEST(PinturaLienzo, MoverLaVistaSoloCopiaYLaCacheTieneUnTope)
{
    PinturaLienzo pintura;
    const QSize superficie(320, 200);
    const QImage grande = rayas(6000, 4000);
    pintura.setImagen(grande);
    Vista vista{1, -1000, -1000};
    const QImage antes = pintar(pintura, superficie, vista, 6000, 4000);
    EXPECT_EQ(pintura.reconstrucciones(), 1);
    // The cache may hold at most four surface-sized buffers of 4 bytes a pixel: 4 × 320 × 200 × 4
    // = 1,024,000 bytes, far below the 6000 × 4000 image.
    EXPECT_LE(pintura.bytesCache(), 4LL * superficie.width() * superficie.height() * 4);
    // Within the margin every frame is a copy, and shows what a fresh build would.
    for (int paso = 1; paso <= 10; ++paso) {
        // Ten steps of 15 and 9 px add up to 150 and 90 px, which must stay inside the cache
        // margin for reconstrucciones to remain 1.
        vista.x -= 15;
        vista.y += 9;
        const QImage copia = pintar(pintura, superficie, vista, 6000, 4000);
        PinturaLienzo nueva;
        nueva.setImagen(grande);
        // A separate PinturaLienzo with an empty cache builds from scratch, so equality proves
        // each copied frame matches a full build pixel for pixel.
        EXPECT_EQ(copia, pintar(nueva, superficie, vista, 6000, 4000)) << paso;
    }
    EXPECT_EQ(pintura.reconstrucciones(), 1);
    // A new zoom builds again; hiding the canvas frees it all.
    pintar(pintura, superficie, Vista{0.3, 0, 0}, 6000, 4000);
    // A change of zoom cannot reuse the cached pixels, so a second build is counted; liberar then
    // drops every cached byte.
    EXPECT_EQ(pintura.reconstrucciones(), 2);
    EXPECT_GT(pintura.bytesCache(), 0);
    pintura.liberar();
    EXPECT_EQ(pintura.bytesCache(), 0);
}

TEST(Sombra, DesenfocarReparteSinPerderNiMoverLaMasa)
{
    // A 5 × 5 opaque square centred at (20, 20) in a 41 × 41 transparent image holds a total alpha
    // of 25 × 255 before the blur.
    QImage imagen(41, 41, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    for (int y = 18; y <= 22; ++y)
        for (int x = 18; x <= 22; ++x)
            imagen.setPixelColor(x, y, QColor(0, 0, 0, 255));
    desenfocar(imagen, 3);
    double masa = 0, centroX = 0;
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x) {
            const int a = qAlpha(imagen.pixel(x, y));
            masa += a;
            centroX += a * x;
        }
    // Rounding may shift the mass by up to 5 % but not lose it, and the alpha-weighted centre must
    // stay on column 20.
    EXPECT_NEAR(masa, 25 * 255, 25 * 255 * 0.05);
    EXPECT_NEAR(centroX / masa, 20, 0.05);
    // Equal alpha three pixels above and below the centre shows an even vertical spread. Point
    // (20, 26) lies four pixels past the square's edge and must still pick up some alpha.
    EXPECT_EQ(qAlpha(imagen.pixel(20, 20 - 3)), qAlpha(imagen.pixel(20, 20 + 3)));
    EXPECT_LT(qAlpha(imagen.pixel(20, 20)), 255);
    EXPECT_GT(qAlpha(imagen.pixel(20, 26)), 0);
}

} // namespace
