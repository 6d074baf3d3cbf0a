/*
 * Checks reviewPanel, which returns the panel's print notices, each with a level, a message and
 * the ids involved. The first test builds one panel that raises all eleven notices and pins their
 * order and exact text. The other two tests run tables of single cases, each through a fresh
 * sheet. Local builders make text, image and plan elements with known ids. They also turn notices
 * into "level: message" strings or look for a message prefix.
 */
#include "base/campos_json.h"
#include "models/panel.h"
#include "modules/paneles/modelo/revision_panel.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vellisca;
using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Fixed 64-character id for the picture file of every image built by foto.
const QString hex64 = QString(64, u'a');

// A1 portrait (594 × 841) with 20 mm margins.
Json hoja(std::vector<Json> elementos = {})
{
    Json p = createPanel(u"Prueba"_s);
    p["margenes"] = {{"superior", 20}, {"inferior", 20}, {"izquierdo", 20}, {"derecho", 20}};
    for (Json& e : elementos)
        p["elementos"].push_back(e);
    return p;
}

// A text at (100, 100) with the given id, size, colour and font. Style is only written when
// non-empty, so by default the text has no hierarchy style.
Json texto(const QString& id, double tamano, const QString& color = u"#111111"_s, const QString& estilo = {},
           const QString& fuente = u"Montserrat"_s)
{
    Json e = newTextElement(100, 100, u"Texto de prueba"_s);
    e["id"] = id.toStdString();
    e["tamano"] = tamano;
    e["color"] = color.toStdString();
    e["fuente"] = fuente.toStdString();
    if (!estilo.isEmpty())
        e["estilo"] = estilo.toStdString();
    return e;
}

// An image element over a px × py file, with crop zoom and fit mode. Printed resolution comes from
// these pixels against the frame's millimetres.
Json foto(const QString& id, double x, double y, double ancho, double alto, int px, int py, double zoom = 1,
          const QString& ajuste = u"rellenar"_s)
{
    Json e = newImageElement(x, y, ancho, alto, Json{{"id", hex64.toStdString()}, {"nombre", "f.png"}, {"ancho", px},
                                                      {"alto", py}}, id);
    e["id"] = id.toStdString();
    e["zoom"] = zoom;
    e["ajuste"] = ajuste.toStdString();
    return e;
}

Json plano(const QString& id, const QString& dibujo, double escala)
{
    // 100 mm of paper showing region.ancho m: 1:N with N = region.ancho × 10.
    Json e = newPlanElement(100, 100, 100, 50, dibujo,
                            Json{{"x", 0}, {"y", 0}, {"ancho", escala / 10}, {"alto", escala / 20}});
    // The id is overwritten so notices can be matched by it.
    e["id"] = id.toStdString();
    return e;
}

// One string per notice, so the whole ordered list is compared in a single expectation.
QStringList mensajes(const std::vector<AvisoRevision>& avisos)
{
    QStringList r;
    for (const auto& a : avisos)
        r.push_back(a.nivel + u": "_s + a.mensaje);
    return r;
}

// Prefix match, so a case can pin the count at the start of a message and ignore its tail.
bool hay(const std::vector<AvisoRevision>& avisos, const QString& comienzo)
{
    return std::any_of(avisos.begin(), avisos.end(), [&](const AvisoRevision& a) { return a.mensaje.startsWith(comienzo); });
}

} // namespace

