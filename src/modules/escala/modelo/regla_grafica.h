#pragma once

#include "models/escalas.h"

#include <QString>

#include <vector>

namespace vellisca {

// A scale bar: how long one segment is in reality and on paper.
struct ReglaGrafica {
    double tramoRealM = 0;
    double tramoPapelMm = 0;
    int tramos = 0;
    double largoPapelMm = 0;
};

// The bar as shapes in paper millimetres: the same shapes are painted on screen and written to SVG.
struct DibujoReglaGrafica {
    struct Tramo {
        double x, y, ancho, alto;
        bool oscuro; // filled #111 (even segments) or #fff
    };
    enum class Ancla { predeterminada, inicio, medio };
    struct Rotulo {
        double x, y, dx;
        double tamano;
        bool negrita;
        Ancla ancla;
        QString texto;
    };
    double anchoMm = 0;
    double altoMm = 0;
    std::vector<Tramo> tramos;
    std::vector<Rotulo> rotulos; // the tick labels, then the title
};

struct ReglaGraficaSvg {
    QString svg;
    double anchoMm = 0;
    double tramoRealM = 0;
    double tramoPapelMm = 0;
};

// The round segment length (1, 2, 2.5, 5 or 10 times a power of ten metres) nearest to what targetMm of paper
// stands for. Throws Error for an invalid scale.
ReglaGrafica graphicScale(const Scale& escala, int tramos = 5, double targetMm = 20);

// The shapes of a bar graphicScale gave for that scale; the scale only names the title.
DibujoReglaGrafica dibujoReglaGrafica(const Scale& escala, const ReglaGrafica& regla);

// The bar as an SVG document in real millimetres, ready to print at 100 %.
ReglaGraficaSvg graphicScaleSvg(const Scale& escala, int tramos = 5, double targetMm = 20);

// "regla-grafica-1-100.svg": the name offered when saving the bar.
QString nombreArchivoReglaGrafica(const Scale& escala);

} // namespace vellisca
