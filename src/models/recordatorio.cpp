/*
 * Gathers reminders from stored projects, tasks and events and turns them into dated sentences.
 * recordatorios only collects entries with title, date, kind and the route to open, leaving dias
 * at 0 and texto empty. textosRecordatorio then fills both from the same hoy, drops what is out of
 * range and sorts the rest. Callers run them in that order.
 */
#include "models/recordatorio.h"

#include "models/evento.h"
#include "models/fechas_calendario.h"
#include "models/proyecto.h"
#include "models/tarea.h"

#include <algorithm>

namespace vellisca {

namespace {

const QString tipoEntrega = QStringLiteral("entrega");
const QString tipoTarea = QStringLiteral("tarea");

// Wording for a signed day count: -1 gives "venció hace 1 día", -3 gives "venció hace 3 días", 0
// "es hoy", 1 "es mañana", 5 "es en 5 días".
QString cuando(int dias)
{
    if (dias < 0)
        return -dias == 1 ? QStringLiteral("venció hace 1 día") : QStringLiteral("venció hace %1 días").arg(-dias);
    if (dias == 0)
        return QStringLiteral("es hoy");
    if (dias == 1)
        return QStringLiteral("es mañana");
    return QStringLiteral("es en %1 días").arg(dias);
}

} // namespace

std::vector<Recordatorio> recordatorios(const DatosAgenda& datos, const QString& hoy)
{
    std::vector<Recordatorio> lista;
    for (const RegistroAlmacenado& registro : datos.proyectos) {
        const Proyecto p = Proyecto::desdeJson(registro.datos);
        // desdeJson fills a missing state with en-curso, so a project stored without one still
        // gives a reminder.
        if (p.entrega.isEmpty() || p.estado != proyecto::enCurso)
            continue;
        lista.push_back({nombreVisible(p), p.entrega, tipoEntrega,
                         {QStringLiteral("proyectos"), QStringLiteral("p"), registro.id}, 0, QString()});
    }
    for (const RegistroAlmacenado& registro : datos.tareas) {
        const Tarea t = Tarea::desdeJson(registro.datos);
        const QString limite = t.fechaLimite();
        if (limite.isEmpty() || t.estaHecha())
            continue;
        // A task linked to a project opens that project, the same route as its delivery; one
        // without a project opens the planner.
        lista.push_back({t.titulo, limite, tipoTarea,
                         t.proyectoId.isEmpty() ? Ruta{QStringLiteral("planificador"), {}, {}}
                                                : Ruta{QStringLiteral("proyectos"), QStringLiteral("p"), t.proyectoId},
                         0, QString()});
    }
    // Events are expanded only from today to seven days ahead, so past occurrences never enter the
    // list.
    const QString enUnaSemana = sumarDias(hoy, 7);
    for (const RegistroAlmacenado& registro : datos.eventos) {
        const Evento e = Evento::desdeJson(registro.datos);
        const bool examen = e.tipo == QLatin1String("examen");
        // Only deliveries, exams or high-priority events are kept. All of them are then tagged as
        // deliveries, so an exam reads "La entrega de «Examen: …»" and is dropped once overdue.
        if (e.tipo != tipoEntrega && !examen && e.prioridad != QLatin1String("alta"))
            continue;
        for (const ElementoAgenda& ocurrencia : ocurrencias(registro.id, e, hoy, enUnaSemana))
            lista.push_back({examen ? QStringLiteral("Examen: ") + ocurrencia.titulo : ocurrencia.titulo,
                             ocurrencia.fecha, tipoEntrega,
                             {QStringLiteral("calendario"), QStringLiteral("dia"), ocurrencia.fecha}, 0, QString()});
    }
    return lista;
}

std::vector<Recordatorio> textosRecordatorio(std::vector<Recordatorio> lista, const QString& hoy, int horizonte)
{
    std::vector<Recordatorio> cercanos;
    for (Recordatorio& recordatorio : lista) {
        // An entry whose date is not a valid date gets no day count and is left out.
        if (!esFecha(recordatorio.fecha))
            continue;
        recordatorio.dias = diasEntre(hoy, recordatorio.fecha);
        const bool entrega = recordatorio.tipo == tipoEntrega;
        // With horizonte 3, a date 4 days ahead is dropped. A task 2 days overdue stays ("…venció
        // hace 2 días."), while a delivery 2 days overdue is dropped.
        if (recordatorio.dias > horizonte || (entrega && recordatorio.dias < 0))
            continue;
        const QString sujeto = entrega ? QStringLiteral("La entrega de «%1»").arg(recordatorio.titulo)
                                       : QStringLiteral("La tarea «%1»").arg(recordatorio.titulo);
        recordatorio.texto = sujeto + QLatin1Char(' ') + cuando(recordatorio.dias) + QLatin1Char('.');
        cercanos.push_back(std::move(recordatorio));
    }
    // A stable sort keeps, for the same day, the gathering order: project deliveries, then tasks,
    // then events.
    std::stable_sort(cercanos.begin(), cercanos.end(),
                     [](const Recordatorio& a, const Recordatorio& b) { return a.dias < b.dias; });
    return cercanos;
}

} // namespace vellisca
