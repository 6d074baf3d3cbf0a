/*
 * Checks text style generation, style linking and restyling, and panel templates by calling the
 * model functions and comparing fields of the ordered JSON panels they return. Two helpers read
 * the results: one lists the size of each style in order, the other finds an element by its
 * "nombre". Most tests build a panel with createPanel, pass it through applyTemplate,
 * linkUnstyledTexts, setPanelStyles or rellenarMarco, and compare the result with the input.
 * Inputs such as `a1` are const and reused across calls, so each call returns a new panel.
 * Failures are checked through mensajeDe, which runs a callable and returns its error message.
 */
#include "models/escala_plano.h"
#include "models/estilos_texto.h"
#include "models/panel.h"
#include "models/plantillas_panel.h"

#include "impresion_qt.h"
#include "mensaje_error.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

// Keeps the styles' order, so comparing against a vector also checks which size sits at which
// level.
std::vector<double> tamanos(const std::vector<Json>& estilos)
{
    std::vector<double> resultado;
    for (const Json& e : estilos)
        resultado.push_back(e["tamano"].get<double>());
    return resultado;
}

// Returns the first match by address inside `panel`, so the pointer is valid only while that Json
// lives. It is nullptr when no element has the name, which callers check with ASSERT_TRUE before
// dereferencing.
const Json* porNombre(const Json& panel, const char* nombre)
{
    for (const Json& e : panel["elementos"])
        if (e["nombre"] == nombre)
            return &e;
    return nullptr;
}

TEST(EstilosTexto, TamanosGeneradosYCuerpoSugerido)
{
    // The expected sizes for a body of 16 and ratio 1.5 fit 16×1.5⁴ = 81, 16×1.5² = 36 and 16×1.5
    // = 24, with the body itself fourth. Values like 10.5 and 45.5 show results falling on half
    // points.
    EXPECT_EQ(tamanos(generateTextStyles(16, 1.5)), (std::vector<double>{81, 36, 24, 16, 10.5, 13}));
    EXPECT_EQ(tamanos(generateTextStyles(9, 1.5)), (std::vector<double>{45.5, 20.5, 13.5, 9, 6, 7.5}));

    // A4 and A3 share 9 pt, so the suggested body does not grow with every larger format.
    const std::pair<const char*, double> sugeridos[] = {{"A4", 9}, {"A3", 9}, {"A2", 11.5}, {"A1", 16}, {"A0", 22.5}};
    for (const auto& [formato, pt] : sugeridos)
        EXPECT_EQ(suggestedBodySize(createPanel(QString(), QString::fromUtf8(formato))), pt) << formato;

    // The third argument picks a named style set. Json is ordered_json, so the whole-object
    // comparison below also checks key order.
    const auto estilos = generateTextStyles(16, 1.5, QStringLiteral("clasica"));
    EXPECT_EQ(estilos[0], Json::parse(R"({"id":"titulo","nombre":"Título","fuente":"Georgia","tamano":81,"peso":800,
        "cursiva":false,"mayusculas":false,"color":"#111111","interlineado":1.05,"espaciado":-10})"));
    EXPECT_EQ(estilos[3]["fuente"], "Arial");
    EXPECT_EQ(estilos[4]["cursiva"], true);
    EXPECT_EQ(estilos[5]["espaciado"], 100);
    // Every generated style must pass through normalizeTextStyle unchanged, so generation and
    // normalization agree on the stored form.
    for (const Json& e : estilos)
        EXPECT_EQ(*normalizeTextStyle(e), e) << "generated styles are in their stored form";
}

