/*
 * Tests the reminder model. recordatorios gathers reminders from projects, tasks and events in a
 * DatosAgenda, relative to a given today. textosRecordatorio then turns a reminder list into day
 * counts and Spanish sentences, dropping entries outside a horizon and ordering the rest by day.
 * Records are built raw, without normalization, so each source sees exactly the fields a case
 * sets.
 */
#include "impresion_qt.h"

#include "models/recordatorio.h"

#include <gtest/gtest.h>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

RegistroAlmacenado registro(const char* id, Json datos)
{
    return {QString(), QString::fromLatin1(id), std::move(datos), QString(), QString()};
}

// The trailing zero and empty text are left blank here. The results of textosRecordatorio carry a
// day count and a sentence instead.
Recordatorio recordatorio(const char* titulo, const char* fecha, const char* tipo, Ruta ruta)
{
    return {QString::fromUtf8(titulo), QString::fromLatin1(fecha), QString::fromLatin1(tipo), std::move(ruta), 0, QString()};
}

TEST(CalendarioRecordatorio, FuentesDeLosRecordatorios)
{
    DatosAgenda datos;
    datos.proyectos = {
        registro("p1", {{"nombre", "Casa taller"}, {"entrega", "2025-05-16"}}),
        registro("p2", {{"nombre", "Museo"}, {"entrega", "2025-05-16"}, {"estado", "entregado"}}),
        registro("p3", {{"nombre", "Sin fecha"}}),
    };
    datos.tareas = {
        registro("t1", {{"titulo", "Corte"}, {"estado", "pendiente"}, {"limite", "2025-05-11"}, {"proyectoId", "p1"}}),
        registro("t2", {{"titulo", "Lámina"}, {"estado", "en curso"}, {"limite", "2025-05-20T00:00:00.000Z"}}),
        registro("t3", {{"titulo", "Hecha"}, {"estado", "hecha"}, {"limite", "2025-05-12"}}),
        registro("t4", {{"titulo", "Sin límite"}, {"estado", "pendiente"}}),
    };
    datos.eventos = {
        registro("e1", {{"titulo", "Física"}, {"inicio", "2025-05-14T10:00"}, {"tipo", "examen"}}),
        registro("e2", {{"titulo", "Crítica"}, {"inicio", "2025-05-05"}, {"tipo", "entrega"}, {"repetir", "semanal"},
                        {"repetirHasta", "2025-06-30"}}),
        registro("e3", {{"titulo", "Charla"}, {"inicio", "2025-05-13"}, {"tipo", "clase"}, {"prioridad", "alta"}}),
        registro("e4", {{"titulo", "Clase"}, {"inicio", "2025-05-13"}, {"tipo", "clase"}}),
        registro("e5", {{"titulo", "Lejos"}, {"inicio", "2025-05-20"}, {"tipo", "entrega"}}),
        registro("e6", {{"titulo", "Pasado"}, {"inicio", "2025-05-11"}, {"tipo", "examen"}}),
    };
    // Skipped: the delivered p2, the dateless p3, the finished t3 and t4 with no limit. Tasks keep
    // their date part only. A task with a proyectoId links to that project, and one without links
    // to the planner. Exams get the "Examen: " prefix and the entrega type. The weekly e2 yields
    // only 12 and 19 May. e5 on the 20th, the past e6 and the plain class e4 are left out, while
    // the high-priority class e3 stays.
    const std::vector<Recordatorio> esperado = {
        recordatorio("Casa taller", "2025-05-16", "entrega", {"proyectos", "p", "p1"}),
        recordatorio("Corte", "2025-05-11", "tarea", {"proyectos", "p", "p1"}),
        recordatorio("Lámina", "2025-05-20", "tarea", {"planificador", "", ""}),
        recordatorio("Examen: Física", "2025-05-14", "entrega", {"calendario", "dia", "2025-05-14"}),
        recordatorio("Crítica", "2025-05-12", "entrega", {"calendario", "dia", "2025-05-12"}),
        recordatorio("Crítica", "2025-05-19", "entrega", {"calendario", "dia", "2025-05-19"}),
        recordatorio("Charla", "2025-05-13", "entrega", {"calendario", "dia", "2025-05-13"}),
    };
    EXPECT_EQ(recordatorios(datos, QStringLiteral("2025-05-12")), esperado);
}

TEST(CalendarioRecordatorio, TextosDentroDelHorizonte)
{
    const Ruta ruta{QStringLiteral("planificador"), {}, {}};
    const std::vector<Recordatorio> lista = {
        recordatorio("Entrega tarde", "2025-05-11", "entrega", ruta), // overdue delivery: dropped
        recordatorio("Maqueta", "2025-05-10", "tarea", ruta),
        recordatorio("Casa", "2025-05-13", "entrega", ruta),
        recordatorio("Ayer", "2025-05-11", "tarea", ruta),
        recordatorio("Hoy", "2025-05-12", "entrega", ruta),
        recordatorio("Lejos", "2025-05-16", "entrega", ruta), // 4 days: past the horizon
        recordatorio("Tres", "2025-05-15", "tarea", ruta),
        recordatorio("Rota", "pronto", "tarea", ruta),
        recordatorio("Antigua", "2025-04-12", "tarea", ruta),
    };
    // With the default horizon a count of 3 gets in and 4 does not. Overdue tasks stay at any age
    // (−30), while the overdue delivery and the unparsable date are dropped. Results are sorted by
    // day count, and a count of 1 takes the singular "día".
    const auto textos = textosRecordatorio(lista, QStringLiteral("2025-05-12"));
    std::vector<std::pair<int, QString>> obtenido;
    for (const Recordatorio& r : textos)
        obtenido.emplace_back(r.dias, r.texto);
    const std::vector<std::pair<int, QString>> esperado = {
        {-30, QStringLiteral("La tarea «Antigua» venció hace 30 días.")},
        {-2, QStringLiteral("La tarea «Maqueta» venció hace 2 días.")},
        {-1, QStringLiteral("La tarea «Ayer» venció hace 1 día.")},
        {0, QStringLiteral("La entrega de «Hoy» es hoy.")},
        {1, QStringLiteral("La entrega de «Casa» es mañana.")},
        {3, QStringLiteral("La tarea «Tres» es en 3 días.")},
    };
    EXPECT_EQ(obtenido, esperado);
    // Index 4 is "Casa", and its route comes through unchanged.
    EXPECT_EQ(textos[4].ruta, ruta);

    // A wider horizon lets the later delivery in; the days count across a month end.
    const auto amplio = textosRecordatorio(lista, QStringLiteral("2025-05-12"), 4);
    EXPECT_EQ(amplio.back().texto, QStringLiteral("La entrega de «Lejos» es en 4 días."));
    // 31 May to 1 June counts as 1 day, so the sentence says "mañana".
    const auto finDeMes = textosRecordatorio({recordatorio("Casa", "2025-06-01", "entrega", ruta)},
                                             QStringLiteral("2025-05-31"));
    ASSERT_EQ(finDeMes.size(), 1u);
    EXPECT_EQ(finDeMes[0].texto, QStringLiteral("La entrega de «Casa» es mañana."));
}

} // namespace
