/*
 * Reads, repairs, writes, filters, sorts and summarises planner tasks kept as JSON records. Every
 * reader goes through Tarea::desdeJson, which turns an unknown state into pendiente, drops an
 * unknown priority and keeps unrecognised keys in otros. aJson writes otros back after the known
 * fields, so normalizarTarea is a read-then-write round trip. cambiarEstadoTarea instead edits the
 * stored JSON in place, so the other fields keep their values and position. filtrarTareas,
 * ordenarTareas and avancePorProyecto parse every record again and return records, not Tarea
 * values.
 */
#include "models/tarea.h"

#include "base/busqueda.h"
#include "base/campos_json.h"
#include "base/numeros.h"

#include <QCollator>

#include <algorithm>
#include <map>

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace tarea {

const std::vector<Opcion>& estados()
{
    static const std::vector<Opcion> lista = {
        {pendiente, QStringLiteral("Pendiente")},
        {enCurso, QStringLiteral("En curso")},
        {hecha, QStringLiteral("Hecha")},
    };
    return lista;
}

const std::vector<Opcion>& prioridades()
{
    static const std::vector<Opcion> lista = {
        {QStringLiteral("alta"), QStringLiteral("Alta")},
        {QStringLiteral("media"), QStringLiteral("Media")},
        {QStringLiteral("baja"), QStringLiteral("Baja")},
    };
    return lista;
}

namespace {

// Linear search over a short list. An empty result is how callers detect an unknown value:
// etiqueta(estados(), "hecho") gives empty because only "hecha" is listed.
QString etiqueta(const std::vector<Opcion>& opciones, const QString& valor)
{
    for (const Opcion& opcion : opciones)
        if (opcion.valor == valor)
            return opcion.etiqueta;
    return {};
}

} // namespace

QString etiquetaEstado(const QString& estado)
{
    return etiqueta(estados(), estado);
}

QString etiquetaPrioridad(const QString& prioridad)
{
    return etiqueta(prioridades(), prioridad);
}

} // namespace tarea

namespace {

// Besides titulo and estado, which every task has.
const char* const camposOpcionales[] = {"limite", "prioridad", "proyectoId", "notas", "hecha"};

// Keys reported true here are rebuilt from Tarea fields by aJson. Every other key is copied into
// otros, so it survives a round trip.
bool esCampoConocido(const std::string& clave)
{
    if (clave == "titulo" || clave == "estado")
        return true;
    for (const char* campo : camposOpcionales)
        if (clave == campo)
            return true;
    return false;
}

} // namespace

Tarea Tarea::desdeJson(const Json& datos)
{
    Tarea t;
    t.titulo = textoCampo(datos, "titulo");
    const QString estado = textoCampo(datos, "estado");
    // A missing or unlisted state becomes pendiente. For example, "archivada" has no label, so the
    // task reads as pending.
    t.estado = tarea::etiquetaEstado(estado).isEmpty() ? tarea::pendiente : estado;
    t.limite = textoCampo(datos, "limite");
    t.prioridad = textoCampo(datos, "prioridad");
    // The priority is matched exactly against the list, so "Alta" with a capital letter is
    // cleared. An empty priority then sorts between media and baja.
    if (tarea::etiquetaPrioridad(t.prioridad).isEmpty())
        t.prioridad.clear();
    t.proyectoId = textoCampo(datos, "proyectoId");
    t.notas = textoCampo(datos, "notas");
    t.hecha = textoCampo(datos, "hecha");
    // A non-object input still yields a task from whatever textoCampo returns for it, but it
    // contributes no extra keys.
    if (datos.is_object())
        for (const auto& [clave, valor] : datos.items())
            if (!esCampoConocido(clave))
                t.otros[clave] = valor;
    return t;
}

Json Tarea::aJson() const
{
    Json datos = Json::object();
    datos["titulo"] = titulo.toStdString();
    datos["estado"] = estado.toStdString();
    const std::pair<const char*, const QString*> opcionales[] = {
        {"limite", &limite}, {"prioridad", &prioridad}, {"proyectoId", &proyectoId}, {"notas", &notas}, {"hecha", &hecha}};
    for (const auto& [clave, valor] : opcionales)
        fijarOQuitar(datos, clave, *valor);
    // Fields of later versions travel along untouched.
    for (const auto& [clave, valor] : otros.items())
        datos[clave] = valor;
    return datos;
}

// Compares ISO date strings, where text order equals date order. fechaLimite first cuts off any
// time part. A task due today is not yet overdue.
bool Tarea::vencida(const QDate& hoy) const
{
    const QString d = fechaLimite();
    return !d.isEmpty() && d < hoy.toString(Qt::ISODate) && !estaHecha();
}

Json normalizarTarea(const Json& datos)
{
    return Tarea::desdeJson(datos).aJson();
}

void Tarea::cambiarEstado(const QString& nuevo, const QString& ahora)
{
    estado = nuevo;
    // Any state other than hecha clears the moment, so reopening a done task forgets when it was
    // done.
    hecha = nuevo == tarea::hecha ? ahora : QString();
}

Json cambiarEstadoTarea(const Json& tareaActual, const QString& estado, const QString& ahora)
{
    // A blank Tarea is used only to compute estado and hecha by the same rule as cambiarEstado.
    // The stored record supplies everything else.
    Tarea cambiada;
    cambiada.cambiarEstado(estado, ahora);
    Json nueva = tareaActual.is_object() ? tareaActual : Json::object();
    nueva["estado"] = cambiada.estado.toStdString();
    // Removed first, so a task done again records its moment at the end, as it always has.
    nueva.erase("hecha");
    fijarOQuitar(nueva, "hecha", cambiada.hecha);
    return nueva;
}

