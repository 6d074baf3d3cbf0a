#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

class QWidget;

namespace vellisca {

class Dialogo;

// The new-task and edit-task dialog. `alGuardar` runs after a successful save with the task's id; `alCerrarSinGuardar`
// when the user leaves without saving.
struct OpcionesDialogoTarea {
    QString id;                               // empty for a new task
    nlohmann::ordered_json tarea;             // the task being edited, or the defaults of a new one
    std::function<void(const QString& id)> alGuardar;
    std::function<void()> alCerrarSinGuardar;
};

Dialogo* abrirDialogoTarea(QWidget* ventana, OpcionesDialogoTarea opciones);

} // namespace vellisca
