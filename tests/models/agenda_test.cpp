/*
 * Checks the agenda model, which merges events, project deliveries and task due dates from
 * DatosAgenda into one list of ElementoAgenda for an inclusive date range. A weekly event yields
 * an item per occurrence, keyed by event id and date, while deliveries and tasks are keyed by
 * their record id with a pr- or ta- prefix. Items run by date, and within a day by time, priority
 * and title; agruparPorFecha then splits them by day. The last test reads the same collections
 * from the store and shows event times in the local zone.
 */
#include "impresion_qt.h"

#include "almacen_temporal.h"
#include "models/agenda.h"
#include "models/recordatorio.h"
#include "zona_horaria.h"

#include <gtest/gtest.h>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

// Only the id and data are set; the other three string fields stay empty.
RegistroAlmacenado registro(const char* id, Json datos)
{
    return {QString(), QString::fromLatin1(id), std::move(datos), QString(), QString()};
}

// Keys in output order, so the comparisons check order as well as content.
std::vector<QString> claves(const std::vector<ElementoAgenda>& elementos)
{
    std::vector<QString> resultado;
    for (const ElementoAgenda& e : elementos)
        resultado.push_back(e.clave);
    return resultado;
}

std::vector<QString> lista(std::initializer_list<const char*> textos)
{
    std::vector<QString> resultado;
    for (const char* t : textos)
        resultado.push_back(QString::fromUtf8(t));
    return resultado;
}

// A week with one of everything the agenda merges.
DatosAgenda semanaDePrueba()
{
    // The weekly class starts on 2025-05-05 and repeats until 2025-07-01, so within 05-12 to 05-18
    // only its 05-12 occurrence appears; Viaje on 05-20 is outside.
    DatosAgenda datos;
    datos.eventos = {
        registro("clase", {{"titulo", "Taller"}, {"inicio", "2025-05-05T08:00"}, {"tipo", "clase"},
                           {"repetir", "semanal"}, {"repetirHasta", "2025-07-01"}}),
        registro("fuera", {{"titulo", "Viaje"}, {"inicio", "2025-05-20"}, {"tipo", "otro"}}),
    };
    // p-entregado and p-archivado share 05-14 with p-sin-estado yet are absent from the expected
    // result, as is p-mala-fecha with its day-first date; p-sin-nombre's null estado does not
    // exclude it.
    datos.proyectos = {
        registro("p-curso", {{"nombre", "Casa taller"}, {"entrega", "2025-05-16"}, {"estado", "en-curso"}}),
        registro("p-sin-estado", {{"nombre", "Vivienda"}, {"entrega", "2025-05-14"}}),
        registro("p-entregado", {{"nombre", "Museo"}, {"entrega", "2025-05-14"}, {"estado", "entregado"}}),
        registro("p-archivado", {{"nombre", "Biblioteca"}, {"entrega", "2025-05-14"}, {"estado", "archivado"}}),
        registro("p-mala-fecha", {{"nombre", "Parque"}, {"entrega", "14/05/2025"}}),
        registro("p-sin-nombre", {{"entrega", "2025-05-18"}, {"estado", nullptr}}),
    };
    // t-sin-limite has no due date and t-fuera falls on 05-19, so neither is expected; t-hecha's
    // due date carries a time and zone.
    datos.tareas = {
        registro("t-pendiente", {{"titulo", "Corte A-A"}, {"estado", "pendiente"}, {"limite", "2025-05-13"},
                                 {"proyectoId", "p-curso"}, {"prioridad", "alta"}}),
        registro("t-hecha", {{"titulo", "Planta"}, {"estado", "hecha"}, {"limite", "2025-05-13T00:00:00.000Z"},
                             {"hecha", "2025-05-10T12:00:00.000Z"}}),
        registro("t-sin-limite", {{"titulo", "Maqueta"}, {"estado", "pendiente"}}),
        registro("t-fuera", {{"titulo", "Lámina"}, {"estado", "en curso"}, {"limite", "2025-05-19"}}),
    };
    return datos;
}

