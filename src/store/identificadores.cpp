/*
 * Makes timestamps and identifiers: the UTC time in ISO form with milliseconds, and ids built from
 * a prefix, the current milliseconds in base 36 and a random tail.
 */
#include "store/identificadores.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QUuid>

namespace vellisca {

namespace {

QString msBase36()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch(), 36);
}

} // namespace

QString ahora()
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

QString nuevoIdAlmacen(const QString& prefijo)
{
    // Version-4 UUIDs come from the system's random source.
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return prefijo + msBase36() + QLatin1Char('-') + uuid.left(8);
}

QString idElemento(const QString& prefijo)
{
    static constexpr char digitos[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QString azar(5, Qt::Uninitialized);
    for (QChar& c : azar)
        c = QLatin1Char(digitos[QRandomGenerator::global()->bounded(36)]);
    return prefijo + QLatin1Char('-') + msBase36() + QLatin1Char('-') + azar;
}

} // namespace vellisca
