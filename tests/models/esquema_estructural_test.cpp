/*
 * Tests the structural grid scheme: axis naming, default schemes, grid edits, derived beams,
 * columns and slab panels, new composition prisms, repair of stored JSON, and the repository round
 * trip. Editing functions return a new scheme and leave the input untouched. That is why a scheme
 * can be compared with itself after a call that should change nothing. Rejected edits throw Error,
 * and the local mensajeDe turns that into the expected message.
 */
#include "base/error.h"
#include "almacen_temporal.h"
#include "models/esquema_estructural.h"
#include "models/repositorio_esquemas.h"
#include "store/colecciones.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

// Collects axis positions in order so that a whole grid can be compared with one vector.
std::vector<double> posiciones(const std::vector<EjeEstructural>& ejes)
{
    std::vector<double> p;
    for (const auto& e : ejes)
        p.push_back(e.pos);
    return p;
}

QStringList nombres(const std::vector<EjeEstructural>& ejes)
{
    QStringList n;
    for (const auto& e : ejes)
        n << e.nombre;
    return n;
}

// Runs the action and returns the message of any Error it throws, or an empty string if it returns
// normally. Other exception types are not caught.
QString mensajeDe(const std::function<void()>& accion)
{
    try {
        accion();
    } catch (const Error& error) {
        return error.mensaje();
    }
    return QString();
}

} // namespace

TEST(EsquemaEstructural, NombresDeEjes)
{
    struct Caso {
        int indice;
        bool letras;
        const char* nombre;
    };
    // Letter names work like spreadsheet columns: 0 is A, 25 is Z, 26 is AA, 701 is ZZ and 702 is
    // AAA. Number names start at 1.
    for (const Caso& c : {Caso{0, true, "A"}, Caso{25, true, "Z"}, Caso{26, true, "AA"}, Caso{27, true, "AB"},
                          Caso{701, true, "ZZ"}, Caso{702, true, "AAA"}, Caso{0, false, "1"}, Caso{11, false, "12"}}) {
        SCOPED_TRACE(c.indice);
        EXPECT_EQ(axisName(c.indice, c.letras), QString::fromLatin1(c.nombre));
    }
}

