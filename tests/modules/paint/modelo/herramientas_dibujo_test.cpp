/*
 * Checks the drawing tools' model: the tool table and its shortcut keys, and which layer new
 * elements go to. It covers how two-point, multi-point and opening tools turn pointer input into
 * elements and status text, typed lengths that fix a corner or a distance, and how a key press is
 * read by context. Each completion returns an optional new Dibujo with estado, error and
 * seleccion; an empty dibujo means nothing was created. Local helpers build a 0.15-thick wall on
 * its kind's layer and count elements of one kind.
 */
#include "models/geometria_dibujo.h"
#include "modules/paint/modelo/herramientas_dibujo.h"
#include "modules/paint/modelo/longitud_tecleada.h"
#include "modules/paint/modelo/teclado_dibujo.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace vellisca;
using namespace Qt::StringLiterals;

namespace {

ElementoDibujo muro(const QString& id, QPointF a, QPointF b)
{
    ElementoDibujo e;
    e.id = id;
    e.tipo = TipoElemento::muro;
    e.capa = capaPorTipo(TipoElemento::muro);
    e.a = a;
    e.b = b;
    e.espesor = 0.15;
    return e;
}

int contar(const Dibujo& d, TipoElemento tipo)
{
    int n = 0;
    for (const ElementoDibujo& e : d.elementos)
        n += e.tipo == tipo;
    return n;
}

} // namespace

TEST(HerramientasDibujo, TwentyTwoToolsAndTheInteriorSubset)
{
    EXPECT_EQ(herramientasDibujo().size(), 22u);
    QSet<QChar> teclas;
    int interior = 0;
    for (const Herramienta& h : herramientasDibujo()) {
        // Keys must be unique only among tools that have one. A null key is still inserted but
        // never checked, so several tools may lack a key.
        if (!h.tecla.isNull())
            EXPECT_FALSE(teclas.contains(h.tecla)) << h.id.toStdString();
        teclas.insert(h.tecla);
        interior += enInteriorismo(h.id);
    }
    // 13 of the 22 tools belong to the interior subset.
    EXPECT_EQ(interior, 13);
    // The help text is the tool's name, with its key in parentheses for muro but none for flecha,
    // then a newline and the hint.
    EXPECT_EQ(ayudaHerramienta(*buscarHerramienta(u"flecha"_s)), u"Flecha\nArrastra desde el origen hasta la punta."_s);
    EXPECT_TRUE(ayudaHerramienta(*buscarHerramienta(u"muro"_s)).startsWith(u"Muro (W)\nClic en cada esquina"_s));
}

TEST(HerramientasDibujo, NewElementsGoToTheChosenThenTheKindsThenTheLastLayer)
{
    Dibujo d = nuevoDibujo(u"Prueba"_s);
    const QString ultima = d.capas.back().id;
    // A layer id of "auto", or one that does not exist, falls back to the kind's own layer; an
    // existing id is used as given.
    EXPECT_EQ(capaNueva(d, TipoElemento::muro, u"auto"_s), capaPorTipo(TipoElemento::muro));
    EXPECT_EQ(capaNueva(d, TipoElemento::muro, d.capas.front().id), d.capas.front().id);
    EXPECT_EQ(capaNueva(d, TipoElemento::muro, u"no-existe"_s), capaPorTipo(TipoElemento::muro));
    // Once the kind's own layer is gone, "auto" sends the new element to the last layer.
    std::erase_if(d.capas, [](const CapaDibujo& c) { return c.id == capaPorTipo(TipoElemento::muro); });
    EXPECT_EQ(capaNueva(d, TipoElemento::muro, u"auto"_s), d.capas.back().id);
}

