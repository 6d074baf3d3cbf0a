/*
 * Loads the bundled fonts, then builds a font from a text element for each mix of family, weight
 * and italic through FuentePanel::deElemento, and asks QFontInfo which face Qt actually matched.
 * Family, italic flag and weight must all come back as expected, so a fallback to some other face
 * shows up as a mismatch.
 */
#include "render/disposicion_texto.h"
#include "render/fuentes_panel.h"

#include <gtest/gtest.h>

#include <QFontInfo>

using namespace vellisca;
using Json = nlohmann::ordered_json;

TEST(LoadPanelFonts, CadaFamiliaDelPanelSeDibujaConUnaCaraIncluida)
{
    // loadPanelFonts must report "loaded" before the lookups below can resolve to the included
    // faces.
    EXPECT_EQ(loadPanelFonts(), QStringLiteral("loaded"));
    struct Caso {
        const char* fuente;
        int peso;
        bool cursiva;
        const char* familia;
    };
    // Graphics use Montserrat 500, the Vellisca pair 400 and italics; the metric twins stand in for the others.
    const Caso casos[] = {
        {"Montserrat", 400, false, "Montserrat"},     {"Montserrat", 400, true, "Montserrat"},
        {"Montserrat", 500, false, "Montserrat"},     {"Montserrat", 500, true, "Montserrat"},
        {"Montserrat", 600, true, "Montserrat"},      {"Montserrat", 800, false, "Montserrat"},
        {"Montserrat", 800, true, "Montserrat"},      {"Arial", 400, false, "Liberation Sans"},
        {"Helvetica Neue", 700, true, "Liberation Sans"}, {"Times New Roman", 400, true, "Liberation Serif"},
        {"Courier New", 700, false, "Liberation Mono"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.fuente) + " " + std::to_string(caso.peso) + (caso.cursiva ? " cursiva" : ""));
        const FuentePanel fuente = FuentePanel::deElemento(
            Json{{"tipo", "texto"}, {"fuente", caso.fuente}, {"peso", caso.peso}, {"cursiva", caso.cursiva}});
        const QFontInfo info(fuente.referencia());
        EXPECT_EQ(info.family(), QString::fromLatin1(caso.familia));
        EXPECT_EQ(info.italic(), caso.cursiva);
        // Liberation ships regular and bold only: 700 is bold, 400 regular.
        EXPECT_EQ(info.weight(), caso.peso);
    }
}
