#pragma once

#include <QString>

namespace vellisca {

// Where an agenda item comes from.
namespace origen {
inline const QString evento = QStringLiteral("evento");
inline const QString entregaProyecto = QStringLiteral("entrega-proyecto");
inline const QString tarea = QStringLiteral("tarea");
} // namespace origen

// One line of the merged agenda: an occurrence of an event, a project's delivery date or a task's due date.
// Computed, never stored. Optional texts are empty when absent.
struct ElementoAgenda {
    QString clave;      // ev-{id}-{fecha}, pr-{id} or ta-{id}: unique within an agenda
    QString fecha;      // YYYY-MM-DD
    QString hora;       // HH:MM, or empty
    QString fin;        // HH:MM, events only
    QString titulo;
    QString tipo;       // an event kind, "entrega" for project deliveries, "tarea" for tasks
    QString origen;     // origen::evento, origen::entregaProyecto or origen::tarea
    QString id;         // the event's, project's or task's id
    QString proyectoId;
    QString prioridad;
    QString curso;
    bool hecha = false; // tasks only

    bool operator==(const ElementoAgenda&) const = default;
};

} // namespace vellisca
