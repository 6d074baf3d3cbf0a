#pragma once

#include "models/elemento_agenda.h"
#include "store/registro_almacenado.h"

#include <QString>

#include <map>
#include <vector>

namespace vellisca {

// What the agenda is made from: the records as stored; the agenda normalises each through its own model.
struct DatosAgenda {
    std::vector<RegistroAlmacenado> eventos;
    std::vector<RegistroAlmacenado> proyectos;
    std::vector<RegistroAlmacenado> tareas;
};

// Events, projects and tasks from the current store. Throws Error when the store cannot be read.
DatosAgenda leerDatosAgenda();

// Event occurrences, deliveries of projects in progress and task due dates between two dates (both included),
// done tasks only when asked. Ordered by date, then time (untimed last), then priority (alta, media, the rest),
// then title in Spanish order.
std::vector<ElementoAgenda> agenda(const DatosAgenda& datos, const QString& desde, const QString& hasta,
                                   bool incluirHechas);

// The items of each date, keeping the agenda's order inside a date.
std::map<QString, std::vector<ElementoAgenda>> agruparPorFecha(const std::vector<ElementoAgenda>& elementos);

} // namespace vellisca
