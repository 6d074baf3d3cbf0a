/*
 * Integration tests that drive the panels screen through a real, exposed window. SetUp installs a
 * scripted platform over a temporary data folder and lays a PantallaPaneles into a 1440 × 900
 * window. The helper abrir opens a panel in the editor and pins the view so that millimetres map
 * to pixels through px. arrastrar sends a press, four intermediate moves and a release. One test
 * walks from creating a panel with a template to reopening it, and the other opens an id that is
 * not stored.
 */
#include "impresion_qt.h"

#include "almacen_temporal.h"
#include "base/campos_json.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "files/servicios_guionizados.h"
#include "models/panel.h"
#include "models/repositorio_paneles.h"
#include "modules/paneles/dialogo_nuevo_panel.h"
#include "modules/paneles/editor_panel.h"
#include "modules/paneles/lateral_panel.h"
#include "modules/paneles/pantalla_paneles.h"
#include "shell/lienzo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace vellisca;
using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

class EditorPanelTest : public ::testing::Test {
protected:
    // An ASSERT failing here ends SetUp, so no test body runs against a window that never became
    // exposed.
    void SetUp() override
    {
        // The pictures of a panel live in the data folder's stored files.
        servicios = std::make_shared<prueba::ServiciosGuionizados>();
        establecerPlataforma(servicios, std::make_shared<Plataforma>(almacen.carpeta(), *servicios));
        ventana.resize(1440, 900);
        auto* columna = new QVBoxLayout(&ventana);
        columna->setContentsMargins(0, 0, 0, 0);
        pantalla = new PantallaPaneles;
        columna->addWidget(pantalla);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    }

    void TearDown() override
    {
        // Deleting the screen and then flushing DeferredDelete events destroys every object queued
        // with deleteLater while the platform is still installed, before it is cleared.
        delete pantalla;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        establecerPlataforma(nullptr, nullptr);
    }

    // Mode "p" with an id opens the editor. Pending events are processed before the view is set,
    // and focus goes to the canvas so that key clicks reach it.
    void abrir(const QString& id)
    {
        pantalla->mostrar(u"p"_s, id);
        editor = pantalla->editor();
        ASSERT_TRUE(editor);
        ASSERT_TRUE(editor->cargado());
        QApplication::processEvents();
        // 2 px per mm with the sheet's corner at (60, 60): clear of the rulers, easy to aim at.
        editor->lienzo()->setVista({2, 60, 60});
        editor->lienzo()->setFocus();
    }

    // Worked example: (300, 200) mm becomes (60 + 600, 60 + 400) = (660, 460) px. Fractions are
    // truncated by the int cast.
    QPoint px(QPointF mm) const { return QPoint(static_cast<int>(60 + mm.x() * 2), static_cast<int>(60 + mm.y() * 2)); }

    // Each move reports Qt::NoButton as the changed button with LeftButton held, as a real drag
    // does. Going from (300, 200) to (340, 220), the moves pass (310, 205), (320, 210), (330, 215)
    // and (340, 220).
    void arrastrar(QPointF desde, QPointF hasta, Qt::KeyboardModifiers m = {})
    {
        QWidget* l = editor->lienzo();
        QTest::mousePress(l, Qt::LeftButton, m, px(desde));
        for (int i = 1; i <= 4; ++i) {
            const QPointF p = desde + (hasta - desde) * (i / 4.0);
            QMouseEvent e(QEvent::MouseMove, px(p), l->mapToGlobal(px(p)), Qt::NoButton, Qt::LeftButton, m);
            QApplication::sendEvent(l, &e);
        }
        QTest::mouseRelease(l, Qt::LeftButton, m, px(hasta));
    }

    // n yields -1 when the field is missing or not a number, so an absent size never passes a NEAR
    // check around a positive value.
    Json elemento(const QString& id) const { return *editor->sesion()->elemento(id); }
    double n(const QString& id, const char* clave) const { return numeroCampo(elemento(id), clave).value_or(-1); }

    AlmacenTemporal almacen;
    std::shared_ptr<prueba::ServiciosGuionizados> servicios;
    QWidget ventana;
    PantallaPaneles* pantalla = nullptr;
    EditorPanel* editor = nullptr;
};

} // namespace

