#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <functional>

class QWidget;

namespace vellisca {

class Dialogo;

struct OpcionesDialogoEvento {
    QString id;                   // empty for a new event
    nlohmann::ordered_json evento; // the normalised event, or the starting values of a new one
    std::function<void()> alCambiar; // after the event was saved or sent to the trash
};

// The new-event and edit-event dialog: every field of an event, its messages after the first attempt to save,
// and, for an existing event, its deletion.
Dialogo* abrirDialogoEvento(QWidget* ventana, OpcionesDialogoEvento opciones);

// The starting values of a new event on a date.
nlohmann::ordered_json eventoNuevo(const QString& fecha);

} // namespace vellisca
