/*
 * Tests the drawing editor's selection helpers and undo history on small hand-built drawings of
 * walls, doors, lines, symbols and room areas. The free functions take a const drawing and return
 * an edited copy. SeleccionDibujo keeps the selected ids and the clipboard between calls, so copy,
 * paste, delete and window selection are checked in sequence on one object. HistorialDibujo is fed
 * snapshots with a merge key and a time in ms, to show how gestures collapse into steps and how
 * the step limit drops the oldest.
 */
#include "models/geometria_dibujo.h"
#include "modules/paint/modelo/historial_dibujo.h"
#include "modules/paint/modelo/seleccion_dibujo.h"

#include <gtest/gtest.h>

using namespace vellisca;
using namespace Qt::StringLiterals;

namespace {

// Builds a bare element and puts it on its type's default layer unless a layer is given.
ElementoDibujo elemento(const QString& id, TipoElemento tipo, const QString& capa = {})
{
    ElementoDibujo e;
    e.id = id;
    e.tipo = tipo;
    e.capa = capa.isEmpty() ? capaPorTipo(tipo) : capa;
    return e;
}

ElementoDibujo muro(const QString& id, QPointF a, QPointF b)
{
    ElementoDibujo e = elemento(id, TipoElemento::muro);
    e.a = a;
    e.b = b;
    e.espesor = 0.15;
    return e;
}

// Builds a 0.9 m door hosted on the given wall at distancia along it, placed on the wall's layer.
ElementoDibujo puerta(const QString& id, const QString& muroId, double distancia)
{
    ElementoDibujo e = elemento(id, TipoElemento::abertura, capaPorTipo(TipoElemento::muro));
    e.muro = muroId;
    e.distancia = distancia;
    e.ancho = 0.9;
    e.abertura = u"puerta-simple"_s;
    return e;
}

// Starts from a fresh drawing and replaces its element list with the given one.
Dibujo conElementos(std::vector<ElementoDibujo> elementos)
{
    Dibujo d = nuevoDibujo(u"Prueba"_s);
    d.elementos = std::move(elementos);
    return d;
}

} // namespace

TEST(SeleccionDibujo, DraggingAJoinedCornerMovesBothWallsUnlessAlt)
{
    const Dibujo d = conElementos({muro(u"m1"_s, {0, 0}, {4, 0}), muro(u"m2"_s, {4, 0}, {4, 3}), puerta(u"p1"_s, u"m1"_s, 2)});
    // Point 1 is m1's end b. m2 starts at the same (4, 0), so it follows unless the last argument
    // is true.
    const Dibujo unido = moverPunto(d, u"m1"_s, 1, {5, 1}, false);
    EXPECT_EQ(unido.elemento(u"m1"_s)->b, QPointF(5, 1));
    EXPECT_EQ(unido.elemento(u"m2"_s)->a, QPointF(5, 1));
    const Dibujo suelto = moverPunto(d, u"m1"_s, 1, {5, 1}, true);
    EXPECT_EQ(suelto.elemento(u"m1"_s)->b, QPointF(5, 1));
    EXPECT_EQ(suelto.elemento(u"m2"_s)->a, QPointF(4, 0));
    // Shortened below its door: the door takes the wall's length, centred.
    const Dibujo corto = moverPunto(d, u"m1"_s, 1, {0.6, 0}, true);
    // The wall is now 0.6 m, narrower than the 0.9 m door, so the door becomes 0.6 wide with
    // distancia 0.3, half the wall.
    EXPECT_DOUBLE_EQ(corto.elemento(u"p1"_s)->ancho, 0.6);
    EXPECT_DOUBLE_EQ(corto.elemento(u"p1"_s)->distancia, 0.3);
    EXPECT_EQ(murosUnidosEn(d, u"m1"_s, {4, 0}), QSet<QString>{u"m2"_s});
}

TEST(SeleccionDibujo, ADoorSlidesInFiveCentimetreStepsAndStaysOnItsWall)
{
    const Dibujo d = conElementos({muro(u"m1"_s, {0, 0}, {4, 0}), puerta(u"p1"_s, u"m1"_s, 2)});
    struct Caso {
        QPointF puntero;
        bool redondear;
        double distancia;
    } casos[] = {{{1.23, 0.3}, true, 1.25}, {{1.23, 0.3}, false, 1.23}, {{-3, 0}, true, 0.45}, {{9, 0}, true, 3.55}};
    for (const Caso& c : casos)
        EXPECT_NEAR(deslizarAbertura(d, u"p1"_s, c.puntero, c.redondear).elemento(u"p1"_s)->distancia, c.distancia, 1e-9)
            << c.puntero.x();
}

