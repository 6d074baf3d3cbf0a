/*
 * Tests the timer chip in the top bar and the study timer behind it. The fixture builds the frame
 * on the study tab of the calculators and gives it a timer whose clock reads a millisecond counter
 * that the test moves by hand, so each tick lands on an exact remaining time. The first test
 * starts the timer from the calculators, leaves for another module and steps through the work and
 * break phases while watching the chip's text. It then clicks the chip to return. Other tests
 * check a chip without a parent, the timer on the system clock, and the alert sound.
 */
#include "impresion_qt.h"

#include "esperar.h"

#include "base/enrutador.h"
#include "host/pantallas.h"
#include "models/temporizador_estudio.h"
#include "modules/calculadoras/anillo_estudio.h"
#include "modules/calculadoras/pantalla_calculadoras.h"
#include "shell/barra_superior.h"
#include "shell/chip_temporizador.h"
#include "shell/marco.h"
#include "shell/reproductor_aviso.h"

#include <gtest/gtest.h>

#include <QMediaDevices>
#include <QAudioDevice>
#include <QPushButton>
#include <QTest>

using namespace vellisca;

namespace {

// The frame with the chip in its top bar, on a timer whose clock the test holds.
class ChipEnElMarco : public ::testing::Test {
protected:
    void SetUp() override
    {
        Enrutador::instancia().reiniciar(QStringLiteral("#/calculadoras/estudio"));
        // The screen factory gives the calculators the fixture's timer, so the study tab and the
        // chip share one timer; every other module comes from the program's usual factory.
        marco = std::make_unique<Marco>([this](const QString& id, QWidget* padre) -> PantallaModulo* {
            if (id == QLatin1String("calculadoras"))
                return new PantallaCalculadoras(temporizador, padre);
            return crearPantalla(id, padre);
        });
        // The chip is built on the same timer and then handed to the top bar.
        chip = new ChipTemporizador(temporizador);
        marco->barra()->agregarChip(chip);
        marco->resize(1440, 900);
        marco->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(marco.get()));
        Marco::connect(&Enrutador::instancia(), &Enrutador::rutaCambiada, marco.get(), [] {});
        marco->mostrarRuta(Enrutador::instancia().ruta());
    }

    // Moves the fake clock forward and ticks once; seconds become whole milliseconds, so
    // pasar(0.4) adds 400.
    void pasar(double segundos)
    {
        ahora += static_cast<qint64>(segundos * 1000);
        temporizador.tic();
    }

    // The fixture's clock in milliseconds; the timer's lambda reads it through this on every
    // query, so moving it and ticking is all pasar needs.
    qint64 ahora = 0;
    TemporizadorEstudio temporizador{[this] { return ahora; }};
    std::unique_ptr<Marco> marco;
    ChipTemporizador* chip = nullptr;
};

TEST_F(ChipEnElMarco, SigueElTemporizadorEnOtroModuloYLlevaASuPestana)
{
    // The chip stays hidden while the timer is stopped.
    EXPECT_FALSE(chip->isVisible());
    auto* calculadoras = qobject_cast<PantallaCalculadoras*>(marco->area()->pantalla());
    ASSERT_NE(calculadoras, nullptr);
    // The study tab's "principal" button starts the timer.
    QTest::mouseClick(calculadoras->findChild<QPushButton*>(QStringLiteral("principal")), Qt::LeftButton);
    ASSERT_TRUE(temporizador.activo());
    EXPECT_TRUE(chip->isVisible());
    // A work phase starts at 25:00, that is 1500 s.
    EXPECT_EQ(chip->text(), QStringLiteral("Trabajo · 25:00"));
    EXPECT_EQ(chip->toolTip(), QStringLiteral("Temporizador de estudio en marcha"));

    // another module: the calculators' screen is gone, the timer and the chip go on
    irA(QStringLiteral("inicio"));
    ASSERT_EQ(marco->area()->moduloActual(), QStringLiteral("inicio"));
    pasar(65);
    EXPECT_TRUE(chip->isVisible());
    // 1500 − 65 = 1435 s left, shown as 23:55.
    EXPECT_EQ(chip->text(), QStringLiteral("Trabajo · 23:55"));
    pasar(1435);
    // 65 + 1435 = 1500 s closes the work phase, and the break starts at 5:00.
    EXPECT_EQ(chip->text(), QStringLiteral("Descanso · 05:00"));
    // 300 s more closes the break, and a new work phase begins.
    pasar(300);
    pasar(0.4);
    EXPECT_EQ(chip->text(), QStringLiteral("Trabajo · 25:00")); // 24:59.6 left shows as 25:00

    // Clicking the chip routes back to the study tab of the calculators.
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_EQ(Enrutador::instancia().fragmento(), QStringLiteral("#/calculadoras/estudio"));
    // The screen is looked up again rather than reusing the earlier pointer.
    calculadoras = qobject_cast<PantallaCalculadoras*>(marco->area()->pantalla());
    ASSERT_NE(calculadoras, nullptr);
    EXPECT_EQ(calculadoras->pestanaActual(), QStringLiteral("estudio"));
    // The screen reads the same running timer: its ring shows the remaining time and its main
    // button offers to pause.
    EXPECT_EQ(calculadoras->findChild<AnilloEstudio*>()->reloj(), QStringLiteral("25:00"));
    QPushButton* principal = calculadoras->findChild<QPushButton*>(QStringLiteral("principal"));
    EXPECT_EQ(principal->text(), QStringLiteral("Pausar"));

    // Pausing from the screen hides the chip.
    QTest::mouseClick(principal, Qt::LeftButton);
    EXPECT_FALSE(chip->isVisible());
}

// A chip without a parent must not pop up as a top-level window, even when a tick would show it;
// once it is placed in a shown widget, it appears.
TEST(ChipTemporizador, SinPadreNoSeAbreComoVentana)
{
    qint64 ahora = 0;
    TemporizadorEstudio temporizador([&ahora] { return ahora; });
    temporizador.iniciar();
    auto* suelto = new ChipTemporizador(temporizador);
    // One second after the start, 1499 s remain, which shows as 24:59.
    ahora += 1000;
    temporizador.tic();
    EXPECT_FALSE(suelto->isVisible());
    QWidget anfitrion;
    anfitrion.show();
    suelto->setParent(&anfitrion);
    EXPECT_TRUE(suelto->isVisible());
    EXPECT_EQ(suelto->text(), QStringLiteral("Trabajo · 24:59"));
}

TEST(TemporizadorEstudio, ConElRelojDelSistemaAvanzaSolo)
{
    // Built without a clock, the timer uses the system clock and ticks on its own.
    TemporizadorEstudio temporizador;
    temporizador.iniciar();
    // restante is in seconds, so it drops below 1500 once a second has passed; the wait allows up
    // to 3 s.
    EXPECT_TRUE(esperarHasta([&] { return static_cast<bool>(temporizador.estado().restante < 1500); }, 3000));
    // Fewer than ten seconds have passed by the check.
    EXPECT_GT(temporizador.estado().restante, 1490);
}

// reproducir reports whether a sound started, which must match whether the system has a default
// audio output.
TEST(ReproductorAviso, SinSalidaDeAudioNoHaceNada)
{
    // Where there is a device the sound starts; where there is none, nothing happens and nothing fails.
    EXPECT_EQ(ReproductorAviso::reproducir(), !QMediaDevices::defaultAudioOutput().isNull());
}

} // namespace
