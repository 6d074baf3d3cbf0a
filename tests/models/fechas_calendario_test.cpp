/*
 * Tests the calendar's date helpers, which work on "yyyy-MM-dd" text: the month grid of
 * Monday-first weeks, whole-day arithmetic, weekday numbers, the Monday of a week, the shape check
 * for a date, and the time part of a start. The tests run under several time zones, so every
 * expected value is zone-independent.
 */
#include "impresion_qt.h"

#include "models/fechas_calendario.h"

#include <gtest/gtest.h>

using namespace vellisca;

namespace {

// These run under several TZ values (see tests/CMakeLists.txt): no result may depend on the computer's zone.

TEST(CalendarioFechas, SemanasDelMesEmpiezanEnLunesYCubrenElMes)
{
    struct Caso {
        int anio, mes;
        size_t semanas;
        const char* primera;
        const char* ultima;
    };
    const Caso casos[] = {
        {2021, 2, 4, "2021-02-01", "2021-02-28"},  // 28 days starting on a Monday
        {2021, 8, 6, "2021-07-26", "2021-09-05"},  // 31 days starting on a Sunday
        {2024, 2, 5, "2024-01-29", "2024-03-03"},  // leap February
        {2025, 12, 5, "2025-12-01", "2026-01-04"}, // into the next year
        {2026, 1, 5, "2025-12-29", "2026-02-01"},  // from the previous year
        {2025, 3, 6, "2025-02-24", "2025-04-06"},  // daylight saving changes in several zones this month
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.anio << "-" << caso.mes);
        // Each week is a row of seven dates. The first row may begin in the previous month and the
        // last may end in the next one.
        const auto semanas = semanasDelMes(caso.anio, caso.mes);
        ASSERT_EQ(semanas.size(), caso.semanas);
        EXPECT_EQ(semanas.front()[0], QString::fromLatin1(caso.primera));
        EXPECT_EQ(semanas.back()[6], QString::fromLatin1(caso.ultima));
        // Every date follows the one before it, and every row starts on a Monday.
        QString anterior = sumarDias(semanas.front()[0], -1);
        // anterior starts one day before the first cell. Each date, across row breaks too, must
        // then be exactly one day after the one before, so no date is skipped or repeated.
        for (const Semana& semana : semanas) {
            // Day 0 is Monday.
            EXPECT_EQ(diaSemana(semana[0]), 0) << semana[0].toStdString();
            for (const QString& fecha : semana) {
                EXPECT_EQ(diasEntre(anterior, fecha), 1) << fecha.toStdString();
                anterior = fecha;
            }
        }
    }
}

