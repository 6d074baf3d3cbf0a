/*
 * Tests for the drawing model, its geometry helpers and the plan file format. Small builders make
 * walls and openings. Each test then checks one piece: the length parser and formatter, the JSON
 * repair in normalizarDibujo, the geometry functions, or a full save and load through
 * serializarPlano and leerPlano. Many checks end by normalising or writing the result a second
 * time. This proves that a repaired drawing stays the same when read again, which every saved file
 * depends on.
 */
#include "models/archivo_plano.h"
#include "models/dibujo.h"
#include "models/geometria_dibujo.h"

#include "impresion_qt.h"
#include "mensaje_error.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

// Builds a wall on layer "c-mur" from a to b, 0.15 thick by default; callers set only what the
// geometry tests need.
ElementoDibujo muro(const QString& id, QPointF a, QPointF b, double espesor = 0.15)
{
    ElementoDibujo e;
    e.id = id;
    e.tipo = TipoElemento::muro;
    e.capa = QStringLiteral("c-mur");
    e.a = a;
    e.b = b;
    e.espesor = espesor;
    return e;
}

// Builds an opening tied to a wall by id only, with no layer or endpoints. Position and width are
// relative to that wall, so a missing wall id leaves the opening orphaned.
ElementoDibujo puerta(const QString& id, const QString& muroId, double distancia, double ancho = 0.9)
{
    ElementoDibujo e;
    e.id = id;
    e.tipo = TipoElemento::abertura;
    e.muro = muroId;
    e.distancia = distancia;
    e.ancho = ancho;
    return e;
}

TEST(LongitudDibujo, LeeSoloUnNumeroConUnidadOpcional)
{
    // Each case pairs raw text with the expected length in metres; an empty optional means the
    // text must be rejected. The cases show that a comma is the decimal mark and the unit is
    // matched in any case, so "3,5 CM" gives 0.035. Area units, repeated commas, exponents, a bare
    // unit, a double sign and a trailing dot are all refused.
    const std::pair<const char*, std::optional<double>> casos[] = {
        {"3,5", 3.5},       {"350 cm", 3.5},  {"3500mm", 3.5}, {" -2 ", -2.0}, {"3,5 CM", 0.035},
        {"2 M", 2.0},       {"3.5 m2", {}},   {"3,5,0", {}},   {"1e3", {}},    {"", {}},
        {"   ", {}},        {"cm", {}},       {"--2", {}},     {"3.", {}},
    };
    for (const auto& [texto, esperado] : casos) {
        const auto leido = leerLongitud(QString::fromUtf8(texto), QStringLiteral("m"));
        // Asserting presence first stops the dereference below from touching an empty optional.
        ASSERT_EQ(leido.has_value(), esperado.has_value()) << texto;
        if (esperado)
            EXPECT_DOUBLE_EQ(*leido, *esperado) << texto;
    }
    // The second argument is the unit used when the text names none: "35" read in cm gives 0.35 m.
    EXPECT_DOUBLE_EQ(*leerLongitud(QStringLiteral("35"), QStringLiteral("cm")), 0.35);
}

TEST(LongitudDibujo, FormatoFijoPorUnidad)
{
    // Each unit has a fixed number of decimals: cm one, mm none, m two. Examples: 1.005 m becomes
    // "100.5 cm", and 0.1234 m becomes 123.4 mm, which rounds to "123 mm". A thousands separator
    // appears for 12345.678 but not for 1234.5.
    const std::tuple<double, const char*, const char*> casos[] = {
        {1.005, "cm", "100.5 cm"},        {0.1234, "mm", "123 mm"},   {12345.678, "m", "12,345.68 m"},
        {1234.5, "m", "1234.50 m"},       {2, "m", "2.00 m"},         {-0.5, "cm", "-50.0 cm"},
    };
    for (const auto& [metros, unidad, esperado] : casos)
        EXPECT_EQ(formatoLongitud(metros, QString::fromLatin1(unidad)), QString::fromUtf8(esperado)) << metros;
}

