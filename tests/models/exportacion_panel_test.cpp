/*
 * Tests the pixel-size calculation for exporting a panel. exportPixelSize takes a size in
 * millimetres and a resolution in ppp, and reports the pixel dimensions, the megapixels, the
 * memory in MB, whether the export fits, and the highest ppp that fits that size.
 * initialExportResolution, resumenExportacion and exportResolutions build on it for choosing and
 * describing an export.
 */
#include "models/exportacion_panel.h"

#include <gtest/gtest.h>

using namespace vellisca;

TEST(ExportPixelSize, TamanosLimitesYMaximo)
{
    struct Caso {
        double w, h, ppp;
        qint64 ancho, alto;
        double mp;
        bool cabe;
        int maximo;
    };
    // For example, 594 mm at 300 ppp is 594 / 25.4 × 300 ≈ 7015.7, rounded to 7016 px. 7016 × 9933
    // px is 69.69 MP.
    const Caso casos[] = {
        {594, 841, 300, 7016, 9933, 69.69, true, 320},
        {841, 1189, 300, 9933, 14043, 139.49, false, 220},
        {841, 1189, 200, 6622, 9362, 62.0, true, 220},
        {5000, 5000, 72, 14173, 14173, 200.87, false, 40},
    };
    for (const Caso& c : casos) {
        const TamanoExportacion t = exportPixelSize(c.w, c.h, c.ppp);
        EXPECT_EQ(t.ancho, c.ancho) << c.w;
        EXPECT_EQ(t.alto, c.alto) << c.w;
        EXPECT_NEAR(t.megapixeles, c.mp, 0.01) << c.w;
        EXPECT_EQ(t.cabe, c.cabe) << c.w;
        EXPECT_EQ(t.pppMaximo, c.maximo) << c.w;
    }
    EXPECT_EQ(exportPixelSize(594, 841, 300).memoriaMB, 266);
    // An infinite resolution is reported as not fitting rather than overflowing the size.
    EXPECT_FALSE(exportPixelSize(594, 841, std::numeric_limits<double>::infinity()).cabe);
}

TEST(ExportPixelSize, ResolucionInicialYResumen)
{
    // A requested 300 ppp is kept for this size, while 600 ppp comes back as 150.
    EXPECT_EQ(initialExportResolution(594, 841, 300), 300);
    EXPECT_EQ(initialExportResolution(594, 841, 600), 150);
    // When the export doesn't fit, the summary adds the highest ppp possible, as in the second
    // case.
    EXPECT_EQ(resumenExportacion(594, 841, 300),
              QStringLiteral("594 × 841 mm → 7016 × 9933 px (69.7 MP, ≈ 266 MB de memoria durante la exportación)."));
    EXPECT_EQ(resumenExportacion(5000, 5000, 72),
              QStringLiteral("5000 × 5000 mm → 14173 × 14173 px (200.9 MP, ≈ 766 MB de memoria durante la "
                             "exportación). Máximo posible para este tamaño: 40 ppp."));
    // The list holds four choices, and the last one is the 300 ppp high-quality option.
    ASSERT_EQ(exportResolutions().size(), 4u);
    EXPECT_EQ(exportResolutions()[3].titulo, QStringLiteral("300 ppp · impresión de alta calidad"));
}
