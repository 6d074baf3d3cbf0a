/*
 * Checks the panel insertion helpers. Pictures can become the sheet background, fill an existing
 * image frame, or become new elements fitted to the usable area. Graphics are centred on the sheet
 * and linked to a plan. Drawing bounds and the full sheet are measured in drawing units. The local
 * builders give every test the same A3 landscape sheet with 20 mm margins and a fixed file
 * descriptor.
 */
#include "base/campos_json.h"
#include "models/panel.h"
#include "modules/paneles/modelo/insercion_panel.h"

#include <gtest/gtest.h>

using namespace vellisca;
using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
namespace ins = insercion_panel;

namespace {

Json archivo(const char* nombre, int ancho, int alto)
{
    // The 64-character id only fills the field; what matters to the helpers is the name and the
    // pixel size.
    return Json{{"id", std::string(64, 'b')}, {"nombre", nombre}, {"ancho", ancho}, {"alto", alto}};
}

Json hoja()
{
    Json p = createPanel(u"Prueba"_s, u"A3"_s, u"horizontal"_s); // 420 × 297
    p["margenes"] = {{"superior", 20}, {"inferior", 20}, {"izquierdo", 20}, {"derecho", 20}};
    return p;
}

double n(const Json& e, const char* clave)
{
    // A missing or non-numeric field reads as -1, so an absent key fails the comparison instead of
    // throwing.
    return numeroCampo(e, clave).value_or(-1);
}

} // namespace

TEST(InsercionPanel, ImagenesComoFondoEnUnMarcoOComoElementos)
{
    Json p = hoja();
    p["fondo"] = {{"tipo", "color"}, {"color", "#f4f4f4"}};
    const Json fondo = ins::comoFondo(p, archivo("a.png", 10, 10)).at("fondo");
    EXPECT_EQ(textoCampo(fondo, "tipo"), u"imagen"_s);
    EXPECT_EQ(textoCampo(fondo, "color"), u"#f4f4f4"_s) << "the colour stays under the picture";
    EXPECT_EQ(textoCampo(fondo, "modo"), u"cubrir"_s);
    EXPECT_EQ(n(fondo, "escala"), 100);
    p["fondo"] = {{"tipo", "degradado"}, {"degradado", {{"de", "#000000"}, {"a", "#ffffff"}, {"angulo", 90}}}};
    // Over a gradient, the colour kept under the picture is the gradient's "a" end, not its "de"
    // end.
    EXPECT_EQ(textoCampo(ins::comoFondo(p, archivo("a.png", 10, 10)).at("fondo"), "color"), u"#ffffff"_s);

    Json marco = newImageElement(0, 0, 50, 50);
    marco["zoom"] = 3;
    marco["encuadreX"] = 0;
    // Filling the frame resets the previous crop: zoom 3 becomes 1 and encuadreX 0 becomes the
    // centred 0.5.
    const Json lleno = ins::enMarco(marco, archivo("b.jpg", 10, 10));
    EXPECT_EQ(n(lleno, "zoom"), 1);
    EXPECT_EQ(n(lleno, "encuadreX"), 0.5);
    EXPECT_EQ(textoCampo(lleno.at("archivo"), "nombre"), u"b.jpg"_s);

    // Usable area 380 × 257: each picture fits 190 × 128.5 with its own proportion, the second 7.71 mm further.
    const auto nuevos = ins::comoElementos(hoja(), {archivo("vista.final.png", 2000, 1000), archivo("corte.webp", 1000, 2000)});
    // First picture, 2000 × 1000 (ratio 2): the width limit 190 gives height 95. Centred on (210,
    // 148.5), that is x = 210 − 95 = 115 and y = 148.5 − 47.5 = 101.
    ASSERT_EQ(nuevos.size(), 2u);
    EXPECT_NEAR(n(nuevos[0], "ancho"), 190, 1e-9);
    EXPECT_NEAR(n(nuevos[0], "alto"), 95, 1e-9);
    EXPECT_NEAR(n(nuevos[0], "x"), 115, 1e-9);
    EXPECT_NEAR(n(nuevos[0], "y"), 101, 1e-9);
    // Only the last extension is dropped from the name, so "vista.final.png" becomes
    // "vista.final".
    EXPECT_EQ(textoCampo(nuevos[0], "nombre"), u"vista.final"_s);
    // Second picture, 1000 × 2000: the height limit 128.5 gives width 64.25, centred and then
    // shifted by 7.71 on both axes.
    EXPECT_NEAR(n(nuevos[1], "alto"), 128.5, 1e-9);
    EXPECT_NEAR(n(nuevos[1], "ancho"), 64.25, 1e-9);
    EXPECT_NEAR(n(nuevos[1], "x"), 210 - 32.125 + 7.71, 1e-9);
    EXPECT_NEAR(n(nuevos[1], "y"), 148.5 - 64.25 + 7.71, 1e-9);
}