TEST(NormalizarDibujo, ValoresFueraDeRangoYColores)
{
    // Every field here is out of range or the wrong kind. The sheet is clamped to 50..5000 mm, a
    // zero scale becomes 1, the text grid becomes 0.5 and unknown orientation and unit fall back.
    // Of ten elements, five are dropped: an unknown type, a polyline with a broken point, a
    // two-point room, a numeric symbol and an empty stroke.
    const Dibujo d = normalizarDibujo(Json::parse(R"({
        "formato":"personalizado","hojaMm":{"ancho":49,"alto":9000},"escala":0,"cuadricula":"2",
        "orientacion":"de lado","iman":0,"unidad":"km",
        "elementos":[
          {"id":"a","tipo":"linea","color":"#abc","grosor":100,"opacidad":-1},
          {"id":"b","tipo":"linea","color":"#AbCdEf"},
          {"id":"c","tipo":"rect","relleno":"#12345678"},
          {"id":"d","tipo":"circulo","r":0,"relleno":"#00ff00"},
          {"id":"e","tipo":"texto","tamano":0.1},
          {"id":"f","tipo":"desconocido"},
          {"id":"g","tipo":"polilinea","puntos":[{"x":1}]},
          {"id":"h","tipo":"ambiente","puntos":[{"x":0,"y":0},{"x":1,"y":0}]},
          {"id":"i","tipo":"simbolo","simbolo":5},
          {"id":"j","tipo":"trazo","puntos":[]}
        ]})"));
    EXPECT_EQ(d.hojaMm, QSizeF(50, 5000));
    EXPECT_EQ(tamanoHoja(d), QSizeF(50, 5000));
    EXPECT_EQ(d.escala, 1);
    EXPECT_EQ(d.cuadricula, 0.5);
    EXPECT_EQ(d.orientacion, "horizontal");
    EXPECT_TRUE(d.iman) << "only a stored false turns snapping off";
    EXPECT_EQ(d.unidad, "m");
    EXPECT_EQ(d.capas.size(), 6u);
    ASSERT_EQ(d.elementos.size(), 5u);
    // A three-digit colour is not accepted and gets the default, while a six-digit one keeps its
    // mixed case.
    EXPECT_EQ(d.elementos[0].color, "#111111");
    EXPECT_EQ(d.elementos[0].grosor, 20);
    EXPECT_EQ(d.elementos[0].opacidad, 0);
    EXPECT_EQ(d.elementos[1].color, "#AbCdEf");
    // An eight-digit fill is discarded outright rather than replaced, unlike a bad stroke colour.
    EXPECT_EQ(d.elementos[2].relleno, std::nullopt);
    EXPECT_EQ(d.elementos[3].r, 0.001);
    EXPECT_EQ(d.elementos[3].relleno, QStringLiteral("#00ff00"));
    EXPECT_EQ(d.elementos[4].tamano, 0.5);

    // A non-object document gets the name "Dibujo", which differs from the default nuevoDibujo
    // uses below.
    EXPECT_EQ(normalizarDibujo(Json::array()).nombre, "Dibujo");
    Dibujo vertical = nuevoDibujo(QStringLiteral("  Casa  "), QStringLiteral("A1"), QStringLiteral("vertical"), 50);
    EXPECT_EQ(vertical.nombre, "Casa");
    // A1 held vertical is 594 × 841 mm; at 1:50 that is 594·50/1000 = 29.7 m by 841·50/1000 =
    // 42.05 m real.
    EXPECT_EQ(tamanoHoja(vertical), QSizeF(594, 841));
    EXPECT_EQ(tamanoReal(vertical), QSizeF(29.7, 42.05));
    EXPECT_EQ(nuevoDibujo(QStringLiteral(" ")).nombre, "Dibujo sin título");
}

