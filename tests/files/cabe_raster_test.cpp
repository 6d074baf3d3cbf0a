#include "files/cabe_raster.h"

#include "mensaje_error.h"

#include <gtest/gtest.h>

using namespace vellisca;

namespace {

TEST(CabeRaster, LimitaCadaLadoYElTotal)
{
    struct Caso {
        qint64 ancho, alto;
        bool cabe;
    };
    const Caso casos[] = {
        {9933, 7016, true},      // A1 at 300 ppi, about 70 million pixels
        {16384, 4882, true},     // 79.98 million, a side at the limit
        {16385, 10, false},      // one pixel too wide
        {10, 16385, false},
        {9000, 9000, false},     // each side fits, the 81 million do not
        {23622, 17717, false},   // 2000 x 1500 mm at 300 ppi
        {0, 100, false},
        {100, -1, false},
        {1, 1, true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(cabeRaster(c.ancho, c.alto), c.cabe) << c.ancho << " x " << c.alto;
}

TEST(CabeRaster, CrearRasterRehusaAntesDeReservarYRellena)
{
    const QString mensaje =
        QStringLiteral("No se pudo crear la imagen (puede ser demasiado grande para la memoria disponible).");
    // 23622 x 17717 pixels would ask for 1.6 GB; it is refused by size, not by a failed allocation.
    EXPECT_EQ(mensajeDe([] { crearRaster(23622, 17717); }), mensaje);
    EXPECT_EQ(mensajeDe([] { crearRaster(0, 10); }), mensaje);

    const QImage blanco = crearRaster(3, 2, Qt::white);
    EXPECT_EQ(blanco.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(blanco.size(), QSize(3, 2));
    EXPECT_EQ(blanco.pixel(2, 1), qRgb(255, 255, 255));
    EXPECT_EQ(qAlpha(crearRaster(2, 2).pixel(1, 1)), 0);
}

} // namespace
