/*
 * Tests searching the standards library. foldText lowercases and strips accents without changing
 * length, so offsets in folded text point at the same characters of the original. parseQuery
 * splits a query into a norm code, an article number and terms, dropping stop words.
 * articleHeadings and articleAt locate article headings by page and offset. makeFragment cuts a
 * snippet around a match with its highlights, and searchLibrary scores and ranks norms. The
 * fixture's four norms mix PDFs with page texts and norms known only by code and title, so each
 * scoring path is reached.
 */
#include "impresion_qt.h"

#include "models/busqueda_normativa.h"

#include <gtest/gtest.h>

using namespace vellisca;

namespace {

// Builds a norm in state sinVerificar whose id comes from normId, so code A.120 gives norma-a-120.
Norma normaDe(const QString& codigo, const QString& titulo, const QStringList& categorias = {})
{
    Norma n;
    n.id = normId(codigo);
    n.codigo = codigo;
    n.titulo = titulo;
    n.categorias = categorias;
    n.estado = norma::sinVerificar;
    return n;
}

// A file is attached only when pages are given, so norms without pages are searched by code and
// title alone.
DocumentoBusqueda documento(const QString& codigo, const QString& titulo, const QStringList& paginas,
                            const QStringList& categorias = {})
{
    Norma n = normaDe(codigo, titulo, categorias);
    if (!paginas.isEmpty())
        n.archivo = DocumentoNorma{QString(64, QLatin1Char('a')), QStringLiteral("x.pdf"), 1, int(paginas.size()), true, {}};
    return searchDocument(n.id, n, paginas);
}

// Turns each [start, end) highlight range, an offset pair into fragmento, into the substring it
// marks.
QStringList resaltado(const Fragmento& f)
{
    QStringList trozos;
    for (const auto& [a, b] : f.resaltados)
        trozos.push_back(f.fragmento.mid(a, b - a));
    return trozos;
}

} // namespace

TEST(FoldText, ConservaLaLongitudYQuitaTildes)
{
    // Accented and uppercase letters map to one lowercase letter each, so Ñandú becomes nandu.
    EXPECT_EQ(foldText(u"Ñandú ÁÉÍÓÚ Ü ç"), QStringLiteral("nandu aeiou u c"));
    // Every code point of the BMP keeps its length, whatever it folds to.
    for (char32_t u = 0; u < 0x10000; u += 7) {
        if (QChar::isSurrogate(u))
            continue;
        const QString uno = QString::fromUcs4(&u, 1);
        ASSERT_EQ(foldText(uno).size(), uno.size()) << int(u);
    }
    // A code point outside the BMP takes two UTF-16 units and must still fold to two.
    const QString fuera = QString::fromUcs4(U"a\U0001D400b", 3);
    EXPECT_EQ(foldText(fuera).size(), fuera.size());
}

TEST(ParseQuery, Tabla)
{
    struct Caso {
        QString texto;
        std::optional<QString> codigo;
        std::optional<QString> articulo;
        QStringList terminos;
    };
    // The table covers several rules. A code written a120 normalises to A.120. "art.", "Art. N°"
    // and "artículo" introduce an article number, but "arte" does not. Quoted phrases fold and
    // collapse inner spaces into one term. Stop words such as de, la, y, con and para are dropped.
    // Empty quotes and punctuation leave nothing behind.
    const std::vector<Caso> casos = {
        {QStringLiteral("a120 Rampa"), QStringLiteral("A.120"), {}, {QStringLiteral("rampa")}},
        {QStringLiteral("A.120"), QStringLiteral("A.120"), {}, {}},
        {QStringLiteral("art. 12"), {}, QStringLiteral("12"), {}},
        {QStringLiteral("Art. N° 5.1.2"), {}, QStringLiteral("5.1.2"), {}},
        {QStringLiteral("artículo 12 rampa"), {}, QStringLiteral("12"), {QStringLiteral("rampa")}},
        {QStringLiteral("\"ancho  mínimo\" escalera"), {}, {}, {QStringLiteral("ancho minimo"), QStringLiteral("escalera")}},
        {QStringLiteral("rampas para sillas de ruedas"), {}, {}, {QStringLiteral("rampas"), QStringLiteral("sillas"), QStringLiteral("ruedas")}},
        {QStringLiteral("arte 5"), {}, {}, {QStringLiteral("arte"), QStringLiteral("5")}},
        {QStringLiteral("de la y con"), {}, {}, {}},
        {QStringLiteral("\"\" (rampa)."), {}, {}, {QStringLiteral("rampa")}},
        {QString(), {}, {}, {}},
    };
    for (const Caso& c : casos) {
        const ConsultaNormativa q = parseQuery(c.texto);
        EXPECT_EQ(q.codigo, c.codigo) << c.texto.toStdString();
        EXPECT_EQ(q.articulo, c.articulo) << c.texto.toStdString();
        EXPECT_EQ(q.terminos, c.terminos) << c.texto.toStdString();
        EXPECT_EQ(q.original, c.texto);
    }
    // A query left with no code, article or terms counts as empty.
    EXPECT_TRUE(isEmptyQuery(parseQuery(QStringLiteral("de la y con"))));
    EXPECT_TRUE(isEmptyQuery(parseQuery(QString())));
    EXPECT_FALSE(isEmptyQuery(parseQuery(QStringLiteral("A.120"))));
}