std::vector<RegistroAlmacenado> filtrarTareas(const std::vector<RegistroAlmacenado>& tareas,
                                              const FiltroTareas& filtro, const QDate& hoy)
{
    const QString buscado = normalizarBusqueda(filtro.texto);
    const QString hoyTexto = hoy.toString(Qt::ISODate);
    const QString enUnaSemana = hoy.addDays(7).toString(Qt::ISODate);
    std::vector<RegistroAlmacenado> pasan;
    for (const RegistroAlmacenado& registro : tareas) {
        const Tarea t = Tarea::desdeJson(registro.datos);
        if (!buscado.isEmpty() && !normalizarBusqueda(t.titulo + QLatin1Char(' ') + t.notas).contains(buscado))
            continue;
        // "-" keeps only tasks without a project, an empty filter keeps all tasks, and any other
        // id keeps exactly that project.
        if (filtro.proyectoId == QLatin1String("-") ? !t.proyectoId.isEmpty()
                                                     : !filtro.proyectoId.isEmpty() && t.proyectoId != filtro.proyectoId)
            continue;
        if (!filtro.prioridad.isEmpty() && t.prioridad != filtro.prioridad)
            continue;
        const QString d = t.fechaLimite();
        const QString& v = filtro.vencimiento;
        // vencidas also drops done tasks, through vencida. hoy, semana and sin-fecha look only at
        // the date, whether the task is done or not. Any other value, todas included, filters
        // nothing.
        if (v == QLatin1String("vencidas") && !t.vencida(hoy))
            continue;
        if (v == QLatin1String("hoy") && d != hoyTexto)
            continue;
        // The week is inclusive at both ends, from today through seven days ahead. A task due in
        // seven days passes, one due in eight does not, and overdue or undated tasks fail.
        if (v == QLatin1String("semana") && (d.isEmpty() || d < hoyTexto || d > enUnaSemana))
            continue;
        if (v == QLatin1String("sin-fecha") && !d.isEmpty())
            continue;
        pasan.push_back(registro);
    }
    return pasan;
}

namespace {

// Tasks without a priority sort between `media` and `baja`; the agenda puts them with `baja` instead.
int rangoPrioridadTareas(const QString& prioridad)
{
    if (prioridad == QLatin1String("alta"))
        return 0;
    if (prioridad == QLatin1String("media"))
        return 1;
    if (prioridad == QLatin1String("baja"))
        return 3;
    return 2;
}

} // namespace

std::vector<RegistroAlmacenado> ordenarTareas(std::vector<RegistroAlmacenado> tareas)
{
    // Spanish (Peru) collation, so accented letters and ñ sort as a Spanish reader expects.
    QCollator colacion(QLocale(QLocale::Spanish, QLocale::Peru));
    // Each record is read once, not once per comparison.
    struct Leida {
        RegistroAlmacenado registro;
        Tarea tarea;
        QString fecha; // undated ones after every date
    };
    std::vector<Leida> leidas;
    for (RegistroAlmacenado& registro : tareas) {
        Tarea t = Tarea::desdeJson(registro.datos);
        const QString d = t.fechaLimite();
        // ISO dates start with a year below 9999, so this placeholder places undated tasks after
        // every dated one.
        leidas.push_back({std::move(registro), std::move(t), d.isEmpty() ? QStringLiteral("9999") : d});
    }
    // The stable sort keeps the incoming order for tasks that tie on date, priority and collated
    // title.
    std::stable_sort(leidas.begin(), leidas.end(), [&](const Leida& a, const Leida& b) {
        if (a.fecha != b.fecha)
            return a.fecha < b.fecha;
        const int pa = rangoPrioridadTareas(a.tarea.prioridad), pb = rangoPrioridadTareas(b.tarea.prioridad);
        if (pa != pb)
            return pa < pb;
        return colacion.compare(a.tarea.titulo, b.tarea.titulo) < 0;
    });
    std::vector<RegistroAlmacenado> ordenadas;
    for (Leida& leida : leidas)
        ordenadas.push_back(std::move(leida.registro));
    return ordenadas;
}

std::vector<AvanceProyecto> avancePorProyecto(const std::vector<RegistroAlmacenado>& tareas, const QDate& hoy)
{
    std::vector<AvanceProyecto> grupos;
    // The map only finds a group's index, while grupos keeps first-seen order. Loose tasks share
    // one group under the empty id.
    std::map<QString, size_t> posicion;
    for (const RegistroAlmacenado& registro : tareas) {
        const Tarea t = Tarea::desdeJson(registro.datos);
        auto [it, nuevo] = posicion.try_emplace(t.proyectoId, grupos.size());
        if (nuevo)
            grupos.push_back({t.proyectoId});
        AvanceProyecto& grupo = grupos[it->second];
        ++grupo.total;
        // A done task is never counted as overdue, so hechas plus vencidas never exceeds total.
        if (t.estaHecha())
            ++grupo.hechas;
        else if (t.vencida(hoy))
            ++grupo.vencidas;
    }
    for (AvanceProyecto& grupo : grupos)
        grupo.porcentaje = static_cast<int>(redondearA(100.0 * grupo.hechas / grupo.total, 0));
    return grupos;
}

} // namespace vellisca
