/*
 * Tests the calendar event model. normalizarEvento repairs an event as stored in JSON.
 * validarEvento maps each faulty field to a message. Evento converts between its typed fields and
 * JSON. ocurrencias expands one event into agenda items for an inclusive date range. The JSON type
 * is nlohmann's ordered_json, so comparisons also check key order.
 */
#include "impresion_qt.h"

#include "models/evento.h"
#include "zona_horaria.h"

#include <gtest/gtest.h>

#include <QDateTime>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

TEST(CalendarioEvento, NormalizarReparaCadaCampo)
{
    struct Caso {
        const char* nombre;
        Json guardado;
        Json esperado;
    };
    // These cases show what normalizing does. A missing or unreadable object gets the title
    // "Evento", an empty inicio and tipo "otro". An empty title is kept, and a numeric one becomes
    // text. A tipo that isn't recognised becomes "otro". A bad optional field is dropped. repetir
    // and repetirHasta survive only together and both valid, so "diario" is dropped and its end
    // date with it. prioridad is kept only as the lowercase id ("Alta" is dropped). Unknown keys
    // are kept after the known ones.
    const Caso casos[] = {
        {"vacío", Json::object(), {{"titulo", "Evento"}, {"inicio", ""}, {"tipo", "otro"}}},
        {"no es objeto", Json::array({1, 2}), {{"titulo", "Evento"}, {"inicio", ""}, {"tipo", "otro"}}},
        {"completo",
         {{"titulo", "Crítica"}, {"inicio", "2025-05-10T09:00"}, {"tipo", "examen"}, {"proyectoId", "p1"},
          {"fin", "11:00"}, {"curso", "Taller V"}, {"prioridad", "alta"}, {"notas", "Llevar maqueta"},
          {"repetir", "semanal"}, {"repetirHasta", "2025-06-10"}},
         {{"titulo", "Crítica"}, {"inicio", "2025-05-10T09:00"}, {"tipo", "examen"}, {"proyectoId", "p1"},
          {"fin", "11:00"}, {"curso", "Taller V"}, {"prioridad", "alta"}, {"notas", "Llevar maqueta"},
          {"repetir", "semanal"}, {"repetirHasta", "2025-06-10"}}},
        {"valores fuera de forma",
         {{"titulo", 5}, {"inicio", "mañana"}, {"tipo", "fiesta"}, {"fin", "9:00"}, {"prioridad", "urgente"},
          {"curso", ""}, {"proyectoId", 3}},
         {{"titulo", "5"}, {"inicio", ""}, {"tipo", "otro"}}},
        {"inicio sin zona se corta a 16",
         {{"titulo", ""}, {"inicio", "2025-05-10T10:00:00.000"}, {"tipo", "clase"}},
         {{"titulo", ""}, {"inicio", "2025-05-10T10:00"}, {"tipo", "clase"}}},
        {"repetir sin fecha final", {{"inicio", "2025-05-10"}, {"repetir", "semanal"}, {"repetirHasta", "pronto"}},
         {{"titulo", "Evento"}, {"inicio", "2025-05-10"}, {"tipo", "otro"}}},
        {"fecha final sin repetir", {{"inicio", "2025-05-10"}, {"repetir", "diario"}, {"repetirHasta", "2025-06-01"}},
         {{"titulo", "Evento"}, {"inicio", "2025-05-10"}, {"tipo", "otro"}}},
        {"campos desconocidos se conservan", {{"inicio", "2025-05-10"}, {"color", "#ff0000"}},
         {{"titulo", "Evento"}, {"inicio", "2025-05-10"}, {"tipo", "otro"}, {"color", "#ff0000"}}},
        {"prioridad media", {{"inicio", "2025-05-10"}, {"prioridad", "media"}},
         {{"titulo", "Evento"}, {"inicio", "2025-05-10"}, {"tipo", "otro"}, {"prioridad", "media"}}},
        {"prioridad baja", {{"inicio", "2025-05-10"}, {"prioridad", "baja"}},
         {{"titulo", "Evento"}, {"inicio", "2025-05-10"}, {"tipo", "otro"}, {"prioridad", "baja"}}},
        {"prioridad escrita como su etiqueta", {{"inicio", "2025-05-10"}, {"prioridad", "Alta"}},
         {{"titulo", "Evento"}, {"inicio", "2025-05-10"}, {"tipo", "otro"}}},
        {"prioridad vacía", {{"inicio", "2025-05-10"}, {"prioridad", ""}},
         {{"titulo", "Evento"}, {"inicio", "2025-05-10"}, {"tipo", "otro"}}},
    };
    for (const Caso& caso : casos) {
        // The first check repairs the stored JSON.
        EXPECT_EQ(normalizarEvento(caso.guardado), caso.esperado) << caso.nombre;
        // Normalizing the repaired result again must change nothing, so the repair is stable when
        // a saved event is loaded again.
        EXPECT_EQ(normalizarEvento(caso.esperado), caso.esperado) << caso.nombre << " (otra vez)";
    }
}

