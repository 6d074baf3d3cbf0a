#include "models/recordatorio.h"

#include "base/campos_json.h"
#include "models/evento.h"
#include "models/fechas_calendario.h"
#include "models/proyecto.h"
#include "models/tarea.h"

#include <algorithm>

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace {

const QString tipoEntrega = QStringLiteral("entrega");
const QString tipoTarea = QStringLiteral("tarea");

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
        const Json proyectoNormal = normalizarProyecto(registro.datos);
        const QString entrega = textoCampo(proyectoNormal, "entrega");
        if (entrega.isEmpty() || textoCampo(proyectoNormal, "estado") != proyecto::enCurso)
            continue;
        lista.push_back({textoCampo(proyectoNormal, "nombre"), entrega, tipoEntrega,
                         {QStringLiteral("proyectos"), QStringLiteral("p"), registro.id}, 0, QString()});
    }
    for (const RegistroAlmacenado& registro : datos.tareas) {
        const Json t = normalizarTarea(registro.datos);
        const QString limite = limiteTarea(t);
        if (limite.isEmpty() || textoCampo(t, "estado") == tarea::hecha)
            continue;
        const QString proyecto = textoCampo(t, "proyectoId");
        lista.push_back({textoCampo(t, "titulo"), limite, tipoTarea,
                         proyecto.isEmpty() ? Ruta{QStringLiteral("planificador"), {}, {}}
                                            : Ruta{QStringLiteral("proyectos"), QStringLiteral("p"), proyecto},
                         0, QString()});
    }
    const QString enUnaSemana = sumarDias(hoy, 7);
    for (const RegistroAlmacenado& registro : datos.eventos) {
        const Json e = normalizarEvento(registro.datos);
        const QString tipo = textoCampo(e, "tipo");
        const bool examen = tipo == QLatin1String("examen");
        if (tipo != tipoEntrega && !examen && textoCampo(e, "prioridad") != QLatin1String("alta"))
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
        if (!esFecha(recordatorio.fecha))
            continue;
        recordatorio.dias = diasEntre(hoy, recordatorio.fecha);
        const bool entrega = recordatorio.tipo == tipoEntrega;
        if (recordatorio.dias > horizonte || (entrega && recordatorio.dias < 0))
            continue;
        const QString sujeto = entrega ? QStringLiteral("La entrega de «%1»").arg(recordatorio.titulo)
                                       : QStringLiteral("La tarea «%1»").arg(recordatorio.titulo);
        recordatorio.texto = sujeto + QLatin1Char(' ') + cuando(recordatorio.dias) + QLatin1Char('.');
        cercanos.push_back(std::move(recordatorio));
    }
    std::stable_sort(cercanos.begin(), cercanos.end(),
                     [](const Recordatorio& a, const Recordatorio& b) { return a.dias < b.dias; });
    return cercanos;
}

} // namespace vellisca
