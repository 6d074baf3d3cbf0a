#include "esperar.h"
#include "modules/proyectos/ventana_proyectos.h"

#include "base/ajustes.h"
#include "base/fechas.h"
#include "models/fechas_calendario.h"
#include "modules/inicio/pantalla_inicio.h"
#include "shell/asistente_mascota.h"
#include "shell/figura_mascota.h"
#include "shell/panel_consejos.h"
#include "shell/recordatorios_vivos.h"
#include "shell/saludo_mascota.h"

#include <QLabel>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

class PantallaInicioPrueba : public VentanaProyectos {
protected:
    void SetUp() override
    {
        VentanaProyectos::SetUp();
        SaludoMascota::memoria() = {};
        Ajustes::instancia().cambiar({{"mascotaVisible", true}, {"mascotaRecordatorios", true}, {"mascotaAnimada", false}});
    }

    void TearDown() override
    {
        // The settings outlive the test's store: leave the mascot as a fresh start has it.
        Ajustes::instancia().cambiar({{"mascotaVisible", true}, {"mascotaRecordatorios", true}, {"mascotaAnimada", true}});
        VentanaProyectos::TearDown();
    }

    PantallaInicio* inicio() const { return qobject_cast<PantallaInicio*>(marco->area()->pantalla()); }

    void tarea(const char* id, const char* titulo, int dias, const char* estado = "pendiente")
    {
        almacen->guardar(colecciones::tareas, QString::fromLatin1(id),
                         Json{{"titulo", titulo}, {"estado", estado}, {"limite", sumarDias(hoy(), dias).toStdString()}});
    }

    // Reminders are read off the window's thread: wait for the read that follows the data just written.
    bool recordatoriosAlDia(size_t cuantos)
    {
        RecordatoriosVivos& vivos = RecordatoriosVivos::instancia();
        // A read already under way may predate the change: wait for one that starts after it.
        const int hasta = vivos.lecturas() + (vivos.leyendo() ? 2 : 1);
        vivos.actualizar();
        return esperarHasta([&] { return vivos.lecturas() >= hasta; }) && vivos.lista().size() == cuantos;
    }

    void volverAlInicio()
    {
        irA(QStringLiteral("calculadoras"));
        irA(QStringLiteral("inicio"));
        ASSERT_TRUE(inicio());
    }
};

TEST_F(PantallaInicioPrueba, ElSaludoAvanzaEnCadaVueltaYRecuerdaSiSeCerro)
{
    tarea("t1", "Maqueta", 0);
    ASSERT_TRUE(recordatoriosAlDia(1));
    volverAlInicio();
    // The home was first shown when the window opened: the welcome. Every return shows the next message; with one
    // task due today the reminder with "Ver" follows the welcome, then the five other greetings, then it wraps.
    QStringList vistos;
    for (int i = 0; i < 7; ++i) {
        volverAlInicio();
        vistos << inicio()->saludo()->actual().id;
    }
    EXPECT_EQ(vistos.join(','), QStringLiteral("recordatorio,disenar,escala,entregas,paint,consejos,bienvenida"));

    // The reminder carries "Ver" to its route.
    while (inicio()->saludo()->actual().id != "recordatorio")
        inicio()->saludo()->pulsarMascota();
    auto* accion = inicio()->saludo()->findChild<QPushButton*>(QStringLiteral("accionSaludo"));
    EXPECT_EQ(accion->text(), QStringLiteral("Ver →"));

    // Closed, the bubble stays closed on the next visits until the mascot is clicked.
    QTest::mouseClick(inicio()->saludo()->findChild<QPushButton*>(QStringLiteral("cerrarSaludo")), Qt::LeftButton);
    EXPECT_FALSE(inicio()->saludo()->burbujaAbierta());
    volverAlInicio();
    EXPECT_FALSE(inicio()->saludo()->findChild<QWidget*>(QStringLiteral("burbujaSaludo"))->isVisible());
    auto* mascota = inicio()->saludo()->findChild<QPushButton*>(QStringLiteral("mascotaSaludo"));
    EXPECT_EQ(mascota->toolTip(), QStringLiteral("Pulsa para volver a ver el mensaje"));
    const QString antes = inicio()->saludo()->actual().id;
    QTest::mouseClick(mascota, Qt::LeftButton);
    EXPECT_TRUE(inicio()->saludo()->findChild<QWidget*>(QStringLiteral("burbujaSaludo"))->isVisible());
    EXPECT_EQ(inicio()->saludo()->actual().id, antes) << "reopening shows the same message";
    QTest::mouseClick(mascota, Qt::LeftButton);
    EXPECT_NE(inicio()->saludo()->actual().id, antes) << "a click on an open bubble moves on";
    EXPECT_EQ(mascota->toolTip(), QStringLiteral("Pulsa para ver otro mensaje"));
}

