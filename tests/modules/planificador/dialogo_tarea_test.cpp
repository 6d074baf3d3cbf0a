/*
 * Checks the task dialog against a temporary store. The dialog preloads the fields of a stored
 * task. Saving writes the record and shows a notice, reports the id to the saved callback and
 * closes the dialog. Fields the form does not know are kept in place, and a blank title is
 * refused. Closing without saving calls the other callback, and Enter in the title saves.
 */
#include "impresion_qt.h"
#include "ventana_con_aviso.h"

#include "esperar.h"

#include "almacen_temporal.h"
#include "modules/planificador/dialogo_tarea.h"
#include "shell/aviso_flotante.h"
#include "shell/campo_fecha.h"
#include "shell/campo_seleccion.h"
#include "shell/selector_proyecto.h"
#include "store/colecciones.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

class DialogoTareaPrueba : public PruebaConVentana {
protected:

    // The two callbacks record each saved id and count closes without a save, so every test can
    // check which path ended the dialog.
    DialogoTarea* abrir(const QString& id, const Json& tarea)
    {
        return DialogoTarea::abrirTarea(
            &ventana, id, Tarea::desdeJson(tarea), [this](const QString& id) { guardadas << id; }, [this] { ++cerradasSinGuardar; });
    }

    // Each test gets its own empty store.
    AlmacenTemporal almacen;
    QStringList guardadas;
    int cerradasSinGuardar = 0;
};

TEST_F(DialogoTareaPrueba, EditarGuardaElRegistroCambiado)
{
    // Project p1 is stored so the project selector can hold it as its value.
    almacen->guardar(colecciones::proyectos, QStringLiteral("p1"), {{"nombre", "Casa"}});
    const Json tarea = {{"titulo", "Corte"},      {"estado", "pendiente"}, {"limite", "2025-05-14"},
                        {"prioridad", "baja"},    {"proyectoId", "p1"},    {"notas", "A-A"}};
    almacen->guardar(colecciones::tareas, QStringLiteral("t1"), tarea);
    QPointer<DialogoTarea> dialogo = abrir(QStringLiteral("t1"), tarea);
    ASSERT_TRUE(dialogo);
    EXPECT_EQ(dialogo->accessibleName(), QStringLiteral("Editar tarea"));
    EXPECT_EQ(dialogo->botonGuardar()->text(), QStringLiteral("Guardar cambios"));
    EXPECT_EQ(dialogo->limite()->texto(), QStringLiteral("2025-05-14"));
    EXPECT_EQ(dialogo->prioridad()->valor(), QStringLiteral("baja"));
    EXPECT_EQ(dialogo->proyecto()->valor(), QStringLiteral("p1"));

    // Done through the state field: the task records when.
    const int hecha = dialogo->estado()->combo()->findData(QStringLiteral("hecha"));
    ASSERT_GE(hecha, 0);
    dialogo->estado()->combo()->setCurrentIndex(hecha);
    // setCurrentIndex does not emit activated in Qt, so the signal is raised by hand as a user's
    // choice would.
    emit dialogo->estado()->combo()->activated(hecha);
    // Clearing priority, limit and notes removes those keys from the saved record rather than
    // storing empty values.
    dialogo->prioridad()->combo()->setCurrentIndex(0);
    dialogo->limite()->setFecha(std::nullopt);
    dialogo->notas()->clear();
    QTest::mouseClick(dialogo->botonGuardar(), Qt::LeftButton);

    const Json guardada = almacen->obtener(colecciones::tareas, QStringLiteral("t1"))->datos;
    EXPECT_EQ(guardada["titulo"], "Corte");
    EXPECT_EQ(guardada["estado"], "hecha");
    EXPECT_TRUE(guardada.contains("hecha") && guardada["hecha"].is_string());
    EXPECT_EQ(guardada["proyectoId"], "p1");
    for (const char* clave : {"limite", "prioridad", "notas"})
        EXPECT_FALSE(guardada.contains(clave)) << clave;
    EXPECT_EQ(almacen->listar(colecciones::tareas).size(), 1u);
    EXPECT_EQ(aviso->texto(), QStringLiteral("Tarea actualizada."));
    EXPECT_EQ(guardadas, QStringList{QStringLiteral("t1")});
    // The dialog deletes itself later, so the QPointer is polled until it goes null.
    EXPECT_TRUE(esperarHasta([&] { return !dialogo; }));
    EXPECT_EQ(cerradasSinGuardar, 0);
}

