/*
 * Checks the plane-geometry helpers on small hand-made shapes. It covers lengths and areas of
 * point lists, crossing tests built on orientation signs, the angle between two segments, and the
 * snapping used while drawing to 45° directions or to squares. Each test feeds literal points and
 * compares the result against values worked out by hand.
 */
#include "impresion_qt.h"

#include "models/geometria.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vellisca;

namespace {

using Puntos = std::vector<QPointF>;

TEST(Geometria, LongitudesYAreas)
{
    // A 4×3 rectangle has area 12 whichever way it winds. Its perimeter is 4+3+4+3 = 14 when
    // closed and 11 when left open.
    const Puntos cuadrado = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    const Puntos alReves(cuadrado.rbegin(), cuadrado.rend());
    EXPECT_EQ(polygonArea(cuadrado), 12);
    EXPECT_EQ(polygonArea(alReves), 12);
    EXPECT_EQ(polylineLength(cuadrado, true), 14);
    EXPECT_EQ(polylineLength(cuadrado), 11);
    // Two points are never closed into a double segment.
    EXPECT_EQ(polylineLength({{0, 0}, {3, 4}}, true), 5);
    EXPECT_EQ(polygonArea({{0, 0}, {3, 4}}), 0);
    EXPECT_EQ(polylineLength({}), 0);
    // No overflow on the way to a representable distance.
    EXPECT_DOUBLE_EQ(distance({0, 0}, {3e200, 4e200}), 5e200);
}

TEST(Geometria, Cruces)
{
    // A bow tie whose edges (0,0)–(2,2) and (2,0)–(0,2) meet at (1,1).
    EXPECT_TRUE(selfIntersects({{0, 0}, {2, 2}, {2, 0}, {0, 2}}));
    EXPECT_FALSE(selfIntersects({{0, 0}, {4, 0}, {4, 3}, {0, 3}}));
    EXPECT_FALSE(selfIntersects({{0, 0}, {4, 0}, {2, 3}}));
    // A vertex that only touches the opposite edge does not cross it.
    EXPECT_FALSE(selfIntersects({{0, 0}, {4, 0}, {4, 4}, {2, 0}}));
    // A pentagram crosses itself between non-adjacent edges.
    EXPECT_TRUE(selfIntersects({{0, 3}, {2, -3}, {-3, 1}, {3, 1}, {-2, -3}}));

    EXPECT_TRUE(segmentsCross({0, 0}, {2, 2}, {0, 2}, {2, 0}));
    EXPECT_FALSE(segmentsCross({0, 0}, {2, 2}, {1, 1}, {3, 0}));   // touches at an end point
    EXPECT_FALSE(segmentsCross({0, 0}, {2, 0}, {1, 0}, {3, 0}));   // overlaps along one line
    EXPECT_EQ(orientation({0, 0}, {1, 1}, {2, 2}), 0);
    // (1,1) and (1,−1) lie on opposite sides of the x axis, so the two turns must give different
    // signs.
    EXPECT_NE(orientation({0, 0}, {1, 0}, {1, 1}), orientation({0, 0}, {1, 0}, {1, -1}));
}

TEST(Geometria, AnguloEntreSegmentos)
{
    struct Caso {
        QPointF a, b, c, d;
        double grados;
    };
    const double rad = 170 * M_PI / 180;
    // The expected values stay within 0–90: opposite directions give 0, 170° gives 10, and the
    // 135° between (−1,−1) and (1,0) gives 45. So the angle is taken between lines, not between
    // directions.
    const Caso casos[] = {
        {{0, 0}, {5, 0}, {0, 0}, {0, 5}, 90},
        {{0, 0}, {5, 0}, {5, 0}, {0, 0}, 0},
        {{0, 0}, {1, 0}, {0, 0}, {std::cos(rad), std::sin(rad)}, 10},
        {{0, 0}, {1, 1}, {0, 0}, {1, 0}, 45},
        {{0, 0}, {-1, -1}, {0, 0}, {1, 0}, 45},
    };
    for (const Caso& caso : casos)
        EXPECT_NEAR(angleBetween(caso.a, caso.b, caso.c, caso.d), caso.grados, 1e-9);
}

TEST(Geometria, Ajuste45YCuadrado)
{
    // (10,4) lies about 21.8° above the x axis, under the 22.5° boundary, so it lands on the axis
    // at the same distance √116.
    const QPointF horizontal = snap45({0, 0}, {10, 4});
    EXPECT_DOUBLE_EQ(horizontal.x(), std::sqrt(116.0));
    EXPECT_EQ(horizontal.y(), 0);
    const QPointF diagonal = snap45({0, 0}, {3, 4});
    EXPECT_DOUBLE_EQ(diagonal.x(), diagonal.y());
    EXPECT_DOUBLE_EQ(std::hypot(diagonal.x(), diagonal.y()), 5);
    // Exactly 22.5° goes to 45°, exactly −22.5° to 0°.
    const double t = std::tan(22.5 * M_PI / 180);
    EXPECT_GT(snap45({0, 0}, {1, t}).y(), 0.5);
    EXPECT_DOUBLE_EQ(snap45({0, 0}, {1, -t}).y(), 0);
    // The offset (0.5,−10) points almost straight along −y, so x stays at 1 and y moves the full
    // length in that direction.
    const QPointF arriba = snap45({1, 1}, {1.5, -9});
    EXPECT_EQ(arriba.x(), 1);
    EXPECT_DOUBLE_EQ(arriba.y(), 1 - std::hypot(0.5, 10));
    EXPECT_DOUBLE_EQ(snap45({0, 0}, {-10, 1}).x(), -std::hypot(10, 1));

    // The larger absolute offset becomes the side and each sign is kept. A zero offset, as in
    // (4,0), or as in (1,−2) from (1,1), turns to the positive side.
    EXPECT_EQ(squareCorner({0, 0}, {-3, 5}), QPointF(-5, 5));
    EXPECT_EQ(squareCorner({0, 0}, {4, 0}), QPointF(4, 4));
    EXPECT_EQ(squareCorner({1, 1}, {1, -2}), QPointF(4, -2));
}

} // namespace
