/*
 * Turns an A-series sheet, its margins and an optional title block into the millimetres left for a
 * drawing, then relates that area to real metres through a scale's ratio. sheetSize reads the
 * portrait table and swaps sides for horizontal; usableArea builds on it, and realCoverage,
 * fitDrawing and minimumScale take its result as `util`. Results pass through redondear, so later
 * comparisons work on rounded figures. Bad input is refused with Error rather than carried on as a
 * number.
 */
#include "models/laminas.h"

#include "base/error.h"
#include "base/numeros.h"

#include <algorithm>
#include <cmath>

namespace vellisca {

using namespace Qt::StringLiterals;

const std::vector<FormatoLamina>& sheetFormats()
{
    static const std::vector<FormatoLamina> tabla = {
        {u"A0"_s, 841, 1189}, {u"A1"_s, 594, 841}, {u"A2"_s, 420, 594}, {u"A3"_s, 297, 420}, {u"A4"_s, 210, 297},
    };
    return tabla;
}

const Margenes& defaultMargins()
{
    static const Margenes margenes;
    return margenes;
}

QString claveOrientacion(Orientacion orientacion)
{
    return orientacion == Orientacion::vertical ? u"vertical"_s : u"horizontal"_s;
}

TamanoMm sheetSize(const QString& formato, Orientacion orientacion)
{
    for (const FormatoLamina& lamina : sheetFormats()) {
        if (lamina.clave != formato)
            continue;
        // The table holds portrait sizes, width below height; horizontal swaps them, so A3
        // horizontal gives 420 × 297.
        if (orientacion == Orientacion::vertical)
            return {lamina.ancho, lamina.alto};
        return {lamina.alto, lamina.ancho};
    }
    // Reached only when no key matches; the comparison is case-sensitive, so "a3" is unknown.
    throw Error(u"Formato de lámina desconocido: «%1»."_s.arg(formato));
}

namespace {

bool medidaValida(double mm)
{
    // NaN and infinities fail isfinite; zero is accepted, negatives are not.
    return std::isfinite(mm) && mm >= 0;
}

void comprobarDibujo(double anchoM, double altoM)
{
    // Written as a negated conjunction so that NaN, for which every comparison is false, is
    // refused too.
    if (!(std::isfinite(anchoM) && std::isfinite(altoM) && anchoM > 0 && altoM > 0))
        throw Error(u"Las medidas del dibujo deben ser mayores que cero."_s);
}

} // namespace

TamanoMm usableArea(const QString& formato, Orientacion orientacion, const Margenes& margenes, const Cajetin& cajetin)
{
    const TamanoMm lamina = sheetSize(formato, orientacion);
    // A title block of no number would leave a usable area of no number, shown as if it were fine; it is
    // refused like a margin.
    const bool conCajetin = cajetin.posicion != PosicionCajetin::ninguno;
    // The block's size is checked only when a block is placed, so a leftover size with position
    // ninguno is ignored.
    if (!medidaValida(margenes.superior) || !medidaValida(margenes.inferior) || !medidaValida(margenes.izquierdo) ||
        !medidaValida(margenes.derecho) || (conCajetin && !medidaValida(cajetin.tamano)))
        throw Error(u"Los márgenes deben ser números positivos."_s);
    double ancho = lamina.ancho - margenes.izquierdo - margenes.derecho;
    double alto = lamina.alto - margenes.superior - margenes.inferior;
    // Example: A4 vertical with the default margins leaves 210 − 25 − 10 = 175 by 297 − 10 − 10 =
    // 277; a 20 mm block on the right leaves 155 × 277.
    if (cajetin.posicion == PosicionCajetin::derecha)
        ancho -= cajetin.tamano;
    else if (cajetin.posicion == PosicionCajetin::abajo)
        alto -= cajetin.tamano;
    if (ancho <= 0 || alto <= 0)
        throw Error(u"Los márgenes y el cajetín ocupan toda la lámina."_s);
    return {redondear(ancho), redondear(alto)};
}

CoberturaReal realCoverage(const TamanoMm& util, const Scale& escala)
{
    const double razon = scaleRatio(escala);
    // scaleRatio is paper length per real length, so paper millimetres divided by it and by 1000
    // give real metres.
    return {redondear(util.ancho / razon / 1000), redondear(util.alto / razon / 1000)};
}

AjusteDibujo fitDrawing(double anchoM, double altoM, const Scale& escala, const TamanoMm& util)
{
    comprobarDibujo(anchoM, altoM);
    const double razon = scaleRatio(escala);
    AjusteDibujo ajuste;
    ajuste.anchoPapelMm = redondear(anchoM * 1000 * razon);
    ajuste.altoPapelMm = redondear(altoM * 1000 * razon);
    ajuste.cabe = ajuste.anchoPapelMm <= util.ancho && ajuste.altoPapelMm <= util.alto;
    ajuste.holguraAnchoMm = redondear(util.ancho - ajuste.anchoPapelMm);
    ajuste.holguraAltoMm = redondear(util.alto - ajuste.altoPapelMm);
    // Computed from the rounded paper sizes; above 100 when the drawing overflows the area.
    ajuste.ocupacion = redondear(ajuste.anchoPapelMm * ajuste.altoPapelMm / (util.ancho * util.alto) * 100);
    return ajuste;
}

EscalaMinima minimumScale(double anchoM, double altoM, const TamanoMm& util, const std::vector<double>& candidatos)
{
    comprobarDibujo(anchoM, altoM);
    EscalaMinima minima;
    // Both axes must fit, so the larger of the two needed denominators wins. Example: 40 m × 20 m
    // on 175 × 277 needs 40000 / 175 ≈ 228.57 and 20000 / 277 ≈ 72.2, giving 228.57.
    minima.denominadorMinimo = redondear(std::max(anchoM * 1000 / util.ancho, altoM * 1000 / util.alto));
    std::vector<double> ordenados = candidatos;
    // Sorted on a copy, so the first candidate at least as large is the smallest that fits; with
    // candidates 100 and 250 the example above suggests 250, and when none reaches it `sugerida`
    // stays empty.
    std::sort(ordenados.begin(), ordenados.end());
    for (const double candidato : ordenados) {
        if (candidato >= minima.denominadorMinimo) {
            minima.sugerida = candidato;
            break;
        }
    }
    return minima;
}

} // namespace vellisca
