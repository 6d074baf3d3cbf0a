#pragma once

#include <QPointF>

#include <vector>

namespace vellisca {

// Plane geometry in any unit (image pixels, metres, centimetres): the result comes in the points' unit.

// Euclidean distance, without overflow for very large coordinates.
double distance(const QPointF& p, const QPointF& q);

// Length of a vector, and the z of the cross product of two (positive when v turns left of u).
inline double largo(const QPointF& v)
{
    return distance({}, v);
}
inline double cruz(const QPointF& u, const QPointF& v)
{
    return u.x() * v.y() - u.y() * v.x();
}

// Sum of the segment lengths; closed adds the segment back to the first point when there are more than two.
double polylineLength(const std::vector<QPointF>& puntos, bool cerrada = false);

// Unsigned shoelace area of the polygon the points close; 0 for fewer than three points.
double polygonArea(const std::vector<QPointF>& puntos);

// 0 when a, b, c are collinear (within 1e-12), otherwise 1 or 2 for the two turning senses.
int orientation(const QPointF& a, const QPointF& b, const QPointF& c);

// Whether p1–p2 properly crosses p3–p4; touching at an end point or overlapping along a line does not count.
bool segmentsCross(const QPointF& p1, const QPointF& p2, const QPointF& p3, const QPointF& p4);

// Whether two non-adjacent edges of the closed polygon cross.
bool selfIntersects(const std::vector<QPointF>& puntos);

// The angle in degrees, 0 to 90, between the lines of segments a–b and c–d; their directions do not matter.
double angleBetween(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d);

// `to` turned about `from` to the nearest multiple of 45°, keeping its distance.
QPointF snap45(const QPointF& desde, const QPointF& hacia);

// The corner opposite `from` of the square that grows from it towards `to`.
QPointF squareCorner(const QPointF& desde, const QPointF& hacia);

} // namespace vellisca
