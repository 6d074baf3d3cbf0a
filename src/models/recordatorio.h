#pragma once

#include "base/ruta.h"
#include "models/agenda.h"

#include <QString>

#include <vector>

namespace vellisca {

// Something due soon that the home screen and the mascot remind of. Computed, never stored.
struct Recordatorio {
    QString titulo;
    QString fecha; // YYYY-MM-DD
    QString tipo;  // "entrega" or "tarea"
    Ruta ruta;     // the screen that opens it
    int dias = 0;  // from today to the date; set by textosRecordatorio
    QString texto; // set by textosRecordatorio

    bool operator==(const Recordatorio&) const = default;
};

// The sources of reminders: deliveries of projects in progress, due dates of tasks not done, and the occurrences
// from today to a week ahead of events that are deliveries, exams or of high priority.
std::vector<Recordatorio> recordatorios(const DatosAgenda& datos, const QString& hoy);

// The reminders due within the horizon (in days from today), each with its days and its sentence, soonest first.
// Overdue tasks stay; overdue deliveries are dropped.
std::vector<Recordatorio> textosRecordatorio(std::vector<Recordatorio> lista, const QString& hoy, int horizonte = 3);

} // namespace vellisca
