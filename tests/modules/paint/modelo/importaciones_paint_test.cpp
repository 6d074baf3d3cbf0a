/*
 * Tests how image bytes, PDFs, blank sheets, saved drawings and Paint projects become stored
 * documents through abrirParaAnotar, lienzoEnBlanco, importarPlano, importarProyectoPaint,
 * crearDibujo and colocarReferencia. These write picture bytes into an AlmacenArchivos under their
 * content hash and the document into a repository. Each fixture test gets its own AlmacenTemporal
 * folder, and guardados, dibujos and planos count what landed there, so a failed or cancelled
 * import can be shown to leave nothing behind. PDF page choice goes through a callback that
 * receives the page count and returns a page, or an empty optional to cancel. The last tests cover
 * sending a drawing to a panel and calibrating a placed reference.
 */
#include "impresion_qt.h"
#include "mensaje_error.h"

#include "almacen_temporal.h"
#include "files/almacen_archivos.h"
#include "files/id_contenido.h"
#include "models/archivo_plano.h"
#include "models/documento_paint.h"
#include "models/repositorio_dibujos.h"
#include "models/repositorio_paint.h"
#include "models/escala_plano.h"
#include "models/panel.h"
#include "models/repositorio_paneles.h"
#include "modules/paint/modelo/envio_paneles.h"
#include "modules/paint/modelo/importaciones_paint.h"
#include "modules/paint/modelo/referencia_dibujo.h"
#include "pdf/pdf_prueba.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace vellisca;
using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Encodes a solid-colour RGB32 image of the given size as PNG into an in-memory byte array, with
// no file on disk.
QByteArray png(int ancho, int alto, QRgb color = qRgb(200, 180, 150))
{
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    imagen.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return bytes;
}

// Builds a PDF with the given number of pages, each carrying its own "Página N" line, so no two
// pages have the same content.
QByteArray pdfDePaginas(int paginas)
{
    std::vector<prueba::PaginaPdf> lista(static_cast<size_t>(paginas));
    for (int i = 0; i < paginas; ++i)
        lista[size_t(i)].lineas.push_back({72, 700, 14, u"Página %1"_s.arg(i + 1)});
    return prueba::crearPdf(lista);
}

class ImportacionesPaint : public ::testing::Test {
protected:
    AlmacenTemporal almacen;
    AlmacenArchivos archivos{almacen.carpeta()};

    // Counts the files in the archive folder; since files are stored under their content hash,
    // this is the number of distinct contents kept.
    int guardados() const { return int(QDir(archivos.carpeta()).entryList(QDir::Files).size()); }
    int dibujos() const { return int(repositorioDibujos().listar().size()); }
    int planos() const { return int(repositorioPaint().listar().size()); }
};

TEST_F(ImportacionesPaint, UnaMismaImagenDosVecesSonDosDocumentosConUnaCopia)
{
    const QByteArray bytes = png(640, 480);
    const auto uno = abrirParaAnotar(u"planta.final.PNG"_s, bytes, {}, archivos);
    const auto dos = abrirParaAnotar(u"planta.final.PNG"_s, bytes, {}, archivos);
    ASSERT_TRUE(uno && dos);
    // The same bytes still yield two documents with different ids, while the archive keeps one
    // copy because the file is stored under the hash of its content.
    EXPECT_NE(*uno, *dos);
    EXPECT_TRUE(uno->startsWith(u"paint-"_s));
    EXPECT_EQ(guardados(), 1);
    const PlanoAnotado plano = PlanoAnotado::desdeJson(repositorioPaint().leer(*uno)->datos);
    // Only the last extension is dropped from the name, so "planta.final.PNG" becomes
    // "planta.final", and the upper-case extension is accepted.
    EXPECT_EQ(plano.nombre, u"planta.final"_s);
    EXPECT_EQ(plano.ancho, 640);
    EXPECT_EQ(plano.alto, 480);
    ASSERT_TRUE(plano.fondo);
    EXPECT_EQ(plano.fondo->archivoId, idContenido(bytes));
    EXPECT_EQ(plano.fondo->nombreOriginal, u"planta.final.PNG"_s);
    EXPECT_EQ(plano.fondo->tipo, u"imagen"_s);
}