TEST(CalendarioEvento, InicioConZonaSeMuestraEnHoraLocal)
{
    {
        // The lima object lives only inside this block. The expected values are each stored
        // instant in Lima time, UTC−5. For example, 23:59 at −08:00 is 07:59 UTC the next day,
        // which is 02:59 in Lima on 2026-01-01.
        ZonaHoraria lima("America/Lima");
        const struct {
            const char* guardado;
            const char* local;
        } casos[] = {
            {"2025-05-10T03:30:00Z", "2025-05-09T22:30"},
            {"2025-05-10T03:30:00.000Z", "2025-05-09T22:30"},
            {"2025-05-10T10:00:00+02:00", "2025-05-10T03:00"},
            {"2025-05-10T10:00-05:00", "2025-05-10T10:00"},
            {"2025-12-31T23:59:00-08:00", "2026-01-01T02:59"},
        };
        for (const auto& caso : casos)
            EXPECT_EQ(QString::fromStdString(normalizarEvento({{"inicio", caso.guardado}})["inicio"].get<std::string>()),
                      QString::fromLatin1(caso.local))
                << caso.guardado;
    }
    // In whatever zone this run is in, the local start names the same instant as the stored one.
    const QString local = QString::fromStdString(normalizarEvento({{"inicio", "2025-05-10T03:30:00Z"}})["inicio"].get<std::string>());
    // The local start is read back with the same 16-character format and compared in UTC. This
    // holds whatever zone the run uses, because only the instant is checked.
    const QDateTime leido = QDateTime::fromString(local, QStringLiteral("yyyy-MM-dd'T'HH:mm"));
    EXPECT_EQ(leido.toUTC(), QDateTime(QDate(2025, 5, 10), QTime(3, 30), Qt::UTC)) << local.toStdString();
}

TEST(CalendarioEvento, ValidarDaCadaMensajePorCampo)
{
    // base is a valid event. Each case below changes only the fields it names, so each error can
    // be traced to those fields.
    Evento base;
    base.titulo = QStringLiteral("Crítica");
    base.inicio = QStringLiteral("2025-01-01T10:00");
    base.tipo = QStringLiteral("entrega");
    // The fields a case changes, by name; the rest stay as in `base`.
    auto con = [&](std::initializer_list<std::pair<QString Evento::*, const char*>> cambios) {
        // Each call copies base, so the cases don't share changes. Each entry in cambios then
        // writes one QString field through its member pointer.
        Evento e = base;
        for (const auto& [campo, valor] : cambios)
            e.*campo = QString::fromUtf8(valor);
        return e;
    };
    struct Caso {
        const char* nombre;
        Evento evento;
        std::map<QString, QString> errores;
    };
    // The same message covers fin equal to inicio and fin before inicio.
    const QString finMsg = QStringLiteral("La hora de fin debe ser posterior a la de inicio.");
    // fin is compared with the time part of inicio and must be strictly later, and it isn't
    // checked when inicio has no time. repetirHasta may fall on the start day. From 2025-01-01,
    // 366 days (2026-01-02) are allowed and 367 are not, and 2024-01-01 to 2025-01-01 also counts
    // as 366. When inicio is invalid, no repetirHasta message appears.
    const Caso casos[] = {
        {"válido", base, {}},
        {"título en blanco", con({{&Evento::titulo, "   "}}), {{"titulo", "Escribe un título."}}},
        {"sin fecha", con({{&Evento::inicio, ""}}), {{"inicio", "Elige una fecha válida."}}},
        {"fin igual al inicio", con({{&Evento::fin, "10:00"}}), {{"fin", finMsg}}},
        {"fin antes del inicio", con({{&Evento::fin, "09:59"}}), {{"fin", finMsg}}},
        {"fin después", con({{&Evento::fin, "10:01"}}), {}},
        {"fin sin hora de inicio", con({{&Evento::inicio, "2025-01-01"}, {&Evento::fin, "08:00"}}), {}},
        {"repetir sin fecha final", con({{&Evento::repetir, "semanal"}}),
         {{"repetirHasta", "Indica hasta cuándo se repite."}}},
        {"repetir hasta antes del inicio", con({{&Evento::repetir, "semanal"}, {&Evento::repetirHasta, "2024-12-31"}}),
         {{"repetirHasta", "La fecha final debe ser posterior al inicio."}}},
        {"repetir hasta el mismo día", con({{&Evento::repetir, "semanal"}, {&Evento::repetirHasta, "2025-01-01"}}), {}},
        {"366 días", con({{&Evento::repetir, "semanal"}, {&Evento::repetirHasta, "2026-01-02"}}), {}},
        {"367 días", con({{&Evento::repetir, "semanal"}, {&Evento::repetirHasta, "2026-01-03"}}),
         {{"repetirHasta", "La repetición no puede pasar de un año."}}},
        {"366 días con 29 de febrero",
         con({{&Evento::inicio, "2024-01-01"}, {&Evento::repetir, "semanal"}, {&Evento::repetirHasta, "2025-01-01"}}),
         {}},
        {"todo mal a la vez",
         con({{&Evento::titulo, ""},
              {&Evento::inicio, "x"},
              {&Evento::repetir, "semanal"},
              {&Evento::repetirHasta, "2020-01-01"}}),
         {{"titulo", "Escribe un título."}, {"inicio", "Elige una fecha válida."}}},
    };
    // The whole map is compared, so both a missing message and an extra one fail the case.
    for (const Caso& caso : casos)
        EXPECT_EQ(validarEvento(caso.evento), caso.errores) << caso.nombre;
}

