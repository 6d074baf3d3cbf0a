#pragma once

#include "models/estado_estudio.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTimer;

namespace vellisca {

class RegistroEstudio;

// The study timer of the whole program: it lives outside every screen, so it keeps time while the student works
// in other modules. Screens and the top bar read it and follow `cambiado`.
class TemporizadorEstudio : public QObject {
    Q_OBJECT

public:
    // Milliseconds from any fixed origin; must not go backwards.
    using Reloj = std::function<qint64()>;
    // Today's local date, YYYY-MM-DD.
    using Fecha = std::function<QString()>;

    // Without a clock it uses the system's, which keeps counting while the computer sleeps.
    explicit TemporizadorEstudio(Reloj reloj = {}, QObject* padre = nullptr);
    ~TemporizadorEstudio() override;

    // The one the program uses.
    static TemporizadorEstudio& instancia();

    const ConfiguracionEstudio& configuracion() const { return configuracion_; }
    const EstadoEstudio& estado() const { return estado_; }
    bool activo() const { return activo_; }
    // The last end-of-phase message, or empty.
    const QString& aviso() const { return aviso_; }
    // Full length of the current phase, in seconds.
    double duracionActual() const;
    // Whether time has already run in the current phase.
    bool faseEmpezada() const;
    // Blocks recorded today; 0 when the record cannot be read.
    int bloquesDeHoy() const;

    void iniciar();
    void pausar();
    void reiniciar();
    // Moves to the next phase at once; a skipped work block counts as completed but is not recorded for the day.
    void saltar();
    // Takes new durations and starts over, stopped.
    void configurar(const ConfiguracionEstudio& configuracion);

    // Measures the real time since the previous tick, so a late tick catches up. The one-second timer calls it.
    void tic();

    void setRegistro(std::shared_ptr<RegistroEstudio> registro);
    // Played when a phase ends by running out; nothing by default.
    void setSonido(std::function<void()> sonido);
    void setFecha(Fecha fecha);

signals:
    void cambiado();

private:
    void detener();
    void anotarBloque();

    Reloj reloj_;
    Fecha fecha_;
    std::shared_ptr<RegistroEstudio> registro_;
    std::function<void()> sonido_;
    QTimer* latido_;
    ConfiguracionEstudio configuracion_;
    EstadoEstudio estado_;
    bool activo_ = false;
    QString aviso_;
    qint64 ultimoTic_ = 0;
};

} // namespace vellisca
