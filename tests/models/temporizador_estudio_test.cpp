/*
 * Drives the study timer through a fixture that replaces its clock, date and sound with members
 * the test controls. Time passes only when pasar moves the clock and calls tic by hand. The tests
 * cover counting real elapsed time, pausing, ending work and break phases, skipping, resetting and
 * reconfiguring. They also check how finished work blocks reach the registry, including a registry
 * that throws and one backed by the store.
 */
#include "impresion_qt.h"

#include "almacen_temporal.h"
#include "base/error.h"
#include "models/estado_estudio.h"
#include "models/registro_estudio.h"
#include "models/registro_estudio_almacen.h"
#include "models/temporizador_estudio.h"
#include "store/colecciones.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>

using namespace vellisca;

namespace {

// A registry whose storage has gone away.
class RegistroRoto : public RegistroEstudio {
public:
    // Both reading and writing throw, so the test can see the timer carry on when recording fails.
    int bloques(const QString&) override { throw Error(QStringLiteral("sin almacén")); }
    void guardar(const QString&, int) override { throw Error(QStringLiteral("sin almacén")); }
};

class TemporizadorPrueba : public ::testing::Test {
protected:
    // The constructor body runs after every member is built, so registro and the values the
    // lambdas read exist before the timer is wired to them.
    TemporizadorPrueba()
    {
        temporizador.setRegistro(registro);
        temporizador.setFecha([this] { return fecha; });
        temporizador.setSonido([this] { ++sonidos; });
    }

    // Lets time pass on the injected clock and delivers one tick.
    void pasar(double segundos)
    {
        // Seconds become whole milliseconds, rounded to the nearest, so 3.5 s adds 3500 ms.
        ahora += static_cast<qint64>(std::llround(segundos * 1000));
        temporizador.tic();
    }

