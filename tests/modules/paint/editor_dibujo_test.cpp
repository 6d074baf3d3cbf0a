/*
 * Exercises the drawing editor through its canvas. The fixture saves a new drawing in the
 * repository, shows it on a paint screen, fixes a view of 100 px per metre and focuses the canvas
 * so tool letters and typed lengths reach it. Helpers convert metre positions to screen pixels for
 * clicks, hovers and drags. Tests then check the drawing's elements, the persisted record, and the
 * canvas's cached frame together with the way that frame was last filled.
 */
#include "impresion_qt.h"

#include "almacen_temporal.h"
#include "esperar.h"
#include "models/dibujo.h"
#include "models/geometria_dibujo.h"
#include "models/repositorio_dibujos.h"
#include "modules/paint/editor_dibujo.h"
#include "modules/paint/lienzo_dibujo.h"
#include "modules/paint/pantalla_paint.h"
#include "render/raster_hoja.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTest>
#include <QVBoxLayout>

using namespace vellisca;
using namespace Qt::StringLiterals;

namespace {

// Each matching element adds one, since the comparison converts to 0 or 1.
int contar(const Dibujo& d, TipoElemento tipo)
{
    int n = 0;
    for (const ElementoDibujo& e : d.elementos)
        n += e.tipo == tipo;
    return n;
}

class EditorDibujoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dibujo d = nuevoDibujo(u"Casa de prueba"_s);
        preparar(d);
    }

    // Saving with an empty id stores a new record and returns its id; the screen is then asked to
    // show that drawing.
    void preparar(const Dibujo& d)
    {
        id = repositorioDibujos().guardar({}, dibujoAJson(d));
        ventana.resize(1440, 900);
        auto* columna = new QVBoxLayout(&ventana);
        columna->setContentsMargins(0, 0, 0, 0);
        pantalla = new PantallaPaint;
        columna->addWidget(pantalla);
        pantalla->mostrar(u"dibujo"_s, id);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        // The test stops if the view is not a drawing editor or if the record did not load.
        editor = qobject_cast<EditorDibujo*>(pantalla->vista());
        ASSERT_TRUE(editor);
        ASSERT_TRUE(editor->cargado());
        QApplication::processEvents();
        // 100 px per metre with the sheet's origin at (100, 100): metres map to easy pixels.
        editor->setVista({100, 100, 100});
        editor->lienzo()->setFocus();
    }

    // Deferred deletes are flushed so that widgets queued by the screen are destroyed within the
    // same test.
    void TearDown() override
    {
        delete pantalla;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QPoint px(QPointF metros) const { return editor->vista().aPantalla(metros).toPoint(); }
    void tecla(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(editor->lienzo(), k, m); }
    void escribir(const QString& texto) { QTest::keyClicks(editor->lienzo(), texto); }
    void clic(QPointF metros, Qt::KeyboardModifiers m = {}) { QTest::mouseClick(editor->lienzo(), Qt::LeftButton, m, px(metros)); }
    // A hover without buttons, delivered straight to the canvas.
    void mover(QPointF metros)
    {
        const QPointF p = px(metros);
        QMouseEvent e(QEvent::MouseMove, p, editor->lienzo()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(editor->lienzo(), &e);
    }
    // Reads the persisted record rather than the editor's copy, normalised the same way as a
    // loaded drawing.
    Dibujo guardado() const { return normalizarDibujo(repositorioDibujos().leer(id)->datos); }

    AlmacenTemporal almacen;
    QWidget ventana;
    PantallaPaint* pantalla = nullptr;
    EditorDibujo* editor = nullptr;
    QString id;
};

} // namespace

