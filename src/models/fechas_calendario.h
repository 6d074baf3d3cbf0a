#pragma once

#include <QString>

#include <array>
#include <vector>

namespace vellisca {

// Calendar dates are YYYY-MM-DD texts of a local day with no time zone. All arithmetic on them works on whole
// days counted from a fixed origin, so daylight saving time or the computer's zone never moves a day, and parts
// out of range roll over (2025-02-30 is 2025-03-02) as they do in the date fields' own arithmetic.

// The form only: four digits, '-', two digits, '-', two digits at the start of the text.
bool esFecha(const QString& texto);

// The date of a year, month (1 to 12, rolling over beyond) and day (rolling over beyond the month).
QString fechaISO(int anio, int mes, int dia);

// The date n days later (n may be negative). A text that is not a date gives the empty text.
QString sumarDias(const QString& fecha, int dias);

// b − a in days; 0 when either is not a date.
int diasEntre(const QString& a, const QString& b);

// 0 for Monday to 6 for Sunday; 0 when the text is not a date.
int diaSemana(const QString& fecha);

// The Monday on or before the date.
QString lunesDe(const QString& fecha);

// The HH:MM after a 'T' in a start text, or empty.
QString horaDe(const QString& inicio);

using Semana = std::array<QString, 7>;

// The weeks a month grid shows, Monday first: from the Monday on or before the 1st, as long as the next week's
// Monday still lies in the month (4 to 6 weeks).
std::vector<Semana> semanasDelMes(int anio, int mes);

// Year, month and day of a date text (rolled over into a real date), for display.
struct PartesFecha {
    int anio = 0;
    int mes = 0;
    int dia = 0;
};
PartesFecha partesFecha(const QString& fecha);

// "enero" … "diciembre" for month 1 to 12.
QString nombreMes(int mes);
// The week's day headings, Monday first: "Lun" … "Dom".
const std::array<QString, 7>& diasSemanaCortos();

} // namespace vellisca