TEST(EstilosTexto, EnlazarYReestilizar)
{
    Json panel = createPanel(QString(), QStringLiteral("A1"));
    // One text has its own size but no style. The other is linked to a style id that the panel
    // does not define.
    Json texto30 = newTextElement(0, 0, QStringLiteral("a"), Json{{"tamano", 30}, {"alineacion", "centro"}});
    Json enlazado = newTextElement(0, 0, QStringLiteral("b"), Json{{"estilo", "ajeno"}, {"tamano", 5}});
    panel["elementos"] = Json::array({texto30, enlazado});

    // Linking gives the panel its six styles and attaches the unstyled 30 pt text to "subtitulo".
    // The foreign link is left alone.
    const Json enlazados = linkUnstyledTexts(panel);
    EXPECT_EQ(enlazados["estilos"].size(), 6u);
    EXPECT_EQ(enlazados["elementos"][0]["estilo"], "subtitulo");
    EXPECT_EQ(enlazados["elementos"][0]["tamano"], 30) << "linking alone changes nothing else";
    EXPECT_EQ(enlazados["elementos"][1]["estilo"], "ajeno");

    int retocados = 0;
    // The callback runs once for each element that setPanelStyles restyles; returning `e` keeps
    // that result. It counts 1 because the text with the unknown style is skipped.
    const Json ordenado = setPanelStyles(enlazados, panelTextStyles(enlazados), [&](const Json& e) {
        ++retocados;
        return e;
    });
    EXPECT_EQ(retocados, 1);
    // The style's size 36 and weight 700 replace the text's own, while alignment, which the style
    // does not carry, survives.
    EXPECT_EQ(ordenado["elementos"][0]["tamano"], 36);
    EXPECT_EQ(ordenado["elementos"][0]["peso"], 700);
    EXPECT_EQ(ordenado["elementos"][0]["alineacion"], "centro");
    EXPECT_EQ(ordenado["elementos"][1]["tamano"], 5) << "a text linked to an unknown style stays as it is";
}

TEST(AplicarPlantilla, MinimalistaEnA4)
{
    // The extra "proyectoId" key lets the test check that panel-level keys the template does not
    // know are carried over.
    Json panel = createPanel(QStringLiteral("Mío"), QStringLiteral("A4"));
    panel["proyectoId"] = "p1";
    const Json p = applyTemplate(panel, QStringLiteral("minimalista"));
    const Json& titulo = p["elementos"][0];
    // On A4 the margin is 8, so the usable area is 210 − 16 = 194 wide and 297 − 16 = 281 high.
    // Template geometry is given as fractions of these.
    EXPECT_EQ(titulo["x"], 8);
    EXPECT_EQ(titulo["y"], 8);
    EXPECT_DOUBLE_EQ(titulo["ancho"].get<double>(), 194 * 0.75);
    EXPECT_EQ(titulo["tamano"], 25.5);
    EXPECT_EQ(titulo["peso"], 800);
    EXPECT_DOUBLE_EQ(p["elementos"][3]["alto"].get<double>(), 281 * 0.52);
    const Json* acento = porNombre(p, "Acento");
    ASSERT_TRUE(acento);
    EXPECT_EQ((*acento)["relleno"], "#fad02c");
    // The line runs along the piece's top edge, at 10 % of the usable height.
    const Json& linea = p["elementos"][2];
    EXPECT_EQ(linea["forma"], "linea");
    // y plus half the height is the line's centre, which must lie at 8 + 0.1 × 281 = 36.1.
    EXPECT_DOUBLE_EQ(linea["y"].get<double>() + linea["alto"].get<double>() / 2, 8 + 0.1 * 281);
    // Each listed key must come through unchanged from the input panel, the unknown "proyectoId"
    // included.
    for (const char* clave : {"nombre", "formato", "ancho", "alto", "margenes", "reticula", "ayudas", "ppp",
                              "proyectoId"})
        EXPECT_EQ(p[clave], panel[clave]) << clave;
    EXPECT_EQ(p["plantilla"], "minimalista");
    EXPECT_EQ(p["estilos"].size(), 6u);
    // An unknown template id makes applyTemplate fail, and mensajeDe captures that message.
    EXPECT_EQ(mensajeDe([&] { applyTemplate(panel, QStringLiteral("barroco")); }), QStringLiteral("Plantilla desconocida."));
}

