/*
 * Checks the date helpers and safeFileName. formatearFecha turns an ISO date or timestamp into
 * "day month. year" with Spanish month abbreviations, shows an em dash for no value, and returns
 * unreadable text unchanged. formatearFechaHora and formatearFechaYHora show timestamps in local
 * time. hoy gives today's local date. The timestamp tests build their inputs from local times, so
 * they hold in any time zone.
 */
#include "base/fechas.h"
#include "base/nombre_archivo.h"

#include "impresion_qt.h"

#include <gtest/gtest.h>

#include <QDate>

using namespace vellisca;

namespace {

// These run under several TZ values (see tests/CMakeLists.txt): a bare date never moves to a neighbour day.
TEST(FormatearFecha, FechaSolaEsEseDiaEnCualquierZona)
{
    struct Caso {
        const char* texto;
        const char* esperado;
    };
    // September is abbreviated "set.". The leap day 2024-02-29 is formatted, while 2025-02-30 in
    // the next test comes back unchanged, so an impossible calendar date counts as unreadable.
    const Caso casos[] = {
        {"2025-03-07", "7 mar. 2025"}, {"2025-09-30", "30 set. 2025"}, {"2024-02-29", "29 feb. 2024"},
        {"2026-01-01", "1 ene. 2026"}, {"2025-12-31", "31 dic. 2025"}, {"2025-05-15", "15 may. 2025"},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(formatearFecha(QString::fromUtf8(caso.texto)), QString::fromUtf8(caso.esperado));
}

TEST(FormatearFecha, NadaEsRayaYLoIlegibleVuelveIgual)
{
    // Both a missing value and an empty string show the dash.
    EXPECT_EQ(formatearFecha(std::nullopt), QStringLiteral("—"));
    EXPECT_EQ(formatearFecha(QString()), QStringLiteral("—"));
    for (const char* texto : {"mañana", "2025-02-30", "2025-13-01", "07/03/2025"})
        EXPECT_EQ(formatearFecha(QString::fromUtf8(texto)), QString::fromUtf8(texto));
}

TEST(FormatearFecha, MarcaDeTiempoSeMuestraEnElDiaLocal)
{
    // The same instant named in UTC and in the local day it falls on.
    const QDateTime instante(QDate(2025, 3, 7), QTime(3, 30), Qt::UTC);
    // The expected day is computed from the conversion to local time, because 03:30 UTC may fall
    // on the 6th or the 7th depending on the zone.
    const QDate local = instante.toLocalTime().date();
    const QString esperado =
        QStringLiteral("%1 %2 %3").arg(local.day()).arg(mesAbreviado(local.month())).arg(local.year());
    // The same timestamp is accepted both with and without milliseconds.
    EXPECT_EQ(formatearFecha(QStringLiteral("2025-03-07T03:30:00.000Z")), esperado);
    EXPECT_EQ(formatearFecha(QStringLiteral("2025-03-07T03:30:00Z")), esperado);
    // Without an offset a timestamp is local time.
    EXPECT_EQ(formatearFecha(QStringLiteral("2025-03-07T23:59")), QStringLiteral("7 mar. 2025"));
}

TEST(FormatearFechaHora, FechaYHoraLocales)
{
    const QDateTime local(QDate(2025, 3, 7), QTime(9, 5, 0));
    // The UTC text is derived from a local 09:05, so the output must read 09:05:00 in every zone;
    // the format is day/month/year followed by the time with seconds.
    const QString utc = local.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
    EXPECT_EQ(formatearFechaHora(utc), QStringLiteral("7/3/2025, 09:05:00"));
    EXPECT_EQ(formatearFechaHora(QStringLiteral("ayer")), QStringLiteral("ayer"));
}

TEST(FormatearFechaYHora, DiaAbreviadoYHoraLocales)
{
    const QDateTime local(QDate(2025, 3, 7), QTime(9, 5, 30));
    struct Caso {
        QString marca;
        QString esperado;
    };
    // An empty marca shows the dash, and unreadable text comes back unchanged, as it does in
    // formatearFecha.
    const Caso casos[] = {
        {local.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'")), QStringLiteral("7 mar. 2025, 09:05")},
        // Near midnight the local day, not the UTC one, goes with the local time.
        {QDateTime(QDate(2025, 12, 31), QTime(23, 59)).toUTC().toString(Qt::ISODate), QStringLiteral("31 dic. 2025, 23:59")},
        {QString(), QStringLiteral("—")},
        {QStringLiteral("ayer"), QStringLiteral("ayer")},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(formatearFechaYHora(caso.marca), caso.esperado) << caso.marca.toStdString();
}

TEST(Hoy, EsLaFechaLocalDelEquipo)
{
    // hoy uses the ISO form yyyy-MM-dd, which is always 10 characters long.
    EXPECT_EQ(hoy(), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(hoy().size(), 10);
}

TEST(SafeFileName, QuitaLoQueNingunSistemaAcepta)
{
    struct Caso {
        const char* entrada;
        const char* esperado;
    };
    const Caso casos[] = {
        {"  Lámina: final?  ", "Lámina- final-"},
        {"///", "-"},
        {"", "vellisca"},
        {"   ", "vellisca"},
        {"a\\b/c:d*e?f\"g<h>i|j", "a-b-c-d-e-f-g-h-i-j"},
        {"uno\t\n  dos", "uno dos"},
        {"panel <<final>>", "panel -final-"},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(safeFileName(QString::fromUtf8(caso.entrada)), QString::fromUtf8(caso.esperado)) << caso.entrada;
}

TEST(SafeFileName, CortaA80Caracteres)
{
    EXPECT_EQ(safeFileName(QString(100, QLatin1Char('a'))), QString(80, QLatin1Char('a')));
    // 79 b's, a space and "ccc" make 83 characters, and the result is exactly 80.
    EXPECT_EQ(safeFileName(QString(79, QLatin1Char('b')) + QStringLiteral(" ccc")).size(), 80);
}

} // namespace