TEST_F(ImportacionesPaint, UnaPaginaDeUnPdfGuardaElPdfEnteroYSuPapel)
{
    const QByteArray pdf = pdfDePaginas(3);
    int preguntadas = 0;
    // The callback is told the page count, 3 here, and answers with the page to use, 2.
    const auto id = abrirParaAnotar(u"láminas.pdf"_s, pdf, [&](int n) {
        preguntadas = n;
        return std::optional<int>(2);
    }, archivos);
    ASSERT_TRUE(id);
    EXPECT_EQ(preguntadas, 3);
    const PlanoAnotado plano = PlanoAnotado::desdeJson(repositorioPaint().leer(*id)->datos);
    EXPECT_EQ(plano.nombre, u"láminas (pág. 2)"_s);
    ASSERT_TRUE(plano.fondo && plano.fondo->papelMm && plano.fondo->mmPapelPorPx);
    EXPECT_EQ(plano.fondo->archivoId, idContenido(pdf));
    // The whole PDF is archived rather than a render of the page, and the chosen page number and
    // resolution are kept beside it.
    EXPECT_EQ(archivos.leerContenido(plano.fondo->archivoId), pdf);
    EXPECT_EQ(plano.fondo->pagina, 2);
    // The page is rendered at 150 ppp, so its 595 pt width becomes about 595 × 150 / 72 ≈ 1240 px
    // of plan width.
    EXPECT_EQ(plano.fondo->ppp, 150);
    // 595 pt of page width is 595 × 25.4 / 72 ≈ 209.9 mm of paper.
    EXPECT_NEAR(plano.fondo->papelMm->ancho, 210, 0.5);
    EXPECT_NEAR(plano.ancho, 595 * 150 / 72.0, 1); // the rendered page
}

TEST_F(ImportacionesPaint, CancelarLaPaginaOUnFormatoAjenoNoGuardaNada)
{
    // An empty optional from the page callback cancels the import, and no id is returned.
    EXPECT_FALSE(abrirParaAnotar(u"doce.pdf"_s, pdfDePaginas(12), [](int) { return std::optional<int>(); }, archivos));
    // The format is judged by the extension, so PNG bytes under a .docx name are still refused.
    EXPECT_EQ(mensajeDe([&] { abrirParaAnotar(u"notas.docx"_s, png(10, 10), {}, archivos); }),
              u"El formato de «notas.docx» no es compatible. Usa PNG, JPG, WEBP, GIF, BMP o PDF."_s);
    // A supported extension with bytes that do not decode as an image also fails, with some error
    // message.
    EXPECT_NE(mensajeDe([&] { abrirParaAnotar(u"roto.png"_s, "no es una imagen", {}, archivos); }), sinError);
    // None of the three failures archived a file or created a plan.
    EXPECT_EQ(guardados(), 0);
    EXPECT_EQ(planos(), 0);
}

TEST_F(ImportacionesPaint, LienzoEnBlancoA150PppRecuerdaSuPapel)
{
    struct Caso {
        QString formato, orientacion;
        double ancho, alto, anchoMm;
    };
    // At 150 ppp, 420 mm is 420 × 150 / 25.4 ≈ 2480 px and 297 mm ≈ 1754 px; A4 upright is 210 mm
    // across, ≈ 1240 px.
    const Caso casos[] = {{u"A3"_s, u"horizontal"_s, 2480, 1754, 420}, {u"A4"_s, u"vertical"_s, 1240, 1754, 210}};
    for (const Caso& caso : casos) {
        const PlanoAnotado plano = PlanoAnotado::desdeJson(repositorioPaint().leer(lienzoEnBlanco(caso.formato, caso.orientacion))->datos);
        EXPECT_EQ(plano.nombre, u"Lienzo "_s + caso.formato);
        EXPECT_EQ(plano.ancho, caso.ancho);
        EXPECT_EQ(plano.alto, caso.alto);
        EXPECT_FALSE(plano.fondo);
        // With no background, the paper size is kept among the plan's extra fields, under papelMm.
        EXPECT_EQ(plano.otros["papelMm"]["ancho"], caso.anchoMm) << plano.otros.dump();
    }
}

