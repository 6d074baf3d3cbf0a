/*
 * Tests the editing rules for a regulation record against a fixed today. They cover review dates
 * and applying a review, cleaning and validating the record's data and official link, duplicate
 * codes, and notes with an optional page. They also cover copy names for the PDF and search within
 * its page texts. Each edit returns a new Norma built from the one given, starting from the
 * unreviewed record that pendiente() makes.
 */
#include "impresion_qt.h"

#include "base/error.h"
#include "modules/normativa/modelo/edicion_norma.h"

#include <gtest/gtest.h>

using namespace vellisca;

namespace {

// A fixed today keeps the date checks independent of the clock.
const QString hoy = QStringLiteral("2026-12-16");

Norma pendiente()
{
    Norma n;
    n.id = QStringLiteral("norma-a-120");
    n.codigo = QStringLiteral("A.120");
    n.titulo = QStringLiteral("Accesibilidad");
    n.estado = norma::sinVerificar;
    return n;
}

} // namespace

// Valid dates are today and the 2020 leap day. Invalid ones are tomorrow, month 13, 29 February of
// 2021, unpadded digits and an empty string.
TEST(EdicionNorma, FechaDeRevision)
{
    const struct {
        QString fecha;
        bool valida;
    } casos[] = {{hoy, true},          {QStringLiteral("2020-02-29"), true}, {QStringLiteral("2026-12-17"), false},
                 {QStringLiteral("2026-13-01"), false}, {QStringLiteral("2021-02-29"), false},
                 {QStringLiteral("2026-1-5"), false},   {QString(), false}};
    for (const auto& c : casos)
        EXPECT_EQ(!reviewDateError(c.fecha, hoy).has_value(), c.valida) << c.fecha.toStdString();
    EXPECT_EQ(reviewDateError(QStringLiteral("2026-12-17"), hoy), QStringLiteral("Indica una fecha válida (no futura)."));
}

TEST(EdicionNorma, RegistrarRevision)
{
    // The note is trimmed and the reviewer is set to "Tú".
    const Norma revisada =
        applyReview(pendiente(), {norma::verificada, QStringLiteral("2026-12-01"), QStringLiteral("  vista  ")}, hoy);
    EXPECT_EQ(revisada.estado, norma::verificada);
    EXPECT_EQ(revisada.fechaRevision, QStringLiteral("2026-12-01"));
    EXPECT_EQ(revisada.notaRevision, QStringLiteral("vista"));
    EXPECT_EQ(revisada.revisadoPor, QStringLiteral("Tú"));

    // Tomorrow is refused and leaves nothing half done.
    EXPECT_THROW(applyReview(revisada, {norma::derogada, QStringLiteral("2026-12-17"), {}}, hoy), Error);

    // Back to pending: no date needed, the old date and note stay, the reviewer goes.
    const Norma vuelta = applyReview(revisada, {norma::sinVerificar, QString(), QString()}, hoy);
    // Going back to pending needs no date. It keeps the last date and note and clears only the
    // reviewer.
    EXPECT_EQ(vuelta.estado, norma::sinVerificar);
    EXPECT_EQ(vuelta.fechaRevision, QStringLiteral("2026-12-01"));
    EXPECT_EQ(vuelta.notaRevision, QStringLiteral("vista"));
    EXPECT_TRUE(vuelta.revisadoPor.isEmpty());
}

TEST(EdicionNorma, DatosDeLaNorma)
{
    // A blank link counts as no link. http and https with a host pass, while an empty host, a
    // space and other schemes are refused.
    const struct {
        QString enlace;
        bool valido;
    } enlaces[] = {{QString(), true},
                   {QStringLiteral("  "), true},
                   {QStringLiteral("https://example.org/a.pdf"), true},
                   {QStringLiteral("http://x"), true},
                   {QStringLiteral("https://"), false},
                   {QStringLiteral("https://a b"), false},
                   {QStringLiteral("javascript:alert(1)"), false},
                   {QStringLiteral("file:///etc/passwd"), false}};
    for (const auto& c : enlaces)
        EXPECT_EQ(validOfficialLink(c.enlace), c.valido) << c.enlace.toStdString();

    // The fields are trimmed, " a 130 " is normalised to "A.130" and the repeated category
    // collapses to one.
    DatosNorma datos{QStringLiteral(" a 130 "), QStringLiteral(" Seguridad "), QString(), QStringLiteral(" III "),
                     QString(), QStringLiteral(" https://example.org/a130.pdf "),
                     {QStringLiteral("Arquitectura"), QStringLiteral("Arquitectura")}};
    EXPECT_TRUE(canSaveNormData(datos));
    const Norma n = applyNormData(pendiente(), datos);
    EXPECT_EQ(n.id, QStringLiteral("norma-a-120")); // the record keeps its id when the code changes
    EXPECT_EQ(n.codigo, QStringLiteral("A.130"));
    EXPECT_EQ(n.titulo, QStringLiteral("Seguridad"));
    EXPECT_EQ(n.grupo, QStringLiteral("III"));
    EXPECT_EQ(n.enlaceOficial, QStringLiteral("https://example.org/a130.pdf"));
    EXPECT_EQ(n.categorias, QStringList{QStringLiteral("Arquitectura")});
    // The serialised record carries no "dispositivo" key.
    EXPECT_FALSE(n.aJson().contains("dispositivo"));

    // A title of spaces is enough to block saving.
    datos.titulo = QStringLiteral("  ");
    EXPECT_FALSE(canSaveNormData(datos));

    const std::vector<Norma> normas{pendiente()};
    // "a120" clashes with the stored "A.120" after normalising. Passing the record's own id
    // excludes it when editing.
    EXPECT_EQ(duplicateCodeError(normas, QStringLiteral("a120")),
              QStringLiteral("Ya existe una norma con el código A.120."));
    EXPECT_FALSE(duplicateCodeError(normas, QStringLiteral("A.120"), QStringLiteral("norma-a-120")));
    EXPECT_FALSE(duplicateCodeError(normas, QStringLiteral("A.130")));
}