TEST_F(EditorPanelTest, DesdeLaPlantillaHastaReabrirElPanel)
{
    pantalla->mostrar(u"nuevo"_s, {});
    QApplication::processEvents();
    auto* dialogo = ventana.findChild<DialogoNuevoPanel*>();
    ASSERT_TRUE(dialogo);
    dialogo->nombre()->setText(u"Panel 01"_s);
    dialogo->formato()->setCurrentIndex(dialogo->formato()->findData(u"A3"_s));
    dialogo->orientacion()->setCurrentIndex(dialogo->orientacion()->findData(u"horizontal"_s));
    // Picks the row whose UserRole data is "conceptual"; if no row matches, the current row is
    // left as it was.
    for (int i = 0; i < dialogo->plantillas()->count(); ++i)
        if (dialogo->plantillas()->item(i)->data(Qt::UserRole).toString() == u"conceptual"_s)
            dialogo->plantillas()->setCurrentRow(i);
    // crear returns the new panel's id, and the stored record is then read back to check each
    // field the dialog set.
    const QString id = dialogo->crear();
    ASSERT_FALSE(id.isEmpty());
    const auto creado = paneles().leer(id);
    ASSERT_TRUE(creado);
    EXPECT_EQ(textoCampo(creado->datos, "nombre"), u"Panel 01"_s);
    EXPECT_EQ(textoCampo(creado->datos, "formato"), u"A3"_s);
    EXPECT_EQ(textoCampo(creado->datos, "orientacion"), u"horizontal"_s);
    EXPECT_EQ(textoCampo(creado->datos, "plantilla"), u"conceptual"_s);
    const std::size_t dePlantilla = creado->datos.at("elementos").size();
    ASSERT_GT(dePlantilla, 0u);

    abrir(id);
    SesionPanel* s = editor->sesion();
    // The magnet would pull the corners to the template's lines; the walk-through wants exact numbers.
    s->alternarAyuda("iman", editor->ahora());
    // R switches the tool to rect, and the drag that follows draws a 40 × 20 mm rectangle that
    // ends up as the only selected element.
    QTest::keyClick(editor->lienzo(), Qt::Key_R);
    EXPECT_EQ(s->herramienta(), u"rect"_s);
    arrastrar({300, 200}, {340, 220});
    ASSERT_EQ(s->seleccion().size(), 1);
    const QString rect = s->seleccion().first();
    EXPECT_NEAR(n(rect, "ancho"), 40, 0.01);
    EXPECT_NEAR(n(rect, "alto"), 20, 0.01);
    // Shift on the `se` corner keeps the proportion; Shift on the rotation handle steps by 15°.
    arrastrar({340, 220}, {360, 225}, Qt::ShiftModifier);
    EXPECT_NEAR(n(rect, "ancho"), 60, 0.01);
    EXPECT_NEAR(n(rect, "alto"), 30, 0.01);
    const QPointF giro(330, 200 - 12); // 24 px above the top edge's middle at 2 px/mm
    // The rectangle is now 60 × 30 at (300, 200), centred at (330, 215). The pointer ends at (+40,
    // +11) from the centre, about 15.4° from the x axis and about 105.4° counted from straight up.
    // Shift rounds that to 105.
    arrastrar(giro, {330 + 40, 215 + 11}, Qt::ShiftModifier);
    EXPECT_NEAR(n(rect, "rotacion"), 105, 1e-9);
    // Two undos take back the rotation and then the proportional resize, which leaves the 40 mm
    // width drawn first.
    QTest::keyClick(editor->lienzo(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(editor->lienzo(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NEAR(n(rect, "rotacion"), 0, 1e-9);
    EXPECT_NEAR(n(rect, "ancho"), 40, 0.01);

    // Capas: rename the front layer inline, then drag it two rows down.
    editor->lateral()->pestanas()->setCurrentIndex(1);
    QListWidget* capas = editor->lateral()->capas();
    // Row 0 of the layers list is the frontmost element, which is the rectangle just drawn.
    ASSERT_EQ(capas->item(0)->data(Qt::UserRole).toString(), rect);
    // The surrounding spaces are trimmed before the name is stored, as the check below shows.
    capas->item(0)->setText(u"  Bloque de color  "_s);
    QApplication::processEvents();
    EXPECT_EQ(textoCampo(elemento(rect), "nombre"), u"Bloque de color"_s);
    // Moving row 0 to destination 3 lands it at row 2, counted from the front, which is index size
    // − 3 in the back-to-front array.
    capas->model()->moveRow(QModelIndex(), 0, QModelIndex(), 3);
    QApplication::processEvents();
    const Json& lista = s->panel().at("elementos");
    EXPECT_EQ(textoCampo(lista[lista.size() - 3], "id"), rect) << "now third from the front";

    // Tipografía: generate the hierarchy and apply it.
    editor->lateral()->findChild<QPushButton*>(u"generarJerarquia"_s)->click();
    EXPECT_TRUE(s->panel().contains("estilos"));

    // Revisar: a notice's "Seleccionar" selects its elements.
    editor->lateral()->pestanas()->setCurrentIndex(3);
    ASSERT_FALSE(editor->avisos().empty());
    // Flushing deferred deletes removes widgets already queued for deletion, so findChild below
    // sees only the current notice list.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList esperados;
    // The expected ids come from the first notice that names elements. The single
    // "seleccionarAviso" button found is taken to belong to it.
    for (const AvisoRevision& a : editor->avisos())
        if (!a.ids.isEmpty() && esperados.isEmpty())
            esperados = a.ids;
    auto* seleccionar = editor->lateral()->findChild<QPushButton*>(u"seleccionarAviso"_s);
    ASSERT_TRUE(seleccionar);
    seleccionar->click();
    EXPECT_EQ(s->seleccion(), esperados);
    EXPECT_EQ(editor->lateral()->pestanas()->currentIndex(), 3) << "selecting from a notice keeps the tab";

    // Back to the list and open it again: what is stored is what was on screen.
    const Json enPantalla = s->panel();
    // antesDeSalir must allow leaving. Empty arguments then return to the list before the same id
    // is opened again.
    ASSERT_TRUE(pantalla->antesDeSalir());
    pantalla->mostrar({}, {});
    QApplication::processEvents();
    abrir(id);
    EXPECT_EQ(editor->sesion()->panel(), normalizePanel(enPantalla));
    EXPECT_EQ(paneles().leer(id)->datos, normalizePanel(enPantalla));
}

TEST_F(EditorPanelTest, PanelQueNoExisteOfreceVolver)
{
    // An unknown id still yields an editor, but it reports not loaded and shows a button to go
    // back to the list.
    pantalla->mostrar(u"p"_s, u"panel-que-no-existe"_s);
    auto* e = pantalla->editor();
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->cargado());
    auto* volver = e->findChild<QPushButton*>(u"volverPaneles"_s);
    ASSERT_TRUE(volver);
    EXPECT_FALSE(volver->isHidden());
}