TEST(ReviewPanel, LosOnceAvisosEnSuOrdenYTexto)
{
    std::vector<Json> e;
    // Seven distinct sizes raise the size-count notice. Only the 6 pt text is below the 8 pt
    // limit.
    const double tamanos[] = {6, 10, 12, 14, 16, 18, 20};
    // Montserrat, Arial, Georgia and Courier New make the four typefaces counted.
    const QString fuentes[] = {u"Montserrat"_s, u"Arial"_s, u"Georgia"_s, u"Courier New"_s, u"Arial"_s, u"Arial"_s,
                               u"Arial"_s};
    for (int i = 0; i < 7; ++i)
        e.push_back(texto(u"t%1"_s.arg(i), tamanos[i], i == 6 ? u"#eeeeee"_s : u"#111111"_s, {}, fuentes[i]));
    // 600 px across 200 mm is 600 / (200 / 25.4) ≈ 76.2, reported as 76 ppp.
    e.push_back(foto(u"Foto"_s, 100, 300, 200, 100, 600, 300));
    Json vacio = newImageElement(100, 500, 50, 50);
    vacio["id"] = "vacio";
    e.push_back(vacio);
    // "d-borrado" is not among the existing drawings, so the plan is missing. Its 1:98 scale is
    // also non-standard.
    e.push_back(plano(u"perdido"_s, u"d-borrado"_s, 98));
    // x = 5 is on the paper but inside the 20 mm margin. x = 700 is past the 594 mm width, so it
    // is off the paper and also counted as outside the margins.
    Json fuera = newShapeElement(u"rect"_s, 5, 300, 30, 30);
    fuera["id"] = "margen";
    e.push_back(fuera);
    Json lejos = newShapeElement(u"rect"_s, 700, 300, 30, 30);
    lejos["id"] = "lejos";
    e.push_back(lejos);
    // Hidden, this 2 pt text adds nothing: the small-text count stays 1.
    Json escondido = texto(u"oculto"_s, 2);
    escondido["oculto"] = true;
    e.push_back(escondido);

    // The options give an 8 pt minimum and the set of drawing ids that still exist.
    const auto avisos = reviewPanel(hoja(e), {8, QSet<QString>{u"d-otro"_s}});
    const QStringList esperados = {
        u"importante: 1 texto(s) de menos de 8 pt: costarán leerse impresos."_s,
        u"sugerencia: Hay 7 tamaños de letra distintos. Una jerarquía clara suele usar 4–6: aplica los estilos del panel."_s,
        u"sugerencia: 7 texto(s) sin estilo de jerarquía. Vincúlalos para cambiar toda la tipografía de una vez."_s,
        u"sugerencia: Se usan 4 tipografías. Dos (títulos y cuerpo) suelen bastar."_s,
        u"importante: 1 texto(s) con poco contraste sobre el fondo."_s,
        u"importante: 1 imagen(es) por debajo de 150 ppp al tamaño impreso: pueden verse pixeladas (Foto: 76 ppp)."_s,
        u"importante: 1 marco(s) vacío(s) de la plantilla: llénalos u ocúltalos antes de exportar."_s,
        u"importante: 1 plano(s) de Paint ya no existen (se eliminaron o están en la papelera)."_s,
        u"sugerencia: 1 plano(s) con escala no normalizada (p. ej. 1:98). Ajústalos a 1:50, 1:75, 1:100… en sus propiedades."_s,
        u"sugerencia: 2 elemento(s) salen de los márgenes (pueden quedar cortados al imprimir o encuadernar)."_s,
        u"importante: 1 elemento(s) están fuera del papel y no saldrán en la exportación."_s,
    };
    EXPECT_EQ(mensajes(avisos), esperados);
    ASSERT_EQ(avisos.size(), 11u);
    EXPECT_EQ(avisos[0].ids, QStringList{u"t0"_s});
    EXPECT_TRUE(avisos[1].ids.isEmpty());
    EXPECT_EQ(avisos[4].ids, QStringList{u"t6"_s});
    EXPECT_EQ(avisos[9].ids, (QStringList{u"margen"_s, u"lejos"_s}));
    // An empty sheet raises no notice at all.
    EXPECT_TRUE(reviewPanel(hoja()).empty());
}

