/*
 * Checks the sheet rasteriser end to end: pixel sizes from resolution and format, the memory
 * limit, and the resolution lowered to fit it. It also checks a transparent PNG whose window
 * cut-out and title box stay opaque, and a one-page PDF at the sheet's physical size whose
 * metadata is read back through Poppler. Last, the JPEG thumbnail must come as a data URL only
 * when the drawing has something to show. Drawings come from nuevoDibujo or from JSON through
 * normalizarDibujo.
 */
#include "files/cabe_raster.h"
#include "files/codificador_imagen.h"
#include "models/dibujo.h"
#include "render/raster_hoja.h"

#include "impresion_qt.h"
#include "mensaje_error.h"

#include <QImage>

#include <poppler/qt6/poppler-qt6.h>

#include <gtest/gtest.h>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

Dibujo a1()
{
    Dibujo d = nuevoDibujo(QStringLiteral("Vivienda unifamiliar"), QStringLiteral("A1"));
    return d;
}

TEST(RasterHoja, TamanosYLimites)
{
    const TamanoRaster t = tamanoRaster(a1(), 300);
    // A1 is 841 × 594 mm: 841 / 25.4 × 300 = 9933.07 rounds to 9933, and 594 / 25.4 × 300 =
    // 7015.75 rounds to 7016.
    EXPECT_EQ(t.ancho, 9933);
    EXPECT_EQ(t.alto, 7016);
    // Pixels per paper millimetre, times 1000 mm per metre, divided by the 1:100 scale: about
    // 118.11 px per metre of building.
    EXPECT_DOUBLE_EQ(t.pxPorM, 300 / 25.4 * 1000 / 100);

    // At 300 ppp the 2000 × 1500 mm sheet needs about 23622 × 17717 px, which cabeRaster rejects.
    Dibujo grande = normalizarDibujo(Json::parse(R"({"formato":"personalizado","hojaMm":{"ancho":2000,"alto":1500}})"));
    EXPECT_FALSE(cabeRaster(tamanoRaster(grande, 300).ancho, tamanoRaster(grande, 300).alto));
    OpcionesRaster opciones;
    opciones.ppp = 300;
    // rasterHoja does not lower the resolution itself; it throws with this message, and mensajeDe
    // returns the text of what was thrown.
    EXPECT_EQ(mensajeDe([&] { rasterHoja(grande, opciones); }),
              QStringLiteral("No se pudo crear la imagen (puede ser demasiado grande para la memoria disponible)."));

    // Exports lower the resolution to the largest that fits instead of failing.
    const double ppp = RasterHoja::pppQueCabe(grande, 300);
    const TamanoRaster cabe = tamanoRaster(grande, ppp);
    EXPECT_TRUE(cabeRaster(cabe.ancho, cabe.alto));
    // The lowered resolution must use at least 99 % of pixelesMaximosRaster, so it is the largest
    // that fits, not just any that fits.
    EXPECT_GT(double(cabe.ancho) * double(cabe.alto), 0.99 * double(pixelesMaximosRaster));
    EXPECT_EQ(RasterHoja::pppQueCabe(a1(), 150), 150);
    // A NaN resolution is reported as an error instead of being passed through as a NaN result.
    EXPECT_EQ(mensajeDe([&] { RasterHoja::pppQueCabe(a1(), std::nan("")); }),
              QStringLiteral("No se pudo generar la imagen (puede ser demasiado grande)."));
}

