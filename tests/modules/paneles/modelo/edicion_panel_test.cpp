/*
 * Unit tests of the panel model functions, which take and return panel JSON: geometria_panel for
 * handles, resizing, rotation, picking and groups; iman_panel for snapping to margins, guides,
 * elements, the grid and the layout grid; and operaciones_panel for layer order, grouping,
 * cloning, deleting, cutting, aligning and distributing. The helpers build a 420 × 297 sheet, add
 * rectangles with fixed ids, and read back ids and numbers. Array order is back to front: a later
 * element is drawn in front, as the picking test shows.
 */
#include "base/campos_json.h"
#include "models/panel.h"
#include "modules/paneles/modelo/geometria_panel.h"
#include "modules/paneles/modelo/iman_panel.h"
#include "modules/paneles/modelo/operaciones_panel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vellisca;
using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
namespace g = geometria_panel;
namespace op = operaciones_panel;

namespace {

// A3 landscape, 420 × 297, with 20 mm margins and one composition column so the snap lines are few and known.
Json hoja()
{
    // The 20 mm margins leave a usable area from (20, 20) to (400, 277).
    Json p = createPanel(u"Prueba"_s, u"A3"_s, u"horizontal"_s);
    p["margenes"] = {{"superior", 20}, {"inferior", 20}, {"izquierdo", 20}, {"derecho", 20}};
    p["reticula"] = {{"columnas", 1}, {"filas", 1}, {"medianil", 5}};
    return p;
}

Json rect(const QString& id, double x, double y, double w, double h, double rotacion = 0)
{
    Json e = newShapeElement(u"rect"_s, x, y, w, h);
    e["id"] = id.toStdString();
    e["rotacion"] = rotacion;
    return e;
}

// The panel is taken by value, so each call returns a new panel with the elements appended after
// the existing ones.
Json con(Json panel, std::vector<Json> elementos)
{
    for (Json& e : elementos)
        panel["elementos"].push_back(e);
    return panel;
}

QStringList orden(const Json& panel)
{
    QStringList ids;
    for (const Json& e : panel.at("elementos"))
        ids.push_back(textoCampo(e, "id"));
    return ids;
}

// -1 stands for a missing or non-numeric field.
double n(const Json& e, const char* clave)
{
    return numeroCampo(e, clave).value_or(-1);
}

// Returns null when no element has the id. Callers dereference it only for ids they know are
// present.
const Json* buscar(const Json& panel, const QString& id)
{
    for (const Json& e : panel.at("elementos"))
        if (textoCampo(e, "id") == id)
            return &e;
    return nullptr;
}

} // namespace

