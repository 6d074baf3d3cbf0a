/*
 * Tests the canvas widget that shows a page under a zoom-and-offset view and passes pointer events
 * to host callbacks. The fixture puts a text field above the canvas so that focus can move off it,
 * fixes the canvas at 1248 × 848 and logs each host callback as a line in registro. The tests
 * cover fitting the page, zooming about the pointer with the wheel, and panning with the middle
 * button, hand mode or the space bar without reaching the host. They also cover how a double click
 * arrives, the end of a pan on focus or window loss, and the snapshot.
 */
#include "impresion_qt.h"

#include "shell/lienzo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

using namespace vellisca;
using namespace Qt::StringLiterals;

namespace {

class LienzoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* columna = new QVBoxLayout(&ventana);
        columna->setContentsMargins(0, 0, 0, 0);
        columna->setSpacing(0);
        columna->addWidget(campo);
        // The stretch of 1 gives the canvas all the height the field leaves.
        columna->addWidget(lienzo, 1);
        lienzo->setTamanoPagina(6000, 4000);
        lienzo->setOnAbajo([this](const PunteroLienzo& p) { registro << u"abajo %1,%2"_s.arg(p.p.x()).arg(p.p.y()); });
        lienzo->setOnArriba([this](const PunteroLienzo&) { registro << u"arriba"_s; });
        lienzo->setOnMover([this](const PunteroLienzo&) { registro << u"mover"_s; });
        lienzo->setOnDobleClic([this](const PunteroLienzo&) { registro << u"doble"_s; });
        // The canvas's 848 px plus the field's own height, so the canvas ends up exactly 1248 ×
        // 848, as asserted below.
        ventana.resize(1248, 848 + campo->sizeHint().height());
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        ASSERT_EQ(lienzo->size(), QSize(1248, 848));
        // Drops anything logged while the window was being shown.
        registro.clear();
    }

    // Press, one move and release; the move is built by hand so that it carries the held button in
    // its buttons state.
    void arrastrar(Qt::MouseButton boton, QPoint desde, QPoint hasta)
    {
        QTest::mousePress(lienzo, boton, {}, desde);
        QMouseEvent mover(QEvent::MouseMove, hasta, lienzo->mapToGlobal(hasta), Qt::NoButton, boton, {});
        QApplication::sendEvent(lienzo, &mover);
        QTest::mouseRelease(lienzo, boton, {}, hasta);
    }

    QWidget ventana;
    QLineEdit* campo = new QLineEdit;
    Lienzo* lienzo = new Lienzo;
    QStringList registro;
};

