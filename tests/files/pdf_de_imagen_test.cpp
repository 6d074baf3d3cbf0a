/*
 * Checks crearPdfDeImagen, which wraps one encoded image in a single-page PDF whose size is given
 * in points and which carries title, subject, creator and producer metadata. It also checks
 * guardarPdfDeImagen, which writes that PDF to a path and calls a progress callback. Each test
 * builds its picture with mitades, encodes it, converts it and reads the result back through
 * Poppler to check page size, metadata and where the colours land. Failures surface as an
 * exception whose message mensajeDe extracts, and a callback that returns false stops the save
 * with OperacionCancelada.
 */
#include "files/pdf_de_imagen.h"

#include "base/progreso.h"
#include "files/cabe_raster.h"
#include "files/codificador_imagen.h"

#include "mensaje_error.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <poppler/qt6/poppler-qt6.h>

#include <memory>

using namespace vellisca;

namespace {

// Red on the left half, blue on the right, so that a picture drawn upside down or mirrored shows.
QImage mitades(bool transparente = false)
{
    QImage imagen = crearRaster(60, 40, transparente ? QColor(Qt::transparent) : QColor(Qt::white));
    QPainter pintor(&imagen);
    pintor.fillRect(0, 0, 30, 40, Qt::red);
    // Only the top half of the right side is blue, so the bottom right corner keeps the background
    // colour: white, or transparent when asked.
    pintor.fillRect(30, 0, 30, 20, Qt::blue);
    return imagen;
}

// 841 by 594 mm is A1 landscape, and milimetrosAPuntos turns these into the page size in points
// that the first test checks.
PdfDeImagen hojaA1(QByteArray imagen)
{
    return {milimetrosAPuntos(841), milimetrosAPuntos(594), std::move(imagen),
            QStringLiteral("Planta baja · Vivienda Ñaña"), QStringLiteral("Dibujo arquitectónico a escala 1:50"),
            QStringLiteral("Vellisca Studio · Paint"), QStringLiteral("Vellisca Studio")};
}

// Returns null both when Poppler cannot parse the bytes and when the document is locked, so the
// tests can treat a true result as a readable PDF.
std::unique_ptr<Poppler::Document> abrir(const QByteArray& bytes)
{
    auto documento = Poppler::Document::loadFromData(bytes);
    if (!documento || documento->isLocked())
        return nullptr;
    return documento;
}

TEST(PdfDeImagen, PaginaDelTamanoDelPapelYMetadatosConTildes)
{
    const QByteArray pdf = crearPdfDeImagen(hojaA1(codificarImagen(mitades(), FormatoImagen::png)));
    // /Predictor 15 in the output means the PNG's row filtering was kept in the image stream
    // rather than rebuilt from decoded pixels.
    EXPECT_TRUE(pdf.contains("/Predictor 15")); // the opaque PNG went in without being decoded
    const auto documento = abrir(pdf);
    ASSERT_TRUE(documento);
    ASSERT_EQ(documento->numPages(), 1);
    const QSizeF tamano = documento->page(0)->pageSizeF();
    // 841 mm × 72 / 25.4 = 2383.94 pt, and 594 mm gives 1683.78 pt.
    EXPECT_NEAR(tamano.width(), 2383.94, 0.01);
    EXPECT_NEAR(tamano.height(), 1683.78, 0.01);
    // Titles with accents, Ñ and a middle dot must come back from Poppler unchanged.
    EXPECT_EQ(documento->info(QStringLiteral("Title")), QStringLiteral("Planta baja · Vivienda Ñaña"));
    EXPECT_EQ(documento->info(QStringLiteral("Subject")), QStringLiteral("Dibujo arquitectónico a escala 1:50"));
    EXPECT_EQ(documento->info(QStringLiteral("Creator")), QStringLiteral("Vellisca Studio · Paint"));
    EXPECT_EQ(documento->info(QStringLiteral("Producer")), QStringLiteral("Vellisca Studio"));
}

TEST(PdfDeImagen, LaImagenCubreLaPaginaSeaPngDirectoPngConAlfaOJpeg)
{
    struct Caso {
        const char* nombre;
        QByteArray imagen;
    };
    const Caso casos[] = {
        {"png opaco, sin decodificar", codificarImagen(mitades(), FormatoImagen::png)},
        {"png con transparencia", codificarImagen(mitades(true), FormatoImagen::png)},
        {"jpeg", codificarImagen(mitades(), FormatoImagen::jpg)},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A 144 by 96 point page rendered at 72 dpi gives 144 by 96 pixels, one per point, so the
        // 60 by 40 picture is stretched 2.4 times to fill it.
        const auto documento = abrir(crearPdfDeImagen({144, 96, caso.imagen, {}, {}, {}, {}}));
        ASSERT_TRUE(documento);
        const QImage pagina = documento->page(0)->renderToImage(72, 72);
        ASSERT_EQ(pagina.size(), QSize(144, 96));
        // A tolerance of 24 per channel absorbs JPEG loss and the blending of the transparent PNG.
        auto cerca = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24
                && std::abs(a.blue() - b.blue()) < 24;
        };
        EXPECT_TRUE(cerca(pagina.pixelColor(5, 5), Qt::red));
        EXPECT_TRUE(cerca(pagina.pixelColor(5, 90), Qt::red));
        EXPECT_TRUE(cerca(pagina.pixelColor(138, 5), Qt::blue)); // the top right quarter
        // The bottom right quarter must not be blue, which catches a picture drawn upside down.
        EXPECT_FALSE(cerca(pagina.pixelColor(138, 90), Qt::blue));
    }
}