TEST(EdicionNorma, NotasConPaginaOpcional)
{
    Norma n = pendiente();
    // Texts are trimmed and a blank note is ignored. Newer notes come first, and "pagina" appears
    // only when a page was given.
    n = addNote(n, QStringLiteral("  primera  "), std::nullopt, QStringLiteral("2026-12-01T10:00:00.000Z"));
    n = addNote(n, QStringLiteral("En la página 12"), 12, QStringLiteral("2026-12-02T10:00:00.000Z"));
    n = addNote(n, QStringLiteral("   "), 3, QStringLiteral("2026-12-03T10:00:00.000Z"));
    ASSERT_EQ(n.notas.size(), 2u);
    EXPECT_EQ(n.notas[0]["texto"], "En la página 12");
    EXPECT_EQ(n.notas[0]["pagina"], 12);
    EXPECT_EQ(n.notas[1]["texto"], "primera");
    EXPECT_FALSE(n.notas[1].contains("pagina"));
    const QString id = QString::fromStdString(n.notas[0]["id"].get<std::string>());
    EXPECT_TRUE(id.startsWith(QStringLiteral("nota-")));
    // Notes are removed by their generated "nota-" id.
    n = removeNote(n, id);
    ASSERT_EQ(n.notas.size(), 1u);
    EXPECT_EQ(n.notas[0]["texto"], "primera");
}

TEST(EdicionNorma, NombreDeLaCopia)
{
    // A plain name is kept as it is. Slashes and backslashes are removed from others, and the
    // ".pdf" ending stays.
    EXPECT_EQ(pdfCopyName(QStringLiteral("A.120.pdf")), QStringLiteral("A.120.pdf"));
    const QString peligroso = pdfCopyName(QStringLiteral("../../.bashrc"));
    EXPECT_FALSE(peligroso.contains(QLatin1Char('/')));
    EXPECT_TRUE(peligroso.endsWith(QStringLiteral(".pdf")));
    EXPECT_FALSE(pdfCopyName(QStringLiteral("a\\b:c.pdf")).contains(QLatin1Char('\\')));
}

TEST(EdicionNorma, BuscarEnElDocumento)
{
    const QStringList paginas = {
        QStringLiteral("Artículo 4.- Alcance\nLas rampas se rigen por esta norma."),
        QStringLiteral("Artículo 5.- Rampas\nEl ancho libre mínimo será de 90 cm.\nVer también el artículo 5 de la A.010."),
        QStringLiteral("Artículo 6.- Escaleras\nSin rampas."),
    };
    const Norma n = pendiente();
    EXPECT_TRUE(searchInDocument(n, paginas, QStringLiteral("A.120")).empty());
    // The abbreviation "art. 5" matches the accented heading "Artículo 5" and gives a single hit,
    // on page 2. Pages are numbered from 1.
    const auto articulo = searchInDocument(n, paginas, QStringLiteral("art. 5"));
    ASSERT_EQ(articulo.size(), 1u);
    EXPECT_EQ(articulo[0].pagina, 2);
    const auto rampas = searchInDocument(n, paginas, QStringLiteral("rampas"));
    // Case does not matter: the heading "Rampas" on page 2 counts along with pages 1 and 3.
    ASSERT_EQ(rampas.size(), 3u);
    EXPECT_EQ(rampas[0].pagina, 1);
    // For highlighting, "art." becomes "articulo" without the accent, and each remaining word is a
    // term of its own.
    EXPECT_EQ(matchHighlightTerms(QStringLiteral("art. 5 ancho")),
              (QStringList{QStringLiteral("articulo 5"), QStringLiteral("ancho")}));
    EXPECT_EQ(matchHighlightTerms(QStringLiteral("ancho")), QStringList{QStringLiteral("ancho")});
}
