/*
 * Exercises the calendar screen end to end against a temporary store. It covers creating, editing,
 * repeating and deleting events through the dialog, marking tasks from the day card, opening days
 * from routes, and stepping between months and weeks. The fixture resets the shared router to the
 * calendar route, shows a window and installs the toast on it; abrir builds a screen inside that
 * window and selects a day in the day view. Widgets are reached by object name or by item keys.
 * Results are checked both in the store and in the month cells, week columns and day card built
 * from it.
 */
#include "impresion_qt.h"

#include "esperar.h"

#include "almacen_temporal.h"
#include "base/enrutador.h"
#include "base/fechas.h"
#include "host/pantallas.h"
#include "modules/calendario/celda_mes.h"
#include "modules/calendario/chip_agenda.h"
#include "modules/calendario/columna_semana.h"
#include "modules/calendario/pantalla_calendario.h"
#include "modules/calendario/tarjeta_dia.h"
#include "shell/area_contenido.h"
#include "shell/aviso_flotante.h"
#include "shell/campo_fecha.h"
#include "shell/campo_hora.h"
#include "shell/campo_seleccion.h"
#include "shell/dialogo.h"
#include "shell/pestanas.h"
#include "shell/preguntar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

// Focusing and selecting everything first makes the typed text replace whatever time the editor
// held instead of being inserted beside it.
void escribirHora(CampoHora* campo, const char* hora)
{
    campo->editor()->setFocus();
    campo->editor()->selectAll();
    QTest::keyClicks(campo->editor(), QString::fromLatin1(hora));
}

// Each test gets a fresh store, a 1400 by 1000 window and a toast installed on it.
class CalendarioPrueba : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The router is a single process-wide instance, so every test starts it again from the
        // calendar route; otherwise a route left by an earlier test, such as the planner, would
        // carry over.
        Enrutador::instancia().reiniciar(QStringLiteral("#/calendario"));
        ventana.resize(1400, 1000);
        aviso = AvisoFlotante::instalarEn(&ventana);
        ventana.show();
        // Key clicks go to the focused widget, which needs the window to be active first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }
    void TearDown() override { responderPreguntasCon({}); }

    // The screen is a child of the window but owned by the returned pointer, so it is deleted when
    // the test's local goes out of scope.
    std::unique_ptr<PantallaCalendario> abrir(const QString& dia)
    {
        auto pantalla = std::make_unique<PantallaCalendario>(&ventana);
        pantalla->resize(1300, 950);
        pantalla->show();
        // Selects the given day in the day view, which also decides the month that is shown.
        pantalla->mostrar(QStringLiteral("dia"), dia);
        return pantalla;
    }

    // An absent record gives a null Json, so contains checks on it come out false instead of
    // failing on a missing record.
    Json evento(const char* id) const
    {
        const auto registro = almacen->obtener(QStringLiteral("eventos"), QString::fromLatin1(id));
        return registro ? registro->datos : Json();
    }

    // The message under a field of the open dialog, empty when hidden.
    static QString mensaje(Dialogo* dialogo, const char* campo)
    {
        // Each field's message lives in a label named error- followed by the field key.
        auto* etiqueta = dialogo->findChild<QLabel*>(QStringLiteral("error-") + QString::fromLatin1(campo));
        // A label that exists but is hidden counts as no message.
        return etiqueta && etiqueta->isVisible() ? etiqueta->text() : QString();
    }

    // Reduces agenda items to their titles so a whole cell can be compared in one expectation.
    static std::vector<QString> titulos(const std::vector<ElementoAgenda>& elementos)
    {
        std::vector<QString> resultado;
        for (const ElementoAgenda& e : elementos)
            resultado.push_back(e.titulo);
        return resultado;
    }

    AlmacenTemporal almacen;
    QWidget ventana;
    AvisoFlotante* aviso = nullptr;
};