TEST_F(ImportacionesPaint, UnPlanoImportadoGuardaSuReferenciaBajoElHashDeSusBytes)
{
    Dibujo d = nuevoDibujo(u"Casa"_s);
    ReferenciaDibujo r;
    // The serialized reference carries an id that walks out of the archive folder; the import
    // stores the picture under its own hash instead.
    r.archivo = Json{{"id", "../../x"}, {"nombre", "casa.png"}, {"ancho", 40}, {"alto", 30}};
    d.referencia = r;
    const QByteArray imagen = png(40, 30);

    const QString id = importarPlano(serializarPlano(d, imagen), archivos);
    const Dibujo leido = normalizarDibujo(repositorioDibujos().leer(id)->datos);
    ASSERT_TRUE(leido.referencia);
    EXPECT_EQ(leido.referencia->archivoId(), idContenido(imagen));
    EXPECT_EQ(archivos.leerContenido(idContenido(imagen)), imagen);
    // No file appears at the path that the serialized id would have pointed to.
    EXPECT_FALSE(QFile::exists(QDir(archivos.carpeta()).filePath(u"../../x"_s)));

    // Without the picture's data, or with data that is no picture, the drawing comes without its reference.
    for (const std::optional<QByteArray>& datos : {std::optional<QByteArray>(), std::optional<QByteArray>("basura")}) {
        const Dibujo sin = normalizarDibujo(repositorioDibujos().leer(importarPlano(serializarPlano(d, datos), archivos))->datos);
        EXPECT_EQ(sin.nombre, u"Casa"_s);
        EXPECT_FALSE(sin.referencia);
    }
    // Three drawings were imported, but only the first brought a readable picture, so one file is
    // archived.
    EXPECT_EQ(guardados(), 1);
    EXPECT_EQ(dibujos(), 3);
}

TEST_F(ImportacionesPaint, UnProyectoPaintNecesitaSuFondoLegible)
{
    FondoPlano fondo;
    fondo.archivoId = u"../../x"_s;
    fondo.nombreOriginal = u"planta.png"_s;
    const Json documento = PlanoAnotado::nuevo(u"Planta"_s, 64, 48, fondo).aJson();
    // Without background bytes the import fails with a fixed message; with bytes that are no image
    // it fails with some other error.
    EXPECT_EQ(mensajeDe([&] { importarProyectoPaint(serializarProyectoPaint(documento, std::nullopt), archivos); }),
              u"Al proyecto le falta la imagen de fondo."_s);
    EXPECT_NE(mensajeDe([&] { importarProyectoPaint(serializarProyectoPaint(documento, QByteArray("roto")), archivos); }),
              sinError);
    // Neither failure archives a file or creates a plan.
    EXPECT_EQ(guardados(), 0);
    EXPECT_EQ(planos(), 0);

    const QByteArray imagen = png(64, 48);
    const QString id = importarProyectoPaint(serializarProyectoPaint(documento, imagen), archivos);
    const PlanoAnotado plano = PlanoAnotado::desdeJson(repositorioPaint().leer(id)->datos);
    // The background id written in the project is replaced by the hash of the bytes that came with
    // it.
    EXPECT_EQ(plano.fondo->archivoId, idContenido(imagen));
    EXPECT_EQ(guardados(), 1);
}

