#pragma once

#include "models/evento.h"
#include "shell/dialogo.h"

#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace vellisca {

class CampoFecha;
class CampoHora;
class CampoSeleccion;
class SelectorProyecto;

// The new-event and edit-event dialog: every field of an event, its messages after the first attempt to save,
// and, for an existing event, its deletion. What it holds changes with every edit; it is stored only when saved.
class DialogoEvento : public Dialogo {
    Q_OBJECT

public:
    // `alCambiar` runs after the event was saved or sent to the trash.
    static DialogoEvento* abrirNuevo(QWidget* ventana, const QString& fecha, std::function<void()> alCambiar = {});
    // `evento` is the stored event as read.
    static DialogoEvento* abrirEdicion(QWidget* ventana, const QString& id, const Evento& evento,
                                       std::function<void()> alCambiar = {});

    // An empty `id` makes a new event from the starting values in `evento`.
    DialogoEvento(QWidget* ventana, const QString& id, const Evento& evento, std::function<void()> alCambiar = {});

    bool esNuevo() const { return id_.isEmpty(); }
    // The event as the fields hold it now.
    const Evento& editado() const { return editado_; }
    // The message under a field (`titulo`, `inicio`, `fin`, `repetirHasta`), empty while none shows.
    QString mensaje(const QString& campo) const;

    QLineEdit* titulo() const { return titulo_; }
    CampoFecha* fecha() const { return fecha_; }
    CampoHora* hora() const { return hora_; }
    CampoHora* fin() const { return fin_; }
    CampoSeleccion* tipo() const { return tipo_; }
    CampoSeleccion* prioridad() const { return prioridad_; }
    QLineEdit* curso() const { return curso_; }
    SelectorProyecto* proyecto() const { return proyecto_; }
    QCheckBox* repetir() const { return repetir_; }
    CampoFecha* hasta() const { return hasta_; }
    QPlainTextEdit* notas() const { return notas_; }
    QPushButton* botonGuardar() const { return enviar_; }
    // Only for an existing event.
    QPushButton* botonEliminar() const { return eliminar_; }

    // Shows the messages from now on and stores the event when it has none. Returns whether it was stored.
    bool guardar();
    // Asks first; sends the event to the trash. Returns whether it went.
    bool eliminar();

private:
    void construirFormulario();
    void construirTitulo();
    void construirFechaYHoras();
    void construirTipoYCurso();
    void construirRepeticion();
    void construirNotas();
    void construirBotones();
    void conectarCampos();

    void rehacerInicio();
    void alternarRepeticion(bool activa);
    void mostrarErrores();
    Evento aGuardar() const;
    void terminar();

    const QString id_;
    const Evento original_;
    std::function<void()> alCambiar_;
    Evento editado_;
    // The last end of repetition, offered again when the repetition is switched back on.
    QString hastaAnterior_;
    bool intentado_ = false;

    QLineEdit* titulo_ = nullptr;
    CampoFecha* fecha_ = nullptr;
    CampoHora* hora_ = nullptr;
    CampoHora* fin_ = nullptr;
    CampoSeleccion* tipo_ = nullptr;
    CampoSeleccion* prioridad_ = nullptr;
    QLineEdit* curso_ = nullptr;
    SelectorProyecto* proyecto_ = nullptr;
    QCheckBox* repetir_ = nullptr;
    CampoFecha* hasta_ = nullptr;
    QWidget* bloqueHasta_ = nullptr;
    QPlainTextEdit* notas_ = nullptr;
    QPushButton* eliminar_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    QPushButton* enviar_ = nullptr;
    QLabel* errorTitulo_ = nullptr;
    QLabel* errorInicio_ = nullptr;
    QLabel* errorFin_ = nullptr;
    QLabel* errorHasta_ = nullptr;
};

// The starting values of a new event on a date.
Evento eventoNuevo(const QString& fecha);

} // namespace vellisca