TEST_F(EditorDibujoTest, RoomDoorCornerUndoAndLeaveByTheSidebar)
{
    // Q selects the room tool. The corner click plus a hover up and to the left set the direction,
    // and "4x3" with Return builds the room from those sizes.
    tecla(Qt::Key_Q);
    ASSERT_EQ(editor->herramienta(), u"habitacion"_s);
    clic({5, 5});
    mover({4, 4}); // the drag points up-left
    escribir(u"4x3"_s);
    EXPECT_EQ(editor->textoEstado(), u"Longitud: 4x3 (Intro para aplicar)"_s);
    tecla(Qt::Key_Return);
    // A room is four walls plus one space element.
    ASSERT_EQ(contar(editor->dibujo(), TipoElemento::muro), 4);
    ASSERT_EQ(contar(editor->dibujo(), TipoElemento::ambiente), 1);
    // The room runs from (5,5) back to (1,2), and the first element's bounds start just inside
    // that range, at 1.075 and 2.075.
    const auto limites = limitesElemento(editor->dibujo().elementos.front(), {});
    EXPECT_NEAR(limites->x0, 1.075, 1e-9);
    EXPECT_NEAR(limites->y0, 2.075, 1e-9);

    tecla(Qt::Key_O);
    // O places an opening near the top wall at y = 2.
    clic({3, 2.03});
    ASSERT_EQ(contar(editor->dibujo(), TipoElemento::abertura), 1);

    tecla(Qt::Key_V);
    // V selects, and clicking the left wall at x = 1 picks one element. The corner (1,2) is then
    // dragged in ten steps of 0.05 m to (0.5,1.5).
    clic({1, 3.5});
    ASSERT_EQ(editor->seleccion().ids().size(), 1u);
    QTest::mousePress(editor->lienzo(), Qt::LeftButton, {}, px({1, 2}));
    for (int i = 1; i <= 10; ++i)
        QTest::mouseMove(editor->lienzo(), px({1 - i * 0.05, 2 - i * 0.05}));
    QTest::mouseRelease(editor->lienzo(), Qt::LeftButton, {}, px({0.5, 1.5}));
    int unidas = 0;
    for (const ElementoDibujo& e : editor->dibujo().elementos)
        if (e.tipo == TipoElemento::muro)
            unidas += (e.a == QPointF(0.5, 1.5)) + (e.b == QPointF(0.5, 1.5));
    // Both walls meeting at that corner must now end exactly at the new point.
    EXPECT_EQ(unidas, 2) << "both walls of the corner follow it";

    // The two undos reverse the corner drag and then the door.
    tecla(Qt::Key_Z, Qt::ControlModifier);
    tecla(Qt::Key_Z, Qt::ControlModifier);
    // Undo saves at once.
    EXPECT_EQ(contar(guardado(), TipoElemento::abertura), 0);
    EXPECT_EQ(guardado().elementos, editor->dibujo().elementos);
    EXPECT_EQ(contar(editor->dibujo(), TipoElemento::muro), 4);

    // antesDeSalir must allow leaving. It saves the four walls and the space together with a
    // thumbnail equal to the one computed from the current drawing.
    ASSERT_TRUE(pantalla->antesDeSalir());
    const Dibujo final = guardado();
    EXPECT_EQ(final.elementos.size(), 5u);
    EXPECT_FALSE(final.miniatura.isEmpty());
    EXPECT_EQ(final.miniatura, miniaturaDibujo(editor->dibujo()));
}

TEST_F(EditorDibujoTest, ClickReleaseWaitsAndAChainClosesNearItsStart)
{
    tecla(Qt::Key_L);
    // With the line tool, the first click only starts an operation, and the second click finishes
    // a line ending at (4,2).
    clic({2, 2});
    EXPECT_TRUE(editor->dibujo().elementos.empty());
    EXPECT_TRUE(editor->enOperacion());
    clic({4, 2});
    ASSERT_EQ(editor->dibujo().elementos.size(), 1u);
    EXPECT_EQ(editor->dibujo().elementos.front().b, QPointF(4, 2));

    // With the wall tool, clicks at (1,1), (4,1) and (4,3) lay two walls. A click 5 × 4 px from
    // the start closes the loop with a third wall and ends the chain.
    tecla(Qt::Key_W);
    clic({1, 1});
    clic({4, 1});
    clic({4, 3});
    QTest::mouseClick(editor->lienzo(), Qt::LeftButton, {}, px({1, 1}) + QPoint(5, 4));
    EXPECT_EQ(contar(editor->dibujo(), TipoElemento::muro), 3);
    EXPECT_FALSE(editor->enOperacion());

    // A typed length in centimetres extends the wall toward the cursor.
    clic({1, 6});
    mover({1, 4});
    escribir(u"350cm"_s);
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Escape);
    const ElementoDibujo& ultimo = editor->dibujo().elementos.back();
    EXPECT_EQ(ultimo.a, QPointF(1, 6));
    EXPECT_NEAR(ultimo.b.x(), 1, 1e-9);
    EXPECT_NEAR(ultimo.b.y(), 2.5, 1e-9);
}

