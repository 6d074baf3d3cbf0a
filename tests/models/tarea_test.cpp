/*
 * Exercises the task model's free functions and the typed Tarea: changing state, repairing stored
 * JSON, filtering by due date, text, project and priority, ordering, and per-project progress.
 * Records are built with t and compared through ids, so each list check also fixes the order of
 * the result. All date logic is measured against the fixed day hoy, 7 March 2025.
 */
#include "impresion_qt.h"

#include "models/tarea.h"

#include <gtest/gtest.h>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

// Wraps the data as a record of the "tareas" collection with the given id, leaving the last two
// fields default.
RegistroAlmacenado t(const char* id, Json datos)
{
    return {QStringLiteral("tareas"), QString::fromLatin1(id), std::move(datos), {}, {}};
}

// Keeps only the ids, in the order given, so comparing lists also checks ordering.
QStringList ids(const std::vector<RegistroAlmacenado>& registros)
{
    QStringList lista;
    for (const auto& r : registros)
        lista.append(r.id);
    return lista;
}

const QDate hoy(2025, 3, 7);

TEST(Tarea, CambiarDeEstadoPoneYQuitaLaHoraDeHecha)
{
    // Moving to "hecha" stamps the supplied time in the "hecha" field. Moving to another state
    // removes that stamp, and other fields such as the title survive.
    const Json hecha = cambiarEstadoTarea(Json{{"titulo", "Corte"}, {"estado", "pendiente"}}, tarea::hecha,
                                          QStringLiteral("2025-03-07T10:00:00.000Z"));
    EXPECT_EQ(hecha["estado"], "hecha");
    EXPECT_EQ(hecha["hecha"], "2025-03-07T10:00:00.000Z");
    const Json deVuelta = cambiarEstadoTarea(hecha, tarea::enCurso, QStringLiteral("2025-03-08T10:00:00.000Z"));
    EXPECT_EQ(deVuelta["estado"], "en curso");
    EXPECT_FALSE(deVuelta.contains("hecha"));
    EXPECT_EQ(deVuelta["titulo"], "Corte");
}

TEST(Tarea, NormalizarReparaLoLeido)
{
    // A title of the wrong type becomes empty and an unknown state becomes "pendiente". An unknown
    // priority and an empty limit are dropped, while unknown keys like "extra" are kept as they
    // are.
    const Json reparada = normalizarTarea(Json{{"titulo", 5}, {"estado", "rara"}, {"prioridad", "urgente"},
                                               {"limite", ""}, {"notas", "ver"}, {"extra", 1}});
    EXPECT_EQ(reparada["titulo"], "");
    EXPECT_EQ(reparada["estado"], "pendiente");
    EXPECT_FALSE(reparada.contains("prioridad"));
    EXPECT_FALSE(reparada.contains("limite"));
    EXPECT_EQ(reparada["notas"], "ver");
    EXPECT_EQ(reparada["extra"], 1);
    // Input that is not an object still yields a task with the default state.
    EXPECT_EQ(normalizarTarea("no es objeto")["estado"], "pendiente");
}

// A known field that is not a text is repaired or dropped, never carried along like a field of a later version.
TEST(Tarea, NormalizarNoDejaPasarCamposConocidosSinReparar)
{
    struct Caso {
        const char* clave;
        Json reparado; // null: left out
    };
    // Each known key is set to the number 7 in turn. Title and state fall back to their defaults,
    // and every other known key is removed.
    const Caso casos[] = {
        {"titulo", ""},   {"estado", "pendiente"}, {"limite", nullptr}, {"prioridad", nullptr},
        {"proyectoId", nullptr}, {"notas", nullptr}, {"hecha", nullptr},
    };
    for (const Caso& caso : casos) {
        const Json reparada = normalizarTarea(Json{{caso.clave, 7}});
        if (caso.reparado.is_null())
            EXPECT_FALSE(reparada.contains(caso.clave)) << caso.clave;
        else
            EXPECT_EQ(reparada[caso.clave], caso.reparado) << caso.clave;
    }
}