TEST(CalendarioAgenda, UneEventosEntregasYTareasDelRango)
{
    const DatosAgenda datos = semanaDePrueba();
    const auto elementos = agenda(datos, QStringLiteral("2025-05-12"), QStringLiteral("2025-05-18"), true);
    // On 05-13, t-pendiente precedes t-hecha because only it has high priority; the deliveries
    // from 05-14 on come after both tasks.
    EXPECT_EQ(claves(elementos), lista({"ev-clase-2025-05-12", "ta-t-pendiente", "ta-t-hecha", "pr-p-sin-estado",
                                        "pr-p-curso", "pr-p-sin-nombre"}));

    // Index 4 is p-curso's delivery: it has no time, so hora is empty, and its own record id
    // becomes proyectoId.
    const ElementoAgenda& entrega = elementos[4];
    EXPECT_EQ(entrega.titulo, QStringLiteral("Entrega: Casa taller"));
    EXPECT_EQ(entrega.tipo, QStringLiteral("entrega"));
    EXPECT_EQ(entrega.origen, QStringLiteral("entrega-proyecto"));
    EXPECT_EQ(entrega.proyectoId, QStringLiteral("p-curso"));
    EXPECT_EQ(entrega.hora, QString());
    EXPECT_EQ(elementos[5].titulo, QStringLiteral("Entrega: (sin nombre)"));

    const ElementoAgenda& tarea = elementos[1];
    EXPECT_EQ(tarea.fecha, QStringLiteral("2025-05-13"));
    EXPECT_EQ(tarea.tipo, QStringLiteral("tarea"));
    EXPECT_EQ(tarea.origen, QStringLiteral("tarea"));
    EXPECT_EQ(tarea.prioridad, QStringLiteral("alta"));
    EXPECT_EQ(tarea.proyectoId, QStringLiteral("p-curso"));
    EXPECT_FALSE(tarea.hecha);
    EXPECT_TRUE(elementos[2].hecha);
    EXPECT_EQ(elementos[2].fecha, QStringLiteral("2025-05-13")); // the first ten characters of the due date

    // Without done tasks, the done one goes.
    EXPECT_EQ(claves(agenda(datos, QStringLiteral("2025-05-13"), QStringLiteral("2025-05-13"), false)),
              lista({"ta-t-pendiente"}));
}

// A project is shown by one rule everywhere: a blank or non-text name reads as "(sin nombre)".
TEST(CalendarioAgenda, EntregasYRecordatoriosNombranIgualAlProyecto)
{
    DatosAgenda datos;
    // Two blanks and a number all read as "(sin nombre)"; the three records share id p and are
    // still listed separately.
    for (const Json& nombre : {Json("  "), Json(7), Json("Casa")})
        datos.proyectos.push_back(registro("p", {{"nombre", nombre}, {"entrega", "2025-05-06"}}));
    std::vector<QString> titulos;
    for (const ElementoAgenda& e : agenda(datos, QStringLiteral("2025-05-05"), QStringLiteral("2025-05-11"), false))
        titulos.push_back(e.titulo);
    EXPECT_EQ(titulos, lista({"Entrega: (sin nombre)", "Entrega: (sin nombre)", "Entrega: Casa"}));
    std::vector<QString> recordados;
    // recordatorios over the same data gives the bare project names, with the same fallback.
    for (const Recordatorio& r : recordatorios(datos, QStringLiteral("2025-05-05")))
        recordados.push_back(r.titulo);
    EXPECT_EQ(recordados, lista({"(sin nombre)", "(sin nombre)", "Casa"}));
}