TEST(InsercionPanel, GraficosDeLaLaminaYSuVinculo)
{
    Json p = hoja(); // factor 297 / 594 = 0.5
    Json uno = newPlanElement(10, 10, 100, 50, u"d1"_s, Json{{"x", 0}, {"y", 0}, {"ancho", 10}, {"alto", 5}});
    Json dos = newPlanElement(200, 10, 100, 50, u"d2"_s, Json{{"x", 0}, {"y", 0}, {"ancho", 10}, {"alto", 5}});
    p["elementos"] = Json::array({uno, dos});
    const QString idUno = textoCampo(uno, "id"), idDos = textoCampo(dos, "id");

    // A north graphic is 12 × 14 and centred on the sheet's middle (210, 148.5). It carries no
    // link to a plan.
    const Json norte = ins::grafico(p, u"norte"_s, {});
    EXPECT_DOUBLE_EQ(n(norte, "ancho"), 12);
    EXPECT_DOUBLE_EQ(n(norte, "alto"), 14);
    EXPECT_DOUBLE_EQ(n(norte, "x"), 210 - 6);
    EXPECT_DOUBLE_EQ(n(norte, "y"), 148.5 - 7);
    EXPECT_FALSE(norte.contains("vinculo"));
    // A given plan id is used as the link; with an empty list the first plan in element order is
    // taken.
    EXPECT_EQ(textoCampo(ins::grafico(p, u"escala"_s, {idDos}), "vinculo"), idDos);
    EXPECT_EQ(textoCampo(ins::grafico(p, u"escala"_s, {}), "vinculo"), idUno);
    EXPECT_DOUBLE_EQ(n(ins::grafico(p, u"rotulo"_s, {}), "ancho"), 85);
}

TEST(InsercionPanel, LimitesDelDibujoYHojaCompleta)
{
    Dibujo d = nuevoDibujo(u"Casa"_s, u"A3"_s, u"horizontal"_s, 100);
    // A drawing with no elements has no bounds. The full sheet is A3 at 1:100, so 420 mm gives 42
    // and 297 mm gives 29.7.
    EXPECT_FALSE(ins::limitesContenido(d));
    EXPECT_DOUBLE_EQ(ins::hojaCompleta(d).width(), 42);
    EXPECT_DOUBLE_EQ(ins::hojaCompleta(d).height(), 29.7);

    ElementoDibujo muro;
    muro.tipo = TipoElemento::muro;
    muro.a = {0, 0};
    muro.b = {4, 0};
    ElementoDibujo circulo;
    circulo.tipo = TipoElemento::circulo;
    circulo.c = {2, 3};
    circulo.r = 1;
    ElementoDibujo mesa;
    mesa.tipo = TipoElemento::simbolo;
    mesa.p = {10, 10};
    mesa.ancho = 0.8;
    mesa.largo = 0.6; // half its diagonal is 0.5
    ElementoDibujo rotulo;
    rotulo.tipo = TipoElemento::texto;
    rotulo.p = {-2, 5};
    d.elementos = {muro, circulo, mesa, rotulo};
    // Every extent gets 1 unit of padding. The text at x = −2 gives left −3, the wall at y = 0
    // gives top −1, and the table's 10 + 0.5 gives right and bottom 11.5.
    const auto limites = ins::limitesContenido(d);
    ASSERT_TRUE(limites);
    EXPECT_DOUBLE_EQ(limites->left(), -3);
    EXPECT_DOUBLE_EQ(limites->top(), -1);
    EXPECT_DOUBLE_EQ(limites->right(), 11.5);
    EXPECT_DOUBLE_EQ(limites->bottom(), 11.5);
}
