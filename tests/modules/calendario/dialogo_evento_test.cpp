/*
 * Drives the event dialog directly through its accessors, against a temporary store made for each
 * test. Each test opens the dialog either on a record first saved through abrirGuardado or as a
 * new event for a day. It then changes fields the way a user would, calls guardar or eliminar, and
 * checks the stored document, the toast text and how many times the change callback ran. A
 * QPointer to the dialog turns null once the dialog is deleted, which is how the tests tell that a
 * successful save or delete closed it. The question responder is cleared after every test.
 */
#include "impresion_qt.h"
#include "ventana_con_aviso.h"

#include "esperar.h"

#include "almacen_temporal.h"
#include "models/evento.h"
#include "modules/calendario/dialogo_evento.h"
#include "shell/aviso_flotante.h"
#include "shell/campo_fecha.h"
#include "shell/campo_hora.h"
#include "shell/campo_seleccion.h"
#include "shell/preguntar.h"
#include "store/colecciones.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <optional>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

// Picks a value the way a user does, so the field reports the change.
void elegir(CampoSeleccion* campo, const QString& valor)
{
    // findData gives -1 for a value the combo does not hold, so the assertion stops the helper
    // before an invalid index could be set.
    const int indice = campo->combo()->findData(valor);
    ASSERT_GE(indice, 0) << valor.toStdString();
    campo->combo()->setCurrentIndex(indice);
    // setCurrentIndex alone does not emit activated, which Qt sends only on user interaction;
    // emitting it by hand makes the field react as it would to a real choice.
    emit campo->combo()->activated(indice);
}

// Adds a temporary store and a counter of change callbacks to the window fixture, so every test
// starts with an empty store and a zero count.
class DialogoEventoPrueba : public PruebaConVentana {
protected:
    void SetUp() override
    {
        // The store is created in SetUp, before the base set-up runs, rather than when the fixture
        // object is constructed.
        almacen.emplace();
        PruebaConVentana::SetUp();
    }
    // Removes any answering function a test installed; the one in EliminarPreguntaAntes captures
    // its locals by reference, and those die with the test.
    void TearDown() override { responderPreguntasCon({}); }

    // Saves the record under the id first, so the dialog edits a document the store already holds;
    // the callback counts each change the dialog reports.
    DialogoEvento* abrirGuardado(const char* id, const Json& datos)
    {
        (*almacen)->guardar(colecciones::eventos, QString::fromLatin1(id), datos);
        return DialogoEvento::abrirEdicion(&ventana, QString::fromLatin1(id), Evento::desdeJson(datos),
                                           [this] { ++cambios; });
    }

    // Stored documents compared without regard to key order.
    static nlohmann::json sinOrden(const Json& datos) { return nlohmann::json::parse(datos.dump()); }

    // Held in an optional so that SetUp decides when the store is built.
    std::optional<AlmacenTemporal> almacen;
    int cambios = 0;
};