TEST(ArticleHeadings, LosDeInicioDeLineaDesplazanALosCitados)
{
    // Page 1 mentions article 12 mid-line and then has it as a heading at offset 38, after "\n"
    // and two spaces. The heading displaces the mention, so only one entry remains per page.
    const QStringList conInicio = {QStringLiteral("segun el articulo 12 del reglamento\n  articulo 12.- rampas"),
                                   QStringLiteral("articulo 13 escaleras")};
    const auto h = articleHeadings(conInicio);
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0], (Articulo{QStringLiteral("12"), 1, 38}));
    EXPECT_EQ(h[1], (Articulo{QStringLiteral("13"), 2, 0}));

    // With no heading at a line start, mid-line mentions are kept. The trailing dot of 5.1.2. is
    // dropped, and doubled spaces are allowed.
    const auto citados = articleHeadings({QStringLiteral("ver articulo 5.1.2. y el articulo  7")});
    ASSERT_EQ(citados.size(), 2u);
    EXPECT_EQ(citados[0].numero, QStringLiteral("5.1.2"));
    EXPECT_EQ(citados[1].numero, QStringLiteral("7"));

    // articleAt gives the last heading at or before (page, offset). Nothing comes before offset 38
    // on page 1, and article 13 carries on into page 3.
    EXPECT_EQ(articleAt(h, 1, 10), std::nullopt);
    EXPECT_EQ(articleAt(h, 1, 38), QStringLiteral("12"));
    EXPECT_EQ(articleAt(h, 2, 0), QStringLiteral("13"));
    EXPECT_EQ(articleAt(h, 3, 0), QStringLiteral("13"));
}

TEST(MakeFragment, BordesEspaciosYResaltados)
{
    // At the start: no leading ellipsis, the end moved to the next space.
    const QString texto = QStringLiteral("Rampa con pendiente máxima de doce por ciento en todo su recorrido útil");
    const Fragmento inicio = makeFragment(texto, foldText(texto), 0, {QStringLiteral("rampa")}, 20);
    EXPECT_EQ(inicio.fragmento, QStringLiteral("Rampa con pendiente máxima …"));
    EXPECT_EQ(resaltado(inicio), QStringList{QStringLiteral("Rampa")});

    // At the end: leading ellipsis, the start moved just after a space, highlights shifted by it.
    const Fragmento fin = makeFragment(texto, foldText(texto), texto.size() - 4, {QStringLiteral("util")}, 20);
    EXPECT_EQ(fin.fragmento, QStringLiteral("… en todo su recorrido útil"));
    EXPECT_EQ(resaltado(fin), QStringList{QStringLiteral("útil")});

    // No space within 1.5 r: the cut falls inside the word.
    const QString largo = QStringLiteral("x ") + QString(60, QLatin1Char('a')) + QStringLiteral(" y");
    // The 64-character text puts the match at 31 with r = 10, giving a window of 21 to 41. The
    // spaces at 1 and 62 lie farther than 15 from either edge, so both cuts fall among the a's.
    const Fragmento corte = makeFragment(largo, foldText(largo), 31, {}, 10);
    EXPECT_EQ(corte.fragmento, QStringLiteral("… ") + QString(20, QLatin1Char('a')) + QStringLiteral(" …"));

    // White space collapses in both texts; overlapping highlights are all listed, by start.
    const QString blancos = QStringLiteral("ancho\n\n  mínimo de la escalera");
    // The terms are passed phrase last, yet the results come sorted by start. Offsets refer to the
    // collapsed fragment: "ancho mínimo" spans 0..12 and "mínimo" spans 6..12.
    const Fragmento f = makeFragment(blancos, foldText(blancos), 0,
                                     {QStringLiteral("minimo"), QStringLiteral("ancho minimo")}, 110);
    EXPECT_EQ(f.fragmento, QStringLiteral("ancho mínimo de la escalera"));
    ASSERT_EQ(f.resaltados.size(), 2u);
    EXPECT_EQ(f.resaltados[0], std::make_pair(qsizetype(0), qsizetype(12)));
    EXPECT_EQ(f.resaltados[1], std::make_pair(qsizetype(6), qsizetype(12)));
}