TEST(Tarea, FiltrarPorVencimiento)
{
    // With hoy on 7 March, "siete" is due seven days out, with its time part ignored, and "ocho"
    // is due eight days out. "vencidaHecha" is past due but done.
    const std::vector<RegistroAlmacenado> tareas = {
        t("hoy", {{"titulo", "a"}, {"estado", "pendiente"}, {"limite", "2025-03-07"}}),
        t("siete", {{"titulo", "b"}, {"estado", "pendiente"}, {"limite", "2025-03-14T00:00"}}),
        t("ocho", {{"titulo", "c"}, {"estado", "pendiente"}, {"limite", "2025-03-15"}}),
        t("vencida", {{"titulo", "d"}, {"estado", "en curso"}, {"limite", "2025-03-01"}}),
        t("vencidaHecha", {{"titulo", "e"}, {"estado", "hecha"}, {"limite", "2025-03-01"}}),
        t("sinFecha", {{"titulo", "f"}, {"estado", "pendiente"}}),
    };
    struct Caso {
        const char* vencimiento;
        QStringList esperadas;
    };
    // "semana" spans today through seven days ahead, so it takes "hoy" and "siete" but neither
    // "ocho" nor the past-due ones. "vencidas" leaves out done tasks.
    const Caso casos[] = {
        {"todas", {"hoy", "siete", "ocho", "vencida", "vencidaHecha", "sinFecha"}},
        {"semana", {"hoy", "siete"}},
        {"hoy", {"hoy"}},
        {"vencidas", {"vencida"}},
        {"sin-fecha", {"sinFecha"}},
    };
    for (const Caso& caso : casos) {
        FiltroTareas filtro;
        filtro.vencimiento = QString::fromLatin1(caso.vencimiento);
        EXPECT_EQ(ids(filtrarTareas(tareas, filtro, hoy)), caso.esperadas) << caso.vencimiento;
    }
}