TEST(HerramientasDibujo, RoomsByShape)
{
    OpcionesHerramienta o;
    Dibujo d = nuevoDibujo(u"Prueba"_s);
    struct Caso {
        const char* forma;
        int muros;
        int ambientes;
    } casos[] = {{"rect", 4, 1}, {"L", 6, 1}, {"U", 3, 0}};
    for (const Caso& c : casos) {
        o.formaHabitacion = QString::fromLatin1(c.forma);
        const auto r = completarDosPuntos(d, u"habitacion"_s, {0, 0}, {4, 3}, o);
        ASSERT_TRUE(r.dibujo) << c.forma;
        EXPECT_EQ(contar(*r.dibujo, TipoElemento::muro), c.muros) << c.forma;
        EXPECT_EQ(contar(*r.dibujo, TipoElemento::ambiente), c.ambientes) << c.forma;
    }
    o.formaHabitacion = u"rect"_s;
    const auto r = completarDosPuntos(d, u"habitacion"_s, {0, 0}, {4, 3}, o);
    // The room area comes first and covers the interior faces: (4 − 0.15) × (3 − 0.15).
    EXPECT_EQ(r.dibujo->elementos.front().tipo, TipoElemento::ambiente);
    EXPECT_NEAR(areaAmbiente(r.dibujo->elementos.front().puntosPlanos()), 3.85 * 2.85, 1e-9);
    // 3.85 × 2.85 = 10.9725 is shown rounded to 10.97 m².
    EXPECT_EQ(r.estado, u"Habitación: 4 muros · área útil 10.97 m²"_s);
    // A 4 × 0.2 box is rejected and produces no drawing.
    EXPECT_FALSE(completarDosPuntos(d, u"habitacion"_s, {0, 0}, {4, 0.2}, o).dibujo);
}

TEST(HerramientasDibujo, TheFourthRoomIsHabitacion4)
{
    OpcionesHerramienta o;
    Dibujo d = nuevoDibujo(u"Prueba"_s);
    for (int i = 0; i < 3; ++i)
        d = *completarDosPuntos(d, u"habitacion"_s, {i * 5.0, 0}, {i * 5.0 + 4, 3}, o).dibujo;
    d = *completarDosPuntos(d, u"habitacion"_s, {0, 10}, {4, 13}, o).dibujo;
    QStringList nombres;
    for (const ElementoDibujo& e : d.elementos)
        if (e.tipo == TipoElemento::ambiente)
            nombres << e.nombre;
    EXPECT_EQ(nombres, (QStringList{u"Habitación 1"_s, u"Habitación 2"_s, u"Habitación 3"_s, u"Habitación 4"_s}));
}

TEST(HerramientasDibujo, MultiPointCompletion)
{
    OpcionesHerramienta o;
    const Dibujo d = nuevoDibujo(u"Prueba"_s);
    const std::vector<QPointF> tres = {{0, 0}, {4, 0}, {4, 3}};
    // Closed after two segments: the closing segment makes the third wall.
    const auto cerrado = completarMultiPunto(d, u"muro"_s, tres, true, o);
    EXPECT_EQ(contar(*cerrado.dibujo, TipoElemento::muro), 3);
    // 4 + 3 plus the closing diagonal of 5 add up to 12 m.
    EXPECT_EQ(cerrado.estado, u"3 muro(s) creados · 12.00 m en total"_s);
    // Left open, only the two drawn segments become walls.
    EXPECT_EQ(contar(*completarMultiPunto(d, u"muro"_s, tres, false, o).dibujo, TipoElemento::muro), 2);
    // Repeated points (a double click) merge before counting.
    EXPECT_FALSE(completarMultiPunto(d, u"muro"_s, {{1, 1}, {1, 1.00001}}, false, o).dibujo);

    // Two corners are too few for a room area, which reports an error instead.
    const auto corto = completarMultiPunto(d, u"ambiente"_s, {{0, 0}, {1, 0}}, true, o);
    EXPECT_FALSE(corto.dibujo);
    EXPECT_EQ(corto.error, u"Un ambiente necesita al menos tres esquinas."_s);
    const auto ambiente = completarMultiPunto(d, u"ambiente"_s, tres, true, o);
    // The triangle's area is 4 × 3 / 2 = 6 m², and the new element's id comes back as the
    // selection.
    EXPECT_EQ(ambiente.estado, u"Ambiente creado: 6 m²"_s);
    ASSERT_EQ(ambiente.seleccion.size(), 1u);
    EXPECT_EQ(ambiente.dibujo->elemento(ambiente.seleccion.front())->nombre, u"Ambiente 1"_s);

    const auto poli = completarMultiPunto(d, u"polilinea"_s, tres, true, o);
    // A polyline asked to close keeps the closed flag with three points but not with two.
    EXPECT_TRUE(poli.dibujo->elementos.back().cerrada);
    EXPECT_FALSE(completarMultiPunto(d, u"polilinea"_s, {{0, 0}, {1, 0}}, true, o).dibujo->elementos.back().cerrada);
}

