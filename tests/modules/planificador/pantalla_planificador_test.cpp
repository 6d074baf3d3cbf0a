/*
 * Checks the planner screen end to end against a temporary store. It covers creating a task from
 * the "nueva" route, moving a task by button, drop and list drop-down, and deleting with a
 * question into the trash. Filters must narrow only the tasks already read. The fixture shows an
 * active window with a floating notice. TearDown removes any canned answer to questions, and
 * soltar imitates a drop from the board.
 */
#include "impresion_qt.h"

#include "esperar.h"

#include "almacen_temporal.h"
#include "base/enrutador.h"
#include "modules/planificador/columna_tareas.h"
#include "modules/planificador/pantalla_planificador.h"
#include "modules/planificador/tarjeta_tarea.h"
#include "shell/aviso_flotante.h"
#include "shell/preguntar.h"
#include "shell/tarjeta.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

class PlanificadorPrueba : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window is made active so that focus checks such as the title's can pass.
        ventana.resize(1300, 900);
        aviso = AvisoFlotante::instalarEn(&ventana);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }
    // Resets the canned answer, so one test's replies to questions do not reach the next.
    void TearDown() override { responderPreguntasCon({}); }

    // Dereferences the stored record directly, so the task must exist.
    QString estadoDe(const char* id)
    {
        return QString::fromStdString(
            almacen->obtener(QStringLiteral("tareas"), QString::fromLatin1(id))->datos["estado"].get<std::string>());
    }

    AlmacenTemporal almacen;
    QWidget ventana;
    AvisoFlotante* aviso = nullptr;
};

