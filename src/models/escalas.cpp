/*
 * Holds the scale lists, builds, checks, formats and parses `a:b` scales, and converts lengths
 * between reality and paper. Each conversion first rejects a non-finite or negative length, then
 * converts units with `convertLength`, applies the ratio a ÷ b and passes the result through
 * `redondear`. The explain functions run the same conversion first, so they throw on the same
 * inputs before any text is built. The texts are Spanish and show lengths with up to 6 decimals
 * and scale terms with up to 4.
 */
#include "models/escalas.h"

#include "base/error.h"
#include "base/numeros.h"
#include "models/unidades.h"

#include <QRegularExpression>

#include <cassert>
#include <cmath>

namespace vellisca {

using namespace Qt::StringLiterals;

const std::vector<double>& presetScales()
{
    static const std::vector<double> lista = {10, 20, 25, 50, 75, 100, 200, 500};
    return lista;
}

const std::vector<double>& normalizedScales()
{
    static const std::vector<double> lista = {1,   2,   5,   10,  20,   25,   50,   75,   100,  125,
                                              200, 250, 500, 750, 1000, 2000, 2500, 5000, 10000};
    return lista;
}

// The denominator comes first and the numerator defaults to 1, so `makeScale(100)` is 1:100.
Scale makeScale(double denominador, double numerador)
{
    return {numerador, denominador};
}

bool isValidScale(const Scale& escala)
{
    // This rejects NaN, infinities, and zero or negative sides. The default `Scale` of 1:100
    // passes.
    return std::isfinite(escala.numerador) && std::isfinite(escala.denominador) && escala.numerador > 0 &&
           escala.denominador > 0;
}

double scaleRatio(const Scale& escala)
{
    if (!isValidScale(escala))
        throw Error(u"La escala debe tener números mayores que cero."_s);
    return escala.numerador / escala.denominador;
}

QString formatScale(const Scale& escala)
{
    return formatearNumero(escala.numerador, 4) + u':' + formatearNumero(escala.denominador, 4);
}

std::optional<Scale> parseScale(const QString& texto)
{
    QString limpio;
    // Whitespace is dropped anywhere and commas become dots: " 1,5 : 100 " becomes "1.5:100".
    for (const QChar c : texto.trimmed())
        if (!c.isSpace())
            limpio += c == u',' ? QChar(u'.') : c;
    // The pattern must match the whole text and allows no sign, exponent or leading dot, so a
    // negative value never matches. The separator is ':' or '/'.
    static const QRegularExpression forma(uR"(\A([0-9]+(?:\.[0-9]+)?)(?:[:/]([0-9]+(?:\.[0-9]+)?))?\z)"_s);
    const QRegularExpressionMatch partes = forma.match(limpio);
    if (!partes.hasMatch())
        return std::nullopt;
    // With two numbers the first is the numerator ("1.5:100"). A single number is the denominator,
    // so "125" is 1:125.
    const Scale escala = partes.hasCaptured(2)
                             ? makeScale(partes.captured(2).toDouble(), partes.captured(1).toDouble())
                             : makeScale(partes.captured(1).toDouble());
    // "0" and "1:0" match the pattern but fail here.
    if (!isValidScale(escala))
        return std::nullopt;
    return escala;
}

namespace {

// Zero passes this check; only `scaleFromMeasures` rejects a zero paper length itself.
void comprobarLongitud(double valor)
{
    if (!std::isfinite(valor))
        throw Error(u"Introduce un número válido."_s);
    if (valor < 0)
        throw Error(u"Una longitud no puede ser negativa."_s);
}

} // namespace

double realToPlan(double valor, const QString& unidad, const Scale& escala, const QString& unidadSalida)
{
    comprobarLongitud(valor);
    // For 5 m shown in mm at 1:100: 5000 × 0.01 = 50 mm.
    return redondear(convertLength(valor, unidad, unidadSalida) * scaleRatio(escala));
}

double planToReal(double valor, const QString& unidad, const Scale& escala, const QString& unidadSalida)
{
    comprobarLongitud(valor);
    // For 50 mm read back in m at 1:100: 0.05 ÷ 0.01 = 5 m.
    return redondear(convertLength(valor, unidad, unidadSalida) / scaleRatio(escala));
}

double scaleFromMeasures(double papel, const QString& unidadPapel, double real, const QString& unidadReal)
{
    comprobarLongitud(papel);
    comprobarLongitud(real);
    if (papel == 0)
        throw Error(u"La medida en el plano debe ser mayor que cero."_s);
    // Both lengths are converted to mm so the units cancel. For 5 cm on paper and 10 m real: 10000
    // ÷ 50 = 200, so 1:200.
    return redondear(convertLength(real, unidadReal, u"mm"_s) / convertLength(papel, unidadPapel, u"mm"_s));
}

namespace {

QString medida(double x)
{
    return formatearNumero(x, 6);
}

QString termino(double x)
{
    return formatearNumero(x, 4);
}

} // namespace

Explicacion explainRealToPlan(double valor, const QString& unidad, const Scale& escala, const QString& unidadSalida)
{
    // This is computed first so that invalid input throws before any text is built.
    const double plano = realToPlan(valor, unidad, escala, unidadSalida);
    const double convertido = convertLength(valor, unidad, unidadSalida);
    const QString v = medida(valor), o = medida(convertido), s = medida(plano);
    const QString a = termino(escala.numerador), b = termino(escala.denominador);
    Explicacion explicacion;
    explicacion.formula = u"medida en el plano = medida real × (a ÷ b)"_s;
    explicacion.pasos << (unidad == unidadSalida
                              ? u"1. La medida real ya está en %1: %2 %1"_s.arg(unidadSalida, v)
                              : u"1. Pasar la medida real a %1: %2 %3 = %4 %1"_s.arg(unidadSalida, v, unidad, o));
    // For a scale 1:b the multiplication by 1 is left out of the step text.
    explicacion.pasos << (escala.numerador == 1
                              ? u"2. Dividir entre el denominador de la escala: %1 ÷ %2 = %3 %4"_s.arg(o, b, s, unidadSalida)
                              : u"2. Multiplicar por %1 y dividir entre %2: %3 × %1 ÷ %2 = %4 %5"_s.arg(a, b, o, s,
                                                                                                     unidadSalida));
    explicacion.resumen =
        u"A escala %1, %2 %3 reales se dibujan con %4 %5."_s.arg(formatScale(escala), v, unidad, s, unidadSalida);
    return explicacion;
}

Explicacion explainPlanToReal(double valor, const QString& unidad, const Scale& escala, const QString& unidadSalida)
{
    const double real = planToReal(valor, unidad, escala, unidadSalida);
    const double convertido = convertLength(valor, unidad, unidadSalida);
    const QString v = medida(valor), o = medida(convertido), s = medida(real);
    const QString a = termino(escala.numerador), b = termino(escala.denominador);
    Explicacion explicacion;
    explicacion.formula = u"medida real = medida en el plano × (b ÷ a)"_s;
    explicacion.pasos << (unidad == unidadSalida
                              ? u"1. La medida del plano ya está en %1: %2 %1"_s.arg(unidadSalida, v)
                              : u"1. Pasar la medida del plano a %1: %2 %3 = %4 %1"_s.arg(unidadSalida, v, unidad, o));
    // The arguments are passed as b, a here, so the step reads "× b ÷ a", the inverse of
    // real-to-plan.
    explicacion.pasos << (escala.numerador == 1
                              ? u"2. Multiplicar por el denominador de la escala: %1 × %2 = %3 %4"_s.arg(o, b, s,
                                                                                                      unidadSalida)
                              : u"2. Multiplicar por %1 y dividir entre %2: %3 × %1 ÷ %2 = %4 %5"_s.arg(b, a, o, s,
                                                                                                     unidadSalida));
    explicacion.resumen = u"A escala %1, %2 %3 medidos en el plano equivalen a %4 %5 reales."_s.arg(
        formatScale(escala), v, unidad, s, unidadSalida);
    return explicacion;
}

// The strict `<` keeps the earlier element on a tie. For x = 15 with 10 and 20 in the list, both
// are 5 away, so 10 is returned.
double nearestScale(double x, const std::vector<double>& lista)
{
    assert(!lista.empty());
    double mejor = lista.front();
    for (const double candidato : lista)
        if (std::fabs(candidato - x) < std::fabs(mejor - x))
            mejor = candidato;
    return mejor;
}

} // namespace vellisca
