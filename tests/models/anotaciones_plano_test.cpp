/*
 * Checks the plan-annotation helpers, which work on a JSON array of annotations, each with a type,
 * a layer and a stroke width. anotacionEn finds the annotation at a point within a tolerance, and
 * borrarEnRecorrido removes those an eraser path crosses. simplificarTrazo thins a freehand
 * stroke, and tamanosParaPagina scales default sizes to the page. The label functions print
 * measurements with or without calibration, and siguienteNumeroComentario numbers a new comment.
 */
#include "models/anotaciones_plano.h"

#include "impresion_qt.h"

#include <gtest/gtest.h>

using namespace vellisca;
using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Parses a JSON literal and fills in layer c1 and width 2 when absent, so each case spells out
// only its geometry.
Json anotacion(const char* texto)
{
    Json a = Json::parse(texto);
    if (!a.contains("capa"))
        a["capa"] = "c1";
    if (!a.contains("grosor"))
        a["grosor"] = 2;
    return a;
}

// The usable layer ids passed to every query; an annotation on any other layer is skipped.
const IdsCapas capas{"c1"};

TEST(AnotacionEn, TocaCadaTipoConSuRegla)
{
    struct Caso {
        const char* anotacion;
        QPointF p;
        bool toca;
    };
    // Tolerance 6, grosor 2: lines are hit within 7 px.
    const Caso casos[] = {
        {R"({"tipo":"linea","a":{"x":0,"y":0},"b":{"x":100,"y":0}})", {50, 6.9}, true},
        {R"({"tipo":"linea","a":{"x":0,"y":0},"b":{"x":100,"y":0}})", {50, 7.1}, false},
        {R"({"tipo":"linea","a":{"x":0,"y":0},"b":{"x":100,"y":0}})", {106.9, 0}, true},
        {R"({"tipo":"trazo","puntos":[{"x":10,"y":10}]})", {15, 14}, true},
        {R"({"tipo":"trazo","puntos":[{"x":0,"y":0},{"x":0,"y":50},{"x":50,"y":50}]})", {25, 48}, true},
        {R"({"tipo":"trazo","puntos":[{"x":0,"y":0},{"x":0,"y":50},{"x":50,"y":50}]})", {25, 25}, false},
        // An empty rectangle is hit on its edges only; a filled one anywhere inside.
        {R"({"tipo":"rect","a":{"x":0,"y":0},"b":{"x":100,"y":100},"relleno":false})", {50, 50}, false},
        {R"({"tipo":"rect","a":{"x":100,"y":100},"b":{"x":0,"y":0},"relleno":false})", {95, 50}, true},
        {R"({"tipo":"rect","a":{"x":0,"y":0},"b":{"x":100,"y":100},"relleno":true})", {50, 50}, true},
        {R"({"tipo":"rect","a":{"x":0,"y":0},"b":{"x":100,"y":100},"relleno":true})", {106.9, 50}, true},
        // A cloud's arcs bulge beyond its box: 8 px more.
        {R"({"tipo":"nube","a":{"x":0,"y":0},"b":{"x":100,"y":100}})", {114.9, 50}, true},
        {R"({"tipo":"nube","a":{"x":0,"y":0},"b":{"x":100,"y":100}})", {115.1, 50}, false},
        {R"({"tipo":"nube","a":{"x":0,"y":0},"b":{"x":100,"y":100}})", {50, 50}, false},
        // Ellipse 200 × 100 about (100, 50): the ring, and the inside only when filled.
        {R"({"tipo":"elipse","a":{"x":0,"y":0},"b":{"x":200,"y":100}})", {100, 50}, false},
        {R"({"tipo":"elipse","a":{"x":0,"y":0},"b":{"x":200,"y":100}})", {100, 5}, true},
        {R"({"tipo":"elipse","a":{"x":0,"y":0},"b":{"x":200,"y":100}})", {100, -8}, false},
        {R"({"tipo":"elipse","a":{"x":0,"y":0},"b":{"x":200,"y":100},"relleno":true})", {100, 50}, true},
        // A flat ellipse is tested as its box.
        {R"({"tipo":"elipse","a":{"x":0,"y":0},"b":{"x":200,"y":0.5}})", {100, 6}, true},
        // Text 24 px, "abcd" and "ab": 4 × 24 × 0.56 = 53.76 wide, 2 × 31.2 = 62.4 high, grown by 6.
        {R"({"tipo":"texto","p":{"x":0,"y":0},"texto":"abcd\nab","tamano":24})", {59.7, 68.3}, true},
        {R"({"tipo":"texto","p":{"x":0,"y":0},"texto":"abcd\nab","tamano":24})", {59.8, 10}, false},
        // A note adds 0.8 × size around its text.
        {R"({"tipo":"nota","p":{"x":0,"y":0},"texto":"abcd","tamano":10})", {22.4 + 16 + 5.9, 5}, true},
        {R"({"tipo":"nota","p":{"x":0,"y":0},"texto":"abcd","tamano":10})", {22.4 + 16 + 6.1, 5}, false},
        // A comment is a disc of 0.6 × size.
        {R"({"tipo":"comentario","p":{"x":0,"y":0},"numero":1,"tamano":20})", {17.9, 0}, true},
        {R"({"tipo":"comentario","p":{"x":0,"y":0},"numero":1,"tamano":20})", {18.1, 0}, false},
        // A closed area is hit inside (even-odd), an open length only along its segments.
        {R"({"tipo":"medida","puntos":[{"x":0,"y":0},{"x":100,"y":0},{"x":100,"y":100}],"cerrada":true})", {80, 30}, true},
        {R"({"tipo":"medida","puntos":[{"x":0,"y":0},{"x":100,"y":0},{"x":100,"y":100}],"cerrada":false})", {80, 30}, false},
        {R"({"tipo":"medida","puntos":[{"x":0,"y":0},{"x":100,"y":0},{"x":100,"y":100}],"cerrada":true})", {50, 52}, true},
    };
    // Tolerance 6 with width 2 gives 7 for lines and 100 + 15 for clouds. Text, note and comment
    // boxes grow by 6 only: text 53.76 + 6 = 59.76 wide and 62.4 + 6 = 68.4 high, the note 22.4 +
    // 16 + 6 = 44.4, and the comment disc 12 + 6 = 18.
    for (const Caso& caso : casos) {
        // Each case is tested alone. Examples: the single-point stroke hits at distance √41 ≈ 6.4,
        // and (100, −8) lies 8 outside the ellipse's top. The closed area's (50, 52) is about 1.4
        // from its diagonal edge, while (80, 30) lies 20 from the open path.
        const Json lista = Json::array({anotacion(caso.anotacion)});
        EXPECT_EQ(anotacionEn(lista, caso.p, 6, capas).has_value(), caso.toca) << caso.anotacion << " en " << caso.p.x() << ", " << caso.p.y();
    }
}