TEST(NormalizarDibujo, CapaHuerfanaVaALaDeSuTipoOALaPrimera)
{
    // The layer without an id is dropped and the one without a name is called "Capa". An element
    // whose layer is gone moves to the layer of its type if it exists (the wall to "c-mur");
    // otherwise it moves to the first layer (the text to "propia").
    const Dibujo d = normalizarDibujo(Json::parse(R"({
        "capas":[{"id":"propia","nombre":"Mía"},{"id":"c-mur"},{"nombre":"sin id"}],
        "elementos":[
          {"id":"m","tipo":"muro","capa":"borrada"},
          {"id":"t","tipo":"texto","capa":"borrada"},
          {"id":"l","tipo":"linea","capa":"propia"}
        ]})"));
    ASSERT_EQ(d.capas.size(), 2u);
    EXPECT_EQ(d.capas[1].nombre, "Capa");
    EXPECT_EQ(d.elemento("m")->capa, "c-mur");
    EXPECT_EQ(d.elemento("t")->capa, "propia");
    EXPECT_EQ(d.elemento("l")->capa, "propia");
    // An empty layer list is not kept: the six default layers come back.
    EXPECT_EQ(normalizarDibujo(Json::parse(R"({"capas":[]})")).capas.size(), 6u);
}

TEST(NormalizarDibujo, IdsFaltantesORepetidosSonLosMismosEnCadaLectura)
{
    // The first element has no id, "d-0" is taken, and "x" appears twice. Generated ids must be
    // deterministic so that two reads of one file give equal drawings.
    const Json datos = Json::parse(R"({"elementos":[
        {"tipo":"muro","a":{"x":0,"y":0},"b":{"x":4,"y":0}},
        {"id":"d-0","tipo":"linea"},
        {"id":"x","tipo":"linea"},
        {"id":"x","tipo":"linea"}
    ]})");
    const Dibujo uno = normalizarDibujo(datos);
    const Dibujo dos = normalizarDibujo(datos);
    EXPECT_EQ(uno, dos);
    QSet<QString> ids;
    for (const ElementoDibujo& e : uno.elementos)
        ids.insert(e.id);
    EXPECT_EQ(ids.size(), 4) << "every id is distinct, and none takes the one an element already has";
    EXPECT_EQ(uno.elementos[1].id, "d-0");
    // The first "x" keeps its id, so only the later duplicate is renamed.
    EXPECT_EQ(uno.elementos[2].id, "x");
}

TEST(NormalizarDibujo, AberturasSiguenASuMuroYReleerNoCambiaNada)
{
    // The wall is only 0.2 m long. Opening "q" names a missing wall and "r" a non-string one, so
    // both are dropped. "v" keeps its wall but has an unknown kind.
    const Dibujo d = normalizarDibujo(Json::parse(R"({"elementos":[
        {"id":"m","tipo":"muro","a":{"x":0,"y":0},"b":{"x":0.2,"y":0}},
        {"id":"p","tipo":"abertura","muro":"m","ancho":0.9,"distancia":5},
        {"id":"q","tipo":"abertura","muro":"nadie"},
        {"id":"r","tipo":"abertura","muro":7},
        {"id":"v","tipo":"abertura","muro":"m","abertura":"otra"}
    ]})"));
    ASSERT_EQ(d.elementos.size(), 3u);
    const ElementoDibujo& p = d.elementos[1];
    EXPECT_DOUBLE_EQ(p.ancho, 0.2) << "an opening wider than its wall takes the wall's length";
    EXPECT_DOUBLE_EQ(p.distancia, 0.1) << "and sits at its middle";
    // Index 2 is "v" after the drops; its unknown kind falls back to "puerta-simple".
    EXPECT_EQ(d.elementos[2].abertura, "puerta-simple");
    const Json una = dibujoAJson(d);
    // Writing, re-reading and writing again must give the same JSON, so the fitted 0.2 m width
    // survives a reload.
    EXPECT_EQ(dibujoAJson(normalizarDibujo(una)), una) << "the 0.3 m minimum width must not undo the fit on reload";
}