TEST_F(EditorDibujoTest, WheelZoomsAboutThePointerAndPansOnATouchpad)
{
    const VistaDibujo antes = editor->vista();
    const QPointF sobre(500, 400);
    // A single notch of 120 in angle delta, with no scroll phase, counts as a zoom step. The metre
    // point under the pointer must stay in place.
    QWheelEvent notch(sobre, editor->lienzo()->mapToGlobal(sobre), {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor->lienzo(), &notch);
    EXPECT_GT(editor->vista().zoom, antes.zoom);
    EXPECT_NEAR(editor->vista().aMetros(sobre).x(), antes.aMetros(sobre).x(), 1e-9);
    const VistaDibujo tras = editor->vista();
    // A pixel delta with an update phase comes from a touchpad, and the view must move by exactly
    // (12,-8) without any zoom.
    QWheelEvent dedos(sobre, editor->lienzo()->mapToGlobal(sobre), {12, -8}, {15, -10}, Qt::NoButton, {},
                      Qt::ScrollUpdate, false);
    QApplication::sendEvent(editor->lienzo(), &dedos);
    EXPECT_EQ(editor->vista(), tras.desplazada({12, -8}));
}

TEST_F(EditorDibujoTest, AWheelZoomShowsTheScaledSheetThenASharpOneWhenItRests)
{
    tecla(Qt::Key_L);
    clic({2, 3});
    clic({6, 3});
    editor->seleccion().limpiar();
    editor->elegirHerramienta(u"mano"_s);
    // The first frame fills the cache that the zoom gesture will rescale.
    editor->lienzo()->fotograma();

    const QPointF sobre(400, 300);
    QWheelEvent notch(sobre, editor->lienzo()->mapToGlobal(sobre), {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor->lienzo(), &notch);
    const QImage escalado = editor->lienzo()->fotograma();
    EXPECT_EQ(editor->lienzo()->ultimoRelleno(), LienzoDibujo::Relleno::escalado);
    // The line is where the new view puts it, even in the scaled picture.
    const QPoint medio = px({4, 3}) * escalado.devicePixelRatio();
    int oscuros = 0;
    for (int dy = -3; dy <= 3; ++dy)
        oscuros += qGray(escalado.pixel(medio + QPoint(0, dy))) < 128;
    EXPECT_GT(oscuros, 0);

    // Once the gesture rests, the sheet is painted sharp at the new zoom, as a full render would.
    QTest::qWait(LienzoDibujo::esperaNitidoMs + 100);
    const QImage nitido = editor->lienzo()->fotograma();
    EXPECT_NE(editor->lienzo()->ultimoRelleno(), LienzoDibujo::Relleno::escalado);
    editor->lienzo()->invalidar();
    EXPECT_EQ(editor->lienzo()->fotograma(), nitido);

    // A change of view that is not a gesture (fitting the sheet) is painted sharp at once.
    editor->ajustarHoja();
    editor->lienzo()->fotograma();
    EXPECT_EQ(editor->lienzo()->ultimoRelleno(), LienzoDibujo::Relleno::completo);
}

TEST_F(EditorDibujoTest, OneErasingGestureIsOneUndoAndSparesWalls)
{
    Dibujo d = editor->dibujo();
    for (int i = 0; i < 10; ++i) {
        ElementoDibujo t;
        t.id = u"tr%1"_s.arg(i);
        t.tipo = TipoElemento::trazo;
        t.capa = capaPorTipo(TipoElemento::trazo);
        // Ten vertical strokes run from y = 1 to 3 at x = 1.0, 1.3, …, 3.7. A wall crosses all of
        // them along y = 2.
        t.puntos = {{1.0 + i * 0.3, 1, 0.5}, {1.0 + i * 0.3, 3, 0.5}};
        d.elementos.push_back(t);
    }
    ElementoDibujo muro;
    muro.id = u"m1"_s;
    muro.tipo = TipoElemento::muro;
    muro.capa = capaPorTipo(TipoElemento::muro);
    muro.a = {0.5, 2};
    muro.b = {5, 2};
    d.elementos.push_back(muro);
    editor->aplicar(d);
    tecla(Qt::Key_E);
    // The eraser drags along y = 2 from x = 0.8 to 4.8 in 41 moves, crossing every stroke and the
    // wall. Only the strokes may go, and a single undo must bring back all ten.
    QTest::mousePress(editor->lienzo(), Qt::LeftButton, {}, px({0.8, 2}));
    for (int i = 0; i <= 40; ++i)
        QTest::mouseMove(editor->lienzo(), px({0.8 + i * 0.1, 2}));
    QTest::mouseRelease(editor->lienzo(), Qt::LeftButton, {}, px({4.8, 2}));
    EXPECT_EQ(contar(editor->dibujo(), TipoElemento::trazo), 0);
    EXPECT_EQ(contar(editor->dibujo(), TipoElemento::muro), 1);
    editor->deshacer();
    EXPECT_EQ(contar(editor->dibujo(), TipoElemento::trazo), 10);
}

TEST_F(EditorDibujoTest, TabletPressureMakesAVariableWidthStroke)
{
    // A stylus device that reports pressure, so the canvas receives tablet events that carry it.
    QPointingDevice lapiz(u"lapiz"_s, 4242, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                          QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    auto enviar = [&](QEvent::Type tipo, QPointF metros, double presion, Qt::MouseButtons botones) {
        const QPointF p = editor->vista().aPantalla(metros);
        QTabletEvent e(tipo, &lapiz, p, editor->lienzo()->mapToGlobal(p), presion, 0, 0, 0, 0, 0, {},
                       Qt::LeftButton, botones);
        QApplication::sendEvent(editor->lienzo(), &e);
        // Each tablet event must be accepted.
        EXPECT_TRUE(e.isAccepted());
    };
    editor->elegirHerramienta(u"pincel"_s);
    enviar(QEvent::TabletPress, {1, 1}, 0.1, Qt::LeftButton);
    // Pressure rises from 0.1 by 0.045 a step, reaching 1.0 at the twentieth move, while y
    // alternates between 1 and 1.05. The stored per-point pressure must span from below 0.3 to
    // above 0.7.
    for (int i = 1; i <= 20; ++i)
        enviar(QEvent::TabletMove, {1 + i * 0.1, 1 + (i % 2) * 0.05}, 0.1 + i * 0.045, Qt::LeftButton);
    enviar(QEvent::TabletRelease, {3, 1}, 1, Qt::NoButton);
    ASSERT_EQ(contar(editor->dibujo(), TipoElemento::trazo), 1);
    const ElementoDibujo& trazo = editor->dibujo().elementos.back();
    EXPECT_EQ(trazo.herramienta, u"pincel"_s);
    double menor = 1;
    double mayor = 0;
    for (const PuntoElemento& m : trazo.puntos) {
        menor = std::min(menor, m.p);
        mayor = std::max(mayor, m.p);
    }
    EXPECT_LT(menor, 0.3);
    EXPECT_GT(mayor, 0.7);
}

TEST_F(EditorDibujoTest, APanRepaintsOnlyTheUncoveredStrips)
{
    // Priming the cache first lets the pan reuse it and repaint only the strip it exposed.
    editor->lienzo()->fotograma();
    editor->setVista(editor->vista().desplazada({30, -12}));
    const QImage desplazado = editor->lienzo()->fotograma();
    EXPECT_EQ(editor->lienzo()->ultimoRelleno(), LienzoDibujo::Relleno::desplazado);
    editor->lienzo()->invalidar();
    const QImage completo = editor->lienzo()->fotograma();
    EXPECT_EQ(editor->lienzo()->ultimoRelleno(), LienzoDibujo::Relleno::completo);
    // The shifted cache and a full render agree (a pixel of antialiasing aside).
    int distintos = 0;
    // Every third pixel in each direction is compared, roughly width × height / 9 samples. Fewer
    // than one sample in 200 may differ by more than 24 grey levels.
    for (int y = 0; y < completo.height(); y += 3)
        for (int x = 0; x < completo.width(); x += 3)
            distintos += qAbs(qGray(completo.pixel(x, y)) - qGray(desplazado.pixel(x, y))) > 24;
    EXPECT_LT(distintos, completo.width() * completo.height() / 9 / 200);
}

TEST_F(EditorDibujoTest, AMissingRecordSaysSo)
{
    // Showing an id with no record still yields a drawing editor, which stays unloaded and shows a
    // visible message.
    pantalla->mostrar(u"dibujo"_s, u"dib-no-existe"_s);
    auto* otro = qobject_cast<EditorDibujo*>(pantalla->vista());
    ASSERT_TRUE(otro);
    EXPECT_FALSE(otro->cargado());
    bool dicho = false;
    for (QLabel* l : otro->findChildren<QLabel*>())
        dicho |= l->isVisibleTo(otro)
            && l->text() == u"No se encontró el dibujo. Puede haberse eliminado (revisa la papelera en Configuración)."_s;
    EXPECT_TRUE(dicho);
}

TEST_F(EditorDibujoTest, ALevelLineIsNotCulledFromTheFrame)
{
    // The horizontal line at y = 3 has zero height. The test checks that the line is still
    // painted, with dark pixels found at its midpoint.
    tecla(Qt::Key_L);
    clic({2, 3});
    clic({6, 3});
    ASSERT_EQ(editor->dibujo().elementos.size(), 1u);
    editor->seleccion().limpiar();
    editor->elegirHerramienta(u"mano"_s);
    const QImage cuadro = editor->lienzo()->fotograma();
    const QPoint medio = px({4, 3}) * cuadro.devicePixelRatio();
    int oscuros = 0;
    for (int dy = -2; dy <= 2; ++dy)
        oscuros += qGray(cuadro.pixel(medio + QPoint(0, dy))) < 128;
    EXPECT_GT(oscuros, 0);
}
