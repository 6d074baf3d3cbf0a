/*
 * Computes area and perimeter with the formulas to show for each kind of figure. An
 * anonymous-namespace medir overload exists per variant alternative; figureMeasures dispatches to
 * it through std::visit and then trims both numbers with redondear. Each overload checks its input
 * first and throws Error with the message the screen shows instead of a result.
 */
#include "modules/calculadoras/modelo/figuras.h"

#include "base/error.h"
#include "base/numeros.h"
#include "models/geometria.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace vellisca {

using namespace Qt::StringLiterals;

namespace {

// Rejects NaN, infinities, zero and negatives alike; the area tab passes NaN for an empty field so
// it lands here.
void comprobarMedidas(std::initializer_list<double> medidas)
{
    for (const double medida : medidas)
        if (!(std::isfinite(medida) && medida > 0))
            throw Error(u"Las medidas deben ser números mayores que cero."_s);
}

MedidasFigura medir(const Rectangulo& f)
{
    comprobarMedidas({f.base, f.altura});
    return {f.base * f.altura, 2 * (f.base + f.altura), u"A = base × altura"_s, u"P = 2 × (base + altura)"_s};
}

MedidasFigura medir(const Triangulo& f)
{
    comprobarMedidas({f.a, f.b, f.c});
    std::array<double, 3> lados = {f.a, f.b, f.c};
    // Sorting leaves one test: the two shortest sides must exceed the longest. For 1, 2 and 3 the
    // sum equals 3, so a flat triangle is rejected too.
    std::sort(lados.begin(), lados.end());
    if (lados[0] + lados[1] <= lados[2])
        throw Error(u"Esos tres lados no forman un triángulo (la suma de dos lados debe superar al tercero)."_s);
    // Heron's rule: for sides 3, 4, 5, s = 6 and 6·3·2·1 = 36, so the area is 6 and the perimeter
    // 12.
    const double s = (f.a + f.b + f.c) / 2;
    // A nearly flat triangle can round the product a hair below zero; its area is then zero, not NaN.
    const double producto = std::max(0.0, s * (s - f.a) * (s - f.b) * (s - f.c));
    return {std::sqrt(producto), f.a + f.b + f.c, u"A = √(s(s−a)(s−b)(s−c)), s = (a+b+c)/2  (fórmula de Herón)"_s,
            u"P = a + b + c"_s};
}

MedidasFigura medir(const Circulo& f)
{
    comprobarMedidas({f.radio});
    return {std::numbers::pi * f.radio * f.radio, 2 * std::numbers::pi * f.radio, u"A = π × r²"_s,
            u"P = 2 × π × r"_s};
}

MedidasFigura medir(const Trapecio& f)
{
    comprobarMedidas({f.baseMayor, f.baseMenor, f.altura, f.ladoA, f.ladoB});
    return {(f.baseMayor + f.baseMenor) / 2 * f.altura, f.baseMayor + f.baseMenor + f.ladoA + f.ladoB,
            u"A = (B + b) ÷ 2 × h"_s, u"P = B + b + lado₁ + lado₂"_s};
}

MedidasFigura medir(const Poligono& f)
{
    // Coordinates are not passed through comprobarMedidas, since vertices may lie at zero or
    // negative positions.
    if (f.puntos.size() < 3)
        throw Error(u"Un polígono necesita al menos 3 vértices."_s);
    // The crossing test runs before the area, whose shoelace sum would silently cancel on a
    // crossed outline.
    if (selfIntersects(f.puntos))
        throw Error(u"El polígono se cruza a sí mismo: el área no es válida."_s);
    return {polygonArea(f.puntos), polylineLength(f.puntos, true),
            u"A = ½ |Σ (xᵢ·yᵢ₊₁ − xᵢ₊₁·yᵢ)|  (fórmula de Gauss)"_s, u"P = suma de los lados"_s};
}

} // namespace

MedidasFigura figureMeasures(const Figura& figura)
{
    // The generic lambda selects the medir overload by the alternative the variant holds.
    MedidasFigura medidas = std::visit([](const auto& f) { return medir(f); }, figura);
    medidas.area = redondear(medidas.area);
    medidas.perimetro = redondear(medidas.perimetro);
    return medidas;
}

} // namespace vellisca