TEST(NormalizarDibujo, ConservaLoQueNoConoceYElOrdenDeClaves)
{
    // Unknown keys appear at the top level, in a layer and in an element. There is also a
    // default-valued flag, a guide with an invalid orientation, an empty project id and a
    // thumbnail that is not embedded data.
    const Json datos = Json::parse(R"({"nombre":"Casa","futuro":{"a":1},
        "capas":[{"id":"c-ano","color":"rojo"}],
        "elementos":[{"id":"l","tipo":"linea","a":{"x":1,"y":2},"b":{"x":3,"y":4},"discontinua":false,"nota":"x"}],
        "guias":[{"id":"g1","orientacion":"v","pos":2},{"orientacion":"z"}],
        "proyectoId":"","miniatura":"http://x"})");
    const Json escrito = dibujoAJson(normalizarDibujo(datos));
    EXPECT_EQ(escrito["futuro"], datos["futuro"]);
    EXPECT_EQ(escrito["capas"][0]["color"], "rojo");
    // Defaults are filled in on the only layer; the false "discontinua" is omitted while the
    // unknown "nota" is kept after the known keys.
    EXPECT_EQ(escrito["elementos"][0].dump(),
              R"({"id":"l","tipo":"linea","capa":"c-ano","color":"#111111","grosor":0.35,"opacidad":1.0,)"
              R"("a":{"x":1.0,"y":2.0},"b":{"x":3.0,"y":4.0},"nota":"x"})");
    EXPECT_EQ(escrito["guias"].size(), 1u);
    EXPECT_FALSE(escrito.contains("proyectoId"));
    EXPECT_FALSE(escrito.contains("miniatura"));
    std::vector<std::string> claves;
    for (auto it = escrito.begin(); it != escrito.end(); ++it)
        claves.push_back(it.key());
    // Known keys come out in a fixed order, and keys the reader does not know follow at the end.
    EXPECT_EQ(claves, (std::vector<std::string>{"nombre", "formato", "orientacion", "hojaMm", "escala", "fondo",
                                                "cuadricula", "iman", "unidad", "capas", "elementos", "guias",
                                                "futuro"}));
}

TEST(GeometriaDibujo, PuertasQueSoloSeTocanNoSeSolapan)
{
    // Both doors are 0.9 wide on the same wall. A gap of exactly 0.9 means their edges meet, which
    // is not an overlap. A gap of 0.89 is one, and a gap of 2.0 is not.
    const std::pair<double, bool> casos[] = {{0.9, false}, {0.89, true}, {2.0, false}};
    for (const auto& [separacion, solapadas] : casos) {
        const std::vector<ElementoDibujo> aberturas{puerta("p1", "m", 1), puerta("p2", "m", 1 + separacion)};
        EXPECT_EQ(aberturaSolapada(aberturas[0], aberturas), solapadas) << separacion;
    }
    // Openings on different walls never overlap, even at the same distance.
    const std::vector<ElementoDibujo> otroMuro{puerta("p1", "m", 1), puerta("p2", "n", 1)};
    EXPECT_FALSE(aberturaSolapada(otroMuro[0], otroMuro));
}

TEST(GeometriaDibujo, MarcoYAjusteDeAberturas)
{
    // The door at distance 0.1 would stick out past the wall start. The second opening names a
    // wall that does not exist.
    const std::vector<ElementoDibujo> elementos{muro("m", {0, 0}, {4, 0}, 0.2), puerta("p", "m", 0.1),
                                                puerta("sin", "borrado", 1)};
    const auto marco = marcoAbertura(elementos[1], elementos);
    ASSERT_TRUE(marco);
    // With width 0.9 the door is pushed along until it fits, so its centre lands at 0.45, half its
    // width from the wall start.
    EXPECT_EQ(marco->centro, QPointF(0.45, 0)) << "kept whole on its wall";
    EXPECT_EQ(marco->inicio, QPointF(0, 0));
    // The opening edge sits at 0.102, just past the wall's half-thickness of 0.1.
    EXPECT_NEAR(marco->vano[0].y(), 0.102, 1e-12);
    EXPECT_FALSE(marcoAbertura(elementos[2], elementos));
    // ajustarAberturas drops the orphan and moves the door to the same 0.45 the frame used.
    const auto ajustados = ajustarAberturas(elementos);
    ASSERT_EQ(ajustados.size(), 2u);
    EXPECT_DOUBLE_EQ(ajustados[1].distancia, 0.45);

    // A point 0.2 from the wall axis is found with tolerance 0.15, and its projection lies 1 m
    // along the wall. At 0.3 from the axis no wall is found.
    const auto cercano = muroCercano({1, 0.2}, elementos, 0.15);
    ASSERT_TRUE(cercano);
    EXPECT_DOUBLE_EQ(cercano->distancia, 1);
    EXPECT_FALSE(muroCercano({1, 0.3}, elementos, 0.15));
}

