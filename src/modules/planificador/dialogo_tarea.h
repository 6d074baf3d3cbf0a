#pragma once

#include "models/tarea.h"
#include "shell/dialogo.h"

#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace vellisca {

class CampoFecha;
class CampoSeleccion;
class SelectorProyecto;

// The new-task and edit-task dialog. The task it holds changes as the user edits; it is stored only on submit.
class DialogoTarea : public Dialogo {
    Q_OBJECT

public:
    using AlGuardar = std::function<void(const QString& id)>;

    // An empty `id` makes a new task from the defaults in `tarea`. `alGuardar` runs after a successful save with the
    // task's id; `alCerrarSinGuardar` when the user leaves without saving.
    static DialogoTarea* abrirTarea(QWidget* ventana, const QString& id, const Tarea& tarea, AlGuardar alGuardar = {},
                                    std::function<void()> alCerrarSinGuardar = {});

    DialogoTarea(QWidget* ventana, const QString& id, const Tarea& tarea, AlGuardar alGuardar = {},
                 std::function<void()> alCerrarSinGuardar = {});

    bool esNueva() const { return id_.isEmpty(); }
    // The message under the title, empty while none shows.
    QString mensaje() const;

    QLineEdit* titulo() const { return titulo_; }
    CampoSeleccion* estado() const { return estado_; }
    CampoFecha* limite() const { return limite_; }
    CampoSeleccion* prioridad() const { return prioridad_; }
    SelectorProyecto* proyecto() const { return proyecto_; }
    QPlainTextEdit* notas() const { return notas_; }
    QPushButton* botonGuardar() const { return enviar_; }

    // Stores the task unless its title is empty. Returns whether it was stored.
    bool guardar();

private:
    void construirFormulario();
    void construirFila();
    void construirBotones();
    void conectarCampos();
    // The task as the fields hold it, with the title already trimmed.
    Tarea aGuardar(const QString& tituloLimpio) const;
    void mostrarError(const QString& texto);

    const QString id_;
    const Tarea original_;
    AlGuardar alGuardar_;
    // Holds the state as it changes; the other fields are read from their widgets on saving.
    Tarea editada_;
    bool guardada_ = false;

    QLineEdit* titulo_ = nullptr;
    QLabel* error_ = nullptr;
    CampoSeleccion* estado_ = nullptr;
    CampoFecha* limite_ = nullptr;
    CampoSeleccion* prioridad_ = nullptr;
    SelectorProyecto* proyecto_ = nullptr;
    QPlainTextEdit* notas_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    QPushButton* enviar_ = nullptr;
};

} // namespace vellisca
