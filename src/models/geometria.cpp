/*
 * Plane helpers on QPointF: length and shoelace area of point lists, a three-way orientation test
 * that the crossing and self-intersection checks build on, the unsigned angle between two lines,
 * and two snaps that turn or square a drag from one point to another.
 */
#include "models/geometria.h"

#include <cmath>
#include <numbers>

namespace vellisca {

double distance(const QPointF& p, const QPointF& q)
{
    return std::hypot(q.x() - p.x(), q.y() - p.y());
}

double polylineLength(const std::vector<QPointF>& puntos, bool cerrada)
{
    double total = 0;
    for (std::size_t i = 1; i < puntos.size(); ++i)
        total += distance(puntos[i - 1], puntos[i]);
    // Two points are not closed, because the closing segment would repeat the only one and double
    // the length.
    if (cerrada && puntos.size() > 2)
        total += distance(puntos.back(), puntos.front());
    return total;
}

double polygonArea(const std::vector<QPointF>& puntos)
{
    const std::size_t n = puntos.size();
    if (n < 3)
        return 0;
    double suma = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF& p = puntos[i];
        const QPointF& q = puntos[(i + 1) % n];
        suma += p.x() * q.y() - q.x() * p.y();
    }
    return std::fabs(suma) / 2;
}

int orientation(const QPointF& a, const QPointF& b, const QPointF& c)
{
    // v is the negated z of the cross product of a→b and b→c: for a=(0,0), b=(1,0), c=(1,1) it is
    // 0·0 − 1·1 = −1, giving 2.
    const double v = (b.y() - a.y()) * (c.x() - b.x()) - (b.x() - a.x()) * (c.y() - b.y());
    if (std::fabs(v) < 1e-12)
        return 0;
    return v > 0 ? 1 : 2;
}

bool segmentsCross(const QPointF& p1, const QPointF& p2, const QPointF& p3, const QPointF& p4)
{
    const int o1 = orientation(p1, p2, p3);
    const int o2 = orientation(p1, p2, p4);
    const int o3 = orientation(p3, p4, p1);
    const int o4 = orientation(p3, p4, p2);
    // All four results must be non-zero, so a collinear triple, such as an end point lying on the
    // other segment, never counts as crossing.
    return o1 != o2 && o3 != o4 && o1 != 0 && o2 != 0 && o3 != 0 && o4 != 0;
}

bool selfIntersects(const std::vector<QPointF>& puntos)
{
    const std::size_t n = puntos.size();
    if (n < 4)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = i + 1; k < n; ++k) {
            // Edges that share a vertex are skipped, including the wrap pair i = 0, k = n − 1. A
            // triangle has no non-adjacent pair, hence the early exit below four points.
            if ((k + 1) % n == i || (i + 1) % n == k)
                continue;
            if (segmentsCross(puntos[i], puntos[(i + 1) % n], puntos[k], puntos[(k + 1) % n]))
                return true;
        }
    }
    return false;
}

namespace {

double grados(double radianes)
{
    return radianes * 180 / std::numbers::pi;
}

} // namespace

double angleBetween(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d)
{
    const double t1 = std::atan2(b.y() - a.y(), b.x() - a.x());
    const double t2 = std::atan2(d.y() - c.y(), d.x() - c.x());
    const double g = std::fmod(std::fabs(grados(t1 - t2)), 180.0);
    // With a–b along x and c–d at 135°, |0 − 135| = 135 folds to 180 − 135 = 45.
    return g > 90 ? 180 - g : g;
}

QPointF snap45(const QPointF& desde, const QPointF& hacia)
{
    const double theta = grados(std::atan2(hacia.y() - desde.y(), hacia.x() - desde.x()));
    // Rounds to the nearest 45° step: θ = −100° gives floor(−2.22 + 0.5) = −2, which the index
    // below maps to 6, straight along −y.
    const long k = static_cast<long>(std::floor(theta / 45 + 0.5));
    // Exact directions, so that a snapped vertical or horizontal line has no 1e-17 drift in its other coordinate.
    constexpr double r = std::numbers::sqrt2 / 2;
    static constexpr double cosenos[8] = {1, r, 0, -r, -1, -r, 0, r};
    static constexpr double senos[8] = {0, r, 1, r, 0, -r, -1, -r};
    const int indice = static_cast<int>(((k % 8) + 8) % 8);
    const double largo = distance(desde, hacia);
    return {desde.x() + cosenos[indice] * largo, desde.y() + senos[indice] * largo};
}

QPointF squareCorner(const QPointF& desde, const QPointF& hacia)
{
    const double dx = hacia.x() - desde.x();
    const double dy = hacia.y() - desde.y();
    // The larger offset sets the side and each sign is kept, zero counting as positive: dx = 3, dy
    // = −1 gives (3, −3) from desde.
    const double lado = std::max(std::fabs(dx), std::fabs(dy));
    const double sx = dx < 0 ? -1 : 1;
    const double sy = dy < 0 ? -1 : 1;
    return {desde.x() + sx * lado, desde.y() + sy * lado};
}

} // namespace vellisca