TEST(SeleccionDibujo, ADoorIsCopiedOnlyWithItsWall)
{
    const Dibujo d = conElementos({muro(u"m1"_s, {0, 0}, {4, 0}), puerta(u"p1"_s, u"m1"_s, 2)});
    SeleccionDibujo s;
    s.fijar({u"p1"_s});
    // A door alone is not copied: nothing goes to the clipboard, and paste returns the drawing
    // unchanged.
    EXPECT_EQ(s.copiar(d), 0);
    EXPECT_EQ(s.pegar(d), d);

    s.fijar({u"m1"_s});
    // Copying the wall brings its door along, two elements in all.
    EXPECT_EQ(s.copiar(d), 2);
    const Dibujo pegado = s.pegar(d);
    ASSERT_EQ(pegado.elementos.size(), 4u);
    const ElementoDibujo& copiaMuro = pegado.elementos[2];
    const ElementoDibujo& copiaPuerta = pegado.elementos[3];
    EXPECT_TRUE(copiaMuro.id.startsWith(u"mur"_s));
    // The paste is offset by (0.5, 0.5), and the copied door is hosted on the copied wall's new
    // id.
    EXPECT_EQ(copiaMuro.a, QPointF(0.5, 0.5));
    EXPECT_EQ(copiaPuerta.muro, copiaMuro.id);
    EXPECT_EQ(s.ids(), (std::vector<QString>{copiaMuro.id, copiaPuerta.id}));
    // The pasted copies became the clipboard: the next paste steps on.
    const Dibujo otra = s.pegar(pegado);
    EXPECT_EQ(otra.elementos[4].a, QPointF(1, 1));
    // Deleting the wall takes its door with it.
    s.fijar({u"m1"_s});
    const Dibujo sinMuro = s.eliminar(d);
    EXPECT_TRUE(sinMuro.elementos.empty());
    EXPECT_TRUE(s.vacia());
}

TEST(SeleccionDibujo, PickingPrefersOpeningsAndLeavesRoomAreasLast)
{
    const QString capa = capaPorTipo(TipoElemento::simbolo);
    ElementoDibujo ambiente = elemento(u"a1"_s, TipoElemento::ambiente, capa);
    ambiente.puntos = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    ElementoDibujo simbolo = elemento(u"s1"_s, TipoElemento::simbolo, capa);
    simbolo.p = {2, 2};
    simbolo.ancho = 1;
    simbolo.largo = 1;
    // The room area is later in the list, yet the symbol over it is picked.
    const Dibujo d = conElementos({simbolo, ambiente});
    const double t = 6.0 / 100;
    ASSERT_TRUE(elementoEn(d, {2, 2}, t));
    EXPECT_EQ(elementoEn(d, {2, 2}, t)->id, u"s1"_s);
    // Inside the room area but away from the symbol, the area is picked; outside everything,
    // nothing is.
    EXPECT_EQ(elementoEn(d, {1, 1}, t)->id, u"a1"_s);
    EXPECT_EQ(elementoEn(d, {9, 9}, t), nullptr);

    Dibujo bloqueado = d;
    for (CapaDibujo& c : bloqueado.capas)
        c.bloqueada = true;
    // Elements on locked layers cannot be picked.
    EXPECT_EQ(elementoEn(bloqueado, {2, 2}, t), nullptr);

    const Dibujo conPuerta = conElementos({muro(u"m1"_s, {0, 0}, {4, 0}), puerta(u"p1"_s, u"m1"_s, 2)});
    // At the door's middle, the door wins over the wall it sits in. At 0.5 m, outside the door's
    // 1.55–2.45 span, the wall is picked.
    EXPECT_EQ(elementoEn(conPuerta, {2, 0}, t)->id, u"p1"_s);
    EXPECT_EQ(elementoEn(conPuerta, {0.5, 0}, t)->id, u"m1"_s);
}

