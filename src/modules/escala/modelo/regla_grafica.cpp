/*
 * Builds a scale bar for a plan scale in three steps, each feeding the next. graphicScale picks a
 * round segment length. dibujoReglaGrafica lays that bar out as rectangles and labels in paper
 * millimetres. graphicScaleSvg writes those same shapes as SVG text, so positions and sizes are
 * defined in one place. nombreArchivoReglaGrafica names the file from the scale's denominator.
 */
#include "modules/escala/modelo/regla_grafica.h"

#include "base/numeros.h"
#include "files/escritor_svg.h"

#include <cmath>

namespace vellisca {

using namespace Qt::StringLiterals;
using Ancla = DibujoReglaGrafica::Ancla;

namespace {

// Blank space at each end of the bar, so the drawing's width is the bar's length plus 12 mm.
constexpr double margenMm = 6;
constexpr double altoSvgMm = 22;
const QString familia = u"Arial, sans-serif"_s;

} // namespace

// scaleRatio is used as paper length per real length. Example with a ratio of 0.01 and 20 mm:
// buscado is 20 / 0.01 / 1000 = 2 m, orden is 1, and 2 is the closest candidate. That gives 20 mm
// of paper per segment, or 100 mm for 5 segments. On a tie the strict comparison keeps the smaller
// candidate: for 1.5 m the result is 1, not 2.
ReglaGrafica graphicScale(const Scale& escala, int tramos, double targetMm)
{
    const double razon = scaleRatio(escala);
    const double buscado = targetMm / razon / 1000;
    const double orden = std::pow(10.0, std::floor(std::log10(buscado)));
    double elegido = orden;
    for (const double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        const double candidato = factor * orden;
        if (std::fabs(candidato - buscado) < std::fabs(elegido - buscado))
            elegido = candidato;
    }
    ReglaGrafica regla;
    regla.tramoRealM = redondear(elegido);
    // Paper length is derived from the rounded real length, so the printed segment matches the
    // length written on its label.
    regla.tramoPapelMm = redondear(regla.tramoRealM * 1000 * razon);
    regla.tramos = tramos;
    regla.largoPapelMm = redondear(regla.tramoPapelMm * tramos);
    return regla;
}

DibujoReglaGrafica dibujoReglaGrafica(const Scale& escala, const ReglaGrafica& regla)
{
    const int tramos = regla.tramos;
    DibujoReglaGrafica dibujo;
    dibujo.anchoMm = regla.largoPapelMm + 2 * margenMm;
    dibujo.altoMm = altoSvgMm;
    for (int i = 0; i < tramos; ++i)
        dibujo.tramos.push_back({margenMm + i * regla.tramoPapelMm, 10, regla.tramoPapelMm, 4, i % 2 == 0});

    // Below one metre the labels count in centimetres. With 0.5 m segments they read 0, 50, 100,
    // and the unit is written only after the last label.
    const bool enCentimetros = regla.tramoRealM < 1;
    // The loop runs to tramos inclusive, giving one label per tick: one more label than there are
    // segments.
    for (int i = 0; i <= tramos; ++i) {
        const bool ultimo = i == tramos;
        const double valor = enCentimetros ? i * regla.tramoRealM * 100 : i * regla.tramoRealM;
        QString texto = formatearNumero(valor, 2);
        if (ultimo)
            texto += enCentimetros ? u" cm"_s : u" m"_s;
        // The last label starts at its tick so that it never runs past the bar's end.
        dibujo.rotulos.push_back({margenMm + i * regla.tramoPapelMm, 8.5, ultimo ? -0.8 : 0, 2.6, false,
                                  ultimo ? Ancla::inicio : Ancla::medio, texto});
    }
    // The title goes last, after all tick labels, in bold and with the default anchor.
    dibujo.rotulos.push_back(
        {margenMm, 19, 0, 3, true, Ancla::predeterminada, u"ESCALA "_s + formatScale(escala)});
    return dibujo;
}

ReglaGraficaSvg graphicScaleSvg(const Scale& escala, int tramos, double targetMm)
{
    const ReglaGrafica regla = graphicScale(escala, tramos, targetMm);
    const DibujoReglaGrafica dibujo = dibujoReglaGrafica(escala, regla);
    const auto n = &EscritorSvg::numero;

    EscritorSvg svg({{u"width"_s, n(dibujo.anchoMm) + u"mm"_s},
                     {u"height"_s, n(dibujo.altoMm) + u"mm"_s},
                     {u"viewBox"_s, u"0 0 %1 %2"_s.arg(n(dibujo.anchoMm), n(dibujo.altoMm))}});
    for (const auto& tramo : dibujo.tramos)
        svg.vacio(u"rect"_s, {{u"x"_s, n(tramo.x)},
                              {u"y"_s, n(tramo.y)},
                              {u"width"_s, n(tramo.ancho)},
                              {u"height"_s, n(tramo.alto)},
                              {u"fill"_s, tramo.oscuro ? u"#111"_s : u"#fff"_s},
                              {u"stroke"_s, u"#111"_s},
                              {u"stroke-width"_s, u"0.25"_s}});
    for (const auto& rotulo : dibujo.rotulos) {
        EscritorSvg::Atributos atributos{{u"x"_s, n(rotulo.x)}, {u"y"_s, n(rotulo.y)}};
        // dx is written only when nonzero, so middle-anchored labels carry no offset attribute.
        if (rotulo.dx != 0)
            atributos.push_back({u"dx"_s, n(rotulo.dx)});
        atributos.push_back({u"font-size"_s, n(rotulo.tamano)});
        if (rotulo.negrita)
            atributos.push_back({u"font-weight"_s, u"bold"_s});
        atributos.push_back({u"font-family"_s, familia});
        // With the default anchor no text-anchor is written, and SVG's own default, start,
        // applies.
        if (rotulo.ancla != Ancla::predeterminada)
            atributos.push_back({u"text-anchor"_s, rotulo.ancla == Ancla::medio ? u"middle"_s : u"start"_s});
        svg.conTexto(u"text"_s, atributos, rotulo.texto);
    }
    return {svg.texto(), dibujo.anchoMm, regla.tramoRealM, regla.tramoPapelMm};
}

QString nombreArchivoReglaGrafica(const Scale& escala)
{
    // The denominator alone forms the name, so 1:100 gives the "1-100" form.
    return u"regla-grafica-1-%1.svg"_s.arg(numeroComoTexto(escala.denominador));
}

} // namespace vellisca
