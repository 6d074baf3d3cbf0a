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

Json normalizarTarea(const Json& datos)
{
    Json tareaNormal = Json::object();
    tareaNormal["titulo"] = textoCampo(datos, "titulo").toStdString();
    const QString estado = textoCampo(datos, "estado");
    tareaNormal["estado"] = (tarea::etiquetaEstado(estado).isEmpty() ? tarea::pendiente : estado).toStdString();
    for (const char* clave : camposOpcionales) {
        const QString valor = textoCampo(datos, clave);
        if (!valor.isEmpty())
            tareaNormal[clave] = valor.toStdString();
    }
    if (tareaNormal.contains("prioridad") && tarea::etiquetaPrioridad(textoCampo(tareaNormal, "prioridad")).isEmpty())
        tareaNormal.erase("prioridad");
    // Fields of later versions travel along untouched.
    if (datos.is_object())
        for (const auto& [clave, valor] : datos.items())
            if (!esCampoConocido(clave))
                tareaNormal[clave] = valor;
    return tareaNormal;
}

Json cambiarEstadoTarea(const Json& tareaActual, const QString& estado, const QString& ahora)
{
    Json nueva = tareaActual.is_object() ? tareaActual : Json::object();
    nueva["estado"] = estado.toStdString();
    nueva.erase("hecha");
    if (estado == tarea::hecha)
        nueva["hecha"] = ahora.toStdString();
    return nueva;
}

QString limiteTarea(const Json& tareaActual)
{
    return textoCampo(tareaActual, "limite").left(10);
}

bool tareaVencida(const Json& tareaActual, const QDate& hoy)
{
    const QString limite = limiteTarea(tareaActual);
    return !limite.isEmpty() && limite < hoy.toString(Qt::ISODate) && textoCampo(tareaActual, "estado") != tarea::hecha;
}

std::vector<RegistroAlmacenado> filtrarTareas(const std::vector<RegistroAlmacenado>& tareas,
                                              const FiltroTareas& filtro, const QDate& hoy)
{
    const QString buscado = normalizarBusqueda(filtro.texto);
    const QString hoyTexto = hoy.toString(Qt::ISODate);
    const QString enUnaSemana = hoy.addDays(7).toString(Qt::ISODate);
    std::vector<RegistroAlmacenado> pasan;
    for (const RegistroAlmacenado& registro : tareas) {
        const Json& t = registro.datos;
        if (!buscado.isEmpty() &&
            !normalizarBusqueda(textoCampo(t, "titulo") + QLatin1Char(' ') + textoCampo(t, "notas")).contains(buscado))
            continue;
        const QString proyecto = textoCampo(t, "proyectoId");
        if (filtro.proyectoId == QLatin1String("-") ? !proyecto.isEmpty()
                                                     : !filtro.proyectoId.isEmpty() && proyecto != filtro.proyectoId)
            continue;
        if (!filtro.prioridad.isEmpty() && textoCampo(t, "prioridad") != filtro.prioridad)
            continue;
        const QString d = limiteTarea(t);
        const QString& v = filtro.vencimiento;
        if (v == QLatin1String("vencidas") && !tareaVencida(t, hoy))
            continue;
        if (v == QLatin1String("hoy") && d != hoyTexto)
            continue;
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
    QCollator colacion(QLocale(QLocale::Spanish, QLocale::Peru));
    auto fecha = [](const Json& t) {
        const QString d = limiteTarea(t);
        return d.isEmpty() ? QStringLiteral("9999") : d;
    };
    std::stable_sort(tareas.begin(), tareas.end(), [&](const RegistroAlmacenado& a, const RegistroAlmacenado& b) {
        const QString fa = fecha(a.datos), fb = fecha(b.datos);
        if (fa != fb)
            return fa < fb;
        const int pa = rangoPrioridadTareas(textoCampo(a.datos, "prioridad"));
        const int pb = rangoPrioridadTareas(textoCampo(b.datos, "prioridad"));
        if (pa != pb)
            return pa < pb;
        return colacion.compare(textoCampo(a.datos, "titulo"), textoCampo(b.datos, "titulo")) < 0;
    });
    return tareas;
}

std::vector<AvanceProyecto> avancePorProyecto(const std::vector<RegistroAlmacenado>& tareas, const QDate& hoy)
{
    std::vector<AvanceProyecto> grupos;
    std::map<QString, size_t> posicion;
    for (const RegistroAlmacenado& registro : tareas) {
        const QString proyecto = textoCampo(registro.datos, "proyectoId");
        auto [it, nuevo] = posicion.try_emplace(proyecto, grupos.size());
        if (nuevo)
            grupos.push_back({proyecto});
        AvanceProyecto& grupo = grupos[it->second];
        ++grupo.total;
        if (textoCampo(registro.datos, "estado") == tarea::hecha)
            ++grupo.hechas;
        else if (tareaVencida(registro.datos, hoy))
            ++grupo.vencidas;
    }
    for (AvanceProyecto& grupo : grupos)
        grupo.porcentaje = static_cast<int>(redondearA(100.0 * grupo.hechas / grupo.total, 0));
    return grupos;
}

} // namespace vellisca
