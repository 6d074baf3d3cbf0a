/*
 * Tests the PDF handle that openPdf returns: opening a password-protected file versus damaged
 * bytes, rendering pages with a size cap and a white background, page sizes in points, text
 * extraction with progress and stopping, text boxes as page fractions, and use from two threads
 * and after cerrar. Each test builds its PDF in memory with crearPdf, so every position and size
 * is known in points. Failures are checked by the message mensajeDe returns for the throwing call.
 * Pages are numbered from 1 in renderizar, tamano and cajasDeTexto, and an out-of-range number
 * gives "El PDF tiene N páginas."
 */
#include "base/error.h"
#include "pdf/documento_pdf.h"
#include "pdf/texto_pagina.h"

#include "impresion_qt.h"
#include "mensaje_error.h"
#include "pdf/pdf_prueba.h"

#include <gtest/gtest.h>

#include <QColor>

#include <poppler/qt6/poppler-qt6.h>

#include <algorithm>
#include <random>
#include <thread>

using namespace vellisca;
using prueba::crearPdf;
using prueba::LineaPdf;
using prueba::PaginaPdf;

namespace {

// A4 in points (595 × 842), empty unless lines are given.
PaginaPdf a4(std::vector<LineaPdf> lineas = {})
{
    return {595, 842, std::move(lineas)};
}

// The single message expected for every unreadable input, whatever the way it fails.
const QString ilegible = QStringLiteral("No se pudo leer el PDF. Puede estar dañado o no ser un PDF válido.");

TEST(OpenPdf, ProtegidoFrenteADanado)
{
    const QByteArray bueno = crearPdf({a4({{72, 770, 12, QStringLiteral("Memoria descriptiva")}}), a4()});
    EXPECT_EQ(openPdf(bueno)->numPaginas(), 2);

    // A file with a user password must be reported apart from a damaged one, with its own message.
    EXPECT_EQ(mensajeDe([&] { openPdf(crearPdf({a4({{72, 770, 12, QStringLiteral("secreto")}})}, "clave")); }),
              QStringLiteral("El PDF está protegido con contraseña y no se puede abrir."));

    // Empty bytes, non-PDF text, a bare header, the good file cut at half and at 90 %, and 2000
    // zero bytes must all give the same message; the size printed on failure tells which one
    // broke.
    const QByteArray malos[] = {QByteArray(), QByteArray("hola"), QByteArray("%PDF-1.4\n"), bueno.left(bueno.size() / 2),
                                bueno.left(bueno.size() * 9 / 10), QByteArray(2000, '\0')};
    for (const QByteArray& malo : malos)
        EXPECT_EQ(mensajeDe([&] { openPdf(malo); }), ilegible) << malo.size();
}

TEST(OpenPdf, LosBytesSeCopian)
{
    QByteArray bytes = crearPdf({a4(), a4(), a4()});
    const auto documento = openPdf(bytes);
    // Overwriting the caller's array after opening must not reach the handle: it still counts 3
    // pages and renders.
    bytes.fill('x');
    EXPECT_EQ(documento->numPaginas(), 3);
    // A4 at 10 ppp is 595 × 10 / 72 = 82.6 px wide, reported as 82, so the fraction is dropped
    // rather than rounded.
    EXPECT_EQ(documento->renderizar(3, 10).ancho, 82);
}

TEST(Renderizar, TamanoTopeYFondoBlanco)
{
    const auto documento = openPdf(crearPdf({a4({{72, 770, 40, QStringLiteral("MMMM")}}),
                                             {100, 4000, {}},
                                             {842, 595, {}}}));
    // Page 0, page 4 of three, and -1 are all out of range.
    for (const int pagina : {0, 4, -1})
        EXPECT_EQ(mensajeDe([&] { documento->renderizar(pagina); }), QStringLiteral("El PDF tiene 3 páginas.")) << pagina;

    // No resolution given, so the default of 150 ppp applies: 595 × 150 / 72 = 1239.6 → 1239 and
    // 842 × 150 / 72 = 1754.2 → 1754.
    const PaginaRenderizada pagina = documento->renderizar(1);
    EXPECT_EQ(pagina.ancho, 1239);
    EXPECT_EQ(pagina.alto, 1754);
    EXPECT_EQ(pagina.imagen.size(), QSize(1239, 1754));
    EXPECT_DOUBLE_EQ(pagina.ppp, 150);
    // Paper size in millimetres from points: 595 × 25.4 / 72 = 209.903 and 842 × 25.4 / 72 =
    // 297.039.
    EXPECT_NEAR(pagina.anchoMm, 209.903, 0.001);
    EXPECT_NEAR(pagina.altoMm, 297.039, 0.001);
    EXPECT_NEAR(pagina.mmPapelPorPx, 0.1694, 0.0001);
    // A corner with no text must be opaque white, so the page is painted on white and not left
    // transparent.
    EXPECT_EQ(QColor(pagina.imagen.pixel(5, 5)), QColor(Qt::white));
    EXPECT_EQ(qAlpha(pagina.imagen.pixel(5, 5)), 255);
    // The text is there: the baseline of "MMMM" at 72 pt from the top, in ink.
    const int baseline = int(72 * 150 / 72.0);
    int tinta = 0;
    for (int x = 150; x < 500; ++x)
        tinta += qGray(pagina.imagen.pixel(x, baseline - 10)) < 100;
    // More than 40 dark pixels (gray below 100) between x = 150 and 500 shows the glyphs were
    // drawn.
    EXPECT_GT(tinta, 40);

    // A resolution the long side cannot take is lowered to 8000 pixels.
    const PaginaRenderizada larga = documento->renderizar(2, 300);
    EXPECT_DOUBLE_EQ(larga.ppp, 8000.0 / 4000 * 72);
    EXPECT_EQ(larga.alto, 8000);
    EXPECT_EQ(larga.ancho, 200);
    EXPECT_EQ(larga.imagen.size(), QSize(200, 8000));

    // At 72 ppp one pixel is one point, so the landscape page keeps its 842 × 595 orientation.
    const PaginaRenderizada apaisada = documento->renderizar(3, 72);
    EXPECT_EQ(apaisada.ancho, 842);
    EXPECT_EQ(apaisada.alto, 595);
    // A NaN resolution falls back to the 150 ppp default.
    EXPECT_EQ(documento->renderizar(3, std::nan("")).ppp, 150);
}

TEST(Tamano, EnPuntosPorPagina)
{
    const auto documento = openPdf(crearPdf({a4(), {842, 595, {}}}));
    // Sizes come back in points as the page was written, not in pixels.
    const TamanoPagina primera = documento->tamano(1);
    EXPECT_DOUBLE_EQ(primera.ancho, 595);
    EXPECT_DOUBLE_EQ(primera.alto, 842);
    EXPECT_DOUBLE_EQ(documento->tamano(2).ancho, 842);
    EXPECT_EQ(mensajeDe([&] { documento->tamano(3); }), QStringLiteral("El PDF tiene 2 páginas."));
    // cajasDeTexto checks the page number the same way as tamano.
    EXPECT_EQ(mensajeDe([&] { documento->cajasDeTexto(0); }), QStringLiteral("El PDF tiene 2 páginas."));
}

TEST(ExtraerTexto, PaginasEnOrdenConProgreso)
{
    // "conta-" + "bilidad" joins because both sides are lower case, while "Norma-" + "Técnica"
    // keeps its hyphen and line break because of the capital. The run of spaces collapses to one.
    const auto documento = openPdf(crearPdf({
        a4({{72, 770, 12, QStringLiteral("La conta-")},
            {72, 750, 12, QStringLiteral("bilidad   de la obra")},
            {72, 730, 12, QStringLiteral("Norma-")},
            {72, 710, 12, QStringLiteral("Técnica A.010")}}),
        a4(),
        a4({{72, 400, 12, QStringLiteral("Tercera página")}}),
    }));
    std::vector<std::pair<int, int>> avances;
    // The callback gets the page number counted from 1 and the total, once per page and in order.
    const auto paginas = documento->extraerTexto([&](int pagina, int total) { avances.emplace_back(pagina, total); });
    ASSERT_EQ(paginas.size(), 3u);
    EXPECT_EQ(paginas[0], QStringLiteral("La contabilidad de la obra\nNorma-\nTécnica A.010"));
    // A page with no text still takes its slot as an empty string, so indices match page numbers.
    EXPECT_EQ(paginas[1], QString());
    EXPECT_EQ(paginas[2], QStringLiteral("Tercera página"));
    EXPECT_EQ(avances, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));