TEST(SeleccionDibujo, WindowTakesWhatIsInsideCrossingWhatItTouches)
{
    const Dibujo d = conElementos({muro(u"m1"_s, {1, 1}, {3, 1}), muro(u"m2"_s, {10, 10}, {12, 10})});
    SeleccionDibujo s;
    // A box dragged left to right takes only what lies wholly inside; m1 runs past x = 2, so
    // nothing is taken.
    s.ventana(d, {0, 0}, {2, 2}, false);
    EXPECT_TRUE(s.vacia());
    // The same box dragged right to left takes whatever it touches, so m1 is taken.
    s.ventana(d, {2, 2}, {0, 0}, false);
    EXPECT_EQ(s.ids(), std::vector<QString>{u"m1"_s});
    s.ventana(d, {0, 0}, {4, 2}, false);
    EXPECT_EQ(s.ids(), std::vector<QString>{u"m1"_s});
    // With Shift the result adds to the selection, and removes it when all of it was already there.
    s.ventana(d, {9, 9}, {13, 11}, true);
    EXPECT_EQ(s.ids(), (std::vector<QString>{u"m1"_s, u"m2"_s}));
    s.ventana(d, {9, 9}, {13, 11}, true);
    EXPECT_EQ(s.ids(), std::vector<QString>{u"m1"_s});
}

TEST(SeleccionDibujo, GroupsArePickedTogether)
{
    ElementoDibujo a = elemento(u"l1"_s, TipoElemento::linea);
    ElementoDibujo b = elemento(u"l2"_s, TipoElemento::linea);
    b.a = {5, 5};
    b.b = {6, 5};
    a.b = {1, 0};
    SeleccionDibujo s;
    s.fijar({u"l1"_s, u"l2"_s});
    const Dibujo agrupado = s.agrupar(conElementos({a, b}));
    s.limpiar();
    // After grouping, picking one member selects the whole group, and a Shift pick on a member
    // removes all of it.
    s.elegir(agrupado, u"l2"_s, false);
    EXPECT_EQ(s.ids(), (std::vector<QString>{u"l1"_s, u"l2"_s}));
    s.elegir(agrupado, u"l1"_s, true);
    EXPECT_TRUE(s.vacia());
    const Dibujo movido = [&] {
        s.fijar({u"l1"_s, u"l2"_s});
        return s.mover(agrupado, {0.01, 0});
    }();
    EXPECT_NEAR(movido.elemento(u"l2"_s)->a.x(), 5.01, 1e-12);
    // 0.12 and 0.031 round to 5 cm steps, 0.1 and 0.05. The fourth flag zeroes y, and the third
    // skips rounding. A move that rounds to nothing gives no displacement.
    EXPECT_EQ(desplazamientoArrastre({0.12, 0.031}, true, false, false), QPointF(0.1, 0.05));
    EXPECT_EQ(desplazamientoArrastre({0.12, 0.031}, true, false, true), QPointF(0.1, 0));
    EXPECT_EQ(desplazamientoArrastre({0.12, 0.031}, true, true, false), QPointF(0.12, 0.031));
    EXPECT_FALSE(desplazamientoArrastre({0.01, 0.02}, true, false, false));
}

TEST(HistorialDibujo, OneStepPerGestureAndAHundredAtMost)
{
    HistorialDibujo h;
    Dibujo d = nuevoDibujo(u"0"_s);
    // A 50-move drag under one key, 20 ms apart: one step.
    for (int i = 0; i < 50; ++i)
        h.registrar(d, u"arrastre-1"_s, 1000 + i * 20);
    // Ten nudges 300 ms apart: one more.
    for (int i = 0; i < 10; ++i)
        h.registrar(d, u"flechas"_s, 5000 + i * 300);
    // Entries under one key close together in time merge: the 50 drag moves make one step and the
    // ten nudges another.
    EXPECT_EQ(h.pasos(), 2);
    // The same key after a pause of 1.5 s is a new step; an empty key never merges.
    h.registrar(d, u"flechas"_s, 5000 + 9 * 300 + 1500);
    h.registrar(d, {}, 9000);
    h.registrar(d, {}, 9001);
    // The two earlier steps, plus the late nudge, plus the two empty-key entries make 5.
    EXPECT_EQ(h.pasos(), 5);

    HistorialDibujo largo;
    for (int i = 0; i <= 100; ++i)
        largo.registrar(nuevoDibujo(QString::number(i)), {}, i * 10);
    // 101 snapshots are registered, but the history keeps at most 100 steps.
    EXPECT_EQ(largo.pasos(), 100);
    Dibujo actual = nuevoDibujo(u"101"_s);
    while (const auto previo = largo.deshacer(actual))
        actual = *previo;
    EXPECT_EQ(actual.nombre, u"1"_s); // "0", the oldest, was dropped
    EXPECT_TRUE(largo.puedeRehacer());
    const auto rehecho = largo.rehacer(actual);
    ASSERT_TRUE(rehecho);
    EXPECT_EQ(rehecho->nombre, u"2"_s);
    // A new edit forgets what could be redone.
    largo.registrar(*rehecho, {}, 99999);
    EXPECT_FALSE(largo.puedeRehacer());
}