TEST(RasterHoja, PngTransparenteConservaVanosBlancosYRotuloOpaco)
{
    Dibujo d = normalizarDibujo(Json::parse(R"({"formato":"A4","escala":50,"elementos":[
        {"id":"m","tipo":"muro","a":{"x":1,"y":4},"b":{"x":9,"y":4},"espesor":0.3},
        {"id":"p","tipo":"abertura","muro":"m","distancia":4,"abertura":"ventana-simple"}]})"));
    OpcionesRaster opciones;
    opciones.ppp = 100;
    opciones.transparente = true;
    opciones.rotulo = true;
    opciones.fecha = QStringLiteral("16 de diciembre de 2026");
    const QImage png = QImage::fromData(codificarImagen(rasterHoja(d, opciones), FormatoImagen::png));
    ASSERT_FALSE(png.isNull());
    const double pxPorM = tamanoRaster(d, 100).pxPorM;
    const auto en = [&](double x, double y) { return png.pixelColor(int(x * pxPorM), int(y * pxPorM)); };
    EXPECT_EQ(en(1.5, 1.5).alpha(), 0);
    EXPECT_EQ(en(4.6, 4.1), QColor(Qt::white)) << "the window's cut-out";
    // Positions below are counted back from the far corner of the 297 × 210 mm sheet, in paper
    // millimetres at 100 / 25.4 px each.
    const double pxPorMm = 100 / 25.4;
    const auto enMm = [&](double x, double y) { return png.pixelColor(int(x * pxPorMm), int(y * pxPorMm)); };
    EXPECT_EQ(enMm(297 - 8 - 90 + 1.5, 210 - 8 - 11), QColor(0xFA, 0xD0, 0x2C)) << "the band";
    EXPECT_EQ(enMm(297 - 8 - 3, 210 - 8 - 20), QColor(Qt::white)) << "the title box is opaque";
}

TEST(RasterHoja, PdfA1ConSuTamanoYMetadatos)
{
    Dibujo d = a1();
    d.nombre = QStringLiteral("Ampliación de la sala");
    OpcionesRaster opciones;
    opciones.ppp = 20;
    const QByteArray png = codificarImagen(rasterHoja(d, opciones), FormatoImagen::png);
    const QByteArray pdf = pdfHoja(d, png);
    // Poppler parses the bytes on its own, so the checks read the PDF as a viewer would.
    std::unique_ptr<Poppler::Document> documento(Poppler::Document::loadFromData(pdf));
    ASSERT_TRUE(documento);
    ASSERT_EQ(documento->numPages(), 1);
    const QSizeF pagina = documento->page(0)->pageSizeF();
    // PDF points are 1/72 inch: 841 mm × 72 / 25.4 = 2383.94 and 594 mm gives 1683.78, regardless
    // of the 20 ppp raster's pixel count.
    EXPECT_NEAR(pagina.width(), 2383.94, 0.01);
    EXPECT_NEAR(pagina.height(), 1683.78, 0.01);
    EXPECT_EQ(documento->info(QStringLiteral("Title")), QStringLiteral("Ampliación de la sala"));
    EXPECT_EQ(documento->info(QStringLiteral("Subject")), QStringLiteral("Dibujo arquitectónico a escala 1:100"));
    EXPECT_EQ(documento->info(QStringLiteral("Creator")), QStringLiteral("Vellisca Studio · Paint"));
    EXPECT_EQ(documento->info(QStringLiteral("Producer")), QStringLiteral("Vellisca Studio"));
}

TEST(RasterHoja, MiniaturaSoloConAlgoQueMostrar)
{
    // A fresh drawing with no elements and no reference gives an empty string, not a blank
    // picture.
    EXPECT_TRUE(miniaturaDibujo(a1()).isEmpty());
    Dibujo d = normalizarDibujo(Json::parse(R"({"elementos":[
        {"id":"m","tipo":"muro","a":{"x":1,"y":4},"b":{"x":9,"y":4}}]})"));
    const QString miniatura = miniaturaDibujo(d);
    ASSERT_TRUE(miniatura.startsWith(QStringLiteral("data:image/jpeg;base64,")));
    // mid(23) drops the 23-character data:image/jpeg;base64, prefix before decoding the JPEG
    // bytes.
    const QImage imagen = QImage::fromData(
        QByteArray::fromBase64(miniatura.mid(23).toLatin1()), "JPEG");
    EXPECT_EQ(imagen.width(), 320);
    EXPECT_EQ(imagen.height(), 226);

    // A reference alone is something to show, even before its picture is loaded.
    const Dibujo conReferencia = normalizarDibujo(Json::parse(R"({"referencia":{"archivo":{"id":"x"}}})"));
    EXPECT_FALSE(miniaturaDibujo(conReferencia).isEmpty());
}

} // namespace