// Double-clicking a month cell opens a new-event dialog preset to that day, with delivery as the
// type and no time set.
TEST_F(CalendarioPrueba, CrearUnEventoConDobleClicYVerloEnElMesYLaSemana)
{
    auto pantalla = abrir(QStringLiteral("2025-05-14"));
    EXPECT_EQ(pantalla->tituloPeriodo(), QStringLiteral("mayo de 2025"));
    CeldaMes* celda = pantalla->celda(QStringLiteral("2025-05-20"));
    ASSERT_NE(celda, nullptr);
    // The accessible name counts the day's items; it reads 0 before the event exists and 1 after
    // it is created.
    EXPECT_EQ(celda->accessibleName(), QStringLiteral("20 de mayo: 0 elementos"));

    QTest::mouseDClick(celda, Qt::LeftButton);
    Dialogo* dialogo = pantalla->dialogo();
    ASSERT_NE(dialogo, nullptr);
    EXPECT_EQ(dialogo->accessibleName(), QStringLiteral("Nuevo evento"));
    EXPECT_EQ(pantalla->seleccionada(), QStringLiteral("2025-05-20"));
    auto* titulo = dialogo->findChild<QLineEdit*>(QStringLiteral("titulo-evento"));
    auto* enviar = dialogo->findChild<QPushButton*>(QStringLiteral("enviar-evento"));
    auto* fecha = dialogo->findChild<CampoFecha*>(QStringLiteral("fecha-evento"));
    auto* hora = dialogo->findChild<CampoHora*>(QStringLiteral("hora-evento"));
    auto* fin = dialogo->findChild<CampoHora*>(QStringLiteral("fin-evento"));
    auto* tipo = dialogo->findChild<CampoSeleccion*>(QStringLiteral("tipo-evento"));
    ASSERT_TRUE(titulo && enviar && fecha && hora && fin && tipo);
    EXPECT_EQ(enviar->text(), QStringLiteral("Crear evento"));
    EXPECT_EQ(fecha->texto(), QStringLiteral("2025-05-20"));
    EXPECT_EQ(tipo->valor(), QStringLiteral("entrega"));
    EXPECT_FALSE(hora->hora().has_value());
    EXPECT_FALSE(fin->isEnabled()); // no end without a start time

    // Messages only after the first attempt, and nothing saved while there is one.
    EXPECT_EQ(mensaje(dialogo, "titulo"), QString());
    // The first attempt with an empty title shows the message and writes nothing to the store.
    QTest::mouseClick(enviar, Qt::LeftButton);
    EXPECT_EQ(mensaje(dialogo, "titulo"), QStringLiteral("Escribe un título."));
    EXPECT_TRUE(almacen->listar(QStringLiteral("eventos")).empty());

    // Leading and trailing spaces are typed here and are trimmed on save, as the stored title
    // shows.
    QTest::keyClicks(titulo, QStringLiteral("  Critica final "));
    EXPECT_EQ(mensaje(dialogo, "titulo"), QString());
    // Turning on the start time is what enables the end field.
    QTest::mouseClick(hora->interruptor(), Qt::LeftButton);
    escribirHora(hora, "10:00");
    ASSERT_TRUE(fin->isEnabled());
    // On the box: a check box stretched wider than its label takes clicks only on the box and the label.
    QTest::mouseClick(fin->interruptor(), Qt::LeftButton, {}, QPoint(6, fin->interruptor()->height() / 2));
    EXPECT_EQ(fin->hora().value_or(QString()), QStringLiteral("11:00")); // an hour after the typed start
    escribirHora(fin, "10:00");
    // A save was already attempted, so the message now follows each edit: an end equal to the
    // 10:00 start is refused at once, and 12:00 clears it.
    EXPECT_EQ(mensaje(dialogo, "fin"), QStringLiteral("La hora de fin debe ser posterior a la de inicio."));
    escribirHora(fin, "12:00");
    EXPECT_EQ(mensaje(dialogo, "fin"), QString());
    // Index 1 of the type list is the exam type, as the saved document shows.
    tipo->combo()->setCurrentIndex(1);
    emit tipo->combo()->activated(1);
    QTest::mouseClick(enviar, Qt::LeftButton);

    const auto eventos = almacen->listar(QStringLiteral("eventos"));
    ASSERT_EQ(eventos.size(), 1u);
    EXPECT_TRUE(eventos[0].id.startsWith(QStringLiteral("ev-")));
    // ordered_json equality also checks key order, so the end has to come after the type and not
    // next to the start.
    EXPECT_EQ(eventos[0].datos,
              (Json{{"titulo", "Critica final"}, {"inicio", "2025-05-20T10:00"}, {"tipo", "examen"}, {"fin", "12:00"}}));
    EXPECT_EQ(aviso->texto(), QStringLiteral("Evento creado."));
    EXPECT_TRUE(esperarHasta([&] { return !pantalla->dialogo(); }));

    celda = pantalla->celda(QStringLiteral("2025-05-20"));
    ASSERT_NE(celda, nullptr);
    EXPECT_EQ(titulos(celda->elementos()), std::vector<QString>{QStringLiteral("Critica final")});
    EXPECT_EQ(celda->accessibleName(), QStringLiteral("20 de mayo: 1 elementos"));
    // The day card line joins the time range, the title and the type label.
    EXPECT_EQ(pantalla->tarjetaDia()->textos(),
              QStringList{QStringLiteral("10:00–12:00 Critica final | Examen")});

    QTest::mouseClick(pantalla->pestanas()->boton(QStringLiteral("semana")), Qt::LeftButton);
    // The week is titled by its Monday, the day before the selected Tuesday.
    EXPECT_EQ(pantalla->tituloPeriodo(), QStringLiteral("Semana del 19 de mayo"));
    ColumnaSemana* columna = pantalla->columna(QStringLiteral("2025-05-20"));
    ASSERT_NE(columna, nullptr);
    ASSERT_EQ(columna->chips().size(), 1u);
    ChipAgenda* chip = columna->chips()[0];
    EXPECT_EQ(chip->accessibleName(), QStringLiteral("10:00–12:00 Critica final"));
    // The event shows only in its own day's column; the Monday column is empty.
    EXPECT_TRUE(pantalla->columna(QStringLiteral("2025-05-19"))->chips().empty());

    // A chip opens its event for editing.
    QTest::mouseClick(chip, Qt::LeftButton);
    ASSERT_NE(pantalla->dialogo(), nullptr);
    EXPECT_EQ(pantalla->dialogo()->accessibleName(), QStringLiteral("Editar evento"));
    EXPECT_EQ(pantalla->dialogo()->findChild<QLineEdit*>(QStringLiteral("titulo-evento"))->text(),
              QStringLiteral("Critica final"));
}

