#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace vellisca {

// A length typed while drawing: the characters the buffer takes and how Enter turns it into a point.
struct LongitudTecleada {
    // Digits, the point, the comma, x, X, ×, * and c; m once something is typed (a unit, not the room tool).
    static bool acepta(const QString& caracter, bool bufferVacio);

    // "4x3", "4 × 3", "4*3", "400cm x 3": two positive lengths; nothing otherwise.
    static std::optional<QSizeF> dosLongitudes(const QString& texto, const QString& unidad);

    // The point at `largo` from `desde` toward `hacia` (toward +x when they coincide).
    static QPointF hacia(const QPointF& desde, const QPointF& hacia, double largo);

    // The far corner of a rectangle or room from a: width × height when two numbers were typed, else a square of the
    // one length, with the signs of the current drag (positive when zero). Nothing unless the text reads so.
    static std::optional<QPointF> esquina(const QString& texto, const QString& unidad, const QPointF& a,
                                          const QPointF& b);
};

} // namespace vellisca
