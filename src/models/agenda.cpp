/*
 * Builds the agenda for a date range from stored events, projects and tasks. Each record is read
 * through its own model. Events expand into their occurrences in the range, projects add a
 * delivery only while in progress, and tasks add their due date. Everything is then put through
 * one stable sort. Dates are compared as plain strings for both the range test and the order.
 */
#include "models/agenda.h"

#include "models/evento.h"
#include "models/fechas_calendario.h"
#include "models/proyecto.h"
#include "models/tarea.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/colecciones.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace vellisca {

namespace {

// The agenda ranks only `alta` and `media`; unlike the planner's task order, `baja` and none tie.
int rangoPrioridadAgenda(const QString& prioridad)
{
    // Case-sensitive: "alta" ranks 0, "media" 1, and "baja", an empty value or "Alta" all rank 2.
    if (prioridad == QLatin1String("alta"))
        return 0;
    if (prioridad == QLatin1String("media"))
        return 1;
    return 2;
}

} // namespace

DatosAgenda leerDatosAgenda()
{
    Almacen& store = almacen();
    return {store.listar(colecciones::eventos), store.listar(colecciones::proyectos),
            store.listar(colecciones::tareas)};
}

std::vector<ElementoAgenda> agenda(const DatosAgenda& datos, const QString& desde, const QString& hasta,
                                   bool incluirHechas)
{
    std::vector<ElementoAgenda> elementos;
    for (const RegistroAlmacenado& registro : datos.eventos) {
        // The record id goes along so that each occurrence can point back to its event.
        auto del = ocurrencias(registro.id, Evento::desdeJson(registro.datos), desde, hasta);
        elementos.insert(elementos.end(), std::make_move_iterator(del.begin()), std::make_move_iterator(del.end()));
    }

    for (const RegistroAlmacenado& registro : datos.proyectos) {
        const Proyecto p = Proyecto::desdeJson(registro.datos);
        // Only the date part counts, so a delivery written with a time still lands on its day.
        const QString entrega = p.entrega.left(10);
        // Both ends of the range are included, and a project in any state other than in progress
        // is skipped.
        if (!esFecha(entrega) || entrega < desde || entrega > hasta || p.estado != proyecto::enCurso)
            continue;
        ElementoAgenda elemento;
        // The prefixes keep project and task keys apart even when their record ids are the same.
        elemento.clave = QStringLiteral("pr-") + registro.id;
        elemento.fecha = entrega;
        elemento.titulo = QStringLiteral("Entrega: ") + nombreVisible(p);
        elemento.tipo = QStringLiteral("entrega");
        elemento.origen = origen::entregaProyecto;
        elemento.id = registro.id;
        elemento.proyectoId = registro.id;
        elementos.push_back(std::move(elemento));
    }

    for (const RegistroAlmacenado& registro : datos.tareas) {
        const Tarea t = Tarea::desdeJson(registro.datos);
        const QString limite = t.fechaLimite();
        // A task with no valid due date never appears, whatever its state.
        if (!esFecha(limite) || limite < desde || limite > hasta)
            continue;
        const bool hecha = t.estaHecha();
        if (hecha && !incluirHechas)
            continue;
        ElementoAgenda elemento;
        elemento.clave = QStringLiteral("ta-") + registro.id;
        elemento.fecha = limite;
        elemento.titulo = t.titulo;
        elemento.tipo = origen::tarea;
        elemento.origen = origen::tarea;
        elemento.id = registro.id;
        elemento.hecha = hecha;
        elemento.proyectoId = t.proyectoId;
        elemento.prioridad = t.prioridad;
        elementos.push_back(std::move(elemento));
    }

    QCollator colacion(QLocale(QLocale::Spanish, QLocale::Peru));
    // An untimed item sorts as "99", after any time whose hour is written with two digits from 00
    // to 23.
    auto hora = [](const ElementoAgenda& e) { return e.hora.isEmpty() ? QStringLiteral("99") : e.hora; };
    // Stable, so items equal on every key keep their input order: events, then projects, then
    // tasks.
    std::stable_sort(elementos.begin(), elementos.end(), [&](const ElementoAgenda& a, const ElementoAgenda& b) {
        if (a.fecha != b.fecha)
            return a.fecha < b.fecha;
        const QString ha = hora(a), hb = hora(b);
        if (ha != hb)
            return ha < hb;
        const int pa = rangoPrioridadAgenda(a.prioridad), pb = rangoPrioridadAgenda(b.prioridad);
        if (pa != pb)
            return pa < pb;
        // Titles are compared by Spanish-locale collation rather than by code units.
        return colacion.compare(a.titulo, b.titulo) < 0;
    });
    return elementos;
}

std::map<QString, std::vector<ElementoAgenda>> agruparPorFecha(const std::vector<ElementoAgenda>& elementos)
{
    std::map<QString, std::vector<ElementoAgenda>> grupos;
    // std::map keeps the dates in string order; items are copied and appended in turn, so each
    // group keeps the agenda's order.
    for (const ElementoAgenda& elemento : elementos)
        grupos[elemento.fecha].push_back(elemento);
    return grupos;
}

} // namespace vellisca
