/*
 * Drives the application's main frame through a whole programme workflow with real mouse and
 * keyboard events. The fixture installs scripted services and a platform over a temporary data
 * folder, resets the router singleton, and shows a 1440×900 frame with a floating toast so each
 * action's message can be read back. The test creates a programme from a template and edits its
 * areas. It turns the programme into a bubble diagram, edits that diagram and undoes steps, then
 * returns to build a weighted matrix and a diagram copy of it. Screens are reached through the
 * router and read from the frame's content area, so each step depends on the route the previous
 * one left.
 */
#include "impresion_qt.h"

#include "almacen_temporal.h"
#include "base/enrutador.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "files/servicios_guionizados.h"
#include "host/pantallas.h"
#include "models/repositorio_diagramas.h"
#include "models/repositorio_matrices.h"
#include "modules/organigramas/editor_diagrama.h"
#include "modules/organigramas/pantalla_organigramas.h"
#include "modules/ponderados/editor_matriz.h"
#include "modules/ponderados/pantalla_ponderados.h"
#include "modules/programa/dialogo_nuevo_programa.h"
#include "modules/programa/editor_programa.h"
#include "modules/programa/lista_programas.h"
#include "modules/programa/pantalla_programa.h"
#include "shell/area_contenido.h"
#include "shell/aviso.h"
#include "shell/aviso_flotante.h"
#include "shell/campo_seleccion.h"
#include "shell/marco.h"
#include "shell/preguntar.h"
#include "store/documento_enlazado.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace vellisca;

namespace {

class RecorridoPrograma : public ::testing::Test {
protected:
    // The platform is made current and the router reset before the frame exists.
    // qWaitForWindowActive fails set-up if the window never becomes active, since focus and typed
    // keys below need an active window.
    void SetUp() override
    {
        servicios = std::make_shared<prueba::ServiciosGuionizados>();
        establecerPlataforma(servicios, std::make_shared<Plataforma>(almacen.carpeta(), *servicios));
        Enrutador::instancia().reiniciar();
        marco = std::make_unique<Marco>(&crearPantalla);
        aviso = AvisoFlotante::instalarEn(marco.get());
        marco->resize(1440, 900);
        marco->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(marco.get()));
    }
    // Undoes set-up in reverse: the scripted answers are reset with an empty list, the frame is
    // destroyed while the platform is still current, and only then is the platform cleared.
    void TearDown() override
    {
        responderPreguntasCon({});
        marco.reset();
        establecerPlataforma(nullptr, nullptr);
    }

    // Returns the screen now shown in the frame's content area cast to T, or null when it is of
    // another type; the test asserts non-null before using it.
    template <class T>
    T* pantalla() const
    {
        return qobject_cast<T*>(marco->area()->pantalla());
    }

    // Gathers every QLineEdit with the given object name anywhere below dentro, in findChildren
    // order, so the test can reach the n-th room's field by index.
    static std::vector<QLineEdit*> campos(QWidget* dentro, const QString& nombre)
    {
        std::vector<QLineEdit*> lista;
        for (QLineEdit* c : dentro->findChildren<QLineEdit*>(nombre))
            lista.push_back(c);
        return lista;
    }

    // selectAll before typing makes the keys replace the field's text instead of being added to
    // it.
    static void escribir(QLineEdit* campo, const QString& texto)
    {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, texto);
    }

    // Declared first, so the temporary folder is built before the other members and torn down
    // after them.
    AlmacenTemporal almacen;
    std::shared_ptr<prueba::ServiciosGuionizados> servicios;
    std::unique_ptr<Marco> marco;
    // Returned by instalarEn on the frame and read only while marco exists.
    AvisoFlotante* aviso = nullptr;
};