class SearchLibrary : public ::testing::Test {
protected:
    std::vector<ResultadoNorma> buscar(const QString& q) { return searchLibrary(docs_, parseQuery(q)); }

    // A.120 has three pages with headings, A.010 has two pages where the phrase breaks across a
    // line on page 2, and A.130 and E.030 have metadata only.
    std::vector<DocumentoBusqueda> docs_ = {
        documento(QStringLiteral("A.120"), QStringLiteral("Accesibilidad universal en edificaciones"),
                  {QStringLiteral("Artículo 12.- Rampas\nLa rampa tendrá un ancho mínimo de 90 cm."),
                   QStringLiteral("Según el artículo 12, la escalera no reemplaza la rampa.\nArtículo 13.- Pasamanos"),
                   QStringLiteral("Artículo 12\nTexto sin la palabra buscada.")}),
        documento(QStringLiteral("A.010"), QStringLiteral("Condiciones generales de diseño"),
                  {QStringLiteral("El ancho mínimo de la escalera será de 1,20 m. Ñandú."),
                   QStringLiteral("Una escalera con ancho\nmínimo menor.")}),
        documento(QStringLiteral("A.130"), QStringLiteral("Requisitos de seguridad (rampa de evacuación)"), {}),
        documento(QStringLiteral("E.030"), QStringLiteral("Diseño sismorresistente"), {}),
    };
};

TEST_F(SearchLibrary, CodigoConPalabra)
{
    const auto r = buscar(QStringLiteral("a120 Rampa"));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].id, QStringLiteral("norma-a-120"));
    EXPECT_EQ(r[0].motivo, QStringLiteral("texto"));
    EXPECT_EQ(r[0].totalCoincidencias, 3); // Rampas and rampa on page 1, rampa on page 2
    EXPECT_EQ(r[0].coincidencias.size(), 2u); // the second of page 1 is within r of the first
    // The score is 1000 for the code plus the 3 matches.
    EXPECT_EQ(r[0].puntuacion, 1003);

    // In the metadata too: 1500 + count; neither: nothing.
    const auto titulo = buscar(QStringLiteral("A.130 rampa"));
    ASSERT_EQ(titulo.size(), 1u);
    EXPECT_EQ(titulo[0].motivo, QStringLiteral("titulo"));
    EXPECT_EQ(titulo[0].puntuacion, 1500);
    // E.030 has the code but neither the word nor a document, so the code alone does not make it a
    // result.
    EXPECT_TRUE(buscar(QStringLiteral("E.030 rampa")).empty());
}

TEST_F(SearchLibrary, CodigoSoloSinDocumento)
{
    const auto r = buscar(QStringLiteral("E.030"));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].motivo, QStringLiteral("codigo"));
    // A lone code scores 1000 with no fragments, and a query made only of stop words matches
    // nothing.
    EXPECT_EQ(r[0].puntuacion, 1000);
    EXPECT_TRUE(r[0].coincidencias.empty());
    EXPECT_TRUE(buscar(QStringLiteral("de la")).empty());
}

TEST_F(SearchLibrary, ArticuloSoloEncabezadosDeInicioDeLinea)
{
    const auto r = buscar(QStringLiteral("art. 12"));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].motivo, QStringLiteral("articulo"));
    EXPECT_EQ(r[0].puntuacion, 902); // page 1 and page 3; the mention on page 2 is not a heading
    ASSERT_EQ(r[0].coincidencias.size(), 2u);
    EXPECT_EQ(r[0].coincidencias[0].pagina, 1);
    EXPECT_EQ(r[0].coincidencias[1].pagina, 3);
    EXPECT_EQ(r[0].coincidencias[0].articulo, QStringLiteral("12"));
    // The highlight covers the heading as written, accent included.
    EXPECT_EQ(resaltado(r[0].coincidencias[0].fragmento).first(), QStringLiteral("Artículo 12"));

    // Only page 1 has both heading 12 and the word rampa; page 3's heading lacks the word.
    const auto conPalabra = buscar(QStringLiteral("artículo 12 rampa"));
    ASSERT_EQ(conPalabra.size(), 1u);
    EXPECT_EQ(conPalabra[0].totalCoincidencias, 1);
    EXPECT_EQ(conPalabra[0].coincidencias[0].pagina, 1);
}

TEST_F(SearchLibrary, FraseExactaYPalabraEnLaMismaPagina)
{
    const auto r = buscar(QStringLiteral("\"ancho mínimo\" escalera"));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].id, QStringLiteral("norma-a-010"));
    EXPECT_EQ(r[0].totalCoincidencias, 1); // page 2 breaks the phrase across a line
    EXPECT_EQ(r[0].coincidencias[0].pagina, 1);
    EXPECT_EQ(resaltado(r[0].coincidencias[0].fragmento),
              (QStringList{QStringLiteral("ancho mínimo"), QStringLiteral("escalera")}));

    // Folding keeps offsets: the stored accents show while nandu matches.
    const auto n = buscar(QStringLiteral("nandu"));
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(resaltado(n[0].coincidencias[0].fragmento), QStringList{QStringLiteral("Ñandú")});
}

