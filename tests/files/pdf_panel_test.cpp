/*
 * Checks the two panel exports. rasterToPdf places a JPEG unchanged on one page whose size is
 * given in millimetres. pngToPagePdf picks A4 or A3 landscape from the PNG's pixel size and
 * centres the picture inside a margin. Results are read back through Poppler for page size,
 * metadata and, in the last case, rendered pixels.
 */
#include "files/pdf_panel.h"

#include "files/cabe_raster.h"
#include "files/codificador_imagen.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <poppler/qt6/poppler-qt6.h>

using namespace vellisca;

TEST(RasterToPdf, JpegTalCualEnUnaPaginaDelTamanoDelPanel)
{
    QImage imagen = crearRaster(120, 85, Qt::white);
    // The left half is a solid colour so that the JPEG has visible content.
    QPainter(&imagen).fillRect(0, 0, 60, 85, QColor(0x2a, 0x6f, 0xdb));
    const QByteArray jpeg = codificarImagen(imagen, FormatoImagen::jpg);
    // A3 landscape.
    const QByteArray pdf = rasterToPdf(jpeg, 420, 297, QStringLiteral("Lámina 1 · Ñaña"));
    // The whole JPEG byte sequence must appear inside the PDF.
    EXPECT_TRUE(pdf.contains(jpeg)); // the image stream is the JPEG, not re-encoded
    const auto documento = Poppler::Document::loadFromData(pdf);
    ASSERT_TRUE(documento);
    ASSERT_EQ(documento->numPages(), 1);
    const QSizeF tamano = documento->page(0)->pageSizeF();
    // 420 mm × 72 / 25.4 = 1190.55 pt, and 297 mm gives 841.89 pt.
    EXPECT_NEAR(tamano.width(), 1190.55, 0.01);
    EXPECT_NEAR(tamano.height(), 841.89, 0.01);
    EXPECT_EQ(documento->info(QStringLiteral("Title")), QStringLiteral("Lámina 1 · Ñaña"));
    EXPECT_EQ(documento->info(QStringLiteral("Creator")), QStringLiteral("Vellisca Studio · Paneles"));
    EXPECT_EQ(documento->info(QStringLiteral("Producer")), QStringLiteral("Vellisca Studio"));
}

TEST(PngToPagePdf, A4OA3SegunElTamanoYCentrado)
{
    struct Caso {
        int ancho, alto;
        double paginaAncho, paginaAlto;
    };
    // 2400 by 1700 pixels is the largest size that stays on A4 landscape; one more pixel of width,
    // or of height, moves the page to A3 landscape.
    const Caso casos[] = {{2400, 1700, 841.89, 595.28}, {2401, 1000, 1190.55, 841.89}, {100, 1701, 1190.55, 841.89}};
    for (const Caso& c : casos) {
        QImage imagen = crearRaster(c.ancho, c.alto, Qt::white);
        const auto documento = Poppler::Document::loadFromData(
            pngToPagePdf(codificarImagen(imagen, FormatoImagen::png), QStringLiteral("Diagrama")));
        ASSERT_TRUE(documento) << c.ancho;
        const QSizeF tamano = documento->page(0)->pageSizeF();
        EXPECT_NEAR(tamano.width(), c.paginaAncho, 0.01) << c.ancho;
        EXPECT_NEAR(tamano.height(), c.paginaAlto, 0.01) << c.ancho;
        EXPECT_EQ(documento->info(QStringLiteral("Creator")), QStringLiteral("Vellisca Studio"));
    }

    // A black picture twice as wide as tall on A4: 273 mm wide at most, so 136.5 mm tall, centred.
    const QImage negro = crearRaster(400, 200, Qt::black);
    const auto documento =
        Poppler::Document::loadFromData(pngToPagePdf(codificarImagen(negro, FormatoImagen::png), QString()));
    ASSERT_TRUE(documento);
    // At 25.4 dpi a 297 by 210 mm page renders as 297 by 210 pixels.
    const QImage pagina = documento->page(0)->renderToImage(25.4, 25.4); // 1 px per mm
    ASSERT_EQ(pagina.size(), QSize(297, 210));
    const auto gris = [&](int x, int y) { return qGray(pagina.pixel(x, y)); };
    EXPECT_GT(gris(6, 105), 200);   // margin
    // 297 − 2 × 12 = 273 mm leaves the picture spanning 12 to 285 mm across, so columns 14 and 282
    // fall inside it and columns 6 and 290 fall in the margins.
    EXPECT_LT(gris(14, 105), 50);   // picture starts at 12 mm
    EXPECT_LT(gris(282, 105), 50);
    EXPECT_GT(gris(290, 105), 200);
    // Vertically the picture covers 36.75 to 173.25 mm, so rows 40 and 170 are black and rows 30
    // and 180 are white.
    EXPECT_GT(gris(148, 30), 200);  // above: (210 − 136.5) / 2 = 36.75 mm
    EXPECT_LT(gris(148, 40), 50);
    EXPECT_LT(gris(148, 170), 50);
    EXPECT_GT(gris(148, 180), 200);
}