// An empty name is refused with a message, and a padded name is stored trimmed ("  Casa de playa "
// becomes "Casa de playa"). The "vivienda" template gives eleven rooms, and creation moves the
// route to sub-screen "p", the programme editor.
TEST_F(RecorridoPrograma, PlantillaAreasBurbujasYMatriz)
{
    irA(QStringLiteral("programa"), QStringLiteral("nuevo"));
    auto* lista = pantalla<PantallaPrograma>()->lista();
    ASSERT_NE(lista, nullptr);
    DialogoNuevoPrograma* dialogo = lista->dialogoNuevo();
    ASSERT_NE(dialogo, nullptr);
    QTest::mouseClick(dialogo->botonCrear(), Qt::LeftButton);
    EXPECT_EQ(dialogo->mensajeNombre()->text(), QStringLiteral("Escribe un nombre."));
    QTest::keyClicks(dialogo->nombre(), QStringLiteral("  Casa de playa "));
    dialogo->plantilla()->setValor(QStringLiteral("vivienda"));
    QTest::mouseClick(dialogo->botonCrear(), Qt::LeftButton);
    ASSERT_EQ(Enrutador::instancia().ruta().sub, QStringLiteral("p"));
    EditorPrograma* editor = pantalla<PantallaPrograma>()->editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->programa().nombre, QStringLiteral("Casa de playa"));
    ASSERT_EQ(editor->programa().ambientes.size(), 11u);

    // Sala 2 × 12,5 and Comedor 20, with 10 % circulation: a comma is a decimal mark, a negative is refused.
    const auto areas = campos(editor, QStringLiteral("area"));
    // Both lists hold one field per room in the same order, so index 0 is the first room and 1 the
    // second.
    const auto cantidades = campos(editor, QStringLiteral("cantidad"));
    ASSERT_EQ(areas.size(), 11u);
    escribir(areas[0], QStringLiteral("12,5"));
    escribir(cantidades[0], QStringLiteral("2"));
    escribir(areas[1], QStringLiteral("20"));
    escribir(cantidades[1], QStringLiteral("-3"));
    // A refused value marks the field with the "invalido" property and leaves the model's quantity
    // at its previous 1.
    EXPECT_TRUE(cantidades[1]->property("invalido").toBool());
    EXPECT_EQ(editor->programa().ambientes[1].cantidad, 1);
    // A fractional quantity is refused too, so quantities take whole numbers only.
    escribir(cantidades[2], QStringLiteral("1,5"));
    EXPECT_TRUE(cantidades[2]->property("invalido").toBool());
    escribir(editor->findChild<QLineEdit*>(QStringLiteral("circulacion")), QStringLiteral("10"));
    // Worked sums: 12.5 × 2 = 25 plus 20 × 1 (the -3 was refused) gives 45 net; 10 % of 45 is 4.5
    // for circulation; 45 + 4.5 = 49.5 in total. The summary prints a dot as decimal mark although
    // input takes a comma.
    EXPECT_EQ(editor->resumen(QStringLiteral("neta"))->text(), QStringLiteral("45 m²"));
    EXPECT_EQ(editor->resumen(QStringLiteral("circulacion"))->text(), QStringLiteral("4.5 m²"));
    EXPECT_EQ(editor->resumen(QStringLiteral("total"))->text(), QStringLiteral("49.5 m²"));
    EXPECT_TRUE(editor->avisos()->isVisible()); // nine rooms still have no area
    // Field edits may still be pending, so they are written now, and the write must succeed before
    // the structural edit is checked.
    ASSERT_TRUE(editor->documento()->guardarYa());

    // Zone count before the click, so the new zone is checked by growth of one and by its name.
    const int zonas = int(editor->programa().zonas.size());
    QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("agregar-zona")), Qt::LeftButton);
    ASSERT_EQ(int(editor->programa().zonas.size()), zonas + 1);
    EXPECT_EQ(editor->programa().zonas.back().nombre, QStringLiteral("Zona 4"));
    EXPECT_FALSE(editor->documento()->hayPendiente()); // structural edits are written at once

    // "Crear burbujas": one bubble per room, in the diagram editor.
    const QString programaId = editor->id();
    // The programme id is kept to check the diagram's link and to route back to this programme
    // later.
    QTest::mouseClick(editor->accion(QStringLiteral("Crear burbujas")), Qt::LeftButton);
    EXPECT_EQ(aviso->texto(), QStringLiteral("Diagrama de burbujas creado a partir del programa."));
    ASSERT_EQ(Enrutador::instancia().ruta().modulo, QStringLiteral("organigramas"));
    EditorDiagrama* diagrama = pantalla<PantallaOrganigramas>()->editor();
    ASSERT_NE(diagrama, nullptr);
    // Eleven nodes, one per room, and the diagram records the programme it came from.
    ASSERT_EQ(diagrama->diagrama().nodos.size(), 11u);
    EXPECT_EQ(diagrama->diagrama().programaId, programaId);
    LienzoDiagrama* lienzo = diagrama->lienzo();
    // Lets pending layout and paint events run before canvas coordinates are mapped to screen
    // points.
    QApplication::processEvents();

    // N and a click on empty canvas add an element.
    QTest::keyClick(lienzo, Qt::Key_N);
    EXPECT_EQ(lienzo->herramienta(), LienzoDiagrama::Herramienta::nodo);
    const QRectF limites = limitesDiagrama(diagrama->diagrama());
    // A point 5 units inside the bottom-left corner of the diagram's bounds, taken as a spot with
    // no element on it.
    const QPoint vacio = lienzo->aPantalla(QPointF(limites.left() + 5, limites.bottom() - 5)).toPoint();
    QTest::mouseClick(lienzo, Qt::LeftButton, {}, vacio);
    ASSERT_EQ(diagrama->diagrama().nodos.size(), 12u);

    // C and a drag from one element to another connect them; dragging back the other way is refused.
    QTest::keyClick(lienzo, Qt::Key_C);
    const NodoDiagrama a = diagrama->diagrama().nodos[0], b = diagrama->diagrama().nodos[1];
    // Presses on one node's centre, sends a hand-built MouseMove with the left button held to the
    // other's centre, and releases there, so the canvas sees a drag rather than two clicks.
    auto arrastrar = [&](const NodoDiagrama& de, const NodoDiagrama& hasta) {
        const QPoint p = lienzo->aPantalla({de.x, de.y}).toPoint(), q = lienzo->aPantalla({hasta.x, hasta.y}).toPoint();
        QTest::mousePress(lienzo, Qt::LeftButton, {}, p);
        QMouseEvent mover(QEvent::MouseMove, QPointF(q), lienzo->mapToGlobal(QPointF(q)), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(lienzo, &mover);
        QTest::mouseRelease(lienzo, Qt::LeftButton, {}, q);
    };
    arrastrar(a, b);
    ASSERT_EQ(diagrama->diagrama().conexiones.size(), 1u);
    // The reverse drag between the same pair is refused, so a connection counts once whatever its
    // direction.
    arrastrar(b, a);
    EXPECT_EQ(diagrama->diagrama().conexiones.size(), 1u);
    EXPECT_EQ(aviso->texto(), QStringLiteral("Esos dos elementos ya están conectados."));

    // A move with the selection tool is one undo step, however many moves it takes.
    QTest::keyClick(lienzo, Qt::Key_V);
    // Selection tool: press on b, three moves of 10 screen px each, then release 30 px right of
    // the start.
    const QPoint desde = lienzo->aPantalla({b.x, b.y}).toPoint();
    QTest::mousePress(lienzo, Qt::LeftButton, {}, desde);
    for (int paso = 1; paso <= 3; ++paso) {
        const QPointF hasta = QPointF(desde) + QPointF(10 * paso, 0);
        QMouseEvent mover(QEvent::MouseMove, hasta, lienzo->mapToGlobal(hasta), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(lienzo, &mover);
    }
    QTest::mouseRelease(lienzo, Qt::LeftButton, {}, desde + QPoint(30, 0));
    EXPECT_GT(diagrama->diagrama().nodos[1].x, b.x);
    // One Ctrl+Z brings b back to its original x, showing the three moves were a single step. The
    // next Ctrl+Z undoes the connection, and Ctrl+Y redoes it.
    QTest::keyClick(lienzo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(diagrama->diagrama().nodos[1].x, b.x);
    EXPECT_EQ(diagrama->diagrama().conexiones.size(), 1u);
    QTest::keyClick(lienzo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(diagrama->diagrama().conexiones.empty());
    QTest::keyClick(lienzo, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(diagrama->diagrama().conexiones.size(), 1u);
    ASSERT_TRUE(diagrama->documento()->guardarYa());
    // Reads the stored diagram back from the repository to check that the redone connection
    // reached the store.
    EXPECT_EQ(normalizarDiagrama(diagramas().leer(diagrama->id())->datos).conexiones.size(), 1u);

    // Back to the programme and on to a matrix of its rooms.
    irA(QStringLiteral("programa"), QStringLiteral("p"), programaId);
    editor = pantalla<PantallaPrograma>()->editor();
    ASSERT_NE(editor, nullptr);
    QTest::mouseClick(editor->accion(QStringLiteral("Crear matriz ponderada")), Qt::LeftButton);
    ASSERT_EQ(Enrutador::instancia().ruta().modulo, QStringLiteral("ponderados"));
    EditorMatriz* matriz = pantalla<PantallaPonderados>()->editor();
    ASSERT_NE(matriz, nullptr);
    ASSERT_EQ(matriz->matriz().ambientes.size(), 11u);
    QTableView* tabla = matriz->tabla();
    QApplication::processEvents();
    const QModelIndex celda = tabla->model()->index(0, 1);
    const QString a0 = matriz->matriz().ambientes[0].id, a1 = matriz->matriz().ambientes[1].id;
    // Each left click on cell (0,1) moves the pair's value to the next step of 1, 2, 3 and back to
    // 0.
    for (int esperado : {1, 2, 3, 0}) {
        QTest::mouseClick(tabla->viewport(), Qt::LeftButton, {}, tabla->visualRect(celda).center());
        EXPECT_EQ(valorPar(matriz->matriz(), a0, a1), esperado);
    }
    // The mirror cell edits the same pair; a right click clears it.
    const QModelIndex espejo = tabla->model()->index(1, 0);
    // Cell (1,0) mirrors (0,1): a click there takes the same pair from 0 to 1, and (0,1) then
    // shows 1.
    QTest::mouseClick(tabla->viewport(), Qt::LeftButton, {}, tabla->visualRect(espejo).center());
    EXPECT_EQ(valorPar(matriz->matriz(), a0, a1), 1);
    EXPECT_EQ(tabla->model()->data(celda).toInt(), 1);
    QContextMenuEvent derecho(QContextMenuEvent::Mouse, tabla->visualRect(celda).center());
    QApplication::sendEvent(tabla->viewport(), &derecho);
    EXPECT_EQ(valorPar(matriz->matriz(), a0, a1), 0);
    // A cleared pair is removed from valores rather than stored as 0.
    EXPECT_TRUE(matriz->matriz().valores.empty());
    // One more click stores value 1; the change is written at once, so nothing is pending and the
    // store holds one pair.
    QTest::mouseClick(tabla->viewport(), Qt::LeftButton, {}, tabla->visualRect(celda).center());
    EXPECT_FALSE(matriz->documento()->hayPendiente());
    EXPECT_EQ(normalizarMatriz(matrices().leer(matriz->id())->datos).valores.size(), 1u);

    QTest::mouseClick(matriz->accion(QStringLiteral("Editar como diagrama")), Qt::LeftButton);
    EXPECT_EQ(aviso->texto(), QStringLiteral("Se creó una copia editable del diagrama. Los cambios que hagas ahí no "
                                             "modifican la matriz."));
    // The copy carries all eleven rooms and the single weighted pair as its one connection.
    ASSERT_EQ(Enrutador::instancia().ruta().modulo, QStringLiteral("organigramas"));
    EditorDiagrama* copia = pantalla<PantallaOrganigramas>()->editor();
    ASSERT_NE(copia, nullptr);
    EXPECT_EQ(copia->diagrama().nodos.size(), 11u);
    EXPECT_EQ(copia->diagrama().conexiones.size(), 1u);
}

} // namespace