TEST(GeometriaPanel, RedimensionarEnElMarcoGiradoYSusReglasDeProporcion)
{
    // 40 × 20 turned 90°: its own width runs down the screen; the `e` handle grows it there, the `o` edge stays.
    const Json girado = rect(u"a"_s, 100, 100, 40, 20, 90);
    const QPointF bordeO = g::posicionAsa(girado, -1, 0);
    const QPointF asaE = g::posicionAsa(girado, 1, 0);
    EXPECT_NEAR(asaE.x(), 120, 1e-9);
    EXPECT_NEAR(asaE.y(), 130, 1e-9);
    // Pulling e 10 mm further down the screen lengthens the width from 40 to 50 while the o edge
    // stays at (120, 90).
    const Json estirado = g::redimensionar(girado, 1, 0, asaE + QPointF(0, 10), false);
    EXPECT_NEAR(n(estirado, "ancho"), 50, 1e-9);
    EXPECT_NEAR(n(estirado, "alto"), 20, 1e-9);
    const QPointF bordeDespues = g::posicionAsa(estirado, -1, 0);
    EXPECT_NEAR(bordeDespues.x(), bordeO.x(), 1e-9);
    EXPECT_NEAR(bordeDespues.y(), bordeO.y(), 1e-9);

    // A 100 × 50 image at the origin, 2:1. In the last case the pointer at (110, 60) lies past the
    // opposite corner at (100, 50), so both sizes clamp to 1.
    Json imagen = newImageElement(0, 0, 100, 50);
    struct Caso {
        int hx, hy;
        bool mayus;
        QPointF puntero;
        double ancho, alto;
    };
    const Caso casos[] = {
        {1, 1, false, {120, 50}, 120, 60},  // an image corner keeps the proportion
        {1, 1, true, {120, 50}, 120, 50},   // Shift frees it
        {1, 0, false, {120, 25}, 120, 50},  // a side crops
        {1, 0, true, {120, 25}, 120, 60},   // a side with Shift follows the old ratio
        {-1, -1, true, {110, 60}, 1, 1},    // never under 1 mm
    };
    for (const Caso& c : casos) {
        const Json r = g::redimensionar(imagen, c.hx, c.hy, c.puntero,
                                        g::mantieneProporcion(imagen, c.hx, c.hy, c.mayus));
        EXPECT_NEAR(n(r, "ancho"), c.ancho, 1e-9) << c.hx << "," << c.hy << " mayus " << c.mayus;
        EXPECT_NEAR(n(r, "alto"), c.alto, 1e-9) << c.hx << "," << c.hy << " mayus " << c.mayus;
    }
    // Plans and north arrows always keep it; other kinds only with Shift.
    const Json plano = newPlanElement(0, 0, 100, 50, u"d1"_s, Json{{"x", 0}, {"y", 0}, {"ancho", 10}, {"alto", 5}});
    EXPECT_TRUE(g::mantieneProporcion(plano, 1, 1, true));
    EXPECT_FALSE(g::mantieneProporcion(girado, 1, 1, false));
    EXPECT_TRUE(g::mantieneProporcion(girado, 1, 1, true));
}

TEST(GeometriaPanel, AsasSegunElTipo)
{
    auto ids = [](const Json& e) {
        QStringList r;
        for (const auto& a : g::asasDe(e))
            r.push_back(a.id);
        return r.join(u' ');
    };
    // Lines and text get only the two side handles, e and o. The north graphic gets only the four
    // corners. A rectangle gets all eight, clockwise from no.
    EXPECT_EQ(ids(newShapeElement(u"linea"_s, 0, 0, 50, 4)), u"e o"_s);
    EXPECT_EQ(ids(newTextElement(0, 0)), u"e o"_s);
    EXPECT_EQ(ids(newGraphicElement(u"norte"_s, 0, 0, 20, 20)), u"no ne se so"_s);
    EXPECT_EQ(ids(rect(u"r"_s, 0, 0, 10, 10)), u"no n ne e se s so o"_s);
}

TEST(GeometriaPanel, AnguloDeGiroRedondeaAntesDeNormalizarYPasosDe15)
{
    const Json e = rect(u"a"_s, 0, 0, 20, 20); // centre (10, 10)
    // The pointer is 50 mm from the centre at (angle − 90°), so 0° points straight up the screen,
    // where y decreases.
    auto puntero = [](double grados) {
        // The handle direction for an angle: the pointer at (angle − 90°) from the centre.
        const double a = (grados - 90) * 3.14159265358979323846 / 180;
        return QPointF(10 + 50 * std::cos(a), 10 + 50 * std::sin(a));
    };
    struct Caso {
        double hacia;
        double paso;
        double angulo;
    };
    // The angle is rounded to 0.1° first: −0.04 becomes −0.0, which normalises to 0, while −0.06
    // becomes −0.1, which is 359.9. With steps of 15, 37 gives 30 and 38 gives 45; −7 gives 0 and
    // −8 gives −15, which is 345.
    const Caso casos[] = {
        {-0.04, 0, 0.0}, // 359.96° is stored as 0, not 360
        {-0.06, 0, 359.9}, {90, 0, 90},      {45.04, 0, 45.0},
        {37, 15, 30},      {38, 15, 45},     {-7, 15, 0},      {-8, 15, 345},
    };
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(g::anguloGiro(e, puntero(c.hacia), c.paso), c.angulo) << c.hacia << " paso " << c.paso;
}