TEST(HerramientasDibujo, TwoPointElementsAndTheirMinimum)
{
    OpcionesHerramienta o;
    o.discontinua = true;
    const Dibujo d = nuevoDibujo(u"Prueba"_s);
    // A segment 0.0005 long is below the minimum and creates nothing.
    EXPECT_FALSE(completarDosPuntos(d, u"linea"_s, {1, 1}, {1.0005, 1}, o).dibujo);
    const auto linea = completarDosPuntos(d, u"linea"_s, {1, 1}, {3, 1}, o).dibujo->elementos.back();
    // Ids carry a prefix per kind, and the dashed option is copied onto lines.
    EXPECT_TRUE(linea.id.startsWith(u"li"_s));
    EXPECT_TRUE(linea.discontinua);
    const auto cota = completarDosPuntos(d, u"cota"_s, {1, 1}, {3, 1}, o).dibujo->elementos.back();
    EXPECT_DOUBLE_EQ(cota.grosor, 0.25);
    EXPECT_DOUBLE_EQ(cota.desplazamiento, 0.6); // 6 paper mm at 1:100
    // For a circle the first point is the centre and the second fixes the radius, here 2.
    const auto circulo = completarDosPuntos(d, u"circulo"_s, {1, 1}, {1, 3}, o).dibujo->elementos.back();
    EXPECT_EQ(circulo.c, QPointF(1, 1));
    EXPECT_DOUBLE_EQ(circulo.r, 2);
}

