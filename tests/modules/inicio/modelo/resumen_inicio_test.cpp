/*
 * Tests the pure functions behind the home summary: the greeting by hour and name, long and short
 * Spanish dates, the reminder notice text, and resumirInicio. resumirInicio builds the upcoming
 * items and the project, task and recent lists from stored records against a given "today". The
 * helpers build records and extract titles or ids, so whole lists compare as one QStringList.
 */
#include "impresion_qt.h"

#include "modules/inicio/modelo/resumen_inicio.h"

#include <gtest/gtest.h>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

RegistroAlmacenado registro(const char* id, Json datos, const char* actualizado = "2025-01-01T00:00:00.000Z")
{
    // Only the id, the data and the update timestamp are filled. Every record shares the default
    // timestamp unless a test passes its own.
    return {QString(), QString::fromLatin1(id), std::move(datos), QString(), QString::fromLatin1(actualizado)};
}

QStringList titulos(const std::vector<ElementoAgenda>& elementos)
{
    QStringList lista;
    for (const ElementoAgenda& e : elementos)
        lista << e.titulo;
    return lista;
}

QStringList ids(const std::vector<RegistroAlmacenado>& registros)
{
    QStringList lista;
    for (const RegistroAlmacenado& r : registros)
        lista << r.id;
    return lista;
}

} // namespace

TEST(ResumenInicio, SaludoSegunLaHoraYElNombre)
{
    struct Caso {
        QTime hora;
        const char* nombre;
        const char* esperado;
    };
    // Boundaries: 11:59 is still morning, 12:00 starts the afternoon and 19:00 the night. A name
    // of spaces is left out of the greeting.
    const Caso casos[] = {
        {QTime(11, 59), "", "Buenos días"},
        {QTime(12, 0), "", "Buenas tardes"},
        {QTime(18, 59), "Lucía", "Buenas tardes, Lucía"},
        {QTime(19, 0), "Lucía", "Buenas noches, Lucía"},
        {QTime(0, 0), "   ", "Buenos días"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(saludoDelDia(c.hora, QString::fromUtf8(c.nombre)), QString::fromUtf8(c.esperado)) << c.esperado;
}

TEST(ResumenInicio, FechasLargasConLosMesesDelCalendarioYCortas)
{
    EXPECT_EQ(fechaConDiaSemana(QDate(2025, 3, 7)), QStringLiteral("Viernes, 7 de marzo de 2025"));
    EXPECT_EQ(fechaConDiaSemana(QDate(2025, 9, 1)), QStringLiteral("Lunes, 1 de septiembre de 2025"));
    EXPECT_EQ(fechaCorta(QStringLiteral("2025-03-07")), QStringLiteral("7 mar."));
    // September's short form is "set.", and an unparsable date gives an empty string.
    EXPECT_EQ(fechaCorta(QStringLiteral("2025-09-01")), QStringLiteral("1 set."));
    EXPECT_EQ(fechaCorta(QStringLiteral("no es fecha")), QString());
}

TEST(ResumenInicio, ProximasEntregasDejanFueraClasesArchivadosYLoLejano)
{
    DatosAgenda datos;
    // With today 2025-05-12, 2025-07-11 is 60 days ahead (19 + 30 + 11) and is kept, while the
    // 61st day is dropped. Class events are left out.
    datos.eventos = {
        registro("e1", {{"titulo", "Clase de taller"}, {"inicio", "2025-05-13"}, {"tipo", "clase"}}),
        registro("e2", {{"titulo", "Examen a 59 días"}, {"inicio", "2025-07-10"}, {"tipo", "examen"}}),
        registro("e3", {{"titulo", "Entrega el día 60"}, {"inicio", "2025-07-11"}, {"tipo", "entrega"}}),
        registro("e4", {{"titulo", "Día 61"}, {"inicio", "2025-07-12"}, {"tipo", "entrega"}}),
    };
    datos.proyectos = {
        registro("p1", {{"nombre", "Archivado"}, {"entrega", "2025-05-20"}, {"estado", "archivado"}}),
        registro("p2", {{"nombre", "Museo"}, {"entrega", "2025-05-20"}}),
    };
    datos.tareas = {registro("t1", {{"titulo", "Una tarea"}, {"estado", "pendiente"}, {"limite", "2025-05-14"}})};
    const ResumenInicio r = resumirInicio(datos, {}, QStringLiteral("2025-05-12"));
    // The project's delivery on 05-20 comes first as "Entrega: Museo". The archived project and
    // the task are absent.
    EXPECT_EQ(titulos(r.proximas), (QStringList{"Entrega: Museo", "Examen a 59 días", "Entrega el día 60"}));
    EXPECT_EQ(rutaProxima(r.proximas[0]), (Ruta{"proyectos", "p", "p2"}));
    EXPECT_EQ(rutaProxima(r.proximas[1]), (Ruta{"calendario", "dia", "2025-07-10"}));
}

TEST(ResumenInicio, ListasRecortadasYOrdenadas)
{
    DatosAgenda datos;
    for (int i = 0; i < 7; ++i)
        datos.proyectos.push_back(registro(qPrintable(QStringLiteral("p%1").arg(i)), {{"nombre", "P"}},
                                           qPrintable(QStringLiteral("2025-01-0%1T00:00:00.000Z").arg(i + 1))));
    datos.tareas = {
        registro("hecha", {{"titulo", "Hecha"}, {"estado", "hecha"}, {"limite", "2025-05-01"}}),
        registro("sin", {{"titulo", "Sin fecha"}, {"estado", "pendiente"}}),
        registro("ayer", {{"titulo", "Ayer"}, {"estado", "en curso"}, {"limite", "2025-05-11"}}),
        registro("hoy", {{"titulo", "Hoy"}, {"estado", "pendiente"}, {"limite", "2025-05-12"}}),
    };
    std::vector<RegistroAlmacenado> recientes;
    for (int i = 0; i < 8; ++i)
        recientes.push_back(registro(qPrintable(QStringLiteral("r%1").arg(i)), {{"nombre", "x"}}));
    const ResumenInicio r = resumirInicio(datos, recientes, QStringLiteral("2025-05-12"));
    // Projects p0–p6 are updated on January 1–7. The five most recently updated come first.
    EXPECT_EQ(ids(r.proyectos), (QStringList{"p6", "p5", "p4", "p3", "p2"}));
    // Done tasks are dropped. The overdue one comes before today's, and the undated one goes last.
    EXPECT_EQ(ids(r.tareas), (QStringList{"ayer", "hoy", "sin"}));
    // The eight recent records are cut to six, keeping their given order.
    EXPECT_EQ(ids(r.recientes), (QStringList{"r0", "r1", "r2", "r3", "r4", "r5"}));
}

TEST(ResumenInicio, AvisoDeRecordatoriosCuentaLosDemas)
{
    std::vector<Recordatorio> lista;
    EXPECT_EQ(textoAvisoRecordatorios(lista), QString());
    for (const char* texto : {"Entrega hoy: Museo.", "b", "c", "d"}) {
        Recordatorio r;
        r.texto = QString::fromUtf8(texto);
        lista.push_back(r);
    }
    EXPECT_EQ(textoAvisoRecordatorios({lista.front()}), QStringLiteral("Entrega hoy: Museo."));
    // Beyond the first reminder, the rest are counted: four reminders give "Y 3 más.".
    EXPECT_EQ(textoAvisoRecordatorios(lista), QStringLiteral("Entrega hoy: Museo. Y 3 más."));
}