TEST_F(LienzoTest, SeAjustaAlMostrarseYSoloUnTamanoNuevoLoReajusta)
{
    // Fitting keeps a 24 px margin on each side: (1248 − 48)/6000 = 0.2 and (848 − 48)/4000 = 0.2,
    // which puts x at 24.
    EXPECT_NEAR(lienzo->vista().zoom, 0.2, 1e-12);
    EXPECT_NEAR(lienzo->vista().x, 24, 1e-9);
    lienzo->zoomRelativo(1.25);
    const Vista acercada = lienzo->vista();
    EXPECT_NEAR(acercada.zoom, 0.25, 1e-12);
    QImage imagen(60, 40, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    lienzo->setImagen(imagen);
    lienzo->setDibujar([](QPainter&, const Vista&) {});
    // Setting an image, a drawing or the same page size again keeps a zoomed view; only a new size
    // refits.
    lienzo->setTamanoPagina(6000, 4000);
    EXPECT_EQ(lienzo->vista(), acercada);
    lienzo->setTamanoPagina(1200, 800);
    // A 1200 × 800 page fits at (1248 − 48)/1200 = 1.
    EXPECT_NEAR(lienzo->vista().zoom, 1, 1e-12);
    // A page of no width is never fitted.
    lienzo->zoomRelativo(2);
    const Vista antes = lienzo->vista();
    lienzo->setTamanoPagina(0, 800);
    lienzo->ajustar();
    EXPECT_EQ(lienzo->vista(), antes);
}

TEST_F(LienzoTest, LaRuedaAcercaSobreElPunteroYAvisaDeLaVista)
{
    std::vector<Vista> vistas;
    lienzo->setOnVista([&](const Vista& v) { vistas.push_back(v); });
    const Vista antes = lienzo->vista();
    const QPointF punto(400, 300);
    // bajo is the page point under the pointer before the zoom.
    const QPointF bajo = pantallaAPagina(antes, punto);
    // One notch upward, 120 eighths of a degree.
    QWheelEvent rueda(punto, lienzo->mapToGlobal(punto), {}, QPoint(0, 120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(lienzo, &rueda);
    EXPECT_TRUE(rueda.isAccepted());
    ASSERT_EQ(vistas.size(), 1u);
    // One notch multiplies the zoom by e^0.15, and the offset moves so the page point under the
    // pointer stays under it.
    EXPECT_NEAR(lienzo->vista().zoom, antes.zoom * std::exp(0.15), 1e-12);
    EXPECT_NEAR(pantallaAPagina(lienzo->vista(), punto).x(), bajo.x(), 1e-9);
    EXPECT_NEAR(pantallaAPagina(lienzo->vista(), punto).y(), bajo.y(), 1e-9);
}

TEST_F(LienzoTest, ElBotonCentralDesplazaSinLlegarAlAnfitrion)
{
    const Vista antes = lienzo->vista();
    arrastrar(Qt::MiddleButton, {100, 100}, {160, 130});
    // Middle-button panning reaches none of the host callbacks.
    EXPECT_TRUE(registro.isEmpty()) << registro.join(u" | "_s).toStdString();
    // The offset follows the drag: 60 right and 30 down.
    EXPECT_NEAR(lienzo->vista().x, antes.x + 60, 1e-9);
    EXPECT_NEAR(lienzo->vista().y, antes.y + 30, 1e-9);
    EXPECT_FALSE(lienzo->paneando());

    // Hand mode pans with the primary button; the right button reaches no one.
    lienzo->setModoMano(true);
    arrastrar(Qt::LeftButton, {100, 100}, {90, 100});
    // Dragging 10 px left takes the offset from +60 back to +50.
    EXPECT_NEAR(lienzo->vista().x, antes.x + 50, 1e-9);
    lienzo->setModoMano(false);
    QTest::mouseClick(lienzo, Qt::RightButton, {}, {200, 200});
    EXPECT_TRUE(registro.isEmpty()) << registro.join(u" | "_s).toStdString();
    // A right click also opens no context menu.
    EXPECT_EQ(lienzo->contextMenuPolicy(), Qt::PreventContextMenu);
}

TEST_F(LienzoTest, UnDobleClicLlegaComoDosPulsacionesYLuegoElDoble)
{
    // At zoom 1 and offset 0, screen and page coordinates match, so the log shows 30,40.
    lienzo->setVista(Vista{1, 0, 0});
    // What the window system delivers: press, release, double click (in place of the second press), release.
    QTest::mouseClick(lienzo, Qt::LeftButton, {}, {30, 40});
    QTest::mouseDClick(lienzo, Qt::LeftButton, {}, {30, 40});
    QTest::mouseRelease(lienzo, Qt::LeftButton, {}, {30, 40});
    // The double-click event counts as the second press, and the double callback follows its
    // release.
    EXPECT_EQ(registro, QStringList({u"abajo 30,40"_s, u"arriba"_s, u"abajo 30,40"_s, u"arriba"_s, u"doble"_s}));
}

TEST_F(LienzoTest, LaBarraEspaciadoraDesplazaFueraDeLosCamposDeTexto)
{
    lienzo->setFocus();
    QTest::keyPress(lienzo, Qt::Key_Space);
    EXPECT_TRUE(lienzo->espacioPulsado());
    EXPECT_EQ(lienzo->cursor().shape(), Qt::OpenHandCursor);
    const Vista antes = lienzo->vista();
    arrastrar(Qt::LeftButton, {100, 100}, {120, 100});
    // With space held, the left button pans the 20 px and the host hears nothing.
    EXPECT_NEAR(lienzo->vista().x, antes.x + 20, 1e-9);
    EXPECT_TRUE(registro.isEmpty());
    QTest::keyRelease(lienzo, Qt::Key_Space);
    EXPECT_FALSE(lienzo->espacioPulsado());
    // Outside of panning, the canvas shows a cross cursor.
    EXPECT_EQ(lienzo->cursor().shape(), Qt::CrossCursor);

    // Typing in a field: the space is a space.
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_Space);
    QTest::keyClicks(campo, u"a b"_s);
    EXPECT_EQ(campo->text(), u" a b"_s);
    EXPECT_FALSE(lienzo->espacioPulsado());
}

TEST_F(LienzoTest, PerderLaVentanaOElFocoTerminaElEspacioYElPaneo)
{
    lienzo->setFocus();
    QTest::keyPress(lienzo, Qt::Key_Space);
    ASSERT_TRUE(lienzo->espacioPulsado());
    QTest::mousePress(lienzo, Qt::LeftButton, {}, {100, 100});
    ASSERT_TRUE(lienzo->paneando());
    // The key-up goes to the other window, and the release of the drag never comes.
    QWidget otra;
    otra.show();
    otra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
    // Activating another window ends both the held space and the pan.
    EXPECT_FALSE(lienzo->espacioPulsado());
    EXPECT_FALSE(lienzo->paneando());
    EXPECT_EQ(lienzo->cursor().shape(), Qt::CrossCursor);

    ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    lienzo->setFocus();
    QTest::mousePress(lienzo, Qt::MiddleButton, {}, {100, 100});
    ASSERT_TRUE(lienzo->paneando());
    campo->setFocus(); // as a dialog opened mid-drag would take it
    // Moving focus alone ends a middle-button pan.
    EXPECT_FALSE(lienzo->paneando());
}

TEST_F(LienzoTest, LaInstantaneaMuestraElEscritorioLaPaginaYElDibujoDelAnfitrion)
{
    lienzo->setTamanoPagina(100, 50);
    // Zoom 2 and offset 10 put page x at screen 10 + 2x, so the 100 × 50 page spans screen 10..210
    // by 10..110.
    lienzo->setVista(Vista{2, 10, 10});
    lienzo->setDibujar([](QPainter& pintor, const Vista&) { pintor.fillRect(QRectF(0, 0, 10, 10), Qt::blue); });
    const QImage imagen = lienzo->canvas();
    // Far outside the page, the desk colour shows.
    EXPECT_EQ(imagen.pixelColor(1200, 800), PinturaLienzo::colorEscritorio);
    EXPECT_EQ(imagen.pixelColor(15, 15), QColor(Qt::blue)); // page unit 2 → screen 14
    // Screen (100, 60) is page (45, 25), on the page but outside the blue 10 × 10 square, so
    // white.
    EXPECT_EQ(imagen.pixelColor(100, 60), QColor(Qt::white));
}

} // namespace
