/*
 * Checks programaAPDF, which prints the area table computed by cuadroAreas as A4 pages, each with
 * a footer showing the date and page number, and with the programme name as the PDF title. The
 * tests build programmes in code, convert them, and read the text and metadata back through
 * Poppler.
 */
#include "base/error.h"
#include "models/programa.h"

#include <poppler/qt6/poppler-qt6.h>

#include <gtest/gtest.h>

using namespace vellisca;

namespace {

// There are sixty rooms, thirty per zone, one of each, with areas 10 to 69 m² and 20 %
// circulation; the second zone's colour is not a colour, and the export has to cope with it.
Programa sesentaAmbientes()
{
    Programa p = newProgramme(QStringLiteral("Biblioteca municipal · Ñaña"));
    p.zonas = {{"z1", "Pública", "#fad02c"}, {"z2", "Servicio", "no es color"}};
    for (int i = 0; i < 60; ++i) {
        AmbientePrograma a;
        a.id = QStringLiteral("a%1").arg(i);
        a.zonaId = i < 30 ? QStringLiteral("z1") : QStringLiteral("z2");
        a.nombre = QStringLiteral("Ambiente %1").arg(i + 1);
        a.cantidad = 1;
        a.areaUnitaria = 10 + i;
        p.ambientes.push_back(a);
    }
    p.circulacion = 20;
    return p;
}

// An empty rectangle asks Poppler for the text of the whole page, and simplified collapses line
// breaks so that phrases can be searched whole.
QString textoPagina(const Poppler::Document& documento, int n)
{
    return documento.page(n)->text(QRectF()).simplified();
}

} // namespace

TEST(ProgramaAPdf, SesentaAmbientesEnDosPaginasConPie)
{
    const QByteArray pdf = programaAPDF(cuadroAreas(sesentaAmbientes()), QDate(2025, 3, 7));
    const auto documento = Poppler::Document::loadFromData(pdf);
    ASSERT_TRUE(documento);
    // Sixty rows do not fit on one A4 page, so the table runs onto a second.
    ASSERT_EQ(documento->numPages(), 2);
    EXPECT_NEAR(documento->page(0)->pageSizeF().width(), 595.28, 0.01);
    EXPECT_NEAR(documento->page(0)->pageSizeF().height(), 841.89, 0.01);
    EXPECT_EQ(documento->info(QStringLiteral("Title")), QStringLiteral("Biblioteca municipal · Ñaña"));
    EXPECT_EQ(documento->info(QStringLiteral("Creator")), QStringLiteral("Vellisca Studio"));
    EXPECT_EQ(documento->info(QStringLiteral("Producer")), QStringLiteral("Vellisca Studio"));
    const QString primera = textoPagina(*documento, 0), segunda = textoPagina(*documento, 1);
    EXPECT_TRUE(primera.contains(QStringLiteral("Vellisca Studio · 7/3/2025 · Página 1")));
    EXPECT_TRUE(segunda.contains(QStringLiteral("Vellisca Studio · 7/3/2025 · Página 2")));
    EXPECT_TRUE(primera.contains(QStringLiteral("Programa arquitectónico · cuadro de áreas")));
    // Rooms 1 to 30 add 10 + … + 39 = 735 m² out of 2370 m² net, which is 31 %.
    EXPECT_TRUE(primera.contains(QStringLiteral("Subtotal Pública (31 %)")));
    EXPECT_TRUE(segunda.contains(QStringLiteral("ÁREA TOTAL")));
    EXPECT_TRUE(segunda.contains(QStringLiteral("Circulación (20 %)")));
    // The sixty areas add 600 + 1770 = 2370 m².
    EXPECT_TRUE(segunda.contains(QStringLiteral("2844"))); // 1.2 × 2370 m² net
    // The total appears only after the last row, on the last page.
    EXPECT_FALSE(primera.contains(QStringLiteral("ÁREA TOTAL")));
}

TEST(ProgramaAPdf, NombresLargosYLetrasQueLaFuenteNoTiene)
{
    struct Caso {
        QString nombre;
        QString titulo; // as Poppler reads the metadata back
    };
    // The cases are a 300-letter name, and symbols where the metadata keeps € but reads the emoji
    // and Ω back as question marks.
    const Caso casos[] = {
        {QString(300, u'M'), QString(300, u'M')},
        {QStringLiteral("€ 😀 Ω"), QStringLiteral("€ ? ?")},
    };
    for (const Caso& c : casos) {
        Programa p = newProgramme(c.nombre);
        AmbientePrograma a;
        a.id = QStringLiteral("a1");
        a.nombre = c.nombre;
        a.areaUnitaria = 12;
        p.ambientes.push_back(a);
        QByteArray pdf;
        // The conversion must not throw, whatever the name; here the date is left to its default.
        ASSERT_NO_THROW(pdf = programaAPDF(cuadroAreas(p)));
        const auto documento = Poppler::Document::loadFromData(pdf);
        ASSERT_TRUE(documento);
        // The full 300-letter name is kept in the title metadata even though the page text is cut.
        EXPECT_EQ(documento->info(QStringLiteral("Title")), c.titulo);
        const QString texto = textoPagina(*documento, 0);
        if (c.nombre.size() == 300) {
            // Cut in the title and in the room's cell, never spilling the whole name.
            EXPECT_EQ(texto.count(QStringLiteral("…")), 2);
            EXPECT_FALSE(texto.contains(QString(300, u'M')));
        } else {
            // Poppler joins these narrow glyphs without spaces when it reads the page back.
            EXPECT_TRUE(QString(texto).remove(u' ').contains(QStringLiteral("€??"))) << texto.toStdString();
        }
    }
}
