#pragma once

#include <QPointF>
#include <QString>

#include <variant>
#include <vector>

namespace vellisca {

// The figures of the area calculator; every measure is in one length unit of the caller's choice.
struct Rectangulo {
    double base = 0;
    double altura = 0;
};

struct Triangulo {
    double a = 0; // the three sides
    double b = 0;
    double c = 0;
};

struct Circulo {
    double radio = 0;
};

struct Trapecio {
    double baseMayor = 0;
    double baseMenor = 0;
    double altura = 0;
    double ladoA = 0;
    double ladoB = 0;
};

// The vertices in order; the polygon closes from the last back to the first.
struct Poligono {
    std::vector<QPointF> puntos;
};

using Figura = std::variant<Rectangulo, Triangulo, Circulo, Trapecio, Poligono>;

struct MedidasFigura {
    double area = 0;      // in the square of the input unit, trimmed
    double perimetro = 0; // in the input unit, trimmed
    QString formulaArea;
    QString formulaPerimetro;
};

// Area, perimeter and the formulas the screens show. Throws Error for a measure that is not a finite number
// above zero, three sides that make no triangle, and a polygon with fewer than three vertices or that crosses
// itself.
MedidasFigura figureMeasures(const Figura& figura);

} // namespace vellisca
