/*
 * Tests reading and writing a measured-plan record. leerPlanoMedido turns damaged JSON into a
 * PlanoMedido, dropping or fixing bad parts. normalizarPlanoMedido writes JSON that a second pass
 * leaves unchanged and that keeps the input's key order and unknown keys. textoMedicion renders a
 * measurement through the calibration in m, cm or mm.
 */
#include "impresion_qt.h"

#include "modules/escala/modelo/plano_medido.h"

#include <gtest/gtest.h>

using namespace vellisca;
using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// A reference of 200 px standing for 2 m means 2000 mm ÷ 200 px = 10 mm per pixel, which matches
// mmPorPx.
const Json calibracion200px2m = {
    {"referencia", {{"p1", {{"x", 0}, {"y", 0}}}, {"p2", {{"x", 200}, {"y", 0}}}, {"longitud", 2}, {"unidad", "m"}}},
    {"mmPorPx", 10},
    {"fecha", "2025-01-01T00:00:00.000Z"}};

Json punto(double x, double y)
{
    return {{"x", x}, {"y", y}};
}

TEST(PlanoMedido, UnRegistroRotoSeLeeReparado)
{
    // Only three measurements survive: "a", the unnamed distance and the repeated "a". The unknown
    // type, the two-point area, the text coordinate, the point missing y and the bare string are
    // all dropped. A negative width and a text height both read as 0.
    const Json datos = {
        {"nombre", "planta.png"},
        {"ancho", -5},
        {"alto", "mucho"},
        {"calibracion", calibracion200px2m},
        {"mediciones",
         {
             {{"id", "a"}, {"tipo", "distancia"}, {"puntos", {punto(0, 0), punto(35, 0)}}},
             {{"id", "b"}, {"tipo", "circulo"}, {"puntos", {punto(0, 0), punto(1, 1)}}},
             {{"id", "c"}, {"tipo", "area"}, {"puntos", {punto(0, 0), punto(1, 1)}}},
             {{"id", "d"}, {"tipo", "polilinea"}, {"puntos", {punto(0, 0), {{"x", "1"}, {"y", 2}}}}},
             {{"id", "e"}, {"tipo", "polilinea"}, {"puntos", {punto(0, 0), {{"x", 1}}}}},
             {{"tipo", "distancia"}, {"puntos", {punto(0, 0), punto(3, 4), punto(9, 9)}}},
             {{"id", "a"}, {"tipo", "area"}, {"puntos", {punto(0, 0), punto(10, 0), punto(10, 10)}}},
             "basura",
         }},
        {"extra", "se conserva"},
    };
    const PlanoMedido plano = leerPlanoMedido(datos);
    EXPECT_EQ(plano.nombre, u"planta.png"_s);
    EXPECT_EQ(plano.ancho, 0);
    EXPECT_EQ(plano.alto, 0);
    ASSERT_TRUE(plano.calibracion);
    EXPECT_DOUBLE_EQ(plano.calibracion->mmPorPx, 10);
    ASSERT_EQ(plano.mediciones.size(), 3u);
    EXPECT_EQ(plano.mediciones[0].id, u"a"_s);
    // A distance keeps its first two points; missing and repeated ids are derived from the position.
    EXPECT_EQ(plano.mediciones[1].puntos, std::vector<QPointF>({{0, 0}, {3, 4}}));
    // The unnamed distance sits at index 1 of the result and gets medicion-2, so the number is the
    // 1-based position among the kept measurements.
    EXPECT_EQ(plano.mediciones[1].id, u"medicion-2"_s);
    EXPECT_EQ(plano.mediciones[2].id, u"medicion-3"_s);
    EXPECT_EQ(plano.mediciones[2].tipo, TipoMedicion::area);

    const Json escrito = normalizarPlanoMedido(datos);
    EXPECT_EQ(escrito, normalizarPlanoMedido(escrito)) << "a second read changes nothing";
    std::vector<std::string> claves;
    // Keys are collected in iteration order, which for ordered_json is the written order; this
    // shows that "extra" is kept at the end.
    for (auto it = escrito.begin(); it != escrito.end(); ++it)
        claves.push_back(it.key());
    EXPECT_EQ(claves, std::vector<std::string>({"nombre", "ancho", "alto", "calibracion", "mediciones", "extra"}));
}

TEST(PlanoMedido, LoQueNoEsUnRegistroDaUnPlanoVacio)
{
    // A non-object, an empty object, and an object whose calibration and measurement list are the
    // wrong shapes all read as an empty plan and write calibracion as null.
    for (const Json& datos : {Json(nullptr), Json("texto"), Json::array(), Json::object(),
                              Json{{"calibracion", {{"referencia", "rota"}}}, {"mediciones", 3}}}) {
        const PlanoMedido plano = leerPlanoMedido(datos);
        EXPECT_TRUE(plano.nombre.isEmpty());
        EXPECT_FALSE(plano.calibracion);
        EXPECT_TRUE(plano.mediciones.empty());
        EXPECT_EQ(normalizarPlanoMedido(datos)["calibracion"], Json(nullptr));
    }
}

TEST(PlanoMedido, TextoDeCadaMedida)
{
    const auto calibracion = leerCalibracion(calibracion200px2m); // 10 mm per pixel
    ASSERT_TRUE(calibracion);
    // 35 px × 10 mm is 350 mm, that is 0.35 m, 35 cm or 350 mm.
    const Medicion distancia{u"d"_s, TipoMedicion::distancia, {{0, 0}, {35, 0}}};
    // The legs are 30 px and 40 px, 70 px in all, which is 700 mm or 0.7 m.
    const Medicion polilinea{u"p"_s, TipoMedicion::polilinea, {{0, 0}, {30, 0}, {30, 40}}};
    const Medicion area{u"a"_s, TipoMedicion::area, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}}; // 1 m²
    struct Caso {
        const Medicion* medicion;
        const char* unidad;
        QString texto;
    };
    // Square units scale by the square, so 1 m² is 10,000 cm² and 1,000,000 mm², printed with
    // thousands separators.
    const Caso casos[] = {
        {&distancia, "m", u"0.35 m"_s},
        {&distancia, "cm", u"35 cm"_s},
        {&distancia, "mm", u"350 mm"_s},
        {&polilinea, "m", u"0.7 m"_s},
        {&area, "m", u"1 m²"_s},
        {&area, "cm", u"10,000 cm²"_s},
        {&area, "mm", u"1,000,000 mm²"_s},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(textoMedicion(calibracion, *c.medicion, QString::fromLatin1(c.unidad)), c.texto) << c.unidad;
    // Without a calibration no length can be given, so the text is a dash.
    EXPECT_EQ(textoMedicion(std::nullopt, distancia, u"m"_s), u"—"_s);
}

} // namespace