TEST(CalendarioFechas, AritmeticaDeDiasEnteros)
{
    struct Caso {
        const char* fecha;
        int dias;
        const char* esperado;
    };
    // These cases include 2000 as a leap year and 1900 as not one. Out-of-range parts roll over,
    // so 2025-02-30 becomes 2025-03-02 and day 00 becomes the last day of the month before.
    const Caso casos[] = {
        {"2025-03-07", 1, "2025-03-08"},   {"2025-03-31", 1, "2025-04-01"},  {"2024-02-28", 1, "2024-02-29"},
        {"2023-02-28", 1, "2023-03-01"},   {"2025-12-31", 1, "2026-01-01"},  {"2025-01-01", -1, "2024-12-31"},
        {"2025-03-09", 7, "2025-03-16"},   {"2025-11-02", -7, "2025-10-26"}, {"2000-02-28", 1, "2000-02-29"},
        {"1900-02-28", 1, "1900-03-01"},   {"2025-01-01", 366, "2026-01-02"},
        // Parts out of range roll over; text after the date is ignored.
        {"2025-02-30", 0, "2025-03-02"},   {"2025-13-01", 0, "2026-01-01"},  {"2025-03-00", 0, "2025-02-28"},
        {"2025-03-07T10:30", 1, "2025-03-08"},
    };
    for (const Caso& caso : casos) {
        const QString fecha = QString::fromLatin1(caso.fecha);
        const QString esperado = QString::fromLatin1(caso.esperado);
        EXPECT_EQ(sumarDias(fecha, caso.dias), esperado) << caso.fecha << " + " << caso.dias;
        // diasEntre is only checked when the input is already a plain 10-character date.
        // "2025-02-30" is skipped, because adding 0 days turns it into "2025-03-02".
        if (fecha.size() == 10 && fecha == sumarDias(fecha, 0)) {
            EXPECT_EQ(diasEntre(fecha, esperado), caso.dias) << caso.fecha;
        }
    }
    // Text that isn't a date gives an empty result, and diasEntre gives 0 when either side can't
    // be read.
    EXPECT_EQ(sumarDias(QStringLiteral("mañana"), 1), QString());
    EXPECT_EQ(diasEntre(QStringLiteral("2025-01-01"), QStringLiteral("nunca")), 0);
    // Counting backwards gives a negative number of days.
    EXPECT_EQ(diasEntre(QStringLiteral("2025-03-10"), QStringLiteral("2025-03-03")), -7);

    // fechaISO rolls over the same way: month 13 is January of the next year, month 0 is December
    // of the year before, and day 0 is the last day of the month before (2024-02-29 in a leap
    // year).
    EXPECT_EQ(fechaISO(2025, 3, 7), QStringLiteral("2025-03-07"));
    EXPECT_EQ(fechaISO(2025, 13, 1), QStringLiteral("2026-01-01"));
    EXPECT_EQ(fechaISO(2025, 0, 1), QStringLiteral("2024-12-01"));
    EXPECT_EQ(fechaISO(2024, 3, 0), QStringLiteral("2024-02-29"));
}

TEST(CalendarioFechas, DiaDeLaSemanaYLunes)
{
    struct Caso {
        const char* fecha;
        int dia;
        const char* lunes;
    };
    // Sunday is 6, and its Monday is six days earlier (2021-08-01 gives 2021-07-26). 1970-01-01 is
    // a Thursday, so its Monday falls in 1969.
    const Caso casos[] = {
        {"2021-02-01", 0, "2021-02-01"}, {"2021-08-01", 6, "2021-07-26"}, {"2025-03-07", 4, "2025-03-03"},
        {"1970-01-01", 3, "1969-12-29"}, {"1969-12-31", 2, "1969-12-29"}, {"2026-01-01", 3, "2025-12-29"},
        {"2024-02-29", 3, "2024-02-26"}, {"2025-04-20", 6, "2025-04-14"},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(diaSemana(QString::fromLatin1(caso.fecha)), caso.dia) << caso.fecha;
        EXPECT_EQ(lunesDe(QString::fromLatin1(caso.fecha)), QString::fromLatin1(caso.lunes)) << caso.fecha;
    }
}

TEST(CalendarioFechas, FormaDeFechaYHoraDelInicio)
{
    // esFecha checks shape only: four digits, a dash, two digits, a dash and two digits at the
    // start. Impossible values such as 2025-02-30 or 0000-00-00 pass, as does trailing text, but a
    // leading space, a one-digit part or other separators fail.
    for (const char* valida : {"2025-03-07", "2025-03-07T09:30", "2025-02-30", "0000-00-00"})
        EXPECT_TRUE(esFecha(QString::fromLatin1(valida))) << valida;
    for (const char* invalida : {"", "2025-3-07", "2025/03/07", "07-03-2025", "abcd-ef-gh", "2025-03-0", " 2025-03-07"})
        EXPECT_FALSE(esFecha(QString::fromLatin1(invalida))) << invalida;

    // horaDe returns the HH:mm after the T only when the hour has two digits. A bare date or
    // "T9:30" gives an empty string.
    EXPECT_EQ(horaDe(QStringLiteral("2025-03-07T09:30")), QStringLiteral("09:30"));
    EXPECT_EQ(horaDe(QStringLiteral("2025-03-07")), QString());
    EXPECT_EQ(horaDe(QStringLiteral("2025-03-07T9:30")), QString());
}

} // namespace
