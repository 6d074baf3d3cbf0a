/*
 * Runs the study timer for the whole program. A one-second QTimer calls tic, which measures the
 * real milliseconds since the previous tick from the clock and hands the seconds to avanzar. When
 * a phase runs out, a finished work block is added to the day's count in the record, the sound
 * callback plays and aviso gets a message. iniciar, pausar, reiniciar, saltar and configurar
 * change the state, and each emits cambiado for the screens.
 */
#include "models/temporizador_estudio.h"

#include "base/fechas.h"
#include "models/registro_estudio.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <ctime>

namespace vellisca {

namespace {

// Real time that never runs backwards. On Linux the boot-time clock also counts while the computer is asleep,
// so a block that ends during a suspension is over when the student comes back.
qint64 relojDelSistema()
{
#if defined(CLOCK_BOOTTIME)
    timespec ahora{};
    // Milliseconds from seconds and nanoseconds: 12 s and 345678901 ns give 12345.
    if (clock_gettime(CLOCK_BOOTTIME, &ahora) == 0)
        return qint64(ahora.tv_sec) * 1000 + ahora.tv_nsec / 1000000;
#endif
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

// estadoInicial reads configuracion_, which is declared before estado_ and is therefore already
// default-constructed.
TemporizadorEstudio::TemporizadorEstudio(Reloj reloj, QObject* padre)
    : QObject(padre),
      reloj_(reloj ? std::move(reloj) : Reloj(relojDelSistema)),
      fecha_([] { return hoy(); }),
      registro_(std::make_shared<RegistroEstudioEnMemoria>()),
      latido_(new QTimer(this)),
      estado_(estadoInicial(configuracion_))
{
    latido_->setInterval(1000);
    connect(latido_, &QTimer::timeout, this, &TemporizadorEstudio::tic);
}

TemporizadorEstudio::~TemporizadorEstudio() = default;

TemporizadorEstudio& TemporizadorEstudio::instancia()
{
    static TemporizadorEstudio temporizador;
    // This one outlives the application object: its tick timer must be stopped while Qt can still do so.
    static const bool limpiezaInstalada = [] {
        qAddPostRoutine([] { instancia().latido_->stop(); });
        return true;
    }();
    Q_UNUSED(limpiezaInstalada);
    return temporizador;
}

double TemporizadorEstudio::duracionActual() const
{
    return duracionFase(estado_.fase, configuracion_);
}

bool TemporizadorEstudio::faseEmpezada() const
{
    return estado_.restante < duracionActual();
}

int TemporizadorEstudio::bloquesDeHoy() const
{
    try {
        return registro_->bloques(fecha_());
    } catch (...) {
        return 0;
    }
}

void TemporizadorEstudio::iniciar()
{
    if (activo_)
        return;
    // Resetting the last tick keeps paused time from counting. The first tick after resuming
    // measures only from this moment.
    ultimoTic_ = reloj_();
    latido_->start();
    activo_ = true;
    aviso_.clear();
    emit cambiado();
}

void TemporizadorEstudio::detener()
{
    // Stops without emitting; each caller emits once after its own changes.
    latido_->stop();
    activo_ = false;
}

void TemporizadorEstudio::pausar()
{
    detener();
    emit cambiado();
}

void TemporizadorEstudio::reiniciar()
{
    detener();
    estado_ = estadoInicial(configuracion_);
    aviso_.clear();
    emit cambiado();
}

void TemporizadorEstudio::saltar()
{
    // Leaves the timer running or stopped as it was, and does not call anotarBloque, so a skipped
    // block is not added to the day.
    estado_ = siguienteFase(estado_, configuracion_);
    aviso_.clear();
    emit cambiado();
}

void TemporizadorEstudio::configurar(const ConfiguracionEstudio& configuracion)
{
    detener();
    configuracion_ = configuracion;
    estado_ = estadoInicial(configuracion_);
    aviso_.clear();
    emit cambiado();
}

void TemporizadorEstudio::tic()
{
    if (!activo_)
        return;
    const qint64 ahora = reloj_();
    const double transcurrido = double(ahora - ultimoTic_) / 1000.0;
    ultimoTic_ = ahora;

    const FaseEstudio antes = estado_.fase;
    // Decided before avanzar, because afterwards the state already belongs to the next phase. With
    // 3 s left and a 5 s gap, termino is true.
    const bool termino = !(estado_.restante - transcurrido > 0);
    estado_ = avanzar(estado_, configuracion_, transcurrido);
    if (termino) {
        if (antes == FaseEstudio::trabajo)
            anotarBloque();
        if (sonido_)
            sonido_();
        aviso_ = antes == FaseEstudio::trabajo ? QStringLiteral("¡Bloque terminado! Toca descansar.")
                                               : QStringLiteral("Fin del descanso. ¡A trabajar!");
    }
    emit cambiado();
}

void TemporizadorEstudio::anotarBloque()
{
    // A day's count is a convenience: a failing store must not stop the timer.
    try {
        // The read and the write use the same date, so a block ending at midnight cannot be split
        // across two days.
        const QString fecha = fecha_();
        registro_->guardar(fecha, registro_->bloques(fecha) + 1);
    } catch (...) {
    }
}

void TemporizadorEstudio::setRegistro(std::shared_ptr<RegistroEstudio> registro)
{
    // A null record falls back to a fresh in-memory one, so registro_ is never null.
    registro_ = registro ? std::move(registro) : std::make_shared<RegistroEstudioEnMemoria>();
    emit cambiado();
}

void TemporizadorEstudio::setSonido(std::function<void()> sonido)
{
    sonido_ = std::move(sonido);
}

void TemporizadorEstudio::setFecha(Fecha fecha)
{
    fecha_ = fecha ? std::move(fecha) : Fecha([] { return hoy(); });
}

} // namespace vellisca