TEST(Tarea, FiltrarPorTextoProyectoYPrioridad)
{
    const std::vector<RegistroAlmacenado> tareas = {
        t("corte", {{"titulo", "Dibujar el corte A-A"}, {"estado", "pendiente"}, {"proyectoId", "p1"}, {"prioridad", "alta"}}),
        t("nota", {{"titulo", "Maqueta"}, {"estado", "pendiente"}, {"notas", "CORTÉ a mano"}}),
        t("otra", {{"titulo", "Cortes y a"}, {"estado", "pendiente"}, {"proyectoId", "p2"}}),
    };
    struct Caso {
        FiltroTareas filtro;
        QStringList esperadas;
    };
    // The aggregate fields are, in order, text, project, due window and priority. "corte a"
    // matches the title of "corte" and, ignoring case and accent, the notes of "nota", but not
    // "Cortes y a". A project of "-" selects tasks with no project.
    const Caso casos[] = {
        {{QStringLiteral("corte a"), {}, QStringLiteral("todas"), {}}, {"corte", "nota"}}, // one piece, not words
        {{{}, QStringLiteral("-"), QStringLiteral("todas"), {}}, {"nota"}},
        {{{}, QStringLiteral("p2"), QStringLiteral("todas"), {}}, {"otra"}},
        {{{}, {}, QStringLiteral("todas"), QStringLiteral("alta")}, {"corte"}},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(ids(filtrarTareas(tareas, caso.filtro, hoy)), caso.esperadas) << caso.filtro.texto.toStdString();
}

TEST(Tarea, OrdenarPorFechaPrioridadYTitulo)
{
    // The earliest limit goes first, so "antes" leads despite its title. On 10 March, media comes
    // before no priority, which comes before baja. On 11 March, titles compare ignoring case and
    // accent, giving Árbol, Bote, casa. A task with no limit goes last.
    const auto ordenadas = ordenarTareas({
        t("sinFecha", {{"titulo", "a"}}),
        t("baja", {{"titulo", "a"}, {"limite", "2025-03-10"}, {"prioridad", "baja"}}),
        t("ninguna", {{"titulo", "a"}, {"limite", "2025-03-10"}}),
        t("media", {{"titulo", "a"}, {"limite", "2025-03-10"}, {"prioridad", "media"}}),
        t("antes", {{"titulo", "z"}, {"limite", "2025-03-09"}}),
        t("arbol", {{"titulo", "Árbol"}, {"limite", "2025-03-11"}}),
        t("casa", {{"titulo", "casa"}, {"limite", "2025-03-11"}}),
        t("bote", {{"titulo", "Bote"}, {"limite", "2025-03-11"}}),
    });
    EXPECT_EQ(ids(ordenadas), (QStringList{"antes", "media", "ninguna", "baja", "arbol", "bote", "casa", "sinFecha"}));
}

TEST(Tarea, AvancePorProyecto)
{
    const auto avance = avancePorProyecto(
        {
            t("1", {{"estado", "hecha"}, {"proyectoId", "p1"}}),
            t("2", {{"estado", "pendiente"}}),
            t("3", {{"estado", "pendiente"}, {"proyectoId", "p1"}, {"limite", "2025-03-01"}}),
            t("4", {{"estado", "en curso"}, {"proyectoId", "p1"}}),
            t("5", {{"estado", "hecha"}, {"proyectoId", "p2"}, {"limite", "2025-03-01"}}),
            t("6", {{"estado", "hecha"}, {"proyectoId", "p3"}}),
            t("7", {{"estado", "pendiente"}, {"proyectoId", "p3"}}),
        },
        hoy);
    // Four groups come out: p1, the tasks without a project, p2 and p3, which matches the order
    // each first appears. p1 has 3 tasks, 1 done and 1 past due (task 3, limit 1 March), and 1 of
    // 3 shows as 33 percent. p3 has 1 of 2 done, which is 50 percent.
    ASSERT_EQ(avance.size(), 4u);
    EXPECT_EQ(avance[0].proyectoId, QStringLiteral("p1"));
    EXPECT_EQ(avance[0].total, 3);
    EXPECT_EQ(avance[0].hechas, 1);
    EXPECT_EQ(avance[0].vencidas, 1);
    EXPECT_EQ(avance[0].porcentaje, 33);
    EXPECT_EQ(avance[1].proyectoId, QString());
    EXPECT_EQ(avance[2].vencidas, 0); // done tasks are never overdue
    EXPECT_EQ(avance[3].porcentaje, 50);
}

} // namespace

namespace {

TEST(TareaTipada, CamposEnSuOrdenYLoDesconocidoDetras)
{
    // The stored object lists the known fields shuffled, with two unknown keys, "color" and
    // "orden".
    const Json guardada = Json::parse(
        R"({"color":"azul","hecha":"2025-03-07T10:00:00.000Z","notas":"n","estado":"hecha","titulo":"Corte",)"
        R"("prioridad":"alta","limite":"2025-03-06T23:00","proyectoId":"p","orden":[1,2]})");
    const Tarea t = Tarea::desdeJson(guardada);
    // aJson writes the known fields in a fixed order, then the unknown ones in the order they were
    // read. Reading that output back gives an equal Tarea.
    EXPECT_EQ(t.aJson().dump(),
              R"({"titulo":"Corte","estado":"hecha","limite":"2025-03-06T23:00","prioridad":"alta","proyectoId":"p",)"
              R"("notas":"n","hecha":"2025-03-07T10:00:00.000Z","color":"azul","orden":[1,2]})");
    EXPECT_EQ(Tarea::desdeJson(t.aJson()), t);
    // fechaLimite keeps only the date part of "2025-03-06T23:00".
    EXPECT_EQ(t.fechaLimite(), QStringLiteral("2025-03-06"));
    EXPECT_FALSE(t.vencida(hoy)) << "a done task is never overdue";
    Tarea pendiente = t;
    pendiente.estado = tarea::pendiente;
    // Once pending, a limit of 6 March is overdue on the 7th but not on the 6th itself.
    EXPECT_TRUE(pendiente.vencida(hoy));
    EXPECT_FALSE(pendiente.vencida(QDate(2025, 3, 6)));
}

} // namespace