TEST_F(ImportacionesPaint, CrearDibujoGuardaLaHojaPersonalizadaDentroDeSusLimites)
{
    // The name is trimmed of surrounding spaces.
    const Dibujo a2 = normalizarDibujo(repositorioDibujos().leer(crearDibujo(u" Corte "_s, u"A2"_s, u"vertical"_s, 50))->datos);
    EXPECT_EQ(a2.nombre, u"Corte"_s);
    EXPECT_EQ(a2.formato, u"A2"_s);
    EXPECT_EQ(a2.orientacion, u"vertical"_s);
    EXPECT_EQ(a2.escala, 50);
    const Dibujo propia = normalizarDibujo(
        repositorioDibujos().leer(crearDibujo(u"Mural"_s, u"personalizado"_s, u"horizontal"_s, 100, QSizeF(9000, 20)))->datos);
    // A custom 9000 × 20 mm sheet is brought within limits: the width drops to 5000 and the height
    // rises to 50.
    EXPECT_EQ(propia.hojaMm, QSizeF(5000, 50));
}

TEST_F(ImportacionesPaint, LaReferenciaDeUnPdfSeRenderizaYSeColocaSobreLaHoja)
{
    const Dibujo d = nuevoDibujo(u"Calco"_s, u"A3"_s, u"horizontal"_s, 100); // 42 × 29.7 m
    // Cancelling the page choice returns nothing and archives nothing.
    EXPECT_FALSE(colocarReferencia(u"planos.pdf"_s, pdfDePaginas(2), d, [](int) { return std::optional<int>(); }, archivos));
    EXPECT_EQ(guardados(), 0);

    const auto colocada = colocarReferencia(u"planos.pdf"_s, pdfDePaginas(2), d, [](int) { return std::optional<int>(2); }, archivos);
    ASSERT_TRUE(colocada);
    const ReferenciaDibujo& r = colocada->referencia;
    // The page is fitted to 80 % of the sheet width, 42 × 0.8 = 33.6 m, and centred across it: x =
    // (42 − 33.6) / 2 = 4.2.
    EXPECT_NEAR(r.ancho, 42 * 0.8, 1e-9);
    EXPECT_NEAR(r.x, 4.2, 1e-9);
    // The page's height is 33.6 × 842 / 595 ≈ 47.5 m, taller than the 29.7 m sheet, so the
    // expected y works out to 0; a shorter page would be centred down the sheet.
    EXPECT_NEAR(r.y, (29.7 - r.ancho * 842.0 / 595) > 0 ? (29.7 - r.ancho * 842.0 / 595) / 2 : 0, 0.05);
    EXPECT_EQ(r.opacidad, 0.55);
    ASSERT_TRUE(r.papelMm);
    EXPECT_NEAR(r.papelMm->width(), 210, 0.5);
    // The reference image is rendered at 200 ppi: 595 × 200 / 72 ≈ 1653 px wide.
    EXPECT_NEAR(colocada->imagen.width(), 595 * 200 / 72.0, 1);
    // Stored as the PNG of the page, under that PNG's hash.
    const auto guardado = archivos.leerContenido(r.archivoId());
    ASSERT_TRUE(guardado);
    EXPECT_EQ(idContenido(*guardado), r.archivoId());
    EXPECT_TRUE(guardado->startsWith("\x89PNG"));

    // 595 pt is about 0.2099 m of paper; at 1:50 that gives about 10.5 m.
    EXPECT_NEAR(referenciaAEscala(r, 50).ancho, 595 * 25.4 / 72 / 1000 * 50, 1e-6); // the A4 page's width at 1:50
    // TIFF is refused by extension with the same message as any other unsupported format.
    EXPECT_EQ(mensajeDe([&] { colocarReferencia(u"x.tiff"_s, "II*", d, {}, archivos); }),
              u"El formato de «x.tiff» no es compatible. Usa PNG, JPG, WEBP, GIF, BMP o PDF."_s);
}

