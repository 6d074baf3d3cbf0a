/*
 * Exercises the panel model on JSON values. normalizePanel and normalizeElement repair or drop
 * stored fields, the constructors build new elements, changePanelFormat and the plan-scale helpers
 * resize content, and the reference helpers list the files and drawings a panel uses. Most tests
 * compare whole normalized values, so a changed default or clamp shows up as a mismatch. Size
 * errors are checked through the message mensajeDe reports for panel::mensajeTamano. The last test
 * saves and reads a record through paneles() while an AlmacenTemporal is alive.
 */
#include "models/escala_plano.h"
#include "models/panel.h"
#include "models/repositorio_paneles.h"
#include "models/tablas_panel.h"

#include "almacen_temporal.h"
#include "impresion_qt.h"
#include "mensaje_error.h"

#include <gtest/gtest.h>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

// Sixty-four lowercase hex characters, the shape every test here treats as a valid content
// identifier.
const std::string hashA(64, 'a');

// Collects the keys in stored order; ordered_json keeps insertion order, so this checks the field
// order normalization writes.
std::vector<std::string> claves(const Json& objeto)
{
    std::vector<std::string> resultado;
    for (const auto& [clave, valor] : objeto.items())
        resultado.push_back(clave);
    return resultado;
}

// Builds a minimal A1 sheet holding the given elements, for tests that only care about the
// elements list.
Json panelCon(Json elementos)
{
    return Json{{"formato", "A1"}, {"ancho", 594}, {"alto", 841}, {"elementos", std::move(elementos)}};
}

TEST(NormalizePanel, UnObjetoVacioDaElPanelPorDefecto)
{
    // Every default field appears, in this key order, when nothing is stored.
    const Json p = normalizePanel(Json::object());
    EXPECT_EQ(p, Json::parse(R"({"nombre":"Panel sin título","formato":"personalizado","orientacion":"vertical",
        "ancho":594,"alto":841,"fondo":{"tipo":"color","color":"#ffffff"},
        "margenes":{"superior":15,"inferior":15,"izquierdo":15,"derecho":15},
        "reticula":{"columnas":6,"filas":1,"medianil":5},"guias":[],
        "ayudas":{"cuadricula":10,"verCuadricula":false,"verMargenes":true,"verReticula":true,"verGuias":true,
                  "verReglas":true,"iman":true},
        "elementos":[],"ppp":150})"));
    // Anything that is not an object reads the same way.
    EXPECT_EQ(normalizePanel(Json::array({1, 2})), p);
    // A null value also yields the full default panel instead of an error.
    EXPECT_EQ(normalizePanel(Json(nullptr)), p);
}

TEST(NormalizePanel, RecortaMargenesYCamposDeLaHoja)
{
    // Each field here is out of range or of the wrong type, to check clamping and conversion one
    // field at a time.
    const Json p = normalizePanel(Json::parse(R"({"nombre":12,"formato":"A4","orientacion":"de lado","ancho":210,
        "alto":297,"margenes":{"superior":500,"inferior":500,"izquierdo":500,"derecho":500,"otro":1},
        "reticula":{"columnas":30,"filas":2.5,"medianil":-3},"ppp":9000,"plantilla":"minimalista",
        "proyectoId":"","ayudas":{"cuadricula":0,"verCuadricula":1,"iman":null},"desconocida":true,
        "texturaFondo":{"tipo":"madera"},"estilos":[{"nombre":"sin id"}]})"));
    // A number stored as the name is turned into its text.
    EXPECT_EQ(p["nombre"], "12");
    EXPECT_EQ(p["orientacion"], "vertical");
    // Each margin is capped at half the sheet side it runs along: 297 / 2 = 148.5 top and bottom,
    // 210 / 2 = 105 left and right. The unknown "otro" key is dropped.
    EXPECT_EQ(p["margenes"], Json::parse(R"({"superior":148.5,"inferior":148.5,"izquierdo":105,"derecho":105})"));
    // Columns are capped at 24, 2.5 rows round to 3, and a negative gutter becomes 0.
    EXPECT_EQ(p["reticula"], Json::parse(R"({"columnas":24,"filas":3,"medianil":0})"));
    EXPECT_EQ(p["ppp"], 600);
    EXPECT_EQ(p["ayudas"]["cuadricula"], 1);
    EXPECT_EQ(p["ayudas"]["verCuadricula"], true);
    // A null magnet reads as false, unlike the true it gets when the key is missing altogether.
    EXPECT_EQ(p["ayudas"]["iman"], false);
    EXPECT_EQ(p["plantilla"], "minimalista");
    // Unknown keys, an empty project, an unknown texture and a style list with nothing usable are dropped.
    for (const char* clave : {"desconocida", "proyectoId", "texturaFondo", "estilos"})
        EXPECT_FALSE(p.contains(clave)) << clave;
}