TEST(HerramientasDibujo, DoorsAndWindowsOnWalls)
{
    OpcionesHerramienta o;
    Dibujo d = nuevoDibujo(u"Prueba"_s);
    // m1 runs 6 along the x axis from the origin; m2 is only 1 long, from 10 to 11.
    d.elementos = {muro(u"m1"_s, {0, 0}, {6, 0}), muro(u"m2"_s, {10, 0}, {11, 0})};
    // A pointer 2 away from any wall finds no wall and only returns a hint.
    const auto nada = colocarAbertura(d, u"puerta"_s, {3, 2}, 100, o, false, false);
    EXPECT_FALSE(nada.dibujo);
    EXPECT_EQ(nada.estado, u"Pasa el cursor sobre un muro para colocar la puerta."_s);

    // A pointer 0.05 off m1 attaches the door to it at distance 3.0 from the wall's start, with
    // 3.02 ending up as 3.0. The sixth and seventh arguments flip the side and set the mirror
    // flag.
    const auto puerta = colocarAbertura(d, u"puerta"_s, {3.02, 0.05}, 100, o, false, false);
    ASSERT_TRUE(puerta.dibujo);
    const ElementoDibujo& p = puerta.dibujo->elementos.back();
    EXPECT_EQ(p.muro, u"m1"_s);
    EXPECT_DOUBLE_EQ(p.distancia, 3.0);
    EXPECT_EQ(puerta.estado, u"Puerta simple de 0.90 m colocada. Queda unida al muro."_s);
    // The leaf swings toward the pointer's side; F flips it once more.
    EXPECT_NE(p.invertir, colocarAbertura(d, u"puerta"_s, {3, -0.05}, 100, o, false, false).dibujo->elementos.back().invertir);
    EXPECT_NE(p.invertir, colocarAbertura(d, u"puerta"_s, {3, 0.05}, 100, o, true, false).dibujo->elementos.back().invertir);
    EXPECT_TRUE(colocarAbertura(d, u"puerta"_s, {3, 0.05}, 100, o, false, true).dibujo->elementos.back().espejo);

    // A second 0.90 m door at 3.4 overlaps the first at 3.0 and is refused; at 4.5 it is clear.
    const auto encima = colocarAbertura(*puerta.dibujo, u"puerta"_s, {3.4, 0.05}, 100, o, false, false);
    EXPECT_FALSE(encima.dibujo);
    EXPECT_EQ(encima.error, u"Ahí ya hay otra puerta o ventana. Muévela o elige otro punto del muro."_s);
    EXPECT_TRUE(colocarAbertura(*puerta.dibujo, u"puerta"_s, {4.5, 0.05}, 100, o, false, false).dibujo);

    // On the 1 m wall the window is 1.0 wide and sits at distance 0.5, the middle of the wall.
    const auto ventana = colocarAbertura(d, u"ventana"_s, {10.5, 0.02}, 100, o, false, false);
    ASSERT_TRUE(ventana.dibujo);
    EXPECT_DOUBLE_EQ(ventana.dibujo->elementos.back().ancho, 1.0);
    EXPECT_DOUBLE_EQ(ventana.dibujo->elementos.back().distancia, 0.5);
}

TEST(LongitudTecleada, TypedSizesTakeTheDragsDirection)
{
    struct Caso {
        const char* texto;
        QPointF b;
        std::optional<QPointF> esperado;
    } casos[] = {
        {"4x3", {9, 9}, QPointF(6, 7)},    // dragged up-left from (10, 10)
        {"4", {9, 9}, QPointF(6, 6)},
        {"4*3", {11, 9}, QPointF(14, 7)},
        {"4×3", {10, 10}, QPointF(14, 13)}, // no drag yet: positive
        {"400cmx3", {11, 11}, QPointF(14, 13)},
        {"4x", {11, 11}, std::nullopt},
        {"x", {11, 11}, std::nullopt},
    };
    for (const Caso& c : casos) {
        // From (10, 10) the typed sizes take the signs of the drag toward b: up-left gives (6, 7)
        // for 4x3. A single number sets both sides, and 400cm becomes 4 m. A text missing a
        // number, such as "4x" or "x", gives nothing.
        const auto r = LongitudTecleada::esquina(QString::fromUtf8(c.texto), u"m"_s, {10, 10}, c.b);
        ASSERT_EQ(r.has_value(), c.esperado.has_value()) << c.texto;
        if (r) {
            EXPECT_NEAR(r->x(), c.esperado->x(), 1e-9) << c.texto;
            EXPECT_NEAR(r->y(), c.esperado->y(), 1e-9) << c.texto;
        }
    }
    const auto largo = leerLongitud(u"350cm"_s, u"m"_s);
    ASSERT_TRUE(largo);
    // 350cm reads as 3.5. hacia walks that far from (1, 1) toward (1, −5) and lands at (1, −2.5);
    // with no direction, as in the next line, it goes along +x.
    const QPointF p = LongitudTecleada::hacia({1, 1}, {1, -5}, *largo);
    EXPECT_NEAR(p.x(), 1, 1e-12);
    EXPECT_NEAR(p.y(), -2.5, 1e-12);
    EXPECT_EQ(LongitudTecleada::hacia({1, 1}, {1, 1}, 2), QPointF(3, 1));
}