TEST(EsquemaEstructural, EsquemaNuevoPorDefecto)
{
    // A blank name gets the default. The grid is X axes 0, 6, 12 and 18 numbered 1 to 4, and Y
    // axes 0, 5 and 10 lettered A to C.
    const EsquemaEstructural e = newScheme(QStringLiteral("  "));
    EXPECT_EQ(e.nombre, QStringLiteral("Esquema estructural"));
    EXPECT_EQ(posiciones(e.ejesX), (std::vector<double>{0, 6, 12, 18}));
    EXPECT_EQ(nombres(e.ejesX), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(posiciones(e.ejesY), (std::vector<double>{0, 5, 10}));
    EXPECT_EQ(nombres(e.ejesY), (QStringList{"A", "B", "C"}));
    // Three 3 m levels give four elevations, from the ground at 0 to 9.
    EXPECT_EQ(levelElevations(e), (std::vector<double>{0, 3, 6, 9}));
    EXPECT_EQ(e.niveles[2].nombre, QStringLiteral("Nivel 3"));
    EXPECT_EQ(e.tipoLosa, QStringLiteral("aligerada"));
    EXPECT_EQ(e.direccionLosa, QStringLiteral("y"));
    EXPECT_TRUE(e.ejesX[0].id.startsWith(QStringLiteral("eje-")));
    EXPECT_NE(e.ejesX[0].id, e.ejesX[1].id);
    EXPECT_TRUE(e.niveles[0].id.startsWith(QStringLiteral("niv-")));
    // Asking for a "madera" system turns the default slab into "clt".
    EXPECT_EQ(newScheme(QStringLiteral("x"), {6}, {5}, 1, 3, QStringLiteral("madera")).tipoLosa, QStringLiteral("clt"));

    // A one-way slab spanning in y rests on principal beams along the lettered axes.
    const auto vigas = schemeBeams(e);
    // Beams run along every axis over every bay of the other direction: 4 X axes × 2 Y bays plus 3
    // Y axes × 3 X bays = 17.
    ASSERT_EQ(vigas.size(), 4u * 2 + 3u * 3);
    for (const VigaEstructural& v : vigas)
        EXPECT_EQ(v.principal, v.dir == QLatin1String("x")) << v.clave.toStdString();
    // The first beam lies on the first X axis between Y axes A and B. Its key names its axis
    // first, then the two axes it spans.
    EXPECT_EQ(vigas[0].clave, claveViga(e.ejesX[0].id, e.ejesY[0].id, e.ejesY[1].id));
    // One column stands at each crossing: 4 × 3 = 12.
    EXPECT_EQ(schemeColumns(e).size(), 12u);
    EXPECT_EQ(spansOf(e.ejesX), (std::vector<double>{6, 6, 6}));
    // Principal beams span the 6 m X bays and secondary ones the 5 m Y bays, and the slab spanning
    // in y covers 5 m.
    EXPECT_EQ(maxBeamSpan(e, true), 6);
    EXPECT_EQ(maxBeamSpan(e, false), 5);
    EXPECT_EQ(slabSpan(e), 5);
}

TEST(EsquemaEstructural, EdicionDeLaReticula)
{
    const EsquemaEstructural e = newScheme(QString());
    const QString x = QStringLiteral("x");

    // Changing the first bay to 7.5 shifts every later axis by 1.5.
    EXPECT_EQ(posiciones(setSpan(e, x, 0, 7.5).ejesX), (std::vector<double>{0, 7.5, 13.5, 19.5}));
    EXPECT_EQ(setSpan(e, x, 3, 7.5), e); // no span after the last axis
    // Widths of 0.4, 61 and NaN are refused.
    for (double luz : {0.4, 61.0, std::nan("")})
        EXPECT_EQ(mensajeDe([&] { setSpan(e, x, 0, luz); }), mensajeLuz) << luz;

    // An axis cannot come closer than 0.5 to a neighbour. Moving axis 2 to 0.2 stops at 0.5, and
    // moving it to 20 stops at 11.5, just before axis 3 at 12.
    EXPECT_EQ(moveAxis(e, x, e.ejesX[1].id, 0.2).ejesX[1].pos, 0.5);
    EXPECT_EQ(moveAxis(e, x, e.ejesX[1].id, 20).ejesX[1].pos, 11.5);
    EXPECT_EQ(moveAxis(e, x, e.ejesX[0].id, -3.456).ejesX[0].pos, -3.46); // halves and negatives to 2 decimals
    EXPECT_EQ(moveAxis(e, x, QStringLiteral("nadie"), 3), e);

    // A user's own name survives renumbering; automatic ones follow the new order.
    const EsquemaEstructural nombrado = renameAxis(e, x, e.ejesX[3].id, QStringLiteral("  Ax  "));
    // The new axis at 3 is inserted in sorted order.
    const EsquemaEstructural anadido = addAxis(nombrado, x, 3);
    EXPECT_EQ(posiciones(anadido.ejesX), (std::vector<double>{0, 3, 6, 12, 18}));
    EXPECT_EQ(nombres(anadido.ejesX), (QStringList{"1", "2", "3", "4", "Ax"}));
    EXPECT_EQ(nombres(addAxis(e, x, 3).ejesX), (QStringList{"1", "2", "3", "4", "5"}));
    // 5.8 would sit only 0.2 from the axis at 6, so it is refused.
    EXPECT_EQ(mensajeDe([&] { addAxis(e, x, 5.8); }), mensajeSeparacionEjes);

    // Names are cut to four characters, and a blank name becomes "?".
    EXPECT_EQ(renameAxis(e, x, e.ejesX[0].id, QStringLiteral("Fachada")).ejesX[0].nombre, QStringLiteral("Fach"));
    EXPECT_EQ(renameAxis(e, x, e.ejesX[0].id, QStringLiteral("   ")).ejesX[0].nombre, QStringLiteral("?"));

    // Removing an axis takes its removed columns and beams along.
    EsquemaEstructural q = toggleColumn(e, e.ejesX[1].id, e.ejesY[1].id);
    q = toggleColumn(q, e.ejesX[2].id, e.ejesY[1].id);
    q = toggleBeam(q, claveViga(e.ejesY[0].id, e.ejesX[0].id, e.ejesX[1].id));
    // Removing axis 2 drops the removed column on it and the removed beam that ended at it. The
    // column on axis 3 stays.
    const EsquemaEstructural quitado = removeAxis(q, x, e.ejesX[1].id);
    EXPECT_EQ(nombres(quitado.ejesX), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(quitado.columnasQuitadas, QStringList{claveColumna(e.ejesX[2].id, e.ejesY[1].id)});
    EXPECT_TRUE(quitado.vigasQuitadas.isEmpty());
    // Toggling the same column twice gives back the original scheme.
    EXPECT_EQ(toggleColumn(toggleColumn(e, e.ejesX[1].id, e.ejesY[1].id), e.ejesX[1].id, e.ejesY[1].id), e);
    const EsquemaEstructural dosEjes = removeAxis(e, QStringLiteral("y"), e.ejesY[2].id);
    // Removing a second Y axis would leave a single one, which is refused.
    EXPECT_EQ(mensajeDe([&] { removeAxis(dosEjes, QStringLiteral("y"), dosEjes.ejesY[0].id); }), mensajeMinimoEjes);
}

TEST(EsquemaEstructural, EjesFueraDeRangoSeRechazan)
{
    // 33 spans of 30 m reach 990 m: one more stretch would be clamped and lose axes on the next read.
    const EsquemaEstructural largo = newScheme(QString(), std::vector<double>(33, 30));
    EXPECT_EQ(mensajeDe([&] { setSpan(largo, QStringLiteral("x"), 0, 60); }), mensajeRangoEjes);
    EXPECT_EQ(mensajeDe([&] { addAxis(largo, QStringLiteral("x"), 1000.01); }), mensajeRangoEjes);
    EXPECT_EQ(mensajeDe([&] { addAxis(largo, QStringLiteral("y"), -1200); }), mensajeRangoEjes);
    // 1000 is still inside the allowed range, as the bound itself.
    EXPECT_NO_THROW(addAxis(largo, QStringLiteral("x"), 1000));
}

TEST(EsquemaEstructural, VoladosPanosYContorno)
{
    // A single 6 × 5 bay with an overhang of 2 on the side "n".
    EsquemaEstructural e = newScheme(QString(), {6}, {5}, 1);
    e.volados.n = 2;
    // The outline is x, y, width and length. Overhang "n" reaches y = −2, so the length is 5 + 2 =
    // 7.
    EXPECT_EQ(schemeOutline(e), (RectanguloPlanta{0, -2, 6, 7}));
    const auto panos = slabPanels(e);
    ASSERT_EQ(panos.size(), 2u);
    EXPECT_TRUE(panos[0].volado);
    EXPECT_EQ(panos[0].largo, 2);
    EXPECT_FALSE(panos[1].volado);
    EXPECT_EQ(panos[1].ancho, 6);

    // Overhangs of 1, 1.5, 2 and 0.5 widen the plan to −0.5..8 by −1..6.5. That is width 6 + 2 +
    // 0.5 = 8.5 and length 5 + 1 + 1.5 = 7.5.
    e.volados = {1, 1.5, 2, 0.5};
    EXPECT_EQ(schemeOutline(e), (RectanguloPlanta{-0.5, -1, 8.5, 7.5}));
    // With overhangs on all four sides, the panels form a 3 × 3 grid around the bay.
    EXPECT_EQ(slabPanels(e).size(), 9u);
}

TEST(EsquemaEstructural, PrismasNuevos)
{
    EsquemaEstructural e = newScheme(QString());
    // The first prism covers the whole 18 × 10 grid and all three levels, 9 m high.
    const PrismaComposicion principal = newPrism(e);
    EXPECT_EQ(principal.nombre, QStringLiteral("Volumen principal"));
    EXPECT_EQ((std::vector<double>{principal.x, principal.y, principal.ancho, principal.largo, principal.alto}),
              (std::vector<double>{0, 0, 18, 10, 9}));
    EXPECT_TRUE(principal.id.startsWith(QStringLiteral("pri-")));
    e.prismas.push_back(principal);
    // Once a prism exists, the next one is a smaller volume numbered after the existing count.
    const PrismaComposicion segundo = newPrism(e);
    EXPECT_EQ(segundo.nombre, QStringLiteral("Volumen 2"));
    EXPECT_EQ((std::vector<double>{segundo.x, segundo.y, segundo.ancho, segundo.largo, segundo.alto}),
              (std::vector<double>{3.7, 10.5, 7.2, 5, 4.5}));
    EXPECT_EQ(segundo.color, QStringLiteral("#dedede"));
    // A subtraction prism gets its own name, colour and a raised base z.
    const PrismaComposicion hueco = newPrism(e, QStringLiteral("sustraccion"));
    EXPECT_EQ(hueco.nombre, QStringLiteral("Sustracción 2"));
    EXPECT_EQ((std::vector<double>{hueco.x, hueco.y, hueco.ancho, hueco.largo, hueco.alto, hueco.z}),
              (std::vector<double>{10.8, -1, 5.4, 5, 4.5, 4.5}));
    EXPECT_EQ(hueco.color, QStringLiteral("#e0368a"));
}

TEST(EsquemaEstructural, NormalizarReparaLoGuardado)
{
    // Nearly every field is broken or out of range, including lists that mix valid and invalid
    // entries.
    const Json crudo = Json::parse(R"({
        "nombre": 5, "sistema": "acero", "tipoLosa": "maciza",
        "ejesX": [{"id": "x1", "pos": 3}],
        "ejesY": [{"id": "a", "nombre": "Norte", "pos": 0}, {"id": "b", "pos": 0.3}, {"id": "c", "pos": 7},
                  {"nombre": "sin id"}],
        "niveles": [{"id": "n1", "altura": 40}, {"id": "n2", "altura": "alto"}],
        "columnasQuitadas": ["x1|a", 3],
        "vigasQuitadas": ["cualquier cosa", null],
        "direccionLosa": "X",
        "volados": {"n": -1, "s": 12, "e": "2"},
        "cimentacion": "pilotes",
        "secciones": {"columna": {"b": 1, "h": 400, "manual": "si"}, "losa": {"h": 2, "manual": true}},
        "prismas": [{"id": "p", "x": 5e9, "ancho": 0, "operacion": "sustraccion", "color": "#abc"}, {"x": 1}],
        "proyectoId": "", "miniatura": "http://x"
    })");
    const EsquemaEstructural e = normalizeScheme(crudo);
    EXPECT_EQ(e.nombre, nombreEsquemaPorDefecto);
    EXPECT_EQ(e.sistema, QStringLiteral("acero"));
    // The concrete slab "maciza" is replaced by the steel system's "colaborante".
    EXPECT_EQ(e.tipoLosa, QStringLiteral("colaborante")); // a concrete slab in a steel scheme
    // One X axis is not a grid: two fresh ones; the removed column named the dropped axis and goes too.
    EXPECT_EQ(posiciones(e.ejesX), (std::vector<double>{0, 5}));
    EXPECT_NE(e.ejesX[0].id, QStringLiteral("x1"));
    EXPECT_TRUE(e.columnasQuitadas.isEmpty());
    // The Y axis without an id is also dropped, leaving 0 and 7.
    EXPECT_EQ(posiciones(e.ejesY), (std::vector<double>{0, 7})); // 0.3 is too close to 0
    EXPECT_EQ(nombres(e.ejesY), (QStringList{"Nort", "C"}));
    ASSERT_EQ(e.niveles.size(), 2u);
    // A level height of 40 is clamped to 12, and the non-numeric one falls back to 3.
    EXPECT_EQ(e.niveles[0].altura, 12);
    EXPECT_EQ(e.niveles[1].altura, 3);
    EXPECT_EQ(e.niveles[1].nombre, QStringLiteral("Nivel 2"));
    // A removed-beam key is kept as long as it is a string, while the null is dropped.
    EXPECT_EQ(e.vigasQuitadas, QStringList{QStringLiteral("cualquier cosa")});
    EXPECT_EQ(e.direccionLosa, QStringLiteral("y"));
    // The overhang "n" of −1 becomes 0, "s" of 12 is clamped to 10, and the string "e" becomes 0.
    EXPECT_EQ(e.volados, (Volados{0, 10, 0, 0}));
    EXPECT_EQ(e.cimentacion, QStringLiteral("aisladas"));
    // Column width 1 rises to 5 and depth 400 falls to 300. A "manual" flag that is not a boolean
    // becomes false.
    EXPECT_EQ(e.secciones.columna, (SeccionElemento{5, 300, false}));
    EXPECT_EQ(e.secciones.vigaPrincipal, (SeccionElemento{25, 50, false}));
    EXPECT_EQ(e.secciones.losa, (SeccionLosa{3, true}));
    ASSERT_EQ(e.prismas.size(), 1u);
    // x of 5e9 is clamped to 1000 and width 0 raised to 0.2. The colour "#abc" is not accepted and
    // is replaced. The prism without an id is dropped.
    EXPECT_EQ(e.prismas[0].x, 1000);
    EXPECT_EQ(e.prismas[0].ancho, 0.2);
    EXPECT_EQ(e.prismas[0].operacion, QStringLiteral("sustraccion"));
    EXPECT_EQ(e.prismas[0].color, QStringLiteral("#fad02c"));
    EXPECT_TRUE(e.proyectoId.isEmpty());
    EXPECT_TRUE(e.miniatura.isEmpty());

    // A kept removed column survives; nothing that is not an object breaks the read; a repaired scheme is stable.
    EsquemaEstructural bueno = newScheme(QStringLiteral("Bloque"));
    bueno = toggleColumn(bueno, bueno.ejesX[1].id, bueno.ejesY[1].id);
    EXPECT_EQ(normalizeScheme(esquemaAJson(bueno)), bueno);
    // A non-object input still yields a usable scheme with the minimum two X axes.
    EXPECT_EQ(normalizeScheme(Json("texto")).ejesX.size(), 2u);
    // Repairing the written JSON of an already repaired scheme must give the same JSON.
    EXPECT_EQ(normalizarDatosEsquema(esquemaAJson(e)), esquemaAJson(e));
}

TEST(EsquemaEstructural, LaColeccionGuardaYReparaAlLeer)
{
    // Provides the temporary store that the repository and the direct write below both use.
    AlmacenTemporal almacen;
    const RepositorioDocumentos esquemas = repositorioEsquemas();
    const EsquemaEstructural e = newScheme(QStringLiteral("Bloque A"));
    // An empty id asks the repository to create one, prefixed "esq-".
    const QString id = esquemas.guardar(QString(), esquemaAJson(e));
    EXPECT_TRUE(id.startsWith(QStringLiteral("esq-")));
    EXPECT_EQ(normalizeScheme(esquemas.leer(id)->datos), e);
    // A record written by anything else comes back whole.
    almacen->guardar(colecciones::esquemas, QStringLiteral("esq-roto"), Json::parse(R"({"ejesX": 3, "niveles": []})"));
    const auto roto = esquemas.leer(QStringLiteral("esq-roto"));
    ASSERT_TRUE(roto);
    // Reading through the repository repairs it: the bad X axis list becomes two axes, and the
    // empty level list becomes three levels.
    EXPECT_EQ(roto->datos["ejesX"].size(), 2u);
    EXPECT_EQ(roto->datos["niveles"].size(), 3u);
    EXPECT_EQ(esquemas.listar().size(), 2u);
    esquemas.eliminar(id);
    EXPECT_FALSE(esquemas.leer(id));
}
