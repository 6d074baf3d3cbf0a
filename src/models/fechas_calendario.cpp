/*
 * Implements the calendar date helpers by turning YYYY-MM-DD text into a signed count of days
 * since 1970-01-01 and back, using proleptic Gregorian arithmetic. The public functions read with
 * `leer`, work on that count, and write with `escribir`. Text that is not a date therefore gives
 * the empty text or zero instead of a date. Out-of-range months and days are folded into real
 * dates by the conversion itself.
 */
#include "models/fechas_calendario.h"

#include <cstdint>
#include <optional>

namespace vellisca {

namespace {

using Dias = std::int64_t;

// Floor division for a positive divisor, so negative values round down: -1 / 7 gives -1, not 0.
Dias divisionAbajo(Dias a, Dias b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Days since 1970-01-01 of a proleptic Gregorian date whose month and day may lie outside their range.
Dias diasDesdeOrigen(Dias anio, Dias mes, Dias dia)
{
    // Carries the month into 1–12: month 13 becomes January of the next year, and month 0 becomes
    // December of the previous year.
    anio += divisionAbajo(mes - 1, 12);
    mes = mes - 1 - divisionAbajo(mes - 1, 12) * 12 + 1;
    // Counted from March so that the leap day falls at the end of the year.
    const Dias y = mes <= 2 ? anio - 1 : anio;
    const Dias era = divisionAbajo(y, 400);
    const Dias anioEra = y - era * 400;
    // Day of the year counted from March 1: March gives 0 and February gives 337.
    const Dias diaAnio = (153 * (mes + (mes > 2 ? -3 : 9)) + 2) / 5;
    const Dias diaEra = anioEra * 365 + anioEra / 4 - anioEra / 100 + diaAnio;
    // 146097 is the number of days in 400 years. Adding dia − 1 at the end is what rolls day
    // overflow forward: 2025-02-30 is February 1 plus 29 days, which is 2025-03-02.
    return era * 146097 + diaEra - 719468 + (dia - 1);
}

PartesFecha desdeOrigen(Dias dias)
{
    dias += 719468;
    const Dias era = divisionAbajo(dias, 146097);
    const Dias diaEra = dias - era * 146097;
    const Dias anioEra = (diaEra - diaEra / 1460 + diaEra / 36524 - diaEra / 146096) / 365;
    const Dias diaAnio = diaEra - (365 * anioEra + anioEra / 4 - anioEra / 100);
    const Dias mp = (5 * diaAnio + 2) / 153;
    const Dias dia = diaAnio - (153 * mp + 2) / 5 + 1;
    // Converts the March-based month back to 1–12. January and February belong to the following
    // calendar year, hence the +1 on the next line.
    const Dias mes = mp < 10 ? mp + 3 : mp - 9;
    const Dias anio = anioEra + era * 400 + (mes <= 2 ? 1 : 0);
    return {static_cast<int>(anio), static_cast<int>(mes), static_cast<int>(dia)};
}

QString escribir(const PartesFecha& p)
{
    return QStringLiteral("%1-%2-%3")
        .arg(p.anio, 4, 10, QLatin1Char('0'))
        .arg(p.mes, 2, 10, QLatin1Char('0'))
        .arg(p.dia, 2, 10, QLatin1Char('0'));
}

int digitos(const QString& texto, int desde, int cuantos)
{
    int valor = 0;
    // Assumes the positions hold digits, which esFecha has already checked.
    for (int i = desde; i < desde + cuantos; ++i)
        valor = valor * 10 + (texto.at(i).unicode() - '0');
    return valor;
}

std::optional<Dias> leer(const QString& fecha)
{
    if (!esFecha(fecha))
        return std::nullopt;
    // Only the first ten characters are read, so "2025-03-10T09:00" gives the day count of
    // 2025-03-10.
    return diasDesdeOrigen(digitos(fecha, 0, 4), digitos(fecha, 5, 2), digitos(fecha, 8, 2));
}

bool esDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

bool esFecha(const QString& texto)
{
    // Text after the tenth character is allowed, so a start with a time also passes.
    if (texto.size() < 10)
        return false;
    for (int i = 0; i < 10; ++i) {
        const bool guion = i == 4 || i == 7;
        if (guion ? texto.at(i) != QLatin1Char('-') : !esDigito(texto.at(i)))
            return false;
    }
    return true;
}

QString fechaISO(int anio, int mes, int dia)
{
    return escribir(desdeOrigen(diasDesdeOrigen(anio, mes, dia)));
}

QString sumarDias(const QString& fecha, int dias)
{
    const auto origen = leer(fecha);
    return origen ? escribir(desdeOrigen(*origen + dias)) : QString();
}

int diasEntre(const QString& a, const QString& b)
{
    const auto desde = leer(a);
    const auto hasta = leer(b);
    return desde && hasta ? static_cast<int>(*hasta - *desde) : 0;
}

int diaSemana(const QString& fecha)
{
    // Example: 1970-01-05 is day 4, and (4 + 3) mod 7 = 0, Monday. The floor division keeps dates
    // before 1970 within 0–6.
    const auto dias = leer(fecha);
    // 1970-01-01 was a Thursday (3 counting from Monday).
    return dias ? static_cast<int>(*dias + 3 - divisionAbajo(*dias + 3, 7) * 7) : 0;
}

QString lunesDe(const QString& fecha)
{
    // Non-date text gives 0 from diaSemana and then the empty text from sumarDias.
    return sumarDias(fecha, -diaSemana(fecha));
}

QString horaDe(const QString& inicio)
{
    // The time is taken after the first 'T'. Example: "2025-03-10T09:30" gives "09:30".
    const qsizetype t = inicio.indexOf(QLatin1Char('T'));
    if (t < 0)
        return {};
    const QString hora = inicio.mid(t + 1, 5);
    if (hora.size() == 5 && esDigito(hora[0]) && esDigito(hora[1]) && hora[2] == QLatin1Char(':') &&
        esDigito(hora[3]) && esDigito(hora[4]))
        return hora;
    return {};
}

std::vector<Semana> semanasDelMes(int anio, int mes)
{
    // fechaISO folds an out-of-range month first, so the prefix names the real month.
    const QString primero = fechaISO(anio, mes, 1);
    const QString prefijoMes = primero.left(7);
    std::vector<Semana> semanas;
    QString lunes = lunesDe(primero);
    // The do-while always yields at least one week. Example: March 2025 starts on a Saturday, so
    // the weeks start on Feb 24, Mar 3, 10, 17, 24 and 31. Six weeks result, and April 7 ends the
    // loop.
    do {
        Semana semana;
        for (int i = 0; i < 7; ++i)
            semana[i] = sumarDias(lunes, i);
        semanas.push_back(semana);
        lunes = sumarDias(lunes, 7);
    } while (lunes.startsWith(prefijoMes));
    return semanas;
}

PartesFecha partesFecha(const QString& fecha)
{
    const auto dias = leer(fecha);
    // Non-date text gives all zeros.
    return dias ? desdeOrigen(*dias) : PartesFecha{};
}

QString nombreMes(int mes)
{
    static const std::array<QString, 12> nombres = {
        QStringLiteral("enero"),      QStringLiteral("febrero"), QStringLiteral("marzo"),     QStringLiteral("abril"),
        QStringLiteral("mayo"),       QStringLiteral("junio"),   QStringLiteral("julio"),     QStringLiteral("agosto"),
        QStringLiteral("septiembre"), QStringLiteral("octubre"), QStringLiteral("noviembre"), QStringLiteral("diciembre"),
    };
    // Numbers outside 1–12 give the empty text.
    return mes >= 1 && mes <= 12 ? nombres[mes - 1] : QString();
}

const std::array<QString, 7>& diasSemanaCortos()
{
    static const std::array<QString, 7> dias = {
        QStringLiteral("Lun"), QStringLiteral("Mar"), QStringLiteral("Mié"), QStringLiteral("Jue"),
        QStringLiteral("Vie"), QStringLiteral("Sáb"), QStringLiteral("Dom"),
    };
    return dias;
}

} // namespace vellisca