TEST(GeometriaPanel, ElegirMarcoYGrupos)
{
    Json a = rect(u"a"_s, 10, 10, 20, 20);
    Json b = rect(u"b"_s, 20, 20, 20, 20);
    Json oculto = rect(u"oculto"_s, 20, 20, 20, 20);
    oculto["oculto"] = true;
    Json bloqueado = rect(u"bloq"_s, 20, 20, 20, 20);
    bloqueado["bloqueado"] = true;
    Json linea = newShapeElement(u"linea"_s, 100, 100, 50, 0.5);
    linea["id"] = "linea";
    linea["alto"] = 0.5;
    Json c = rect(u"c"_s, 200, 200, 10, 10);
    Json d = rect(u"d"_s, 250, 200, 10, 10);
    c["grupo"] = d["grupo"] = "g1";
    const Json p = con(hoja(), {a, b, oculto, bloqueado, linea, c, d});

    // The hidden and locked rects are later in the array, in front of b, and cover (25, 25), yet b
    // is picked because those two are skipped.
    EXPECT_EQ(g::elegir(p, {25, 25}, 0).value_or(u"-"_s), u"b"_s) << "the frontmost visible, unlocked element";
    EXPECT_EQ(g::elegir(p, {12, 12}, 0).value_or(u"-"_s), u"a"_s);
    // The line spans y 100–100.5. A pointer at 101.9 still picks it; one at 102.6 is out of reach.
    EXPECT_EQ(g::elegir(p, {125, 101.9}, 0.1).value_or(u"-"_s), u"linea"_s) << "lines get 2 mm to spare";
    EXPECT_FALSE(g::elegir(p, {125, 102.6}, 0.1));
    // The frame 0–45 wholly contains a, b, the hidden rect and the locked rect; only a and b come
    // back.
    EXPECT_EQ(g::enMarco(p, QRectF(0, 0, 45, 45)), (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(g::expandirGrupos(p, {u"c"_s}), (QStringList{u"c"_s, u"d"_s}));
}

TEST(ImanPanel, EmpatesDeLineasYCuadriculaDeRespaldo)
{
    Json p = hoja();
    // A vertical guide at x = 24, 4 mm inside the left margin line at 20, and a visible 10 mm
    // grid.
    p["guias"] = Json::array({{{"id", "g1"}, {"orientacion", "v"}, {"pos", 24}}});
    p["ayudas"]["verCuadricula"] = true;
    p["ayudas"]["cuadricula"] = 10;
    const Json otro = rect(u"otro"_s, 300, 100, 40, 40);
    const Json movil = rect(u"movil"_s, 0, 0, 10, 10);
    p = con(p, {otro, movil});

    struct Caso {
        const char* nombre;
        QRectF caja;
        double dx, dy;
        std::optional<double> lineaV, lineaH;
    };
    const Caso casos[] = {
        // 22 is 2 mm from the margin at 20 and from the guide at 24: the margin comes first among the lines.
        {"empate entre lineas", QRectF(22, 200, 10, 10), -2, 0, 20.0, std::nullopt},
        // left 21 and right 209: both 1 mm from a line; the left edge is looked at first.
        {"empate entre valores", QRectF(21, 200, 188, 7), -1, 0, 20.0, std::nullopt},
        // nothing near on x, so the left edge goes to the 10 mm grid; y meets the other element's top.
        {"cuadricula", QRectF(53, 98, 10, 10), -3, 2, std::nullopt, 100.0},
        {"nada cerca", QRectF(55, 155, 10, 10), 0, 0, std::nullopt, std::nullopt},
        // the other element's centre line (x = 320) is nearer than anything else
        {"centro de otro", QRectF(314.5, 200, 10, 10), 0.5, 0, 320.0, std::nullopt},
    };
    for (const Caso& c : casos) {
        // A reach of 3 mm, with the moving element excluded from the snap targets.
        const AjusteIman a = ajustarCaja(p, c.caja, 3, {u"movil"_s});
        EXPECT_NEAR(a.dx, c.dx, 1e-9) << c.nombre;
        EXPECT_NEAR(a.dy, c.dy, 1e-9) << c.nombre;
        EXPECT_EQ(a.lineaV, c.lineaV) << c.nombre;
        EXPECT_EQ(a.lineaH, c.lineaH) << c.nombre;
    }
    // The moving element's own edges are not lines, and hidden guides are not either.
    p["ayudas"]["verGuias"] = false;
    p["ayudas"]["verCuadricula"] = false;
    // The box's right edge at 10 coincides with movil's own right edge, yet no line is reported.
    // The next box's left edge at 25 is 1 mm from the hidden guide at 24, and nothing snaps.
    EXPECT_FALSE(ajustarCaja(p, QRectF(1, 150, 9, 9), 0.5, {u"movil"_s}).lineaV);
    EXPECT_FALSE(ajustarCaja(p, QRectF(25, 150, 5, 5), 1.5, {u"movil"_s}).lineaV);
}

TEST(ImanPanel, ColumnasYFilasDeLaReticula)
{
    Json p = hoja(); // usable 380 × 257 from (20, 20)
    p["reticula"] = {{"columnas", 4}, {"filas", 2}, {"medianil", 10}};
    const auto columnas = columnasReticula(p);
    ASSERT_EQ(columnas.size(), 4u);
    // Usable width 380 with 3 gutters of 10 leaves (380 − 30) / 4 = 87.5 per column. Column 1
    // starts at 20 + 87.5 + 10 = 117.5, and the last one ends at the right margin, 400.
    EXPECT_DOUBLE_EQ(columnas[1].first, 20 + 87.5 + 10);
    EXPECT_DOUBLE_EQ(columnas[3].second, 400);
    EXPECT_EQ(filasReticula(p).size(), 2u);
    // Three 200 mm gutters need 600 mm, more than the 380 available, so no columns are returned.
    p["reticula"]["medianil"] = 200; // no room left for the columns
    EXPECT_TRUE(columnasReticula(p).empty());
    p["reticula"] = {{"columnas", 1}, {"filas", 1}, {"medianil", 5}};
    // With a single row, no row bands are returned.
    EXPECT_TRUE(filasReticula(p).empty());
}

TEST(OperacionesPanel, OrdenDeCapasMoverAIndiceYAgrupar)
{
    const Json p = con(hoja(), {rect(u"a"_s, 0, 0, 5, 5), rect(u"b"_s, 0, 0, 5, 5), rect(u"c"_s, 0, 0, 5, 5),
                                rect(u"d"_s, 0, 0, 5, 5), rect(u"e"_s, 0, 0, 5, 5)});
    struct Caso {
        QString modo;
        QStringList ids;
        QString resultado;
    };
    // "subir" swaps each chosen element one step toward the front, and an element blocked by
    // another chosen one stays, so d behind e does not move. Tracing b and d: a b c d e becomes a
    // c b d e, then a c b e d. "frente" and "fondo" keep the chosen elements in their existing
    // relative order.
    const Caso casos[] = {
        {u"subir"_s, {u"b"_s, u"d"_s}, u"a c b e d"_s}, {u"bajar"_s, {u"b"_s, u"d"_s}, u"b a d c e"_s},
        {u"subir"_s, {u"d"_s, u"e"_s}, u"a b c d e"_s}, {u"bajar"_s, {u"a"_s, u"c"_s}, u"a c b d e"_s},
        {u"frente"_s, {u"d"_s, u"b"_s}, u"a c e b d"_s}, {u"fondo"_s, {u"d"_s, u"b"_s}, u"b d a c e"_s},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(orden(op::ordenar(p, c.ids, c.modo)).join(u' '), c.resultado) << c.modo.toStdString();

    // The target index is clamped to the list, so −4 puts e first and 99 puts b last.
    EXPECT_EQ(orden(op::moverAIndice(p, u"a"_s, 3)).join(u' '), u"b c d a e"_s);
    EXPECT_EQ(orden(op::moverAIndice(p, u"e"_s, -4)).join(u' '), u"e a b c d"_s);
    EXPECT_EQ(orden(op::moverAIndice(p, u"b"_s, 99)).join(u' '), u"a c d e b"_s);

    // b and d are taken out and placed together, in their own relative order, where d (the
    // frontmost of them) stood. Both get the same new "grupo" value.
    const Json agrupado = op::agrupar(p, {u"d"_s, u"b"_s});
    EXPECT_EQ(orden(agrupado).join(u' '), u"a c b d e"_s) << "gathered where the frontmost stood";
    const QString grupo = textoCampo(*buscar(agrupado, u"b"_s), "grupo");
    EXPECT_TRUE(grupo.startsWith(u"grupo"_s));
    EXPECT_EQ(textoCampo(*buscar(agrupado, u"d"_s), "grupo"), grupo);
    // A single id leaves the panel unchanged. desagrupar removes the "grupo" key rather than
    // emptying it.
    EXPECT_EQ(op::agrupar(p, {u"b"_s}), p) << "one element is no group";
    EXPECT_FALSE(buscar(op::desagrupar(agrupado, {u"b"_s}), u"b"_s)->contains("grupo"));
}

TEST(OperacionesPanel, ClonarDuplicarEliminarYCortarRespetanLosBloqueos)
{
    Json a = rect(u"a"_s, 10, 10, 5, 5);
    Json b = rect(u"b"_s, 20, 10, 5, 5);
    Json candado = rect(u"candado"_s, 30, 10, 5, 5);
    a["grupo"] = b["grupo"] = "g1";
    candado["bloqueado"] = true;
    const Json p = con(hoja(), {a, b, candado});

    // Each clone gets a new id and is shifted 5 mm on both axes, so 10 becomes 15. The lock is
    // cleared, and clones of one group share a new group of their own.
    const auto clones = op::clonar({a, b, candado});
    ASSERT_EQ(clones.size(), 3u);
    EXPECT_NE(textoCampo(clones[0], "id"), u"a"_s);
    EXPECT_DOUBLE_EQ(n(clones[0], "x"), 15);
    EXPECT_DOUBLE_EQ(n(clones[0], "y"), 15);
    EXPECT_FALSE(marcaCampo(clones[2], "bloqueado"));
    EXPECT_NE(textoCampo(clones[0], "grupo"), u"g1"_s) << "the copies form a group of their own";
    EXPECT_EQ(textoCampo(clones[0], "grupo"), textoCampo(clones[1], "grupo"));

    // The copy is appended at the front, and the result's selection is that copy alone.
    const op::Resultado dup = op::duplicar(p, {u"b"_s});
    EXPECT_EQ(dup.panel.at("elementos").size(), 4u);
    EXPECT_EQ(dup.seleccion, QStringList{textoCampo(dup.panel.at("elementos").back(), "id")});

    // Locked elements are left in place and counted in bloqueados; the rest of the ids are
    // removed.
    const op::Resultado borrado = op::eliminar(p, {u"a"_s, u"candado"_s});
    EXPECT_EQ(orden(borrado.panel), (QStringList{u"b"_s, u"candado"_s}));
    EXPECT_EQ(borrado.bloqueados, 1);
    EXPECT_EQ(op::avisoBloqueados(1), u"1 elemento(s) bloqueados no se eliminaron."_s);

    // Cutting copies only what it removes: a paste never makes an unlocked twin of the locked element.
    std::vector<Json> portapapeles;
    const op::Resultado cortado = op::cortar(p, {u"a"_s, u"candado"_s}, portapapeles);
    EXPECT_EQ(orden(cortado.panel), (QStringList{u"b"_s, u"candado"_s}));
    EXPECT_EQ(cortado.bloqueados, 1);
    ASSERT_EQ(portapapeles.size(), 1u);
    EXPECT_EQ(textoCampo(portapapeles[0], "id"), u"a"_s);
}

TEST(OperacionesPanel, AlinearConMargenesOEntreSiYRepartir)
{
    // One element turned 45°: its turned bounding box, not its own box, meets the left margin.
    const Json girado = rect(u"g"_s, 100, 100, 40, 20, 45);
    // The rect is 40 × 20 turned 45°, and its turned bounding box is aligned to the left margin at
    // 20 or to the bottom margin at 297 − 20 = 277.
    const Json solo = op::alinear(con(hoja(), {girado}), {u"g"_s}, u"izquierda"_s);
    EXPECT_NEAR(g::cajaEnvolvente(*buscar(solo, u"g"_s)).left(), 20, 1e-9);
    const Json abajo = op::alinear(con(hoja(), {girado}), {u"g"_s}, u"abajo"_s);
    EXPECT_NEAR(g::cajaEnvolvente(*buscar(abajo, u"g"_s)).bottom(), 277, 1e-9);

    // Two members of a group are one unit: against the margins, moving together.
    Json a = rect(u"a"_s, 100, 50, 10, 10);
    Json b = rect(u"b"_s, 150, 80, 10, 10);
    a["grupo"] = b["grupo"] = "g1";
    // The group spans x 100–160, whose middle is at 130. Centring it on 210 shifts both members by
    // 80, so a goes to 180 and b to 230.
    const Json grupo = op::alinear(con(hoja(), {a, b}), {u"a"_s, u"b"_s}, u"centro-h"_s);
    EXPECT_DOUBLE_EQ(n(*buscar(grupo, u"a"_s), "x"), 210 - 30);
    EXPECT_DOUBLE_EQ(n(*buscar(grupo, u"b"_s), "x"), 210 + 20);

    // Two separate elements align with each other; a locked one stays.
    Json c = rect(u"c"_s, 100, 50, 10, 10);
    Json d = rect(u"d"_s, 150, 80, 20, 10);
    Json e = rect(u"e"_s, 300, 80, 20, 10);
    e["bloqueado"] = true;
    // Right edges are c 110, d 170 and e 320, the last locked. c moves to x 160 so that its right
    // edge meets d's at 170, and e stays at 300 without pulling the others toward 320.
    const Json entreSi = op::alinear(con(hoja(), {c, d, e}), {u"c"_s, u"d"_s, u"e"_s}, u"derecha"_s);
    EXPECT_DOUBLE_EQ(n(*buscar(entreSi, u"c"_s), "x"), 160);
    EXPECT_DOUBLE_EQ(n(*buscar(entreSi, u"d"_s), "x"), 150);
    EXPECT_DOUBLE_EQ(n(*buscar(entreSi, u"e"_s), "x"), 300);

    // Widths 10, 20, 30 between 0 and 100: gaps of 20; fewer than three do nothing.
    const Json p = con(hoja(), {rect(u"x"_s, 0, 0, 10, 5), rect(u"z"_s, 70, 0, 30, 5), rect(u"y"_s, 50, 0, 20, 5)});
    const Json repartido = op::repartir(p, {u"x"_s, u"y"_s, u"z"_s}, u"h"_s);
    EXPECT_DOUBLE_EQ(n(*buscar(repartido, u"x"_s), "x"), 0);
    EXPECT_DOUBLE_EQ(n(*buscar(repartido, u"y"_s), "x"), 30);
    EXPECT_DOUBLE_EQ(n(*buscar(repartido, u"z"_s), "x"), 70);
    EXPECT_EQ(op::repartir(p, {u"x"_s, u"y"_s}, u"h"_s), p);
    EXPECT_EQ(op::alinear(p, {}, u"izquierda"_s), p);
}
