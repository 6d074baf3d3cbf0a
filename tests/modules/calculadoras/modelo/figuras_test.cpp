/*
 * Checks area, perimeter and formula texts for each figure kind that figureMeasures accepts, then
 * the inputs it refuses. Expected values are exact, so the results must already be trimmed; for
 * example, 0.1 × 0.2 has to come back as 0.02. Refusals are compared by the message the call
 * throws.
 */
#include "impresion_qt.h"

#include "base/error.h"
#include "mensaje_error.h"
#include "modules/calculadoras/modelo/figuras.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vellisca;
using namespace Qt::StringLiterals;

namespace {

TEST(Figuras, AreasPerimetrosYFormulas)
{
    struct Caso {
        Figura figura;
        double area;
        double perimetro;
        const char* formulaArea;
        const char* formulaPerimetro;
    };
    // Worked figures: Heron's formula for 3-4-5 gives s = 6 and √(6·3·2·1) = 6; the trapezoid
    // gives (6 + 4) ÷ 2 × 3 = 15 and 6 + 4 + 3.2 + 3.5 = 16.7; the circle gives π and 2π to eleven
    // decimals.
    const Caso casos[] = {
        {Rectangulo{4, 2.5}, 10, 13, "A = base × altura", "P = 2 × (base + altura)"},
        {Triangulo{3, 4, 5}, 6, 12, "A = √(s(s−a)(s−b)(s−c)), s = (a+b+c)/2  (fórmula de Herón)", "P = a + b + c"},
        {Circulo{1}, 3.14159265359, 6.28318530718, "A = π × r²", "P = 2 × π × r"},
        {Trapecio{6, 4, 3, 3.2, 3.5}, 15, 16.7, "A = (B + b) ÷ 2 × h", "P = B + b + lado₁ + lado₂"},
        {Poligono{{{0, 0}, {4, 0}, {4, 3}, {0, 3}}}, 12, 14, "A = ½ |Σ (xᵢ·yᵢ₊₁ − xᵢ₊₁·yᵢ)|  (fórmula de Gauss)",
         "P = suma de los lados"},
        {Rectangulo{0.1, 0.2}, 0.02, 0.6, "A = base × altura", "P = 2 × (base + altura)"},
    };
    for (const Caso& caso : casos) {
        const MedidasFigura medidas = figureMeasures(caso.figura);
        // The area formula labels both numeric checks, so a failure names the figure.
        EXPECT_EQ(medidas.area, caso.area) << caso.formulaArea;
        EXPECT_EQ(medidas.perimetro, caso.perimetro) << caso.formulaArea;
        EXPECT_EQ(medidas.formulaArea, QString::fromUtf8(caso.formulaArea));
        EXPECT_EQ(medidas.formulaPerimetro, QString::fromUtf8(caso.formulaPerimetro));
    }
}

TEST(Figuras, MedidasQueNoFormanFigura)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QString medidas = u"Las medidas deben ser números mayores que cero."_s;
    const QString triangulo = u"Esos tres lados no forman un triángulo (la suma de dos lados debe superar al tercero)."_s;
    // Sides 1, 2 and 3 are refused because 1 + 2 only equals 3, and the order of the sides does
    // not matter; the four-vertex polygon joins its corners in an order that makes two sides
    // cross.
    const std::pair<Figura, QString> casos[] = {
        {Rectangulo{0, 2}, medidas},
        {Circulo{-1}, medidas},
        {Circulo{nan}, medidas},
        {Trapecio{6, 4, 3, 3.2, std::numeric_limits<double>::infinity()}, medidas},
        {Triangulo{1, 2, 3}, triangulo},
        {Triangulo{3, 10, 2}, triangulo},
        {Poligono{{{0, 0}, {1, 1}}}, u"Un polígono necesita al menos 3 vértices."_s},
        {Poligono{{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}, u"El polígono se cruza a sí mismo: el área no es válida."_s},
    };
    for (const auto& [figura, mensaje] : casos)
        EXPECT_EQ(mensajeDe([&] { figureMeasures(figura); }), mensaje);
    // A trapezoid's sides are not compared with its height, and a polygon's coordinates may be zero or negative.
    EXPECT_EQ(figureMeasures(Trapecio{6, 4, 3, 1, 1}).area, 15);
    // Vertices (−1,−1), (1,−1) and (0,0) form a triangle with base 2 and height 1, so its area is
    // 1.
    EXPECT_EQ(figureMeasures(Poligono{{{-1, -1}, {1, -1}, {0, 0}}}).area, 1);
}

} // namespace