TEST(ReviewPanel, TextosSinEstiloYContraste)
{
    const QString e = u"cuerpo"_s;
    struct Caso {
        const char* nombre;
        std::vector<Json> textos;
        Json fondo;
        bool sinEstilo;
        bool contraste;
    };
    const Json blanco = {{"tipo", "color"}, {"color", "#ffffff"}};
    const Json gris = {{"tipo", "color"}, {"color", "#333333"}};
    const Json degradado = {{"tipo", "degradado"}, {"degradado", {{"de", "#333333"}, {"a", "#333333"}, {"angulo", 90}}}};
    Json conFondo = texto(u"f"_s, 12);
    conFondo["fondo"] = "#ffffff";
    // The unstyled notice appears with 3 of 4 texts unstyled but not with 2 of 4. Contrast is
    // skipped for a text with its own fill and over a gradient background.
    const Caso casos[] = {
        {"3 de 4 sin estilo", {texto(u"a"_s, 12), texto(u"b"_s, 12), texto(u"c"_s, 12), texto(u"d"_s, 12, u"#111111"_s, e)},
         blanco, true, false},
        {"2 de 4 sin estilo", {texto(u"a"_s, 12), texto(u"b"_s, 12), texto(u"c"_s, 12, u"#111111"_s, e),
                               texto(u"d"_s, 12, u"#111111"_s, e)}, blanco, false, false},
        {"#111 sobre #333", {texto(u"a"_s, 12)}, gris, false, true},
        {"con fondo propio", {conFondo}, gris, false, false},
        {"sobre degradado", {texto(u"a"_s, 12)}, degradado, false, false},
        // A translucent text shows the background through: #1113 on white is a pale grey.
        {"#1113 sobre blanco", {texto(u"a"_s, 12, u"#1113"_s)}, blanco, false, true},
        {"#111f sobre blanco", {texto(u"a"_s, 12, u"#111f"_s)}, blanco, false, false},
        {"#abcd sobre blanco", {texto(u"a"_s, 12, u"#abcd"_s)}, blanco, false, true},
    };
    for (const Caso& c : casos) {
        Json p = hoja(c.textos);
        p["fondo"] = c.fondo;
        const auto avisos = reviewPanel(p);
        EXPECT_EQ(hay(avisos, u"3 texto(s) sin estilo"_s), c.sinEstilo) << c.nombre;
        EXPECT_EQ(hay(avisos, u"1 texto(s) con poco contraste"_s), c.contraste) << c.nombre;
    }
    // #111111 against #333333 gives a ratio of about 1.5, low enough to warn.
    EXPECT_NEAR(razonContraste(QColor(0x11, 0x11, 0x11), QColor(0x33, 0x33, 0x33)), 1.5, 0.1);
}

TEST(ReviewPanel, ResolucionEscalasYMargenes)
{
    struct Caso {
        const char* nombre;
        Json elemento;
        QString aviso; // the start of the one notice expected, or empty for none
    };
    // The centre is at x = 42 and the half diagonal is about 28.3, so the turned corner reaches x
    // ≈ 13.7, inside the 20 mm margin.
    Json girado = newShapeElement(u"rect"_s, 22, 300, 40, 40); // 2 mm inside the margin, but turned 45°
    girado["rotacion"] = 45;
    Json fondoForma = newShapeElement(u"rect"_s, 0, 0, 594, 300, Json{{"relleno", "#dedede"}});
    Json sangrado = foto(u"Sangrado"_s, 0, 200, 300, 200, 3000, 2000);
    Json ancha = foto(u"Ancha"_s, 10, 30, 590, 200, 6000, 2000);
    const Caso casos[] = {
        {"152 ppp", foto(u"F"_s, 100, 100, 200, 100, 1200, 600), {}},
        {"139 ppp", foto(u"F"_s, 100, 100, 200, 100, 1200, 600, 1.1),
         u"1 imagen(es) por debajo de 150 ppp al tamaño impreso: pueden verse pixeladas (F: 139 ppp)."_s},
        // The whole picture shows whatever the crop zoom says.
        {"ajustar con zoom 2", foto(u"F"_s, 100, 100, 200, 100, 1200, 600, 2, u"ajustar"_s), {}},
        {"rellenar con zoom 2", foto(u"F"_s, 100, 100, 200, 100, 1200, 600, 2),
         u"1 imagen(es) por debajo de 150 ppp al tamaño impreso: pueden verse pixeladas (F: 76 ppp)."_s},
        {"1:99.5", plano(u"p"_s, u"d"_s, 99.5), {}},
        {"1:98", plano(u"p"_s, u"d"_s, 98), u"1 plano(s) con escala no normalizada (p. ej. 1:98)."_s},
        {"girado 45°", girado, u"1 elemento(s) salen de los márgenes"_s},
        {"forma de fondo", fondoForma, {}},
        {"imagen a sangre", sangrado, {}},
        {"imagen casi tan ancha como la hoja", ancha, {}},
    };
    for (const Caso& c : casos) {
        const auto avisos = reviewPanel(hoja({c.elemento}));
        if (c.aviso.isEmpty()) {
            EXPECT_TRUE(avisos.empty()) << c.nombre << ": " << mensajes(avisos).join(u" | "_s).toStdString();
        } else {
            ASSERT_EQ(avisos.size(), 1u) << c.nombre << ": " << mensajes(avisos).join(u" | "_s).toStdString();
            EXPECT_TRUE(avisos[0].mensaje.startsWith(c.aviso)) << c.nombre << ": " << avisos[0].mensaje.toStdString();
        }
    }
}