TEST(AplicarPlantilla, EnlacesEstilosYColumnas)
{
    const Json a1 = createPanel(QString(), QStringLiteral("A1"));
    const Json tecnico = applyTemplate(a1, QStringLiteral("plano-tecnico"));
    const Json* plano = porNombre(tecnico, "Plano de Paint");
    ASSERT_TRUE(plano);
    // planScale reads the scale stored on the frame, which starts at 1:100 here.
    EXPECT_DOUBLE_EQ(planScale(*plano), 100) << "a plan frame starts at 1:100";
    const Json* escala = porNombre(tecnico, "Escala gráfica");
    ASSERT_TRUE(escala);
    // The scale bar is tied to its plan by holding the plan's "id" in "vinculo".
    EXPECT_EQ((*escala)["vinculo"], (*plano)["id"]);
    EXPECT_EQ(tecnico["elementos"][0]["estilo"], "subtitulo");
    EXPECT_EQ(tecnico["elementos"][0]["tamano"], 36);

    const Json concurso = applyTemplate(a1, QStringLiteral("concurso"));
    const Json& titulo = concurso["elementos"][1];
    // In "concurso" the title is white on a #111111 background and carries no style link.
    EXPECT_EQ(titulo["color"], "#ffffff");
    EXPECT_FALSE(titulo.contains("estilo"));
    EXPECT_EQ(concurso["fondo"]["color"], "#111111");

    const Json a4 = applyTemplate(createPanel(QString(), QStringLiteral("A4")), QStringLiteral("portafolio"));
    const Json* dosColumnas = nullptr;
    for (const Json& e : a4["elementos"])
        if (e.contains("columnas"))
            dosColumnas = &e;
    ASSERT_TRUE(dosColumnas);
    EXPECT_EQ((*dosColumnas)["estilo"], "cuerpo");
    // The gap of 10 belongs to the 594 mm wide A1 sheet and is scaled by width: on A4 it is 10 ×
    // 210 / 594 ≈ 3.54.
    EXPECT_DOUBLE_EQ((*dosColumnas)["medianil"].get<double>(), 10 * 210.0 / 594) << "the gap scales with the sheet";
    // Restyling to a body of 12 changes the column text's size but keeps its two columns.
    const Json restilado = setPanelStyles(a4, generateTextStyles(12, 1.25));
    for (const Json& e : restilado["elementos"])
        if (e.contains("columnas")) {
            EXPECT_EQ(e["columnas"], 2);
            EXPECT_EQ(e["tamano"], 12);
        }

    const Json interiorismo = applyTemplate(a1, QStringLiteral("interiorismo"));
    // Only "interiorismo" adds a paper texture. Applying another template to that panel drops it,
    // so the texture is not among the keys a template keeps.
    EXPECT_EQ(interiorismo["texturaFondo"], Json::parse(R"({"tipo":"papel","color":null,"escala":120,"opacidad":0.45})"));
    EXPECT_FALSE(applyTemplate(interiorismo, QStringLiteral("minimalista")).contains("texturaFondo"));
    EXPECT_TRUE(applyTemplate(a1, QStringLiteral("diagramas"))["elementos"].size() == 29u);
}

TEST(AplicarPlantilla, EstilosPropiosIncompletos)
{
    Json panel = createPanel(QString(), QStringLiteral("A1"));
    auto estilos = generateTextStyles(16, 1.5);
    estilos.erase(estilos.begin() + 3); // no `cuerpo`: the fourth is now `pie`
    panel["estilos"] = Json(estilos);
    // With "cuerpo" removed, the notes text takes the fourth style that remains, "pie", and its
    // size of 10.5.
    const Json conCinco = applyTemplate(panel, QStringLiteral("plano-tecnico"));
    const Json* notas = nullptr;
    for (const Json& e : conCinco["elementos"])
        if (e["tipo"] == "texto" && e["texto"].get<std::string>().starts_with("1. Medidas"))
            notas = &e;
    ASSERT_TRUE(notas);
    EXPECT_EQ((*notas)["estilo"], "pie");
    EXPECT_EQ((*notas)["tamano"], 10.5);

    // Only "titulo" and "subtitulo" remain, so no fourth style exists.
    panel["estilos"] = Json::array({estilos[0], estilos[1]});
    const Json conDos = applyTemplate(panel, QStringLiteral("plano-tecnico"));
    for (const Json& e : conDos["elementos"])
        if (e["tipo"] == "texto" && e["texto"].get<std::string>().starts_with("1. Medidas"))
            EXPECT_EQ(e["estilo"], "subtitulo") << "the last style stands in when there is no fourth";
    // The template keeps the panel's own style list as given rather than filling it back up to
    // six.
    EXPECT_EQ(conDos["estilos"].size(), 2u);
}