// The edit dialog is opened from the day card by the occurrence key, which joins ev-, the record
// id and the occurrence day.
TEST_F(CalendarioPrueba, RepeticionSemanalEnElDialogoYEliminarla)
{
    almacen->guardar(QStringLiteral("eventos"), QStringLiteral("ev-1"),
                     {{"titulo", "Taller"}, {"inicio", "2025-03-03T08:00"}, {"tipo", "clase"}});
    auto pantalla = abrir(QStringLiteral("2025-03-03"));
    ASSERT_NE(pantalla->tarjetaDia()->botonAbrir(QStringLiteral("ev-ev-1-2025-03-03")), nullptr);
    QTest::mouseClick(pantalla->tarjetaDia()->botonAbrir(QStringLiteral("ev-ev-1-2025-03-03")), Qt::LeftButton);
    Dialogo* dialogo = pantalla->dialogo();
    ASSERT_NE(dialogo, nullptr);
    auto* repetir = dialogo->findChild<QCheckBox*>(QStringLiteral("repetir-evento"));
    auto* hasta = dialogo->findChild<CampoFecha*>(QStringLiteral("repetir-hasta"));
    auto* hora = dialogo->findChild<CampoHora*>(QStringLiteral("hora-evento"));
    auto* enviar = dialogo->findChild<QPushButton*>(QStringLiteral("enviar-evento"));
    ASSERT_TRUE(repetir && hasta && hora && enviar);
    EXPECT_EQ(enviar->text(), QStringLiteral("Guardar cambios"));
    // The until-date stays hidden while repetition is off.
    EXPECT_FALSE(hasta->isVisible());

    // Switched on, the repetition proposes fifteen weeks after the start; the box grows to hold its end.
    const int altoCaja = dialogo->caja()->height();
    QTest::mouseClick(repetir, Qt::LeftButton, {}, QPoint(6, repetir->height() / 2));
    EXPECT_TRUE(hasta->isVisible());
    // The box grows asynchronously, so its height is polled rather than read once.
    EXPECT_TRUE(esperarHasta([&] { return dialogo->caja()->height() > altoCaja; }));
    // Fifteen weeks are 105 days, which lands on the same weekday as the Monday start.
    EXPECT_EQ(hasta->texto(), QStringLiteral("2025-06-16"));

    // A year and two days is refused once the user tries to save; a year and a day is accepted.
    hasta->setFecha(QDate(2026, 3, 5));
    // The limit is checked on the save attempt, and the refused date writes nothing to the record.
    QTest::mouseClick(enviar, Qt::LeftButton);
    EXPECT_EQ(mensaje(dialogo, "repetirHasta"), QStringLiteral("La repetición no puede pasar de un año."));
    EXPECT_FALSE(evento("ev-1").contains("repetir"));
    // After that attempt the message follows edits, so a valid date clears it without another
    // click.
    hasta->setFecha(QDate(2026, 3, 4));
    EXPECT_EQ(mensaje(dialogo, "repetirHasta"), QString());

    // Clearing the time takes the end with it.
    QTest::mouseClick(hora->interruptor(), Qt::LeftButton);
    // With the time switched off, the start is saved as a bare date, and the repetition keys are
    // appended after the existing ones; the comparison is order-sensitive.
    QTest::mouseClick(enviar, Qt::LeftButton);
    EXPECT_EQ(evento("ev-1"), (Json{{"titulo", "Taller"}, {"inicio", "2025-03-03"}, {"tipo", "clase"},
                                    {"repetir", "semanal"}, {"repetirHasta", "2026-03-04"}}));
    EXPECT_EQ(aviso->texto(), QStringLiteral("Evento actualizado."));
    EXPECT_TRUE(esperarHasta([&] { return !pantalla->dialogo(); }));

    // The repetition shows in the following weeks; the next month holds its Mondays.
    pantalla->siguiente();
    // From the March day, siguiente moves the month view to the next month.
    EXPECT_EQ(pantalla->tituloPeriodo(), QStringLiteral("abril de 2025"));
    // Only Mondays carry the weekly event: the 14th holds it and the Tuesday after it is empty.
    EXPECT_EQ(pantalla->celda(QStringLiteral("2025-04-14"))->elementos().size(), 1u);
    EXPECT_TRUE(pantalla->celda(QStringLiteral("2025-04-15"))->elementos().empty());

    // Deleting a weekly event names all its repetitions.
    QTest::mouseClick(pantalla->celda(QStringLiteral("2025-04-14")), Qt::LeftButton);
    // Clicking the cell first selects that day, so the day card lists the occurrence to open.
    QTest::mouseClick(pantalla->tarjetaDia()->botonAbrir(QStringLiteral("ev-ev-1-2025-04-14")), Qt::LeftButton);
    ASSERT_NE(pantalla->dialogo(), nullptr);
    QString preguntado;
    // The responder accepts and keeps the question so its wording can be checked.
    responderPreguntasCon([&](const QString& pregunta) {
        preguntado = pregunta;
        return true;
    });
    QTest::mouseClick(pantalla->dialogo()->findChild<QPushButton*>(QStringLiteral("eliminar-evento")), Qt::LeftButton);
    EXPECT_EQ(preguntado, QStringLiteral("¿Eliminar «Taller» y todas sus repeticiones? Irá a la papelera."));
    EXPECT_EQ(aviso->texto(), QStringLiteral("Evento enviado a la papelera."));
    EXPECT_TRUE(almacen->listar(QStringLiteral("eventos")).empty());
    // The whole record goes to the trash under its collection and id, not a single occurrence.
    EXPECT_TRUE(almacen->obtener(QStringLiteral("_papelera"), QStringLiteral("eventos/ev-1")));
    // The cell is refreshed at once and keeps no occurrence.
    EXPECT_TRUE(pantalla->celda(QStringLiteral("2025-04-14"))->elementos().empty());
}

