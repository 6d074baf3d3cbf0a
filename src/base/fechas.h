#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace vellisca {

// Today's local calendar date as YYYY-MM-DD.
QString hoy();

// Abbreviated Peruvian Spanish month name ("ene.", "set.", …) for month 1..12.
QString mesAbreviado(int mes);

// "7 mar. 2025" for a YYYY-MM-DD date (taken as that local day) or a timestamp (shown on its local day);
// "—" for nothing; a text that reads as neither comes back unchanged.
QString formatearFecha(const std::optional<QString>& texto);

// A timestamp as the platform's default Peruvian Spanish date and time: "7/3/2025, 09:05:00" (local time);
// an unreadable text comes back unchanged.
QString formatearFechaHora(const QString& marcaDeTiempo);

// "7 mar. 2025, 09:05" for a timestamp (local time), as notes and linked plans show when they were written; a
// text that is no timestamp reads as formatearFecha shows it.
QString formatearFechaYHora(const QString& marcaDeTiempo);

// The local calendar date a date or timestamp text stands for, or nothing when it reads as neither.
std::optional<QDate> leerFechaLocal(const QString& texto);

} // namespace vellisca