// fechas keeps only each item's date, in the order ocurrencias gave them, so the range cases
// compare dates alone.
std::vector<QString> fechas(const std::vector<ElementoAgenda>& elementos)
{
    std::vector<QString> resultado;
    for (const ElementoAgenda& e : elementos)
        resultado.push_back(e.fecha);
    return resultado;
}

TEST(CalendarioEvento, OcurrenciasSemanalesDentroDelRango)
{
    // A weekly class every Monday from 2025-03-03 up to and including 2025-06-16, with a start
    // time, an end time and every optional field set.
    const Evento clase = Evento::desdeJson({{"titulo", "Taller"}, {"inicio", "2025-03-03T08:00"}, {"fin", "12:00"},
                                         {"tipo", "clase"}, {"curso", "Taller V"}, {"prioridad", "media"},
                                         {"proyectoId", "p1"}, {"repetir", "semanal"}, {"repetirHasta", "2025-06-16"}});
    // A Monday-to-Sunday week in the middle of the series yields exactly one item.
    const auto semana = ocurrencias(QStringLiteral("ev1"), clase, QStringLiteral("2025-04-14"), QStringLiteral("2025-04-20"));
    ASSERT_EQ(semana.size(), 1u);
    ElementoAgenda esperado;
    // The key is "ev-", then the event id, a dash and the occurrence's date, so each repetition
    // has its own key. hora comes from inicio's time, and every other field is copied from the
    // event.
    esperado.clave = QStringLiteral("ev-ev1-2025-04-14");
    esperado.fecha = QStringLiteral("2025-04-14");
    esperado.hora = QStringLiteral("08:00");
    esperado.fin = QStringLiteral("12:00");
    esperado.titulo = QStringLiteral("Taller");
    esperado.tipo = QStringLiteral("clase");
    esperado.origen = QStringLiteral("evento");
    esperado.id = QStringLiteral("ev1");
    esperado.proyectoId = QStringLiteral("p1");
    esperado.prioridad = QStringLiteral("media");
    esperado.curso = QStringLiteral("Taller V");
    EXPECT_EQ(semana[0], esperado);

    struct Caso {
        const char* desde;
        const char* hasta;
        std::vector<QString> fechas;
    };
    auto f = [](const char* t) { return QString::fromLatin1(t); };
    // Both ends of the range are inclusive. A range that starts the day after a Monday and ends
    // before the next one yields nothing, even inside the series.
    const Caso casos[] = {
        {"2025-06-23", "2025-06-29", {}},                               // after the last repetition
        {"2025-06-16", "2025-06-22", {f("2025-06-16")}},                // the last date itself
        {"2025-02-24", "2025-03-02", {}},                               // before the start
        {"2025-04-15", "2025-04-20", {}},                               // a week that starts after the weekday
        {"2025-03-24", "2025-04-13", {f("2025-03-24"), f("2025-03-31"), f("2025-04-07")}}, // across months
        {"2025-01-01", "2025-03-10", {f("2025-03-03"), f("2025-03-10")}},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(fechas(ocurrencias(QStringLiteral("ev1"), clase, f(caso.desde), f(caso.hasta))), caso.fechas)
            << caso.desde << " … " << caso.hasta;

    // A month of repetitions, each with its own key.
    const auto marzo = ocurrencias(QStringLiteral("ev1"), clase, QStringLiteral("2025-02-24"), QStringLiteral("2025-04-06"));
    // The Mondays from 2025-02-24 to 2025-04-06 inside the series are 03-03, 03-10, 03-17, 03-24
    // and 03-31: five items, the last keyed by 03-31.
    ASSERT_EQ(marzo.size(), 5u);
    EXPECT_EQ(marzo.back().clave, QStringLiteral("ev-ev1-2025-03-31"));
}

TEST(CalendarioEvento, OcurrenciaUnicaYSinFecha)
{
    // An event with no repetition shows up only on its own date, and only when that date falls in
    // the range.
    const Evento examen = Evento::desdeJson({{"titulo", "Física"}, {"inicio", "2025-05-09"}, {"tipo", "examen"}});
    EXPECT_EQ(fechas(ocurrencias(QStringLiteral("e"), examen, QStringLiteral("2025-05-05"), QStringLiteral("2025-05-11"))),
              std::vector<QString>{QStringLiteral("2025-05-09")});
    EXPECT_TRUE(ocurrencias(QStringLiteral("e"), examen, QStringLiteral("2025-05-10"), QStringLiteral("2025-05-11")).empty());
    // A one-day range on that date still finds it. With no time in inicio, hora and fin stay
    // empty.
    const auto unica = ocurrencias(QStringLiteral("e"), examen, QStringLiteral("2025-05-09"), QStringLiteral("2025-05-09"));
    ASSERT_EQ(unica.size(), 1u);
    EXPECT_EQ(unica[0].hora, QString());
    EXPECT_EQ(unica[0].fin, QString());

    // A start that isn't a date yields no items, even over the widest possible range.
    const Evento sinFecha = Evento::desdeJson({{"titulo", "Algo"}, {"inicio", "luego"}});
    EXPECT_TRUE(ocurrencias(QStringLiteral("x"), sinFecha, QStringLiteral("0000-01-01"), QStringLiteral("9999-12-31")).empty());
}

TEST(EventoTipado, CamposEnSuOrdenYLoDesconocidoDetras)
{
    Evento e;
    e.titulo = QStringLiteral("Taller");
    e.inicio = QStringLiteral("2025-03-03T08:00");
    e.tipo = QStringLiteral("clase");
    e.repetir = evento::semanal;
    e.repetirHasta = QStringLiteral("2025-06-30");
    e.notas = QStringLiteral("n");
    e.otros = Json{{"color", "#00f"}, {"sala", 3}};
    // aJson writes the known fields in a fixed order (titulo, inicio, tipo, notas, repetir,
    // repetirHasta) and leaves out the empty ones, such as fin and curso here. The keys in otros
    // follow, in their own order.
    EXPECT_EQ(e.aJson().dump(), R"({"titulo":"Taller","inicio":"2025-03-03T08:00","tipo":"clase","notas":"n",)"
                                R"("repetir":"semanal","repetirHasta":"2025-06-30","color":"#00f","sala":3})");
    // Reading back what aJson wrote gives an equal Evento, including otros.
    EXPECT_EQ(Evento::desdeJson(e.aJson()), e);
    // The agenda reads the struct the same as the document it comes from.
    EXPECT_EQ(fechas(ocurrencias(QStringLiteral("c"), e, QStringLiteral("2025-03-01"), QStringLiteral("2025-03-20"))),
              fechas(ocurrencias(QStringLiteral("c"), Evento::desdeJson(e.aJson()), QStringLiteral("2025-03-01"),
                                 QStringLiteral("2025-03-20"))));
}

} // namespace