// Seeds two projects due the same day, one already delivered, a high-priority task and an event
// whose title holds markup.
TEST_F(CalendarioPrueba, LaTarjetaDelDiaMarcaTareasYAbreLoQueMuestra)
{
    almacen->guardar(QStringLiteral("proyectos"), QStringLiteral("p1"), {{"nombre", "Casa"}, {"entrega", "2025-05-14"}});
    almacen->guardar(QStringLiteral("proyectos"), QStringLiteral("p2"),
                     {{"nombre", "Museo"}, {"entrega", "2025-05-14"}, {"estado", "entregado"}});
    almacen->guardar(QStringLiteral("tareas"), QStringLiteral("t1"),
                     {{"titulo", "Corte A-A"}, {"estado", "pendiente"}, {"limite", "2025-05-14"}, {"prioridad", "alta"}});
    almacen->guardar(QStringLiteral("eventos"), QStringLiteral("ev-1"),
                     {{"titulo", "Jurado <b>final</b>"}, {"inicio", "2025-05-14T09:00"}, {"fin", "11:00"}, {"tipo", "examen"},
                      {"curso", "Taller V"}, {"prioridad", "media"}});
    auto pantalla = abrir(QStringLiteral("2025-05-14"));
    // Three lines, not four: the delivered project gets no entry, and the order is event, then
    // task, then delivery.
    TarjetaDia* dia = pantalla->tarjetaDia();
    // Titles show as written, markup included.
    EXPECT_EQ(dia->textos(), (QStringList{QStringLiteral("09:00–11:00 Jurado <b>final</b> | Examen · Taller V · prioridad media"),
                                          QStringLiteral("Corte A-A | Tarea · prioridad alta"),
                                          QStringLiteral("Entrega: Casa | Entrega del proyecto")}));

    // Task entries are keyed ta- plus the task id, and the mark toggles the task's state.
    QToolButton* marca = dia->marca(QStringLiteral("ta-t1"));
    ASSERT_NE(marca, nullptr);
    EXPECT_EQ(marca->accessibleName(), QStringLiteral("Marcar como hecha"));
    QTest::mouseClick(marca, Qt::LeftButton);
    Json tarea = almacen->obtener(QStringLiteral("tareas"), QStringLiteral("t1"))->datos;
    // Marking it done sets the state and adds a hecha field; unmarking restores pendiente and
    // drops that field.
    EXPECT_EQ(tarea["estado"], "hecha");
    EXPECT_TRUE(tarea.contains("hecha"));
    // Done tasks stay in the calendar, struck through.
    ASSERT_NE(dia->marca(QStringLiteral("ta-t1")), nullptr);
    EXPECT_EQ(dia->marca(QStringLiteral("ta-t1"))->accessibleName(), QStringLiteral("Marcar como pendiente"));
    const auto enCelda = pantalla->celda(QStringLiteral("2025-05-14"))->elementos();
    ASSERT_EQ(enCelda.size(), 3u);
    // Index 1 is the task, in the same event, task, delivery order as the day card.
    EXPECT_TRUE(enCelda[1].hecha);

    QTest::mouseClick(dia->marca(QStringLiteral("ta-t1")), Qt::LeftButton);
    tarea = almacen->obtener(QStringLiteral("tareas"), QStringLiteral("t1"))->datos;
    EXPECT_EQ(tarea["estado"], "pendiente");
    EXPECT_FALSE(tarea.contains("hecha"));

    // A delivery opens its project; a task without a project opens the planner.
    EXPECT_EQ(dia->botonAbrir(QStringLiteral("pr-p1"))->text(), QStringLiteral("Proyecto"));
    // The route fragment is read back from the shared router to confirm where the click navigated.
    QTest::mouseClick(dia->botonAbrir(QStringLiteral("pr-p1")), Qt::LeftButton);
    EXPECT_EQ(Enrutador::instancia().fragmento(), QStringLiteral("#/proyectos/p/p1"));
    EXPECT_EQ(dia->botonAbrir(QStringLiteral("ta-t1"))->text(), QStringLiteral("Ver"));
    QTest::mouseClick(dia->botonAbrir(QStringLiteral("ta-t1")), Qt::LeftButton);
    EXPECT_EQ(Enrutador::instancia().fragmento(), QStringLiteral("#/planificador"));
}