TEST_F(SearchLibrary, OrdenPorPuntuacionYCodigo)
{
    const auto r = buscar(QStringLiteral("rampa"));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].norma.codigo, QStringLiteral("A.130")); // 500 for the title
    // A.120 ranks second with its text matches, and its first fragment falls under article 12.
    EXPECT_EQ(r[1].norma.codigo, QStringLiteral("A.120"));
    EXPECT_EQ(r[1].coincidencias[0].articulo, QStringLiteral("12"));
}

TEST(SearchLibraryCien, CuentaTodasTomaTreintaSeparadas)
{
    QString pagina;
    for (int i = 0; i < 100; ++i)
        pagina += QStringLiteral("rampa %1 ").arg(i % 10) + QString(40 + (i % 3) * 50, QLatin1Char('x')) + QLatin1Char(' ');
    const std::vector<DocumentoBusqueda> docs = {
        documento(QStringLiteral("A.120"), QStringLiteral("Accesibilidad"), {pagina})};
    const auto r = searchLibrary(docs, parseQuery(QStringLiteral("rampa")));
    ASSERT_EQ(r.size(), 1u);
    // All 100 are counted but only 30 fragments are kept. With no code in the query, the score is
    // just the count.
    EXPECT_EQ(r[0].totalCoincidencias, 100);
    EXPECT_EQ(r[0].coincidencias.size(), 30u);
    EXPECT_EQ(r[0].puntuacion, 100);

    // Taken matches stand more than r apart on the page: occurrences every 60 characters give every other one.
    QString espaciada;
    for (int i = 0; i < 20; ++i)
        espaciada += QStringLiteral("rampa") + QString(54, QLatin1Char('y')) + QLatin1Char(' ');
    const auto cada60 = searchLibrary({documento(QStringLiteral("A.010"), QStringLiteral("Diseño"), {espaciada})},
                                      parseQuery(QStringLiteral("rampa")));
    ASSERT_EQ(cada60.size(), 1u);
    EXPECT_EQ(cada60[0].totalCoincidencias, 20);
    EXPECT_EQ(cada60[0].coincidencias.size(), 10u);

    // The parallel search gives the same answer, and a cancelled one none.
    const auto paralela = searchLibraryParalela(docs, parseQuery(QStringLiteral("rampa")));
    ASSERT_EQ(paralela.size(), 1u);
    EXPECT_EQ(paralela[0].coincidencias.size(), 30u);
    // A cancel callback that returns true gives an empty result.
    EXPECT_TRUE(searchLibraryParalela(docs, parseQuery(QStringLiteral("rampa")), {}, [] { return true; }).empty());
}

TEST(SearchLibraryAncho, TerminoConCaracteresFueraDeLatin1)
{
    const std::vector<DocumentoBusqueda> docs = {documento(
        QStringLiteral("A.010"), QStringLiteral("Diseño"), {QStringLiteral("la norma «ω‑2» y la ω‑3 «ω‑2»")})};
    // The term contains ω and a non-Latin-1 hyphen, and the folding must handle both.
    const auto r = searchLibrary(docs, parseQuery(QStringLiteral("ω‑2")));
    ASSERT_EQ(r.size(), 1u);
    // Only the two ω‑2 occurrences match, not ω‑3.
    EXPECT_EQ(r[0].totalCoincidencias, 2);
}

TEST(NormFilter, Tabla)
{
    Norma n = normaDe(QStringLiteral("A.120"), QStringLiteral("Accesibilidad"), {QStringLiteral("Accesibilidad")});
    n.favorita = true;
    // An empty filter accepts any norm.
    EXPECT_TRUE(normFilter(n, {}));
    // The category, the state and the favourites-only flag all match here, so the norm passes.
    EXPECT_TRUE(normFilter(n, {QStringLiteral("Accesibilidad"), norma::sinVerificar, true, false}));
    EXPECT_FALSE(normFilter(n, {QStringLiteral("Salud"), {}, false, false}));
    EXPECT_FALSE(normFilter(n, {{}, norma::verificada, false, false}));
    // The fourth field set on its own rejects this norm.
    EXPECT_FALSE(normFilter(n, {{}, {}, false, true}));
    n.favorita = false;
    // Once the star is removed, the favourites-only flag rejects the norm.
    EXPECT_FALSE(normFilter(n, {{}, {}, true, false}));
}