// Typing " final " after "Taller" gives "Taller final ", and the saved title is "Taller final", so
// the trailing space is trimmed. The course erased to empty and the cleared notes vanish from the
// document instead of being saved as empty strings, and the new date keeps the 08:00 start time.
TEST_F(DialogoEventoPrueba, EditarGuardaLosCambiosYDejaFueraLosCamposVaciados)
{
    QPointer<DialogoEvento> dialogo = abrirGuardado(
        "ev-1", {{"titulo", "Taller"}, {"inicio", "2025-03-03T08:00"}, {"fin", "10:00"}, {"tipo", "clase"},
                 {"curso", "Taller V"}, {"prioridad", "baja"}, {"notas", "Llevar maqueta"}});
    ASSERT_TRUE(dialogo);
    EXPECT_FALSE(dialogo->esNuevo());
    EXPECT_EQ(dialogo->botonGuardar()->text(), QStringLiteral("Guardar cambios"));
    ASSERT_NE(dialogo->botonEliminar(), nullptr);
    // Every field starts from the record.
    EXPECT_EQ(dialogo->titulo()->text(), QStringLiteral("Taller"));
    EXPECT_EQ(dialogo->fecha()->texto(), QStringLiteral("2025-03-03"));
    EXPECT_EQ(dialogo->hora()->hora(), QStringLiteral("08:00"));
    EXPECT_EQ(dialogo->fin()->hora(), QStringLiteral("10:00"));
    EXPECT_EQ(dialogo->tipo()->valor(), QStringLiteral("clase"));
    EXPECT_EQ(dialogo->prioridad()->valor(), QStringLiteral("baja"));
    EXPECT_EQ(dialogo->curso()->text(), QStringLiteral("Taller V"));
    EXPECT_EQ(dialogo->notas()->toPlainText(), QStringLiteral("Llevar maqueta"));

    QTest::keyClicks(dialogo->titulo(), QStringLiteral(" final "));
    elegir(dialogo->prioridad(), QStringLiteral("alta"));
    elegir(dialogo->tipo(), QStringLiteral("examen"));
    dialogo->curso()->selectAll();
    QTest::keyClick(dialogo->curso(), Qt::Key_Backspace);
    dialogo->notas()->clear();
    dialogo->fecha()->setFecha(QDate(2025, 3, 4));
    EXPECT_TRUE(dialogo->guardar());

    const auto guardado = (*almacen)->obtener(colecciones::eventos, QStringLiteral("ev-1"));
    ASSERT_TRUE(guardado);
    EXPECT_EQ(sinOrden(guardado->datos), sinOrden(Json{{"titulo", "Taller final"},
                                                      {"inicio", "2025-03-04T08:00"},
                                                      {"fin", "10:00"},
                                                      {"tipo", "examen"},
                                                      {"prioridad", "alta"}}));
    // Still a single document, so editing replaced ev-1 rather than adding a second record.
    EXPECT_EQ((*almacen)->listar(colecciones::eventos).size(), 1u);
    EXPECT_EQ(aviso->texto(), QStringLiteral("Evento actualizado."));
    EXPECT_EQ(cambios, 1);
    // The close is not immediate, so the test polls until the QPointer turns null.
    EXPECT_TRUE(esperarHasta([&] { return !dialogo; }));
}