// Routes reach the calendar through the content area, which builds screens with crearPantalla from
// the parsed route.
TEST_F(CalendarioPrueba, AbrirUnDiaDesdeSuRuta)
{
    almacen->guardar(QStringLiteral("eventos"), QStringLiteral("ev-1"),
                     {{"titulo", "Examen de Física"}, {"inicio", "2025-02-10T08:00"}, {"tipo", "examen"}});
    AreaContenido area(&crearPantalla);
    area.resize(1300, 900);
    area.show();
    // A day route selects that day and shows its month and its day card.
    area.mostrarRuta(leerRuta(QStringLiteral("#/calendario/dia/2025-02-10")));
    auto* pantalla = qobject_cast<PantallaCalendario*>(area.pantalla());
    ASSERT_NE(pantalla, nullptr);
    EXPECT_EQ(pantalla->seleccionada(), QStringLiteral("2025-02-10"));
    EXPECT_EQ(pantalla->tituloPeriodo(), QStringLiteral("febrero de 2025"));
    EXPECT_EQ(pantalla->tarjetaDia()->titulo(), QStringLiteral("10 de febrero"));
    EXPECT_EQ(pantalla->tarjetaDia()->textos(), QStringList{QStringLiteral("08:00 Examen de Física | Examen")});
    ASSERT_NE(pantalla->celda(QStringLiteral("2025-02-10")), nullptr);
    EXPECT_TRUE(pantalla->celda(QStringLiteral("2025-02-10"))->seleccionada());

    // Another day of the same module keeps the screen; a route without a real date means today.
    area.mostrarRuta(leerRuta(QStringLiteral("#/calendario/dia/2025-03-01")));
    // Same module, same screen instance: only its selection changes.
    EXPECT_EQ(area.pantalla(), pantalla);
    EXPECT_EQ(pantalla->tituloPeriodo(), QStringLiteral("marzo de 2025"));
    EXPECT_EQ(pantalla->tarjetaDia()->textos(),
              QStringList{QStringLiteral("Nada para este día. Doble clic en un día del mes para crear un evento.")});
    // manana is not a date, so the screen falls back to today.
    area.mostrarRuta(leerRuta(QStringLiteral("#/calendario/dia/manana")));
    EXPECT_EQ(pantalla->seleccionada(), hoy());
}