TEST(NormalizePanel, FondosYReferenciasDeArchivo)
{
    // Wraps one background value in an otherwise empty panel and returns the normalized
    // background.
    const auto fondo = [](const std::string& valor) { return normalizePanel(Json{{"fondo", Json::parse(valor)}})["fondo"]; };
    // A gradient missing its end colour gets "#dedede", and a non-numeric angle becomes 90.
    EXPECT_EQ(fondo(R"({"tipo":"degradado","degradado":{"de":"#abc","angulo":"x"}})"),
              Json::parse(R"({"tipo":"degradado","degradado":{"de":"#abc","a":"#dedede","angulo":90}})"));
    // A gradient that is not an object makes the whole background fall back to plain white.
    EXPECT_EQ(fondo(R"({"tipo":"degradado","degradado":3})"), Json::parse(R"({"tipo":"color","color":"#ffffff"})"));
    EXPECT_EQ(fondo(R"({"tipo":"color","color":"rojo"})"), Json::parse(R"({"tipo":"color","color":"#ffffff"})"));
    // An image background gets a default colour, and the file reference gets a name and a 1 × 1
    // size. The unknown mode becomes "cubrir", the scale of 1 becomes 5, and opacity 1 is added.
    EXPECT_EQ(fondo(R"({"tipo":"imagen","archivo":{"id":")" + hashA + R"("},"modo":"estirar","escala":1})"),
              Json::parse(R"({"tipo":"imagen","color":"#ffffff","archivo":{"id":")" + hashA +
                          R"(","nombre":"imagen","ancho":1,"alto":1},"modo":"cubrir","escala":5,"opacidad":1})"));

    // Only a content identifier names a stored file; anything else would reach the data folder as a path.
    const std::string ids[] = {".", "..", "../x", std::string(64, 'A'), std::string(63, 'a'), hashA + "a", ""};
    // Dot paths, upper-case hex, one character short or long, and empty are all rejected. The
    // rejection shows in three places: the background reverts to colour, normalizeFileRef gives
    // nothing, and an image element loses its archivo key.
    for (const std::string& id : ids) {
        EXPECT_EQ(fondo(R"({"tipo":"imagen","archivo":{"id":")" + id + R"("}})")["tipo"], "color") << id;
        EXPECT_FALSE(normalizeFileRef(Json{{"id", id}})) << id;
        const Json imagen = *normalizeElement(Json{{"tipo", "imagen"}, {"archivo", Json{{"id", id}}}});
        EXPECT_FALSE(imagen.contains("archivo")) << id;
    }
}

TEST(NormalizePanel, IdsFaltantesORepetidosSonEstablesYUnicos)
{
    // The mix covers kept ids, missing ids, a duplicate, an unknown type that is dropped, an empty
    // id, and guides with numeric, string and repeated ids.
    const Json guardado = Json::parse(R"({"elementos":[
        {"tipo":"forma","id":"el-1"}, {"tipo":"forma"}, {"tipo":"forma","id":"a"}, {"tipo":"forma","id":"a"},
        {"tipo":"desconocido","id":"z"}, {"tipo":"texto","id":""}, {"tipo":"forma","id":"el-3"}],
        "guias":[{"orientacion":"v","pos":10},{"orientacion":"h","pos":5,"id":7},{"orientacion":"h","pos":"1"},
                 {"orientacion":"v","pos":2,"id":"7"}]})");
    const Json una = normalizePanel(guardado);
    // Derived ids depend only on the stored record, so normalizing it twice gives identical
    // output.
    EXPECT_EQ(una, normalizePanel(guardado)) << "two reads of one record agree";

    std::vector<std::string> ids;
    for (const Json& e : una["elementos"])
        ids.push_back(e["id"].get<std::string>());
    // el-1 and el-3 are already taken by stored entries, so the derived ids step around them.
    EXPECT_EQ(ids, (std::vector<std::string>{"el-1", "el-1-2", "a", "el-3-2", "el-5", "el-3"}));
    std::vector<std::string> guias;
    for (const Json& g : una["guias"])
        guias.push_back(g["id"].get<std::string>());
    // The first guide gets g-0 from its index, and the numeric id 7 becomes the text "7". The
    // guide with a text position is dropped, and the last guide repeats "7", so it falls back to
    // g-3 from its index 3.
    EXPECT_EQ(guias, (std::vector<std::string>{"g-0", "7", "g-3"}));
}

TEST(NormalizeElement, CamposComunesYPorTipo)
{
    // A text element carrying fields from other element types, plus values that are out of range
    // or default.
    const Json texto = *normalizeElement(Json::parse(R"({"tipo":"texto","id":"t","x":"1","ancho":0.1,"opacidad":3,
        "oculto":true,"bloqueado":false,"grupo":"","sombra":{},"fusion":"normal","desvanecer":{"direccion":"lado"},
        "columnas":1,"medianil":40,"forma":"elipse","peso":500,"fondo":"no","estilo":"cuerpo"})"));
    // Only common and text fields survive, in this order. Default-valued keys such as bloqueado
    // false, an empty grupo, one column, normal blending and an invalid fade are not written.
    EXPECT_EQ(claves(texto), (std::vector<std::string>{"id", "nombre", "x", "y", "ancho", "alto", "rotacion",
                                                      "opacidad", "oculto", "sombra", "tipo", "texto", "fuente",
                                                      "tamano", "peso", "cursiva", "mayusculas", "color",
                                                      "alineacion", "interlineado", "espaciado", "estilo"}));
    // Width is raised to at least 0.5, opacity capped at 1, and a weight of 500 is stored as 600.
    EXPECT_EQ(texto["ancho"], 0.5);
    EXPECT_EQ(texto["opacidad"], 1);
    EXPECT_EQ(texto["peso"], 600);
    // An empty shadow object is filled with every default shadow field.
    EXPECT_EQ(texto["sombra"], Json::parse(R"({"color":"#000000","desenfoque":3,"dx":1.5,"dy":1.5,"opacidad":0.35})"));

    const Json columnas = *normalizeElement(Json::parse(R"({"tipo":"texto","columnas":9,"fusion":"multiplicar",
        "desvanecer":{"direccion":"radial","cantidad":0}})"));
    // Nine columns are capped at 6, and the gutter, absent here, defaults to 5.
    EXPECT_EQ(columnas["columnas"], 6);
    EXPECT_EQ(columnas["medianil"], 5);
    EXPECT_EQ(columnas["fusion"], "multiplicar");
    // A fade amount of 0 is raised to 0.02.
    EXPECT_EQ(columnas["desvanecer"], Json::parse(R"({"direccion":"radial","cantidad":0.02})"));
    // A blend name outside the known list is removed rather than kept.
    EXPECT_FALSE(normalizeElement(Json::parse(R"({"tipo":"forma","fusion":"brillo"})"))->contains("fusion"));

    // Unknown types and non-object values give no element at all.
    EXPECT_FALSE(normalizeElement(Json::parse(R"({"tipo":"video"})")));
    EXPECT_FALSE(normalizeElement(Json("texto")));

    const Json plano = *normalizeElement(Json::parse(R"({"tipo":"plano","dibujoId":"","transparente":0,
        "region":{"ancho":0}})"));
    // An empty drawing id is stored as null, and a transparent flag of 0 comes out as true.
    EXPECT_EQ(plano["dibujoId"], nullptr);
    EXPECT_EQ(plano["transparente"], true);
    // A zero region width becomes 0.01, and missing coordinates and height take defaults.
    EXPECT_EQ(plano["region"], Json::parse(R"({"x":0,"y":0,"ancho":0.01,"alto":29.7})"));

    const Json imagen = *normalizeElement(Json::parse(R"({"tipo":"imagen","zoom":20,"filtros":{"brillo":500},
        "tinte":{"modo":"x","intensidad":-1},"borde":{}})"));
    // Zoom is capped at 10, brightness at 300, an unknown tint mode falls back to the default
    // tint, and a negative intensity becomes 0.
    EXPECT_EQ(imagen["zoom"], 10);
    EXPECT_EQ(imagen["filtros"]["brillo"], 300);
    EXPECT_EQ(imagen["tinte"], Json::parse(R"({"modo":"color","color":"#fad02c","color2":"#111111","intensidad":0})"));
    EXPECT_EQ(imagen["borde"], Json::parse(R"({"color":"#111111","grosor":0.5})"));
}

TEST(NormalizeElement, LaLeyendaGuardaLosPrimeros40Objetos)
{
    // Forty-five entries where the one at index 2 is a bare number rather than an object.
    Json items = Json::array();
    for (int i = 0; i < 45; ++i)
        items.push_back(i == 2 ? Json(7) : Json{{"texto", std::to_string(i)}});
    const Json leyenda = *normalizeElement(Json{{"tipo", "grafico"}, {"grafico", "leyenda"}, {"items", items}});
    // The non-object entry is skipped before the cap of 40, so stored items 0, 1 and 3 to 40
    // remain. Position 2 holds "3" and position 39 holds "40".
    ASSERT_EQ(leyenda["items"].size(), 40u);
    EXPECT_EQ(leyenda["items"][2]["texto"], "3");
    EXPECT_EQ(leyenda["items"][39]["texto"], "40");
    EXPECT_EQ(leyenda["items"][0]["color"], "#8e8e8e");
    EXPECT_EQ(leyenda["tituloLeyenda"], "LEYENDA");

    const Json rotulo = *normalizeElement(Json::parse(R"({"tipo":"grafico","grafico":"rotulo","campos":{"autor":"A"}})"));
    // Missing title-block fields are filled with empty text, while given ones are kept.
    EXPECT_EQ(rotulo["campos"], Json::parse(R"({"titulo":"","proyecto":"","autor":"A","fecha":"","escala":"","lamina":""})"));
    // An unknown graphic kind becomes the north arrow.
    EXPECT_EQ(normalizeElement(Json::parse(R"({"tipo":"grafico","grafico":"brujula"})"))->at("grafico"), "norte");
}

TEST(NormalizeTextStyle, ReparaOSeDescarta)
{
    // A style without a usable id is discarded, not repaired.
    EXPECT_FALSE(normalizeTextStyle(Json::parse(R"({"id":""})")));
    // Size 0 rises to 1, weight 900 drops to 600, line spacing 9 is capped at 4, and the name
    // defaults to the id. The five-digit colour is passed through unchanged.
    EXPECT_EQ(*normalizeTextStyle(Json::parse(R"({"id":"t","tamano":0,"peso":900,"interlineado":9,"color":"#12345"})")),
              Json::parse(R"({"id":"t","nombre":"t","fuente":"Montserrat","tamano":1,"peso":600,"cursiva":false,
                  "mayusculas":false,"color":"#12345","interlineado":4,"espaciado":0})"));
}

TEST(ColorPanel, LeeConAlfaYCincoOSieteDigitosDanElDefecto)
{
    const QColor porDefecto(1, 2, 3);
    // Three hex digits are doubled, and an eighth pair of digits is read as alpha.
    EXPECT_EQ(colorPanel(Json("#abc"), porDefecto), QColor(0xaa, 0xbb, 0xcc));
    EXPECT_EQ(colorPanel(Json("#11223380"), porDefecto), QColor(0x11, 0x22, 0x33, 0x80));
    for (const char* malo : {"#12345", "#1234567", "rojo", ""})
        EXPECT_EQ(colorPanel(Json(malo), porDefecto), porDefecto) << malo;
    EXPECT_EQ(colorPanel(Json(nullptr), porDefecto), porDefecto);
}

TEST(PanelSheetSize, FormatosOrientacionYTamanoPersonalizado)
{
    // Returns width and height as a pair so the expectations compare both at once.
    const auto tamano = [](const char* f, const char* o, std::optional<TamanoMm> p = std::nullopt) {
        const TamanoMm t = panelSheetSize(QString::fromUtf8(f), QString::fromUtf8(o), p);
        return std::pair(t.ancho, t.alto);
    };
    EXPECT_EQ(tamano("A1", "vertical"), std::pair(594.0, 841.0));
    // A horizontal named format swaps its sides: A4 becomes 297 × 210.
    EXPECT_EQ(tamano("A4", "horizontal"), std::pair(297.0, 210.0));
    // A custom size is reordered by orientation whichever side is given first; with no size given
    // it is 600 × 900.
    EXPECT_EQ(tamano("personalizado", "horizontal", TamanoMm{600, 900}), std::pair(900.0, 600.0));
    EXPECT_EQ(tamano("personalizado", "vertical", TamanoMm{900, 600}), std::pair(600.0, 900.0));
    EXPECT_EQ(tamano("personalizado", "vertical"), std::pair(600.0, 900.0));
    // A side that is too small, one just too large, and NaN each throw with the same size message.
    for (const TamanoMm malo : {TamanoMm{40, 900}, TamanoMm{600, 5001}, TamanoMm{NAN, 100}})
        EXPECT_EQ(mensajeDe([&] { panelSheetSize(QStringLiteral("personalizado"), QStringLiteral("vertical"), malo); }),
                  panel::mensajeTamano);
}

TEST(CreatePanel, MargenesPorFormatoYRegistroNuevo)
{
    // Margin in millimetres per named format; the gutter is half the margin rounded, e.g. A2 gives
    // 11 / 2 + 0.5 = 6, floored to 6.
    const std::pair<const char*, double> margenes[] = {{"A4", 8}, {"A3", 8}, {"A2", 11}, {"A1", 15}, {"A0", 21}};
    for (const auto& [formato, m] : margenes) {
        const Json p = createPanel(QStringLiteral("  Lámina  "), QString::fromUtf8(formato));
        EXPECT_EQ(p["margenes"]["superior"], m) << formato;
        EXPECT_EQ(p["reticula"]["medianil"], std::floor(m / 2 + 0.5)) << formato;
        // The default grid is 10 on sheets at least 500 wide and 5 otherwise: A1 at 594 gets 10,
        // A2 at 420 gets 5.
        EXPECT_EQ(p["ayudas"]["cuadricula"], p["ancho"].get<double>() >= 500 ? 10 : 5) << formato;
        EXPECT_EQ(p["nombre"], "Lámina");
        // createPanel output is already what normalizePanel would produce, so normalizing it
        // changes nothing.
        EXPECT_EQ(normalizePanel(p), p) << "a new panel is already in its stored form";
    }
    // An empty name falls back to the default title, and the custom 600 × 900 turned horizontal
    // gives width 900.
    const Json sinNombre = createPanel(QString(), QStringLiteral("personalizado"), QStringLiteral("horizontal"),
                                       TamanoMm{600, 900});
    EXPECT_EQ(sinNombre["nombre"], "Panel sin título");
    EXPECT_EQ(sinNombre["ancho"], 900);
    EXPECT_EQ(sinNombre["alto"], 600);
    EXPECT_EQ(mensajeDe([] { createPanel(QString(), QStringLiteral("personalizado"), QStringLiteral("vertical"),
                                         TamanoMm{40, 900}); }),
              panel::mensajeTamano);
}

TEST(Constructores, ValoresPorDefectoYOpciones)
{
    // A line drawn 1 high is raised to height 4 and gets no fill.
    const Json linea = newShapeElement(QStringLiteral("linea"), 0, 0, 30, 1);
    EXPECT_EQ(linea["alto"], 4);
    EXPECT_EQ(linea["nombre"], "Línea");
    EXPECT_EQ(linea["relleno"], nullptr);
    EXPECT_EQ(linea["trazo"], "#111111");
    EXPECT_EQ(linea["grosor"], 1);
    // Options are merged into the new shape, but the given id is replaced.
    const Json rect = newShapeElement(QStringLiteral("rect"), 0, 0, 30, 1, Json{{"radio", 2}, {"id", "fijo"}});
    EXPECT_EQ(rect["alto"], 1);
    EXPECT_EQ(rect["relleno"], "#fad02c");
    EXPECT_EQ(rect["radio"], 2);
    EXPECT_NE(rect["id"], "fijo") << "the id is always a fresh one";

    const Json texto = newTextElement(5, 6, QStringLiteral("Una línea de título bastante larga\nsegunda"));
    // The name is the first 30 characters of the first line of text.
    EXPECT_EQ(texto["nombre"], "Una línea de título bastante l");
    // Height is two lines at the default 24 points, each 1.25 line heights, converted with
    // mmPorPunto, plus 2.
    EXPECT_DOUBLE_EQ(texto["alto"].get<double>(), 24 * panel::mmPorPunto * 1.25 * 2 + 2);
    EXPECT_EQ(texto["ancho"], 120);
    // With empty text the name is "Texto", and one line at size 10 sets the height.
    const Json conOpciones = newTextElement(0, 0, QString(), Json{{"tamano", 10}, {"columnas", 2}});
    EXPECT_EQ(conOpciones["nombre"], "Texto");
    EXPECT_EQ(conOpciones["columnas"], 2);
    EXPECT_DOUBLE_EQ(conOpciones["alto"].get<double>(), 10 * panel::mmPorPunto * 1.25 + 2);

    const Json archivo = *normalizeFileRef(Json{{"id", hashA}, {"nombre", "foto.jpg"}, {"ancho", 40}, {"alto", 30}});
    // An image frame takes its name from the file reference, or "Imagen" without one.
    EXPECT_EQ(newImageElement(0, 0, 10, 10, archivo)["nombre"], "foto.jpg");
    EXPECT_EQ(newImageElement(0, 0, 10, 10)["nombre"], "Imagen");

    const Json leyenda = newGraphicElement(QStringLiteral("leyenda"), 0, 0, 40, 30);
    EXPECT_EQ(leyenda["items"].size(), 3u);
    EXPECT_EQ(newGraphicElement(QStringLiteral("rotulo"), 0, 0, 40, 30)["campos"]["fecha"], "2026");
    // Each call yields a new id, and a given prefix starts the id followed by a hyphen.
    EXPECT_NE(newElementId(), newElementId());
    EXPECT_TRUE(newElementId(QStringLiteral("grupo")).startsWith(QStringLiteral("grupo-")));
}

TEST(ChangePanelFormat, EscalaElementosMargenesYGuias)
{
    Json p = createPanel(QStringLiteral("A"), QStringLiteral("A1"));
    // One vertical and one horizontal guide at 100, to show each is scaled along its own axis.
    p["guias"] = Json::parse(R"([{"id":"g1","orientacion":"v","pos":100},{"id":"g2","orientacion":"h","pos":100}])");
    p["elementos"] = Json::array({newTextElement(100, 200, QStringLiteral("Título")),
                                  newPlanElement(50, 50, 200, 100, QStringLiteral("d1"),
                                                 Json{{"x", 0}, {"y", 0}, {"ancho", 20}, {"alto", 10}}),
                                  newShapeElement(QStringLiteral("rect"), 0, 0, 10, 10)});
    // A 20-wide region shown 200 wide gives 1:100, which fits region units being metres and sheet
    // units millimetres (20 000 / 200).
    EXPECT_DOUBLE_EQ(planScale(p["elementos"][1]), 100);

    const Json a2 = changePanelFormat(p, QStringLiteral("A2"), QStringLiteral("vertical"));
    // A1 is 594 × 841 and A2 is 420 × 594; c, the smaller of the two side ratios, scales sizes so
    // nothing grows past the new sheet.
    const double sx = 420.0 / 594, sy = 594.0 / 841, c = std::min(sx, sy);
    EXPECT_EQ(a2["formato"], "A2");
    EXPECT_EQ(a2["ancho"], 420);
    // The default 24-point text times c, about 0.706, rounds to 17.
    EXPECT_EQ(a2["elementos"][0]["tamano"], 17);
    // The region is kept, so the scale is divided by c: about 1:141.4 (c is the smaller factor, 594 / 841).
    EXPECT_DOUBLE_EQ(planScale(a2["elementos"][1]), 100 / c);
    EXPECT_NEAR(planScale(a2["elementos"][1]), 141.4, 0.2);
    EXPECT_EQ(a2["elementos"][1]["region"], p["elementos"][1]["region"]);
    EXPECT_DOUBLE_EQ(a2["elementos"][2]["grosor"].get<double>(), 0.5 * c);
    const Json& plano = a2["elementos"][1];
    // The plan's centre moves by each axis ratio separately (150 × sx, 100 × sy), while its size
    // follows c.
    EXPECT_DOUBLE_EQ(plano["x"].get<double>() + plano["ancho"].get<double>() / 2, 150 * sx);
    EXPECT_DOUBLE_EQ(plano["y"].get<double>() + plano["alto"].get<double>() / 2, 100 * sy);
    EXPECT_DOUBLE_EQ(a2["guias"][0]["pos"].get<double>(), 100 * sx);
    EXPECT_DOUBLE_EQ(a2["guias"][1]["pos"].get<double>(), 100 * sy);
    // Margins follow c, 15 × c being about 10.6, and the grid settings are left untouched.
    EXPECT_DOUBLE_EQ(a2["margenes"]["superior"].get<double>(), 15 * c);
    EXPECT_EQ(a2["reticula"], p["reticula"]);

    // A custom size that is too small throws the same size message as panelSheetSize.
    EXPECT_EQ(mensajeDe([&] { changePanelFormat(p, QStringLiteral("personalizado"), QStringLiteral("vertical"),
                                                TamanoMm{10, 10}); }),
              panel::mensajeTamano);
}

TEST(EscalaPlano, OperacionesDeEscala)
{
    const QRectF region(0, 0, 30, 20);
    // At 1:100 the 30 × 20 region needs 300 × 200. To fit in 280 × 180 the scale must be at least
    // 30 000 / 280 ≈ 107 and 20 000 / 180 ≈ 111, so the next standard scale, 125, is chosen.
    EXPECT_EQ(largestFittingScale(region, QSizeF(280, 180)), 125);
    EXPECT_EQ(largestFittingScale(region, QSizeF(300, 200)), 100) << "a region that just fits";
    // A region too large for any listed scale gets the largest one, 10000.
    EXPECT_EQ(largestFittingScale(QRectF(0, 0, 5000, 5000), QSizeF(10, 10)), 10000);
    // At 1:50 a 30 × 20 region needs 30 000 / 50 = 600 by 400.
    EXPECT_EQ(regionSizeAtScale(region, 50), QSizeF(600, 400));

    const Json e = newPlanElement(10, 20, 300, 200, QString(), Json{{"x", 0}, {"y", 0}, {"ancho", 30}, {"alto", 20}});
    // Halving the print size keeps the centre at 160, 120, so 150 × 100 at 1:200 starts at 85, 70.
    const Json a200 = setPlanScale(e, 200);
    EXPECT_EQ(a200["ancho"], 150);
    EXPECT_EQ(a200["x"], 85);
    EXPECT_EQ(a200["y"], 70);
    // Cropping keeps scale 1:100 and the centre: a 10 × 4 region prints 100 × 40, so x = 160 − 50
    // = 110.
    const Json recorte = setPlanRegion(e, QRectF(5, 5, 10, 4));
    EXPECT_DOUBLE_EQ(planScale(recorte), 100);
    EXPECT_EQ(recorte["ancho"], 100);
    EXPECT_EQ(recorte["alto"], 40);
    EXPECT_EQ(recorte["x"], 110);
    EXPECT_EQ(recorte["region"], Json::parse(R"({"x":5,"y":5,"ancho":10,"alto":4})"));
}

TEST(ReferenciasPanel, ArchivosMarcosVaciosYDibujos)
{
    const std::string hashB(64, 'b');
    const Json archivoA{{"id", hashA}, {"nombre", "a"}, {"ancho", 1}, {"alto", 1}};
    // Frames cover a shared file used twice, an empty frame, a hidden empty frame, two plans on
    // one drawing, and a plan with no drawing.
    Json p = panelCon(Json::array({
        Json{{"tipo", "imagen"}, {"id", "1"}, {"archivo", archivoA}},
        Json{{"tipo", "imagen"}, {"id", "2"}},
        Json{{"tipo", "imagen"}, {"id", "3"}, {"oculto", true}},
        Json{{"tipo", "imagen"}, {"id", "4"}, {"archivo", archivoA}},
        Json{{"tipo", "plano"}, {"id", "5"}, {"dibujoId", "d1"}},
        Json{{"tipo", "plano"}, {"id", "6"}, {"dibujoId", "d1"}},
        Json{{"tipo", "plano"}, {"id", "7"}},
    }));
    p["fondo"] = Json{{"tipo", "imagen"}, {"archivo", Json{{"id", hashB}}}};
    const Json n = normalizePanel(p);
    const auto archivos = panelImageFiles(n);
    // Each file is listed once, element images before the background.
    ASSERT_EQ(archivos.size(), 2u);
    EXPECT_EQ(archivos[0]["id"], hashA);
    EXPECT_EQ(archivos[1]["id"], hashB);
    const auto vacios = emptyImageFrames(n);
    // Only the visible frame without a file counts as empty; the hidden one is skipped.
    ASSERT_EQ(vacios.size(), 1u);
    EXPECT_EQ(vacios[0]["id"], "2");
    // The shared drawing is listed once, and a plan without a drawing adds nothing.
    EXPECT_EQ(panelDrawingIds(n), QStringList{QStringLiteral("d1")});
}

TEST(TablasPanel, FormatosFusionesYFuentes)
{
    ASSERT_EQ(panelFormats().size(), 6u);
    EXPECT_EQ(panelFormats().back().titulo, QStringLiteral("Personalizado"));
    ASSERT_EQ(blendModes().size(), 10u);
    EXPECT_EQ(blendModes()[2].titulo, QStringLiteral("Trama (pantalla)"));
    EXPECT_EQ(blendModes()[2].composicion, QStringLiteral("screen"));
    EXPECT_EQ(panelFonts().size(), 11u);
    EXPECT_EQ(panelPalette().size(), 18u);
    EXPECT_EQ(standardScales().front(), 10);
    EXPECT_EQ(standardScales().back(), 10000);
    // Known fonts get their own fallback list; an unknown name has its quotes removed, is quoted,
    // and gets Arial and sans-serif.
    const std::pair<const char*, const char*> pilas[] = {
        {"Montserrat", R"("Montserrat", "Segoe UI", Arial, sans-serif)"},
        {"Impact", R"(Impact, "Arial Narrow Bold", "Arial Black", sans-serif)"},
        {"Verdana", R"("Verdana", Arial, sans-serif)"},
        {R"(Mi "Fuente")", R"("Mi Fuente", Arial, sans-serif)"},
    };
    for (const auto& [fuente, pila] : pilas)
        EXPECT_EQ(fontStack(QString::fromUtf8(fuente)), QString::fromUtf8(pila)) << fuente;
    EXPECT_TRUE(esTipoTextura(QStringLiteral("lino")));
    EXPECT_FALSE(esTipoTextura(QStringLiteral("madera")));
}

TEST(RepositorioPaneles, GuardaConPrefijoYLeeNormalizado)
{
    AlmacenTemporal almacen;
    // Saving with an empty id creates a new record whose id starts with "panel-".
    const QString id = paneles().guardar(QString(), Json{{"nombre", "Mío"}, {"extra", 1}});
    EXPECT_TRUE(id.startsWith(QStringLiteral("panel-"))) << id.toStdString();
    const auto leido = paneles().leer(id);
    ASSERT_TRUE(leido);
    EXPECT_EQ(leido->datos["nombre"], "Mío");
    // Reading normalizes the data: the unknown key is gone and missing fields take their defaults.
    EXPECT_FALSE(leido->datos.contains("extra"));
    EXPECT_EQ(leido->datos["formato"], "personalizado");
    ASSERT_EQ(paneles().listar().size(), 1u);
    // After deleting, reading the same id gives nothing.
    paneles().eliminar(id);
    EXPECT_FALSE(paneles().leer(id));
}

} // namespace