    qint64 ahora = 1'000'000;
    QString fecha = QStringLiteral("2025-03-07");
    int sonidos = 0;
    std::shared_ptr<RegistroEstudioEnMemoria> registro = std::make_shared<RegistroEstudioEnMemoria>();
    // Declared after ahora and the other values its lambdas read, so those are initialized first.
    TemporizadorEstudio temporizador{[this] { return ahora; }};
};

TEST_F(TemporizadorPrueba, CuentaElTiempoRealEntreTics)
{
    EXPECT_FALSE(temporizador.activo());
    temporizador.iniciar();
    EXPECT_TRUE(temporizador.activo());
    pasar(1);
    // The default work phase is 1500 s, so 1499 remain one second later.
    EXPECT_EQ(temporizador.estado().restante, 1499);
    pasar(3.5); // a late tick catches up
    // The remaining time follows the clock, not the tick count: 1499 − 3.5 = 1495.5. That is 24
    // min 55.5 s, shown as 24:56.
    EXPECT_EQ(temporizador.estado().restante, 1495.5);
    EXPECT_EQ(formatClock(temporizador.estado().restante), QStringLiteral("24:56"));
}

TEST_F(TemporizadorPrueba, LaPausaNoCuenta)
{
    temporizador.iniciar();
    pasar(10);
    temporizador.pausar();
    pasar(600); // ticks while paused change nothing
    EXPECT_EQ(temporizador.estado().restante, 1490);
    EXPECT_TRUE(temporizador.faseEmpezada());
    temporizador.iniciar();
    pasar(1);
    // Resuming restarts the measurement, so the 600 s that passed while paused are not charged and
    // only the next second counts.
    EXPECT_EQ(temporizador.estado().restante, 1489);
}

TEST_F(TemporizadorPrueba, UnBloqueTerminadoSeAnotaSuenaYAvisa)
{
    QSignalSpy cambios(&temporizador, &TemporizadorEstudio::cambiado);
    temporizador.iniciar();
    pasar(1499);
    EXPECT_EQ(sonidos, 0);
    EXPECT_EQ(registro->bloques(fecha), 0);
    pasar(3); // one second was left
    // The 3 s tick overshoots the last second by 2, yet the break starts at a full 300 s with one
    // block completed.
    EXPECT_EQ(temporizador.estado(), (EstadoEstudio{FaseEstudio::descanso, 1, 300}));
    EXPECT_TRUE(temporizador.activo());
    EXPECT_EQ(temporizador.aviso(), QStringLiteral("¡Bloque terminado! Toca descansar."));
    EXPECT_EQ(sonidos, 1);
    EXPECT_EQ(registro->bloques(fecha), 1);
    EXPECT_EQ(temporizador.bloquesDeHoy(), 1);
    EXPECT_EQ(cambios.count(), 3); // the start and each tick

    // the end of a break sounds and says so, but records nothing
    pasar(300);
    EXPECT_EQ(temporizador.estado(), (EstadoEstudio{FaseEstudio::trabajo, 1, 1500}));
    EXPECT_EQ(temporizador.aviso(), QStringLiteral("Fin del descanso. ¡A trabajar!"));
    EXPECT_EQ(sonidos, 2);
    EXPECT_EQ(registro->bloques(fecha), 1);

    // starting again clears the message; blocks after midnight go to the new day
    temporizador.pausar();
    temporizador.iniciar();
    EXPECT_TRUE(temporizador.aviso().isEmpty());
    fecha = QStringLiteral("2025-03-08");
    // The date is read when the block ends, so this block goes to 8 March and the 7th keeps 1.
    pasar(1500);
    EXPECT_EQ(registro->bloques(QStringLiteral("2025-03-07")), 1);
    EXPECT_EQ(registro->bloques(QStringLiteral("2025-03-08")), 1);
    EXPECT_EQ(temporizador.estado().completados, 2);
}

TEST_F(TemporizadorPrueba, SaltarCuentaElBloqueSinAnotarloNiSonar)
{
    temporizador.iniciar();
    pasar(5);
    // Skipping work counts it as completed in the state, but only a block that runs out is
    // recorded and sounded.
    temporizador.saltar();
    EXPECT_EQ(temporizador.estado(), (EstadoEstudio{FaseEstudio::descanso, 1, 300}));
    EXPECT_TRUE(temporizador.activo());
    EXPECT_EQ(registro->bloques(fecha), 0);
    EXPECT_EQ(sonidos, 0);

    temporizador.pausar();
    // Skipping the break while paused returns to a fresh work phase that has not started and stays
    // stopped.
    temporizador.saltar();
    EXPECT_EQ(temporizador.estado(), (EstadoEstudio{FaseEstudio::trabajo, 1, 1500}));
    EXPECT_FALSE(temporizador.activo());
    EXPECT_FALSE(temporizador.faseEmpezada());
}

TEST_F(TemporizadorPrueba, ReiniciarYConfigurarParanYVuelvenAlInicio)
{
    temporizador.iniciar();
    pasar(1500);
    ASSERT_FALSE(temporizador.aviso().isEmpty());
    temporizador.reiniciar();
    EXPECT_FALSE(temporizador.activo());
    // After a reset, the state equals the initial state of a default configuration.
    EXPECT_EQ(temporizador.estado(), estadoInicial(ConfiguracionEstudio{}));
    EXPECT_TRUE(temporizador.aviso().isEmpty());
    EXPECT_EQ(registro->bloques(fecha), 1); // the day's record stays

    temporizador.iniciar();
    pasar(7);
    ConfiguracionEstudio configuracion;
    configuracion.trabajo = 50;
    temporizador.configurar(configuracion);
    EXPECT_FALSE(temporizador.activo());
    // A 50-minute work phase shows as 50:00, which is 3000 s remaining.
    EXPECT_EQ(formatClock(temporizador.estado().restante), QStringLiteral("50:00"));
    EXPECT_EQ(temporizador.configuracion().trabajo, 50);
    pasar(10); // the old tick timer must be gone
    // configurar leaves the timer inactive, so even a tick delivered by hand keeps 3000 s.
    EXPECT_EQ(temporizador.estado().restante, 3000);
}

TEST_F(TemporizadorPrueba, UnRegistroQueFallaNoDetieneElTemporizador)
{
    temporizador.setRegistro(std::make_shared<RegistroRoto>());
    temporizador.iniciar();
    pasar(1500);
    EXPECT_EQ(temporizador.estado().fase, FaseEstudio::descanso);
    EXPECT_EQ(temporizador.aviso(), QStringLiteral("¡Bloque terminado! Toca descansar."));
    EXPECT_EQ(sonidos, 1);
    // The throwing read leaves bloquesDeHoy at 0, while the phase change, message and sound still
    // happen.
    EXPECT_EQ(temporizador.bloquesDeHoy(), 0);
}

TEST_F(TemporizadorPrueba, LosBloquesSeSumanEnElAlmacen)
{
    AlmacenTemporal almacen;
    // The store starts with 2 blocks for the day. The finished block adds one, giving 3 in the
    // same record.
    almacen->guardar(colecciones::estudio, fecha, {{"fecha", fecha.toStdString()}, {"bloques", 2}});
    temporizador.setRegistro(std::make_shared<RegistroEstudioAlmacen>(*almacen));
    EXPECT_EQ(temporizador.bloquesDeHoy(), 2);
    temporizador.iniciar();
    pasar(1500);
    const auto guardado = almacen->obtener(colecciones::estudio, fecha);
    ASSERT_TRUE(guardado.has_value());
    EXPECT_EQ(guardado->datos.dump(), R"({"fecha":"2025-03-07","bloques":3})");
    EXPECT_EQ(temporizador.bloquesDeHoy(), 3);
}

} // namespace