TEST_F(ImportacionesPaint, EnviarAPanelesColocaElPlanoVinculadoALaMayorEscalaQueCabe)
{
    Dibujo a1 = nuevoDibujo(u"Planta general"_s, u"A1"_s, u"horizontal"_s, 100);
    a1.proyectoId = u"proy-1"_s;
    // An A1 sheet is 841 mm wide, too wide for an A3 panel's 420 mm at 1:100. At 1:250 it becomes
    // 841 × 100 / 250 = 336.4 mm and fits, whereas 1:200 would give 420.5 mm.
    const EnvioPanel nuevo = enviarAPanel(a1, u"dib-1"_s, {std::nullopt, u"A3"_s, u"horizontal"_s, false});
    EXPECT_EQ(nuevo.mensaje, u"Plano añadido al panel a 1:250 (a 1:100 no cabía). Queda vinculado al dibujo."_s);
    const Json panel = paneles().leer(nuevo.panelId)->datos;
    EXPECT_EQ(panel["nombre"], "Planta general");
    EXPECT_EQ(panel["ancho"], 420);
    // The new panel takes its name and project id from the drawing.
    EXPECT_EQ(panel["proyectoId"], "proy-1");
    ASSERT_EQ(panel["elementos"].size(), 1u);
    const Json& plano = panel["elementos"][0];
    EXPECT_EQ(plano["tipo"], "plano");
    EXPECT_EQ(plano["dibujoId"], "dib-1");
    EXPECT_EQ(plano["transparente"], false);
    EXPECT_EQ(plano["referencia"], false);
    EXPECT_NEAR(planScale(plano), 250, 1e-6);
    EXPECT_NEAR(plano["ancho"].get<double>(), 336.4, 1e-6);
    // The plan is centred across the panel: (420 − 336.4) / 2 = 41.8 mm.
    EXPECT_NEAR(plano["x"].get<double>(), (420 - 336.4) / 2, 1e-6);

    // On an A1 panel the same sheet keeps its own scale; added to the panel that exists.
    const QString grande = paneles().guardar({}, createPanel(u"Lámina"_s, u"A1"_s, u"horizontal"_s));
    const EnvioPanel existente = enviarAPanel(a1, u"dib-1"_s, {grande, {}, {}, true});
    EXPECT_EQ(existente.panelId, grande);
    EXPECT_EQ(existente.mensaje, u"Plano añadido al panel a escala real 1:100. Queda vinculado al dibujo."_s);
    EXPECT_NEAR(planScale(paneles().leer(grande)->datos["elementos"][0]), 100, 1e-6);
    // An id that names no stored panel is refused with a prompt to choose one.
    EXPECT_EQ(mensajeDe([&] { enviarAPanel(a1, u"dib-1"_s, {u"panel-no"_s, {}, {}, true}); }), u"Elige un panel."_s);
}

TEST(CalibrarReferencia, EscalaAlrededorDelPrimerPunto)
{
    ReferenciaDibujo r;
    r.x = 2;
    r.y = 1;
    r.ancho = 10;
    const QPointF a(4, 3);
    // The marked 2 m measure 5 m in reality: everything grows 2.5 times away from a.
    const ReferenciaDibujo c = calibrarReferencia(r, a, QPointF(4, 5), 5);
    // From a to (4, 5) is 2 units, so the factor is 5 / 2 = 2.5 and the width becomes 10 × 2.5 =
    // 25; x becomes 4 − 2 × 2.5 = −1 and y becomes 3 − 2 × 2.5 = −2.
    EXPECT_DOUBLE_EQ(c.ancho, 25);
    EXPECT_DOUBLE_EQ(c.x, 4 - (4 - 2) * 2.5);
    EXPECT_DOUBLE_EQ(c.y, 3 - (3 - 1) * 2.5);
    // The point under a stays under a: its offset within the picture scales with the picture.
    EXPECT_DOUBLE_EQ((a.x() - c.x) / c.ancho, (a.x() - r.x) / r.ancho);

    // Coinciding points give no length to scale from; a real length of 0 is refused with some
    // error.
    EXPECT_EQ(mensajeDe([&] { calibrarReferencia(r, a, a, 5); }), u"Los dos puntos de referencia no pueden coincidir."_s);
    EXPECT_NE(mensajeDe([&] { calibrarReferencia(r, a, QPointF(5, 3), 0); }), sinError);
}

} // namespace
