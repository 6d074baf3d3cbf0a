/*
 * Reads stored date and timestamp texts and shows them in Peruvian Spanish on the local calendar.
 * leerFechaLocal decides which local day a text means, and the formatters return unreadable input
 * unchanged.
 */
#include "base/fechas.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <array>

namespace vellisca {

QString hoy()
{
    return QDate::currentDate().toString(Qt::ISODate);
}

QString mesAbreviado(int mes)
{
    static const std::array<const char*, 12> nombres = {"ene.", "feb.", "mar.", "abr.", "may.", "jun.",
                                                        "jul.", "ago.", "set.", "oct.", "nov.", "dic."};
    // A month outside 1..12 gives an empty name rather than reading past the table.
    if (mes < 1 || mes > 12)
        return {};
    return QString::fromLatin1(nombres[mes - 1]);
}

std::optional<QDate> leerFechaLocal(const QString& texto)
{
    static const QRegularExpression soloFecha(QStringLiteral(R"(\A\d{4}-\d{2}-\d{2}\z)"));
    // Matched first so that a bare date is taken as that day without conversion. An impossible day
    // such as 2025-02-30 fits the pattern yet reads as nothing.
    if (soloFecha.match(texto).hasMatch()) {
        // A bare date is that calendar day wherever the computer is.
        const QDate fecha = QDate::fromString(texto, Qt::ISODate);
        if (!fecha.isValid())
            return std::nullopt;
        return fecha;
    }
    QDateTime momento = QDateTime::fromString(texto, Qt::ISODateWithMs);
    if (!momento.isValid())
        momento = QDateTime::fromString(texto, Qt::ISODate);
    if (!momento.isValid())
        return std::nullopt;
    // For example, 2025-03-07T03:00:00Z on a computer five hours behind UTC gives 6 March.
    return momento.toLocalTime().date();
}

QString formatearFecha(const std::optional<QString>& texto)
{
    if (!texto || texto->isEmpty())
        return QStringLiteral("—");
    const auto fecha = leerFechaLocal(*texto);
    if (!fecha)
        return *texto;
    return QStringLiteral("%1 %2 %3").arg(fecha->day()).arg(mesAbreviado(fecha->month())).arg(fecha->year());
}

QString formatearFechaHora(const QString& marcaDeTiempo)
{
    QDateTime momento = QDateTime::fromString(marcaDeTiempo, Qt::ISODateWithMs);
    if (!momento.isValid())
        return marcaDeTiempo;
    momento = momento.toLocalTime();
    const QDate dia = momento.date();
    return QStringLiteral("%1/%2/%3, %4")
        .arg(dia.day())
        .arg(dia.month())
        .arg(dia.year())
        .arg(momento.time().toString(QStringLiteral("HH:mm:ss")));
}

QString formatearFechaYHora(const QString& marcaDeTiempo)
{
    const QDateTime momento = QDateTime::fromString(marcaDeTiempo, Qt::ISODateWithMs);
    // A text with no readable time, such as a bare date, still goes through formatearFecha and
    // shows just the day or comes back unchanged.
    if (!momento.isValid())
        return formatearFecha(marcaDeTiempo);
    return formatearFecha(marcaDeTiempo) + QStringLiteral(", ") +
           momento.toLocalTime().time().toString(QStringLiteral("HH:mm"));
}

} // namespace vellisca