// Here the dumped text is compared, so key order counts, unlike with sinOrden; the record carries
// fields the dialog does not edit, an empty one and a nested object.
TEST_F(DialogoEventoPrueba, LoQueOtraVersionGuardoSigueEnSuSitio)
{
    QPointer<DialogoEvento> dialogo =
        abrirGuardado("ev-3", {{"titulo", "Taller"}, {"inicio", "2025-03-03T08:00"}, {"tipo", "clase"},
                               {"curso", "Taller V"}, {"color", "#00f"}, {"sala", ""}, {"aula", {{"piso", 2}}}});
    ASSERT_TRUE(dialogo);
    QTest::keyClicks(dialogo->titulo(), QStringLiteral(" final"));
    elegir(dialogo->prioridad(), QStringLiteral("alta"));
    ASSERT_TRUE(dialogo->guardar());

    // Known and unknown fields where they were, the empty one left out, the new priority last.
    EXPECT_EQ((*almacen)->obtener(colecciones::eventos, QStringLiteral("ev-3"))->datos.dump(),
              R"({"titulo":"Taller final","inicio":"2025-03-03T08:00","tipo":"clase","curso":"Taller V",)"
              R"("color":"#00f","aula":{"piso":2},"prioridad":"alta"})");
}

// A new dialog has no record id yet: it shows no delete button, and its edited event equals
// eventoNuevo for the given day.
TEST_F(DialogoEventoPrueba, LosMensajesQuedanBajoSuCampoYUnFalloAlGuardarNoCierra)
{
    QPointer<DialogoEvento> dialogo =
        DialogoEvento::abrirNuevo(&ventana, QStringLiteral("2025-05-20"), [this] { ++cambios; });
    ASSERT_TRUE(dialogo);
    EXPECT_TRUE(dialogo->esNuevo());
    EXPECT_EQ(dialogo->botonEliminar(), nullptr);
    EXPECT_EQ(dialogo->editado(), eventoNuevo(QStringLiteral("2025-05-20")));

    // Clearing the date makes the start invalid, but no message shows until guardar is first
    // called.
    dialogo->fecha()->setFecha(std::nullopt);
    EXPECT_EQ(dialogo->mensaje(QStringLiteral("inicio")), QString()) << "no message before the first attempt";
    EXPECT_FALSE(dialogo->guardar());
    EXPECT_EQ(dialogo->mensaje(QStringLiteral("titulo")), QStringLiteral("Escribe un título."));
    EXPECT_EQ(dialogo->mensaje(QStringLiteral("inicio")), QStringLiteral("Elige una fecha válida."));
    // A failing field is flagged through the invalido property as well as by its message.
    EXPECT_TRUE(dialogo->titulo()->property("invalido").toBool());

    // A fixed field loses its message; the other keeps its own.
    QTest::keyClicks(dialogo->titulo(), QStringLiteral("Jurado"));
    EXPECT_EQ(dialogo->mensaje(QStringLiteral("titulo")), QString());
    EXPECT_EQ(dialogo->mensaje(QStringLiteral("inicio")), QStringLiteral("Elige una fecha válida."));
    dialogo->fecha()->setFecha(QDate(2025, 5, 21));
    EXPECT_EQ(dialogo->mensaje(QStringLiteral("inicio")), QString());
    EXPECT_TRUE((*almacen)->listar(colecciones::eventos).empty());

    // Without the store the edit stays in the open dialog and the failure is the error toast.
    establecerAlmacen(nullptr);
    // With no store set, guardar returns false and never calls the change callback; the 20 ms wait
    // then shows that nothing closes the dialog later.
    EXPECT_FALSE(dialogo->guardar());
    EXPECT_EQ(aviso->texto(), QStringLiteral("La base de datos no está abierta."));
    EXPECT_EQ(aviso->tipo(), TipoMensaje::error);
    EXPECT_EQ(cambios, 0);
    QTest::qWait(20);
    ASSERT_TRUE(dialogo);
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_EQ(dialogo->titulo()->text(), QStringLiteral("Jurado"));
    // Closed by hand, since no save succeeded that would have closed it.
    dialogo->cerrar();
}

// The answer lives in a captured flag, so the same responder refuses the first delete and accepts
// the second.
TEST_F(DialogoEventoPrueba, EliminarPreguntaAntes)
{
    QPointer<DialogoEvento> dialogo =
        abrirGuardado("ev-2", {{"titulo", "Maqueta"}, {"inicio", "2025-05-14"}, {"tipo", "entrega"}});
    ASSERT_TRUE(dialogo);
    QStringList preguntas;
    bool respuesta = false;
    responderPreguntasCon([&](const QString& pregunta) {
        preguntas << pregunta;
        return respuesta;
    });

    // The click asks exactly once and, on a no, leaves the record, the counter and the dialog as
    // they were.
    QTest::mouseClick(dialogo->botonEliminar(), Qt::LeftButton);
    EXPECT_EQ(preguntas, QStringList{QStringLiteral("¿Eliminar «Maqueta»? Irá a la papelera.")});
    EXPECT_TRUE((*almacen)->obtener(colecciones::eventos, QStringLiteral("ev-2")));
    EXPECT_EQ(cambios, 0);
    ASSERT_TRUE(dialogo);
    EXPECT_TRUE(dialogo->isVisible());

    respuesta = true;
    // The second attempt calls eliminar directly, which returns true once the question is
    // accepted.
    EXPECT_TRUE(dialogo->eliminar());
    EXPECT_FALSE((*almacen)->obtener(colecciones::eventos, QStringLiteral("ev-2")));
    // The trash key joins the collection and the id with a slash.
    EXPECT_TRUE((*almacen)->obtener(colecciones::papelera, QStringLiteral("eventos/ev-2")));
    EXPECT_EQ(aviso->texto(), QStringLiteral("Evento enviado a la papelera."));
    EXPECT_EQ(cambios, 1);
    EXPECT_TRUE(esperarHasta([&] { return !dialogo; }));
}

} // namespace