TEST(AnotacionEn, ElContornoGanaAlRellenoYSoloCuentanCapasUsables)
{
    const Json lista = Json::array({
        anotacion(R"({"id":"linea","tipo":"linea","a":{"x":10,"y":50},"b":{"x":90,"y":50}})"),
        anotacion(R"({"id":"relleno","tipo":"rect","a":{"x":0,"y":0},"b":{"x":100,"y":100},"relleno":true})"),
    });
    // The filled rectangle is on top, yet a click on the line picks the line.
    EXPECT_EQ(anotacionEn(lista, {50, 51}, 6, capas), std::optional<size_t>(0));
    // Away from the line, the filled rectangle's interior answers with its index 1.
    EXPECT_EQ(anotacionEn(lista, {50, 20}, 6, capas), std::optional<size_t>(1));
    // With only layer otra usable, neither annotation counts, even where both are hit.
    EXPECT_EQ(anotacionEn(lista, {50, 51}, 6, IdsCapas{"otra"}), std::nullopt);
}

TEST(BorrarEnRecorrido, UnTrazoRapidoNoSaltaLineasFinas)
{
    // Two pointer samples 400 px apart cross three thin vertical lines; the path is cut into small steps.
    Json lista = Json::array();
    // Three width-1 vertical lines at x = 100, 200 and 300, each from y 0 to 100, all crossed by
    // the path along y = 50.
    for (int x : {100, 200, 300})
        lista.push_back(anotacion(
            (R"({"tipo":"linea","grosor":1,"a":{"x":)" + std::to_string(x) + R"(,"y":0},"b":{"x":)" +
             std::to_string(x) + R"(,"y":100}})").c_str()));
    // This short line lies 40 px below the path, beyond the 9 px tolerance, so it must remain.
    lista.push_back(anotacion(R"({"tipo":"linea","grosor":1,"a":{"x":0,"y":90},"b":{"x":10,"y":90}})"));
    // The path crosses this line at x 150, but its layer is not usable, so it is kept.
    lista.push_back(anotacion(R"({"tipo":"linea","grosor":1,"capa":"bloqueada","a":{"x":150,"y":0},"b":{"x":150,"y":100}})"));
    const Json quedan = borrarEnRecorrido(lista, {{0, 50}, {400, 50}}, 9, capas);
    // What remains is the y-90 line and the locked-layer line, in their original order.
    ASSERT_EQ(quedan.size(), 2u);
    EXPECT_EQ(quedan[0]["a"]["y"], 90);
    EXPECT_EQ(quedan[1]["capa"], "bloqueada");
}