TEST(GeometriaDibujo, GirarRectanguloSegunElAngulo)
{
    ElementoDibujo r;
    r.id = "r";
    r.tipo = TipoElemento::rect;
    r.a = {0, 0};
    r.b = {2, 1};
    r.relleno = QStringLiteral("#ff0000");
    // A quarter turn keeps a rectangle axis-aligned, so it stays a rect: corner (2,1) goes to
    // (-1,2).
    const ElementoDibujo recto = girarElemento(r, {0, 0}, M_PI / 2);
    EXPECT_EQ(recto.tipo, TipoElemento::rect);
    EXPECT_NEAR(recto.b.x(), -1, 1e-12);
    EXPECT_NEAR(recto.b.y(), 2, 1e-12);
    // An eighth turn cannot stay a rect. It becomes a closed four-point polyline with the same id
    // and fill.
    const ElementoDibujo oblicuo = girarElemento(r, {0, 0}, M_PI / 4);
    EXPECT_EQ(oblicuo.tipo, TipoElemento::polilinea);
    EXPECT_TRUE(oblicuo.cerrada);
    EXPECT_EQ(oblicuo.relleno, r.relleno);
    EXPECT_EQ(oblicuo.id, "r");
    ASSERT_EQ(oblicuo.puntos.size(), 4u);
    // Corner (2,1) turned 45° gives x = 2·cos45 − sin45 = √2/2 and y = 2·sin45 + cos45 = 3√2/2.
    EXPECT_NEAR(oblicuo.puntos[2].x, std::sqrt(2) / 2, 1e-12);
    EXPECT_NEAR(oblicuo.puntos[2].y, 3 * std::sqrt(2) / 2, 1e-12);
}

TEST(GeometriaDibujo, EspejarCotaConservaSuLado)
{
    ElementoDibujo cota;
    cota.tipo = TipoElemento::cota;
    cota.a = {0, 0};
    cota.b = {2, 0};
    cota.desplazamiento = 0.5;
    // The third computed point is taken as the dimension line, and its y shows which side of the
    // measured segment it sits on.
    const auto linea = [](const ElementoDibujo& c) {
        const auto puntos = puntosElemento(c, {});
        return puntos[2].y();
    };
    // Mirroring about x = 5 sends 0 to 10 and 2 to 8. The endpoints come back swapped, as a =
    // (8,0) and b = (10,0), and the offset still draws on the same side.
    const ElementoDibujo espejada = espejarElemento(cota, 5);
    EXPECT_EQ(espejada.a, QPointF(8, 0));
    EXPECT_EQ(espejada.b, QPointF(10, 0));
    EXPECT_DOUBLE_EQ(linea(espejada), linea(cota));

    ElementoDibujo arco;
    arco.tipo = TipoElemento::arco;
    arco.desde = 0;
    arco.hasta = M_PI / 2;
    // Mirroring about x = 0 maps an angle t to π − t. The arc from 0 to π/2 becomes π/2 to π, with
    // the ends swapped so desde stays below hasta.
    const ElementoDibujo a2 = espejarElemento(arco, 0);
    EXPECT_DOUBLE_EQ(a2.desde, M_PI / 2);
    EXPECT_DOUBLE_EQ(a2.hasta, M_PI);
}