    std::stop_source parada;
    // Stop is requested while page 2 is reported, so extraction ends there and returns only the
    // two pages already read.
    const auto parcial = documento->extraerTexto([&](int pagina, int) {
        if (pagina == 2)
            parada.request_stop();
    }, parada.get_token());
    EXPECT_EQ(parcial.size(), 2u);
}

// Base fonts and an embedded TrueType one written as two-byte codes: accents, a dash and a word split across
// fonts come out as the page shows them.
TEST(ExtraerTexto, VariasFuentesEIncrustadas)
{
    // An embedded TrueType font read from the system's DejaVu path; this test needs that file
    // installed.
    const char* sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const auto documento = openPdf(crearPdf({a4({
        {72, 770, 12, QStringLiteral("La señalización de evacuación"), "Times-Roman"},
        {72, 750, 12, QStringLiteral("Nota — pingüino, ñandú y cigüe-"), sans},
        {72, 730, 12, QStringLiteral("ña A.010 según"), "Courier"},
        {72, 710, 12, QStringLiteral("Artículo 12. Ámbito €"), sans},
        {72, 690, 12, QStringLiteral("ÑANDÚ ¿dónde? «sí»"), "Times-BoldItalic"},
    })}));
    const auto paginas = documento->extraerTexto();
    ASSERT_EQ(paginas.size(), 1u);
    // "cigüe-" in DejaVu and "ña" in Courier join into one word across the font change, and the
    // dash, accents, € and «» survive both encodings.
    EXPECT_EQ(paginas[0], QStringLiteral("La señalización de evacuación\nNota — pingüino, ñandú y cigüeña A.010 según\n"
                                         "Artículo 12. Ámbito €\nÑANDÚ ¿dónde? «sí»"));
}