// Each step pairs a member-function pointer with the expected selection and title, so one loop
// walks the whole sequence.
TEST_F(CalendarioPrueba, AnteriorSiguienteYHoy)
{
    auto pantalla = abrir(QStringLiteral("2025-12-20"));
    struct Paso {
        void (PantallaCalendario::*accion)();
        const char* seleccionada;
        const char* titulo;
    };
    // In month view, moving forward or back selects the first day of the new month, whatever day
    // was selected before.
    const Paso mes[] = {
        {&PantallaCalendario::siguiente, "2026-01-01", "enero de 2026"},
        {&PantallaCalendario::anterior, "2025-12-01", "diciembre de 2025"},
        {&PantallaCalendario::anterior, "2025-11-01", "noviembre de 2025"},
    };
    for (const Paso& paso : mes) {
        (pantalla.get()->*paso.accion)();
        EXPECT_EQ(pantalla->seleccionada(), QString::fromLatin1(paso.seleccionada));
        EXPECT_EQ(pantalla->tituloPeriodo(), QString::fromLatin1(paso.titulo));
    }
    // A day of the neighbouring month shown in the grid switches the month.
    ASSERT_EQ(pantalla->celda(QStringLiteral("2025-12-01")), nullptr); // November's grid ends on the 30th
    // The grid starts with the last days of the previous month, back to the Monday; clicking one
    // switches to that month.
    QTest::mouseClick(pantalla->celda(QStringLiteral("2025-10-27")), Qt::LeftButton);
    EXPECT_EQ(pantalla->tituloPeriodo(), QStringLiteral("octubre de 2025"));

    // In week view each step moves seven days and keeps the weekday.
    pantalla->setVista(PantallaCalendario::vistaSemana);
    pantalla->seleccionar(QStringLiteral("2025-12-31"));
    EXPECT_EQ(pantalla->tituloPeriodo(), QStringLiteral("Semana del 29 de diciembre"));
    const Paso semana[] = {
        {&PantallaCalendario::siguiente, "2026-01-07", "Semana del 5 de enero"},
        {&PantallaCalendario::anterior, "2025-12-31", "Semana del 29 de diciembre"},
        {&PantallaCalendario::anterior, "2025-12-24", "Semana del 22 de diciembre"},
    };
    for (const Paso& paso : semana) {
        (pantalla.get()->*paso.accion)();
        EXPECT_EQ(pantalla->seleccionada(), QString::fromLatin1(paso.seleccionada));
        EXPECT_EQ(pantalla->tituloPeriodo(), QString::fromLatin1(paso.titulo));
    }
    // Clicking a week column selects its day.
    QTest::mouseClick(pantalla->columna(QStringLiteral("2025-12-26")), Qt::LeftButton);
    EXPECT_EQ(pantalla->seleccionada(), QStringLiteral("2025-12-26"));

    // Today is computed at run time, so it is compared through hoy.
    pantalla->irAHoy();
    EXPECT_EQ(pantalla->seleccionada(), hoy());
}

} // namespace