TEST_F(PantallaInicioPrueba, ResumenDeTareasYRecordatorios)
{
    tarea("a", "Corte vencido", -1);
    tarea("b", "Planta", 1);
    tarea("c", "Lámina", 2);
    tarea("d", "Maqueta", 3);
    tarea("e", "Ya hecha", 0, "hecha");
    ASSERT_TRUE(recordatoriosAlDia(4));
    volverAlInicio();
    EXPECT_TRUE(inicio()->botonRecordatorios()->toolTip().endsWith(QStringLiteral(" Y 3 más.")))
        << inicio()->botonRecordatorios()->toolTip().toStdString();
    // The summary is read off the window's thread again after the tasks were written.
    QWidget* tareas = inicio()->findChild<QWidget*>(QStringLiteral("tarjetaTareas"));
    ASSERT_TRUE(esperarHasta([&] { return boton(tareas, QStringLiteral("Corte vencido")) != nullptr; }));
    EXPECT_FALSE(boton(tareas, QStringLiteral("Ya hecha")));
    auto* vencida = tareas->findChild<QLabel*>(QStringLiteral("vencida"));
    ASSERT_TRUE(vencida);
    EXPECT_EQ(vencida->property("clase").toString(), QStringLiteral("texto-error"));
    EXPECT_EQ(tareas->findChildren<QLabel*>(QStringLiteral("vencida")).size(), 1);

    QTest::mouseClick(inicio()->botonRecordatorios(), Qt::LeftButton);
    EXPECT_EQ(Enrutador::instancia().fragmento(), QStringLiteral("#/planificador")) << "the first reminder opens";
}

TEST_F(PantallaInicioPrueba, AccesosEnCuatroColumnasODos)
{
    EXPECT_EQ(PantallaInicio::columnasAccesos(1440), 4);
    EXPECT_EQ(PantallaInicio::columnasAccesos(1201), 4);
    EXPECT_EQ(PantallaInicio::columnasAccesos(1200), 2);
    EXPECT_EQ(PantallaInicio::columnasAccesos(1024), 2);
}

TEST_F(PantallaInicioPrueba, ElAsistenteDeLaEsquina)
{
    tarea("vieja", "Corte", -5);
    tarea("lejos", "Lámina", 2);
    ASSERT_TRUE(recordatoriosAlDia(2));
    irA(QStringLiteral("inicio"));
    EXPECT_FALSE(marco->asistente() && marco->asistente()->isVisible()) << "not on the home";
    irA(QStringLiteral("calendario"));
    AsistenteMascota* asistente = marco->asistente();
    ASSERT_TRUE(asistente);
    EXPECT_TRUE(asistente->isVisible());
    EXPECT_EQ(asistente->contador(), 2);
    // Overdue by five days is urgent; due in two days is counted but not in the balloon.
    EXPECT_TRUE(asistente->globoVisible());
    EXPECT_FALSE(asistente->textoGlobo().contains(QStringLiteral("(+")));
    QTest::mouseClick(asistente->findChild<QPushButton*>(QStringLiteral("cerrarGlobo")), Qt::LeftButton);
    EXPECT_FALSE(asistente->globoVisible());
    irA(QStringLiteral("planificador"));
    EXPECT_FALSE(asistente->globoVisible()) << "dismissed while the assistant stays shown";
    irA(QStringLiteral("inicio"));
    irA(QStringLiteral("calendario"));
    EXPECT_TRUE(asistente->globoVisible()) << "a screen without the assistant brings it back";

    // The panel: tips for the calendar, Escape closes it.
    QTest::mouseClick(asistente->findChild<QAbstractButton*>(QStringLiteral("botonMascota")), Qt::LeftButton);
    ASSERT_TRUE(asistente->panelAbierto());
    EXPECT_FALSE(asistente->globoVisible());
    auto* panel = asistente->findChild<QWidget*>(QStringLiteral("panelMascota"));
    ASSERT_TRUE(panel);
    const QRect enVentana(panel->mapTo(marco.get(), QPoint(0, 0)), panel->size());
    EXPECT_TRUE(marco->rect().contains(enVentana)) << "the panel opens inside the window, above the button";
    auto* consejos = asistente->findChild<PanelConsejos*>();
    ASSERT_TRUE(consejos);
    EXPECT_EQ(consejos->actual().titulo, QStringLiteral("Divide la entrega"));
    consejos->siguiente();
    EXPECT_EQ(consejos->actual().id, QStringLiteral("buscador"));
    QTest::keyClick(marco.get(), Qt::Key_Escape);
    EXPECT_FALSE(asistente->panelAbierto());

    // Reminders off: no counter, no balloon, the tips stay.
    Ajustes::instancia().cambiar({{"mascotaRecordatorios", false}});
    EXPECT_EQ(asistente->contador(), 0);
    EXPECT_FALSE(asistente->globoVisible());
    QTest::mouseClick(asistente->findChild<QAbstractButton*>(QStringLiteral("botonMascota")), Qt::LeftButton);
    EXPECT_TRUE(asistente->findChild<PanelConsejos*>());

    // "Ocultar" hides the mascot through the settings.
    QTest::mouseClick(asistente->findChild<QPushButton*>(QStringLiteral("ocultarMascota")), Qt::LeftButton);
    EXPECT_FALSE(Ajustes::instancia().mascotaVisible());
    EXPECT_FALSE(asistente->isVisible());
}

} // namespace