TEST(AplicarPlantilla, TodasCabenEnElAreaUtil)
{
    // The count and the first and last ids are fixed, so adding or reordering templates changes
    // this test.
    ASSERT_EQ(panelTemplates().size(), 17u);
    EXPECT_EQ(panelTemplates().front().id, "minimalista");
    EXPECT_EQ(panelTemplates().back().id, "interiores-elevaciones");
    for (const char* formato : {"A0", "A1", "A2", "A3", "A4"})
        for (const char* orientacion : {"vertical", "horizontal"}) {
            const Json panel = createPanel(QString(), QString::fromUtf8(formato), QString::fromUtf8(orientacion));
            // Only the top margin is read and used for every side. W and H are the far edges of
            // the usable area, sheet size minus one margin, not its width and height.
            const double m = panel["margenes"]["superior"].get<double>();
            const double W = panel["ancho"].get<double>() - m, H = panel["alto"].get<double>() - m;
            for (const PlantillaPanel& plantilla : panelTemplates()) {
                const Json p = applyTemplate(panel, plantilla.id);
                // Each template piece must produce exactly one element.
                ASSERT_EQ(p["elementos"].size(), plantilla.piezas.size()) << plantilla.id.toStdString();
                for (const Json& e : p["elementos"]) {
                    const double x = e["x"].get<double>(), y = e["y"].get<double>();
                    const std::string donde = plantilla.id.toStdString() + " " + formato + " " + orientacion +
                                              " " + e["nombre"].get<std::string>();
                    // The 1e-9 slack absorbs rounding in fractional positions such as 194 × 0.75.
                    EXPECT_GE(x, m - 1e-9) << donde;
                    EXPECT_GE(y, m - 1e-9) << donde;
                    EXPECT_LE(x + e["ancho"].get<double>(), W + 1e-9) << donde;
                    EXPECT_LE(y + e["alto"].get<double>(), H + 1e-9) << donde;
                }
            }
        }
}

TEST(AplicarPlantilla, MarcosPorNombre)
{
    const Json p = applyTemplate(createPanel(QString()), QStringLiteral("estructuras"));
    // A 64-character id is accepted, and the optional that is returned is dereferenced directly.
    const Json archivo = *normalizeFileRef(Json{{"id", std::string(64, 'c')}, {"nombre", "planta.png"}});
    const Json lleno = rellenarMarco(p, QStringLiteral("Axonometría"), archivo, QStringLiteral("ajustar"));
    const auto indice = buscarMarco(lleno, QStringLiteral("Axonometría"));
    ASSERT_TRUE(indice);
    EXPECT_EQ(lleno["elementos"][*indice]["archivo"], archivo);
    EXPECT_EQ(lleno["elementos"][*indice]["ajuste"], "ajustar");
    // Filling one frame must reduce the list of empty image frames by exactly one.
    EXPECT_EQ(emptyImageFrames(lleno).size(), emptyImageFrames(p).size() - 1);
    EXPECT_FALSE(buscarMarco(p, QStringLiteral("No existe")));
    // An unknown frame name returns a panel equal to the input; the fit mode argument can be left
    // out.
    EXPECT_EQ(rellenarMarco(p, QStringLiteral("No existe"), archivo), p);
}

} // namespace