TEST(GeometriaDibujo, MedidasYContornos)
{
    const std::vector<QPointF> cuadrado{{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    EXPECT_DOUBLE_EQ(areaAmbiente(cuadrado), 12);
    EXPECT_DOUBLE_EQ(perimetroAmbiente(cuadrado), 14);
    EXPECT_EQ(centroide(cuadrado), QPointF(2, 1.5));
    // Three collinear points have no area, yet the centroid is still (2,0) rather than undefined.
    EXPECT_EQ(centroide({{0, 0}, {2, 0}, {4, 0}}), QPointF(2, 0));
    // The same 4 × 3 contour is tried in both windings. An inset of 0.5 must leave 3 × 2 = 6
    // either way.
    for (const auto& contorno : {cuadrado, std::vector<QPointF>(cuadrado.rbegin(), cuadrado.rend())}) {
        const auto dentro = contraerPoligono(contorno, 0.5);
        EXPECT_NEAR(areaAmbiente(dentro), 3 * 2, 1e-12) << "shrinks inward whatever the winding";
    }
    // An L room from (4,4) back to (0,0) is closed, with its inner corner at (2,2).
    const auto l = contornoHabitacion(QStringLiteral("L"), {4, 4}, {0, 0});
    EXPECT_TRUE(l.cerrado);
    EXPECT_EQ(l.puntos[2], QPointF(2, 2));
    // A U room drawn from (0,0) to (4,4) is not closed.
    EXPECT_FALSE(contornoHabitacion(QStringLiteral("U"), {0, 0}, {4, 4}).cerrado);
    // Asking for length 0 gives a 0.05 m wall along the original direction instead of a point.
    EXPECT_EQ(fijarLargoMuro(muro("m", {1, 1}, {1, 3}), 0).b, QPointF(1, 1.05));
}

TEST(ArchivoPlano, IdaYVueltaYErrores)
{
    Dibujo d = nuevoDibujo(QStringLiteral("Casa"));
    d.elementos.push_back(muro("m", {0, 0}, {3, 0}));
    d.referencia = ReferenciaDibujo{};
    d.referencia->archivo = Json{{"id", "abc"}, {"nombre", "plano.png"}};
    d.miniatura = QStringLiteral("data:image/jpeg;base64,AAAA");
    // The explicit length of 12 keeps the embedded NUL and the bytes after it, which a C string
    // would cut off.
    const QByteArray bytes("\x89PNG\0binario", 12);
    // The reference bytes travel inside the file and come back unchanged.
    const ArchivoPlano leido = leerPlano(serializarPlano(d, bytes));
    EXPECT_EQ(leido.referencia, bytes);
    // The thumbnail is not stored in the file, so the loaded drawing must equal the original with
    // the thumbnail cleared.
    Dibujo sinMiniatura = d;
    sinMiniatura.miniatura.clear();
    EXPECT_EQ(dibujoAJson(leido.dibujo), dibujoAJson(sinMiniatura));
    EXPECT_EQ(leido.dibujo, sinMiniatura);

    // Saving a drawing that points at a reference file but has no bytes for it drops the reference
    // on load.
    EXPECT_FALSE(leerPlano(serializarPlano(d, std::nullopt)).dibujo.referencia)
        << "a reference without its bytes is removed";
    // Invalid JSON has its own message. A wrong container or a non-object both give the general
    // format message.
    const std::pair<QByteArray, QString> errores[] = {
        {"{no", QStringLiteral("El archivo no es un plano de Vellisca Paint (no es JSON válido).")},
        {R"({"formato":"vellisca-paint","dibujo":{}})",
         QStringLiteral("El archivo no es un plano de Vellisca Paint (.veplano).")},
        {"[]", QStringLiteral("El archivo no es un plano de Vellisca Paint (.veplano).")},
    };
    for (const auto& [texto, mensaje] : errores)
        EXPECT_EQ(mensajeDe([&] { leerPlano(texto); }), mensaje) << texto.toStdString();

    // A newer version number must not stop the read. An oversized embedded thumbnail is discarded
    // rather than kept.
    Json otro = Json::parse(serializarPlano(d, bytes).toStdString());
    otro["version"] = 2;
    otro["dibujo"]["miniatura"] = "data:image/jpeg;base64," + std::string(120000, 'A');
    const ArchivoPlano version2 = leerPlano(QByteArray::fromStdString(otro.dump()));
    EXPECT_EQ(version2.dibujo.nombre, "Casa") << "a newer version is read as far as it is understood";
    EXPECT_TRUE(version2.dibujo.miniatura.isEmpty());
    // A reference whose base64 cannot be decoded is dropped instead of failing the whole load.
    otro["referenciaBase64"] = "no es base64!";
    EXPECT_FALSE(leerPlano(QByteArray::fromStdString(otro.dump())).dibujo.referencia);
}

} // namespace