TEST(TecladoDibujo, TypedLengthThenContextThenToolKeys)
{
    struct Caso {
        const char* nombre;
        EstadoTeclado estado;
        int tecla;
        Qt::KeyboardModifiers mods;
        const char* texto;
        AccionTecla accion;
        const char* valor;
    } casos[] = {
        {"R with a selection turns it", {u"seleccion"_s, false, true, true}, Qt::Key_R, {}, "r", AccionTecla::girar, ""},
        {"Shift+R turns back", {u"seleccion"_s, false, true, true}, Qt::Key_R, Qt::ShiftModifier, "R", AccionTecla::girarAtras, ""},
        {"M with a selection mirrors", {u"seleccion"_s, false, true, true}, Qt::Key_M, {}, "m", AccionTecla::espejar, ""},
        {"F with a selection flips openings", {u"seleccion"_s, false, true, true}, Qt::Key_F, {}, "f", AccionTecla::invertir, ""},
        {"R without a selection picks rect", {u"seleccion"_s, false, true, false}, Qt::Key_R, {}, "r", AccionTecla::herramienta, "rect"},
        {"M without a selection picks ambiente", {u"seleccion"_s, false, true, false}, Qt::Key_M, {}, "m", AccionTecla::herramienta, "ambiente"},
        {"R with simbolo turns the symbol", {u"simbolo"_s}, Qt::Key_R, {}, "r", AccionTecla::girarSimbolo, ""},
        {"F with puerta flips the side", {u"puerta"_s}, Qt::Key_F, {}, "f", AccionTecla::invertirAbertura, ""},
        {"M with ventana flips the hinge", {u"ventana"_s}, Qt::Key_M, {}, "m", AccionTecla::bisagraAbertura, ""},
        {"c while drawing is a unit", {u"muro"_s, true, true}, Qt::Key_C, {}, "c", AccionTecla::escribir, "c"},
        {"c otherwise picks circulo", {u"muro"_s, false, true}, Qt::Key_C, {}, "c", AccionTecla::herramienta, "circulo"},
        {"m on an empty buffer is the tool", {u"muro"_s, true, true}, Qt::Key_M, {}, "m", AccionTecla::herramienta, "ambiente"},
        {"m after a number is metres", {u"muro"_s, true, false}, Qt::Key_M, {}, "m", AccionTecla::escribir, "m"},
        {"* joins two sizes", {u"rect"_s, true, false}, Qt::Key_Asterisk, {}, "*", AccionTecla::escribir, "*"},
        {"digits go to the buffer", {u"linea"_s, true, true}, Qt::Key_4, {}, "4", AccionTecla::escribir, "4"},
        {"Backspace removes a typed character", {u"linea"_s, true, false}, Qt::Key_Backspace, {}, "\b", AccionTecla::borrarCaracter, ""},
        {"Backspace on an empty buffer is not the buffer's", {u"linea"_s, true, true}, Qt::Key_Backspace, {}, "\b", AccionTecla::ninguna, ""},
        {"Ctrl+C is no tool", {u"seleccion"_s}, Qt::Key_C, Qt::ControlModifier, "c", AccionTecla::ninguna, ""},
        {"Alt+W is no tool", {u"seleccion"_s}, Qt::Key_W, Qt::AltModifier, "w", AccionTecla::ninguna, ""},
        {"a hidden tool's key does nothing", {u"seleccion"_s, false, true, false, true}, Qt::Key_L, {}, "l", AccionTecla::ninguna, ""},
    };
    // The cases follow the order in the test's name. A typed length takes the key first, then the
    // current tool or selection decides, and only then is the key a tool shortcut. Ctrl or Alt,
    // Backspace on an empty buffer, or a hidden tool's key give ninguna.
    for (const Caso& c : casos) {
        const Tecla t = interpretarTecla(c.estado, c.tecla, c.mods, QString::fromUtf8(c.texto));
        EXPECT_EQ(t.accion, c.accion) << c.nombre;
        EXPECT_EQ(t.valor, QString::fromUtf8(c.valor)) << c.nombre;
    }
}
