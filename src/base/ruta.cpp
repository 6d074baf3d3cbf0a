/*
 * Converts between location fragments and Ruta values. leerRuta drops one leading '#' and one '/',
 * splits on '/', skipping empty pieces, percent-decodes each piece and fills module, sub and id in
 * that order. formatearRuta percent-encodes the non-empty pieces and joins them behind "#/".
 */
#include "base/ruta.h"

#include <QUrl>

namespace vellisca {

Ruta leerRuta(const QString& fragmento)
{
    QString texto = fragmento;
    if (texto.startsWith(QLatin1Char('#')))
        texto.remove(0, 1);
    if (texto.startsWith(QLatin1Char('/')))
        texto.remove(0, 1);
    QStringList piezas;
    for (const QString& pieza : texto.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        piezas.append(QUrl::fromPercentEncoding(pieza.toUtf8()));
    Ruta ruta;
    // Pieces past the third are ignored. With no pieces the default module stays, so "#//a//b"
    // reads as module "a" and sub "b".
    if (!piezas.isEmpty())
        ruta.modulo = piezas[0];
    if (piezas.size() > 1)
        ruta.sub = piezas[1];
    if (piezas.size() > 2)
        ruta.id = piezas[2];
    return ruta;
}

namespace {

// Everything but ASCII letters, digits and - _ . ! ~ * ' ( ) is escaped.
QString codificar(const QString& pieza)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(pieza, "!~*'()"));
}

} // namespace

QString formatearRuta(const QString& modulo, const QString& sub, const QString& id)
{
    QStringList piezas;
    // The id is replaced by an empty string when sub is empty, so ("a", "", "x") gives "#/a".
    for (const QString& pieza : {modulo, sub, sub.isEmpty() ? QString() : id})
        if (!pieza.isEmpty())
            piezas.append(codificar(pieza));
    return QStringLiteral("#/") + piezas.join(QLatin1Char('/'));
}

} // namespace vellisca