TEST_F(DialogoTareaPrueba, LoQueOtraVersionGuardoSigueEnSuSitio)
{
    const Json tarea = {{"titulo", "Corte"}, {"estado", "hecha"}, {"limite", "2025-05-14"},
                        {"hecha", "2025-05-10T09:00:00.000Z"}, {"plano", "paint-1"}, {"capas", {1, 2}}};
    almacen->guardar(colecciones::tareas, QStringLiteral("t2"), tarea);
    QPointer<DialogoTarea> dialogo = abrir(QStringLiteral("t2"), tarea);
    ASSERT_TRUE(dialogo);
    QTest::keyClicks(dialogo->notas(), QStringLiteral("A-A"));
    // guardar reports success, so the test can save without clicking.
    ASSERT_TRUE(dialogo->guardar());

    // Every stored field where it was and as it was, the new notes last.
    EXPECT_EQ(almacen->obtener(colecciones::tareas, QStringLiteral("t2"))->datos.dump(),
              R"({"titulo":"Corte","estado":"hecha","limite":"2025-05-14","hecha":"2025-05-10T09:00:00.000Z",)"
              R"("plano":"paint-1","capas":[1,2],"notas":"A-A"})");
}

TEST_F(DialogoTareaPrueba, TituloEnBlancoYSalirSinGuardar)
{
    QPointer<DialogoTarea> dialogo = abrir({}, Json{{"titulo", ""}, {"estado", "pendiente"}});
    ASSERT_TRUE(dialogo);
    EXPECT_EQ(dialogo->botonGuardar()->text(), QStringLiteral("Crear tarea"));
    // A title of only spaces counts as blank.
    QTest::keyClicks(dialogo->titulo(), QStringLiteral("   "));
    EXPECT_FALSE(dialogo->guardar());
    EXPECT_EQ(dialogo->mensaje(), QStringLiteral("Escribe la tarea."));
    QTest::keyClicks(dialogo->titulo(), QStringLiteral("M"));
    EXPECT_EQ(dialogo->mensaje(), QString()) << "typing takes the message away";
    EXPECT_TRUE(almacen->listar(colecciones::tareas).empty());

    // Closing without a save calls only the close callback and stores nothing.
    dialogo->cerrar();
    EXPECT_TRUE(esperarHasta([&] { return !dialogo; }));
    EXPECT_EQ(cerradasSinGuardar, 1);
    EXPECT_TRUE(guardadas.isEmpty());
    EXPECT_TRUE(almacen->listar(colecciones::tareas).empty());
}

TEST_F(DialogoTareaPrueba, EnterEnElTituloCreaLaTarea)
{
    QPointer<DialogoTarea> dialogo = abrir({}, Json{{"titulo", ""}, {"estado", "pendiente"}});
    ASSERT_TRUE(dialogo);
    QTest::keyClicks(dialogo->titulo(), QStringLiteral("Maqueta"));
    // Return in the title field saves just as the button does.
    QTest::keyClick(dialogo->titulo(), Qt::Key_Return);
    const auto tareas = almacen->listar(colecciones::tareas);
    ASSERT_EQ(tareas.size(), 1u);
    EXPECT_EQ(tareas.front().datos["titulo"], "Maqueta");
    EXPECT_EQ(guardadas.size(), 1);
}

} // namespace