TEST(SimplificarTrazo, ConservaExtremosYPuntosLejanosDeLaCuerda)
{
    // The wobbles stay within 0.2 of the chord from (0, 0) to (4, 0), under the 0.6 tolerance, so
    // only the ends remain.
    const std::vector<QPointF> recta = {{0, 0}, {1, 0.1}, {2, -0.1}, {3, 0.2}, {4, 0}};
    EXPECT_EQ(simplificarTrazo(recta, 0.6), (std::vector<QPointF>{{0, 0}, {4, 0}}));
    // (10, 0) is about 7.04 from the chord to (10.1, 10) and is kept. On the shorter chords (5,
    // 0.1) is 0.1 away and (10, 5) about 0.05, so both are dropped.
    const std::vector<QPointF> esquina = {{0, 0}, {5, 0.1}, {10, 0}, {10, 5}, {10.1, 10}};
    EXPECT_EQ(simplificarTrazo(esquina, 0.6), (std::vector<QPointF>{{0, 0}, {10, 0}, {10.1, 10}}));
}

TEST(TamanosParaPagina, CrecenConElLadoMayor)
{
    // The second call gives the longer side second, so argument order doesn't decide which side
    // counts.
    const TamanosPagina grande = tamanosParaPagina(2100, 1400);
    EXPECT_EQ(grande.lapiz, 3);
    EXPECT_EQ(grande.resaltador, 18); // 17.5 rounds up
    EXPECT_EQ(grande.texto, 30);
    EXPECT_EQ(grande.etiqueta, 23);
    const TamanosPagina pequena = tamanosParaPagina(300, 800);
    EXPECT_EQ(pequena.lapiz, 2);
    EXPECT_EQ(pequena.resaltador, 12);
    EXPECT_EQ(pequena.texto, 16);
    EXPECT_EQ(pequena.etiqueta, 12);
}

TEST(Etiquetas, DicenLaMedidaRealOSinCalibrar)
{
    // The 0.4 px rise over 150 px still gives a length that prints as 150 px.
    const Json cota = anotacion(R"({"tipo":"cota","a":{"x":0,"y":0},"b":{"x":150,"y":0.4}})");
    const Json longitud =
        anotacion(R"({"tipo":"medida","puntos":[{"x":0,"y":0},{"x":150,"y":0},{"x":150,"y":50}],"cerrada":false})");
    const Json area = anotacion(
        R"({"tipo":"medida","puntos":[{"x":0,"y":0},{"x":200,"y":0},{"x":200,"y":100},{"x":0,"y":100}],"cerrada":true})");
    OpcionesEtiqueta sinCalibrar;
    EXPECT_EQ(etiquetaCota(cota, sinCalibrar), u"150 px (sin calibrar)"_s);
    EXPECT_EQ(etiquetaMedida(longitud, sinCalibrar), u"sin calibrar"_s);
    OpcionesEtiqueta calibrado;
    // 200 px equals 2 m. The cota reads 1.5 m, the open path of 150 + 50 = 200 px reads 2 m, and
    // the 200×100 px rectangle gives 2 m × 1 m = 2 m² with a 6 m perimeter.
    calibrado.calibracion = createCalibration({{0, 0}, {200, 0}, 2, u"m"_s}); // 10 mm per pixel
    EXPECT_EQ(etiquetaCota(cota, calibrado), u"1.5 m"_s);
    EXPECT_EQ(etiquetaMedida(longitud, calibrado), u"2 m"_s);
    EXPECT_EQ(etiquetaMedida(area, calibrado), u"2 m² · P 6 m"_s);
    // In cm the area scales by 10,000 and lengths by 100; the area label groups thousands with a
    // comma.
    calibrado.unidad = u"cm"_s;
    EXPECT_EQ(etiquetaMedida(area, calibrado), u"20,000 cm² · P 600 cm"_s);
}

TEST(SiguienteNumeroComentario, UnoMasQueElMayor)
{
    // An empty list starts numbering at 1.
    EXPECT_EQ(siguienteNumeroComentario(Json::array()), 1);
    // The numero 50 on the texto annotation is ignored; only comments count, so the highest, 7,
    // gives 8.
    const Json lista = Json::array({anotacion(R"({"tipo":"comentario","numero":7,"p":{"x":0,"y":0}})"),
                                    anotacion(R"({"tipo":"texto","numero":50,"p":{"x":0,"y":0}})")});
    EXPECT_EQ(siguienteNumeroComentario(lista), 8);
}

} // namespace
