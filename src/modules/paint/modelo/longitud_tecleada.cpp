/*
 * Reads a length typed while drawing. acepta filters keystrokes into the buffer. dosLongitudes
 * parses a width-by-height pair. hacia places a point at a distance along a direction. esquina
 * turns the buffer into a rectangle's far corner.
 */
#include "modules/paint/modelo/longitud_tecleada.h"

#include "models/dibujo.h"

#include <QRegularExpression>

#include <cmath>

namespace vellisca {

using namespace Qt::StringLiterals;

bool LongitudTecleada::acepta(const QString& c, bool bufferVacio)
{
    if (c.size() != 1)
        return false;
    const QChar q = c.front();
    // Only ASCII digits pass; digits from other scripts are refused.
    if (q.isDigit() && q.unicode() < 128)
        return true;
    if (q == u'.' || q == u',' || q == u'x' || q == u'X' || q == QChar(0x00D7) || q == u'*' || q == u'c')
        return true;
    // m is refused as the first character, so it can only follow a number as a unit.
    return q == u'm' && !bufferVacio;
}

std::optional<QSizeF> LongitudTecleada::dosLongitudes(const QString& texto, const QString& unidad)
{
    static const QRegularExpression separador(u"[xX×*]"_s);
    const QStringList partes = texto.split(separador);
    // Exactly one separator is required: "4x3x2" splits into three parts and is refused.
    if (partes.size() != 2)
        return std::nullopt;
    const auto ancho = leerLongitud(partes[0], unidad);
    const auto alto = leerLongitud(partes[1], unidad);
    if (!ancho || !alto || *ancho <= 0 || *alto <= 0)
        return std::nullopt;
    return QSizeF(*ancho, *alto);
}

QPointF LongitudTecleada::hacia(const QPointF& desde, const QPointF& destino, double largo)
{
    const QPointF d = destino - desde;
    const double l = std::hypot(d.x(), d.y());
    // Coincident points have no direction, so the length is laid along +x.
    if (l < 1e-12)
        return desde + QPointF(largo, 0);
    return desde + d / l * largo;
}

std::optional<QPointF> LongitudTecleada::esquina(const QString& texto, const QString& unidad, const QPointF& a,
                                                 const QPointF& b)
{
    // The two-number form is tried first: a plain length read would refuse "4x3" before it got here.
    QSizeF tamano;
    if (const auto dos = dosLongitudes(texto, unidad)) {
        tamano = *dos;
    } else {
        const auto l = leerLongitud(texto, unidad);
        if (!l || *l <= 0)
            return std::nullopt;
        tamano = {*l, *l};
    }
    // Signs follow the drag from a to b: with "4x3", a = (0, 0) and b = (-1, 2), the corner is
    // (-4, 3); a plain "2" gives (2, 2).
    const double sx = b.x() < a.x() ? -1 : 1;
    const double sy = b.y() < a.y() ? -1 : 1;
    return a + QPointF(sx * tamano.width(), sy * tamano.height());
}

} // namespace vellisca