// The text read straight from the reader's words matches what the Qt binding's word boxes give (the path a handle
// without the file's bytes takes), on pages of two columns mixing fonts, sizes, split words and table cells.
TEST(ExtraerTexto, IgualQueConLaInterfazQt)
{
    const char* fuentes[] = {"Helvetica", "Times-Roman", "Courier-Bold", "Times-Italic",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    const char* palabras[] = {"ventilación", "ñandú", "pingüino", "escalera", "Artículo", "1.20", "m,", "vergüenza",
                              "ÁREA", "—", "(mínimo)", "«nota»", "€", "año", "sísmica;"};
    // A fixed seed keeps the random pages the same on every run.
    std::mt19937 azar(11);
    std::vector<PaginaPdf> paginas;
    for (int p = 0; p < 4; ++p) {
        PaginaPdf pagina = a4();
        for (int columna = 0; columna < 2; ++columna) {
            for (int l = 0; l < 50; ++l) {
                QStringList linea;
                for (int w = 0, n = 1 + int(azar() % 7); w < n; ++w)
                    linea.append(QString::fromUtf8(palabras[azar() % std::size(palabras)]));
                if (azar() % 4 == 0)
                    linea.append(QStringLiteral("conta-"));
                // One line in three is lowered 3 pt off the 14 pt grid, to test how slightly
                // shifted baselines are grouped.
                const double y = 800 - l * 14 - (azar() % 3 == 0 ? 3 : 0);
                const double tamano = 6 + azar() % 7;
                // The two columns start near x = 56 and x = 326 pt, each jittered by up to 19 pt.
                pagina.lineas.push_back({56.0 + columna * 270 + azar() % 20, y, tamano, linea.join(QLatin1Char(' ')),
                                         fuentes[azar() % std::size(fuentes)]});
                // One line in five gets a second run 200 pt to the right on the same baseline,
                // acting as a table cell.
                if (azar() % 5 == 0)
                    pagina.lineas.push_back({56.0 + columna * 270 + 200, y, tamano, QStringLiteral("bilidad 85 %")});
            }
        }
        paginas.push_back(std::move(pagina));
    }
    const QByteArray bytes = crearPdf(paginas);
    const auto directo = openPdf(bytes)->extraerTexto();
    // Built from a Poppler::Document with no file bytes, this handle extracts through the Qt
    // binding's word boxes, and its output is the reference.
    DocumentoPdf conLaInterfaz(Poppler::Document::loadFromData(bytes));
    const auto esperado = conLaInterfaz.extraerTexto();
    ASSERT_EQ(directo.size(), 4u);
    ASSERT_EQ(esperado.size(), 4u);
    for (size_t i = 0; i < directo.size(); ++i) {
        // More than 3000 characters per page makes sure the comparison covers real content, not
        // two empty results.
        EXPECT_GT(directo[i].size(), 3000) << i;
        EXPECT_EQ(directo[i], esperado[i]) << i;
    }
}

TEST(ExtraerTexto, DocumentoEscaneadoFrenteASeleccionable)
{
    // Ten pages with 35 or 40 letters each (350 or 400 in all), in words of five.
    auto documento = [](int letrasPorPagina) {
        std::vector<PaginaPdf> paginas;
        for (int i = 0; i < 10; ++i) {
            QStringList palabras;
            for (int j = 0; j < letrasPorPagina / 5; ++j)
                palabras.append(QStringLiteral("plano"));
            paginas.push_back(a4({{72, 770, 10, palabras.join(QLatin1Char(' '))}}));
        }
        return openPdf(crearPdf(paginas));
    };
    const auto escaneado = documento(35)->extraerTexto();
    int letras = 0;
    for (const QString& pagina : escaneado)
        letras += int(pagina.count(QLatin1Char('o')) * 5);
    EXPECT_EQ(letras, 350);
    // 350 letters over ten pages is below the threshold and counts as scanned; 400 counts as
    // selectable.
    EXPECT_FALSE(hasSelectableText(QStringList(escaneado.begin(), escaneado.end())));
    const auto seleccionable = documento(40)->extraerTexto();
    EXPECT_TRUE(hasSelectableText(QStringList(seleccionable.begin(), seleccionable.end())));
}

TEST(CajasDeTexto, FraccionesDeLaPaginaDesdeArribaIzquierda)
{
    const QString palabra = QStringLiteral("Escalera");
    // Trailing spaces after the word, and a run made only of spaces, must produce neither text nor
    // a box of their own.
    const auto documento = openPdf(crearPdf({a4({{100, 742, 20, palabra + QStringLiteral("  ")},
                                                 {300, 742, 20, QStringLiteral("   ")}})}));
    const auto cajas = documento->cajasDeTexto(1);
    ASSERT_EQ(cajas.size(), 1u);
    const CajaTexto& caja = cajas[0];
    EXPECT_EQ(caja.texto, palabra);
    // x is a fraction of the page width, measured from the left edge.
    EXPECT_NEAR(caja.x, 100.0 / 595, 1e-6);
    // The width is compared with libharu's own Helvetica measure, to within half a point.
    EXPECT_NEAR(caja.ancho, prueba::anchoTexto(palabra, 20) / 595, 0.5 / 595);
    // Baseline 100 pt from the top: the box starts a whole font size (20 pt) above it and is 15 % taller than that,
    // whatever the font's own ascent.
    EXPECT_NEAR(caja.y * 842, 100 - 20, 1e-3);
    EXPECT_NEAR(caja.alto * 842, 20 * 1.15, 1e-3);
}

// One box per run of text, not per word; a run at another size on the same baseline is a box of its own.
TEST(CajasDeTexto, UnaCajaPorTramoDeTexto)
{
    const QString frase = QStringLiteral("Memoria descriptiva del proyecto");
    // Two runs share baseline 742 at sizes 20 and 10, and must come out as separate boxes.
    const auto documento = openPdf(crearPdf({a4({{72, 742, 20, frase}, {400, 742, 10, QStringLiteral("Escala")},
                                                 {72, 500, 12, QStringLiteral("Planta")}})}));
    const auto cajas = documento->cajasDeTexto(1);
    ASSERT_EQ(cajas.size(), 3u);
    struct Esperada {
        QString texto;
        double x, linea, tamano;
    };
    const Esperada esperadas[] = {{frase, 72, 742, 20}, {QStringLiteral("Escala"), 400, 742, 10},
                                  {QStringLiteral("Planta"), 72, 500, 12}};
    for (const Esperada& esperada : esperadas) {
        // Boxes are found by text because their order is not part of the contract.
        const auto caja = std::find_if(cajas.begin(), cajas.end(),
                                       [&](const CajaTexto& c) { return c.texto == esperada.texto; });
        ASSERT_NE(caja, cajas.end()) << esperada.texto.toStdString();
        // The baseline's distance from the top: for 742 it is 842 − 742 = 100 pt.
        const double base = 842 - esperada.linea;
        EXPECT_NEAR(caja->x * 595, esperada.x, 1e-3) << esperada.texto.toStdString();
        EXPECT_NEAR(caja->y * 842, base - esperada.tamano, 1e-3) << esperada.texto.toStdString();
        EXPECT_NEAR(caja->alto * 842, esperada.tamano * 1.15, 1e-3) << esperada.texto.toStdString();
        EXPECT_NEAR(caja->ancho * 595, prueba::anchoTexto(esperada.texto, esperada.tamano), 0.5) << esperada.texto.toStdString();
    }
    // After cerrar, every call on the handle throws "El PDF ya está cerrado."
    documento->cerrar();
    EXPECT_EQ(mensajeDe([&] { documento->cajasDeTexto(1); }), QStringLiteral("El PDF ya está cerrado."));
}

TEST(DocumentoPdf, UnTrabajadorYLaInterfazSeTurnan)
{
    std::vector<PaginaPdf> paginas(30, a4({{72, 770, 12, QStringLiteral("Texto de la página con varias palabras")}}));
    const auto documento = openPdf(crearPdf(paginas));
    std::vector<QString> textos;
    // The worker extracts all 30 pages while this thread renders from the same handle; both must
    // still give correct results.
    std::thread trabajador([&] { textos = documento->extraerTexto(); });
    int renderizadas = 0;
    for (int i = 1; i <= 30; i += 3)
        renderizadas += documento->renderizar(i, 20).ancho == 165;
    // Join before reading textos, since the worker writes it.
    trabajador.join();
    EXPECT_EQ(renderizadas, 10);
    ASSERT_EQ(textos.size(), 30u);
    EXPECT_EQ(textos[29], QStringLiteral("Texto de la página con varias palabras"));

    documento->cerrar();
    EXPECT_EQ(mensajeDe([&] { documento->renderizar(1); }), QStringLiteral("El PDF ya está cerrado."));
    EXPECT_EQ(mensajeDe([&] { documento->extraerTexto(); }), QStringLiteral("El PDF ya está cerrado."));
    // A second cerrar on a closed handle must not throw.
    documento->cerrar();
}

} // namespace