TEST(CalendarioAgenda, OrdenDentroDeUnDia)
{
    DatosAgenda datos;
    // An empty prioridad string leaves the field out of the event altogether.
    auto evento = [](const char* id, const char* titulo, const char* inicio, const char* prioridad) {
        Json e = {{"titulo", titulo}, {"inicio", inicio}, {"tipo", "otro"}};
        if (*prioridad)
            e["prioridad"] = prioridad;
        return registro(id, e);
    };
    // One event on 05-11 and nine on 05-12, mixing times, priorities and titles starting with Á or
    // Ñ, plus one high-priority task on 05-12.
    datos.eventos = {
        evento("a", "Zeta", "2025-05-12", ""),       evento("b", "Árbol", "2025-05-12", ""),
        evento("c", "Baja", "2025-05-12", "baja"),   evento("d", "Media", "2025-05-12", "media"),
        evento("e", "Tarde", "2025-05-12T15:00", ""), evento("f", "Mañana", "2025-05-12T09:30", "baja"),
        evento("g", "Alta", "2025-05-12", "alta"),   evento("h", "Ñandú", "2025-05-12", ""),
        evento("i", "Nube", "2025-05-12", ""),       evento("j", "Antes", "2025-05-11", ""),
    };
    datos.tareas = {registro("t", {{"titulo", "Alta tarea"}, {"estado", "pendiente"}, {"limite", "2025-05-12"},
                                   {"prioridad", "alta"}})};
    // Árbol before Baja and Ñandú after Nube show that titles are compared by Spanish collation,
    // not by raw code points, where Á and Ñ would sort after Z.
    const auto elementos = agenda(datos, QStringLiteral("2025-05-11"), QStringLiteral("2025-05-12"), true);
    std::vector<QString> titulos;
    for (const ElementoAgenda& e : elementos)
        titulos.push_back(e.titulo);
    // Timed by time; untimed after them, high priority first, then medium, then the rest by title.
    EXPECT_EQ(titulos, lista({"Antes", "Mañana", "Tarde", "Alta", "Alta tarea", "Media", "Árbol", "Baja", "Nube",
                              "Ñandú", "Zeta"}));

    // The map has one entry per date; 05-12 holds ten items, the nine events and the task.
    const auto grupos = agruparPorFecha(elementos);
    ASSERT_EQ(grupos.size(), 2u);
    EXPECT_EQ(grupos.at(QStringLiteral("2025-05-11")).size(), 1u);
    const auto& doce = grupos.at(QStringLiteral("2025-05-12"));
    ASSERT_EQ(doce.size(), 10u);
    EXPECT_EQ(doce.front().titulo, QStringLiteral("Mañana"));
    EXPECT_EQ(doce.back().titulo, QStringLiteral("Zeta"));
}

TEST(CalendarioAgenda, LeeDelAlmacenYMuestraLaHoraLocal)
{
    // Sets the local zone to America/Lima (UTC−5), so 03:30 UTC on 05-10 becomes 22:30 on 05-09,
    // and the event's key and day follow the local date.
    ZonaHoraria lima("America/Lima");
    AlmacenTemporal almacen;
    almacen->guardar(QStringLiteral("eventos"), QStringLiteral("ev-1"),
                     {{"titulo", "Jurado"}, {"inicio", "2025-05-10T03:30:00Z"}, {"tipo", "examen"}});
    almacen->guardar(QStringLiteral("proyectos"), QStringLiteral("p1"), {{"nombre", "Casa"}, {"entrega", "2025-05-09"}});
    almacen->guardar(QStringLiteral("tareas"), QStringLiteral("t1"),
                     {{"titulo", "Láminas"}, {"estado", "pendiente"}, {"limite", "2025-05-09"}});
    // leerDatosAgenda reads the eventos, proyectos and tareas collections saved above.
    const auto elementos = agenda(leerDatosAgenda(), QStringLiteral("2025-05-09"), QStringLiteral("2025-05-10"), true);
    // On 05-09 the delivery precedes the task: neither has a time or a priority, and Entrega: Casa
    // sorts before Láminas.
    EXPECT_EQ(claves(elementos), lista({"ev-ev-1-2025-05-09", "pr-p1", "ta-t1"}));
    EXPECT_EQ(elementos[0].hora, QStringLiteral("22:30"));
}

} // namespace