// Drops a task on a column as a drag from the board would.
void soltar(ColumnaTareas* columna, const QString& id)
{
    QMimeData datos;
    // The drop carries the card's drag type with the task id as UTF-8 bytes.
    datos.setData(TarjetaTarea::tipoArrastre, id.toUtf8());
    QDragEnterEvent entrada(QPoint(20, 40), Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
    // Drag-enter is sent before the drop, as in a real drag.
    QApplication::sendEvent(columna, &entrada);
    QDropEvent evento(QPointF(20, 40), Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(columna, &evento);
}

TEST_F(PlanificadorPrueba, CrearUnaTareaDesdeLaRutaNueva)
{
    // The route is reset to the new-task fragment. After creating, it goes back to
    // "#/planificador".
    Enrutador::instancia().reiniciar(QStringLiteral("#/planificador/nueva"));
    auto* pantalla = new PantallaPlanificador(&ventana);
    pantalla->show();
    pantalla->mostrar(QStringLiteral("nueva"), {});
    ASSERT_TRUE(pantalla->dialogo());
    auto* titulo = pantalla->dialogo()->findChild<QLineEdit*>(QStringLiteral("titulo-tarea"));
    auto* enviar = pantalla->dialogo()->findChild<QPushButton*>(QStringLiteral("enviar-tarea"));
    ASSERT_TRUE(titulo && enviar);
    EXPECT_TRUE(esperarHasta([&] { return (QApplication::focusWidget()) == (titulo); }));

    // A blank title shows the message and writes nothing.
    QTest::mouseClick(enviar, Qt::LeftButton); // blank title
    bool mensaje = false;
    for (QLabel* etiqueta : pantalla->dialogo()->findChildren<QLabel*>())
        mensaje = mensaje || (etiqueta->isVisible() && etiqueta->text() == QStringLiteral("Escribe la tarea."));
    EXPECT_TRUE(mensaje);
    EXPECT_TRUE(almacen->listar(QStringLiteral("tareas")).empty());

    // Surrounding spaces are trimmed. The record gets a "tarea-" id and only titulo and estado.
    QTest::keyClicks(titulo, QStringLiteral("  Dibujar el corte A-A "));
    QTest::mouseClick(enviar, Qt::LeftButton);
    const auto tareas = almacen->listar(QStringLiteral("tareas"));
    ASSERT_EQ(tareas.size(), 1u);
    EXPECT_TRUE(tareas[0].id.startsWith(QStringLiteral("tarea-")));
    EXPECT_EQ(tareas[0].datos, (Json{{"titulo", "Dibujar el corte A-A"}, {"estado", "pendiente"}}));
    EXPECT_EQ(aviso->texto(), QStringLiteral("Tarea creada."));
    EXPECT_EQ(Enrutador::instancia().fragmento(), QStringLiteral("#/planificador"));
    // The card appears once the store change reaches the screen, hence the wait.
    EXPECT_TRUE(esperarHasta([&] { return static_cast<bool>(pantalla->tarjeta(tareas[0].id)); }));
}

TEST_F(PlanificadorPrueba, MoverPorElTableroConFlechasYArrastre)
{
    almacen->guardar(QStringLiteral("tareas"), QStringLiteral("t1"), Json{{"titulo", "Maqueta"}, {"estado", "pendiente"}});
    PantallaPlanificador pantalla(&ventana);
    pantalla.show();
    TarjetaTarea* tarjeta = pantalla.tarjeta(QStringLiteral("t1"));
    ASSERT_NE(tarjeta, nullptr);
    // Pending is the first column, so there is no previous one to move to.
    EXPECT_FALSE(tarjeta->botonAnterior()->isEnabled());
    EXPECT_EQ(tarjeta->botonSiguiente()->accessibleName(), QStringLiteral("Mover a En curso"));
    QTest::mouseClick(tarjeta->botonSiguiente(), Qt::LeftButton);
    EXPECT_TRUE(esperarHasta([&] { return (estadoDe("t1")) == (QStringLiteral("en curso")); }));

    // Dropping on the done column sets estado and also records a "hecha" field.
    soltar(pantalla.columna(QStringLiteral("hecha")), QStringLiteral("t1"));
    EXPECT_TRUE(esperarHasta([&] { return (estadoDe("t1")) == (QStringLiteral("hecha")); }));
    const Json hecha = almacen->obtener(QStringLiteral("tareas"), QStringLiteral("t1"))->datos;
    EXPECT_TRUE(hecha.contains("hecha"));

    // Onto its own column: nothing is written.
    QSignalSpy escrituras(&*almacen, &Almacen::coleccionCambiada);
    soltar(pantalla.columna(QStringLiteral("hecha")), QStringLiteral("t1"));
    QTest::qWait(20);
    EXPECT_TRUE(escrituras.isEmpty());

    // The list's drop-down goes through the same change of state.
    QTableWidget* tabla = pantalla.tabla();
    ASSERT_EQ(tabla->rowCount(), 1);
    auto* estado = qobject_cast<QComboBox*>(tabla->cellWidget(0, 1));
    ASSERT_NE(estado, nullptr);
    EXPECT_EQ(estado->accessibleName(), QStringLiteral("Estado de Maqueta"));
    // Index 0 is pending. Leaving done removes the "hecha" field again.
    estado->activated(0);
    EXPECT_TRUE(esperarHasta([&] { return (estadoDe("t1")) == (QStringLiteral("pendiente")); }));
    EXPECT_FALSE(almacen->obtener(QStringLiteral("tareas"), QStringLiteral("t1"))->datos.contains("hecha"));
}

TEST_F(PlanificadorPrueba, EliminarPreguntaYVaALaPapelera)
{
    almacen->guardar(QStringLiteral("proyectos"), QStringLiteral("p1"), Json{{"nombre", "Casa"}});
    almacen->guardar(QStringLiteral("tareas"), QStringLiteral("t1"),
                     Json{{"titulo", "Planos"}, {"estado", "hecha"}, {"proyectoId", "p1"}});
    almacen->guardar(QStringLiteral("tareas"), QStringLiteral("t2"), Json{{"titulo", "Corte"}, {"estado", "pendiente"}, {"proyectoId", "p1"}});
    almacen->guardar(QStringLiteral("tareas"), QStringLiteral("t3"), Json{{"titulo", "Fachada"}, {"estado", "pendiente"}, {"proyectoId", "p1"}});
    PantallaPlanificador pantalla(&ventana);
    auto* cifras = pantalla.tarjetaAvance()->findChild<QLabel*>(QStringLiteral("cifras"));
    ASSERT_NE(cifras, nullptr);
    // One of three tasks is done: 1/3 ≈ 33 %.
    EXPECT_EQ(cifras->text(), QStringLiteral("1/3 · 33 %"));

    QString preguntado;
    // Answers yes and keeps the question for the check.
    responderPreguntasCon([&](const QString& pregunta) {
        preguntado = pregunta;
        return true;
    });
    pantalla.eliminar(QStringLiteral("t2"));
    EXPECT_EQ(preguntado, QStringLiteral("¿Eliminar la tarea «Corte»? Irá a la papelera."));
    EXPECT_EQ(aviso->texto(), QStringLiteral("Tarea enviada a la papelera."));
    // The trash keeps the task under "tareas/t2" in "_papelera".
    EXPECT_TRUE(almacen->obtener(QStringLiteral("_papelera"), QStringLiteral("tareas/t2")));
    EXPECT_TRUE(esperarHasta([&] { return static_cast<bool>(!pantalla.tarjeta(QStringLiteral("t2"))); }));
}

// Filters narrow the board and the list from the tasks already read: the progress card, which counts every task,
// is neither rebuilt nor narrowed, and the store is not read again.
TEST_F(PlanificadorPrueba, LosFiltrosSoloVuelvenAMostrarLoLeido)
{
    almacen->guardar(QStringLiteral("proyectos"), QStringLiteral("p1"), Json{{"nombre", "Casa"}});
    almacen->guardar(QStringLiteral("tareas"), QStringLiteral("t1"),
                     Json{{"titulo", "Planos"}, {"estado", "hecha"}, {"proyectoId", "p1"}});
    almacen->guardar(QStringLiteral("tareas"), QStringLiteral("t2"),
                     Json{{"titulo", "Corte"}, {"estado", "pendiente"}, {"prioridad", "alta"}});
    PantallaPlanificador pantalla(&ventana);
    pantalla.show();
    auto cifrasDelAvance = [&] { return pantalla.tarjetaAvance()->findChild<QLabel*>(QStringLiteral("cifras")); };
    QLabel* cifras = cifrasDelAvance();
    ASSERT_NE(cifras, nullptr);
    const QString avance = cifras->text();

    // Written behind the screen's back: only a reload of the store shows it.
    almacen->guardar(QStringLiteral("tareas"), QStringLiteral("t3"), Json{{"titulo", "Cortina"}, {"estado", "pendiente"}});

    QLineEdit* buscador = nullptr;
    for (QLineEdit* campo : pantalla.findChildren<QLineEdit*>())
        if (campo->accessibleName() == QStringLiteral("Buscar tareas"))
            buscador = campo;
    ASSERT_NE(buscador, nullptr);
    // "cort" also matches "Corte", so the search ignores case. t3 would match too but was never
    // read.
    QTest::keyClicks(buscador, QStringLiteral("cort"));
    EXPECT_TRUE(pantalla.tarjeta(QStringLiteral("t2")));
    EXPECT_FALSE(pantalla.tarjeta(QStringLiteral("t1")));
    EXPECT_FALSE(pantalla.tarjeta(QStringLiteral("t3")));
    EXPECT_EQ(pantalla.tabla()->rowCount(), 1);
    // The same label pointer shows the progress card was not rebuilt.
    EXPECT_EQ(cifrasDelAvance(), cifras);
    EXPECT_EQ(cifras->text(), avance);

    QComboBox* prioridad = nullptr;
    for (QComboBox* combo : pantalla.findChildren<QComboBox*>())
        if (combo->accessibleName() == QStringLiteral("Prioridad"))
            prioridad = combo;
    ASSERT_NE(prioridad, nullptr);
    const int baja = prioridad->findData(QStringLiteral("baja"));
    ASSERT_GE(baja, 0);
    prioridad->setCurrentIndex(baja);
    // t2 is high priority and t1 fails the search, so no row is left.
    prioridad->activated(baja);
    EXPECT_EQ(pantalla.tabla()->rowCount(), 0);
    EXPECT_FALSE(pantalla.tarjeta(QStringLiteral("t2")));
    EXPECT_EQ(cifrasDelAvance(), cifras);

    // Only after recargar does t3 appear. With priority cleared and "cort" still typed, t2 and t3
    // make two rows.
    pantalla.recargar();
    prioridad->setCurrentIndex(0);
    prioridad->activated(0);
    EXPECT_TRUE(pantalla.tarjeta(QStringLiteral("t3")));
    EXPECT_EQ(pantalla.tabla()->rowCount(), 2);
}

} // namespace