TEST(PdfDeImagen, RehusaLoQueNoEsImagenOPaginaSinTamano)
{
    const QString mensaje = QStringLiteral("No se pudo generar el PDF.");
    const QByteArray png = codificarImagen(mitades(), FormatoImagen::png);
    // Damaged PNGs, both the kind that goes in as it stands and the kind libharu would decode, are refused.
    for (const QByteArray& bueno : {png, codificarImagen(mitades(true), FormatoImagen::png)}) {
        QByteArray alterado = bueno;
        // Flipping bits in the middle byte damages the image data while leaving its header in
        // place; the tail-truncated copy is the other kind of damage.
        alterado[bueno.size() / 2] = char(alterado[bueno.size() / 2] ^ 0x55);
        for (const QByteArray& malo : {bueno.left(bueno.size() - 20), alterado})
            EXPECT_EQ(mensajeDe([&] { crearPdfDeImagen({100, 100, malo, {}, {}, {}, {}}); }), mensaje);
    }
    for (const QByteArray& malo : {QByteArray("no es una imagen"), QByteArray()})
        EXPECT_EQ(mensajeDe([&] { crearPdfDeImagen({100, 100, malo, {}, {}, {}, {}}); }), mensaje);
    // A zero width and a NaN width are refused with the same generic message as bad image bytes.
    EXPECT_EQ(mensajeDe([&] { crearPdfDeImagen({0, 100, png, {}, {}, {}, {}}); }), mensaje);
    EXPECT_EQ(mensajeDe([&] { crearPdfDeImagen({qQNaN(), 100, png, {}, {}, {}, {}}); }), mensaje);
}

TEST(PdfDeImagen, UnaParadaNoDejaArchivo)
{
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("hoja.pdf"));
    const PdfDeImagen hoja = hojaA1(codificarImagen(mitades(), FormatoImagen::png));
    int llamadas = 0;
    // The callback answers true on its first two calls and false on the third, which must abort
    // with OperacionCancelada and leave no file at the path.
    EXPECT_THROW(guardarPdfDeImagen(hoja, ruta, [&](qint64, qint64) { return ++llamadas < 3; }), OperacionCancelada);
    EXPECT_FALSE(QFile::exists(ruta));
    // Called without a callback, the same save completes and the file opens as a PDF.
    guardarPdfDeImagen(hoja, ruta);
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(abrir(archivo.readAll()));
}

} // namespace
