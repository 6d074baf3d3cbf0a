/*
 * Tests scale parsing, formatting, conversion between real and plan lengths, and finding a scale
 * from two measures. A Scale built with makeScale(denominator, numerator) is shown as
 * "numerator:denominator". Invalid scales or lengths are reported by throwing with a user message,
 * which mensajeDe reads back. Conversions also return a step-by-step explanation whose wording is
 * checked exactly.
 */
#include "impresion_qt.h"

#include "base/error.h"
#include "mensaje_error.h"
#include "models/escalas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vellisca;
using namespace Qt::StringLiterals;

namespace {

TEST(Escala, LeerEscala)
{
    struct Caso {
        const char* texto;
        std::optional<Scale> esperada;
    };
    // A bare number is the denominator, and ":" or "/" separate the two sides with spaces allowed.
    // A comma marks decimals, so "1,5:100" is makeScale(100, 1.5), and "2:1" is makeScale(1, 2).
    // Zero, empty sides, negatives, a trailing dot, exponents and a third part are rejected.
    const Caso casos[] = {
        {"125", makeScale(125)},
        {"1:125", makeScale(125)},
        {"1/125", makeScale(125)},
        {" 1 : 50 ", makeScale(50)},
        {"1,5:100", makeScale(100, 1.5)},
        {"2:1", makeScale(1, 2)},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"1:0", std::nullopt},
        {":100", std::nullopt},
        {"1:", std::nullopt},
        {"-1:100", std::nullopt},
        {"1.:100", std::nullopt},
        {"1e2", std::nullopt},
        {"1:2:3", std::nullopt},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(parseScale(QString::fromUtf8(caso.texto)), caso.esperada) << caso.texto;
}

TEST(Escala, FormatoYValidez)
{
    EXPECT_EQ(formatScale(makeScale(100)), u"1:100"_s);
    EXPECT_EQ(formatScale(makeScale(100, 1.5)), u"1.5:100"_s);
    // The ratio is numerator over denominator: 1/100 = 0.01.
    EXPECT_EQ(scaleRatio(makeScale(100)), 0.01);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A zero denominator, a zero numerator, a negative, NaN and infinity all fail the check, and
    // scaleRatio throws for each.
    for (const Scale& mala : {makeScale(0), makeScale(100, 0), makeScale(-5), makeScale(nan), makeScale(INFINITY)}) {
        EXPECT_FALSE(isValidScale(mala));
        EXPECT_EQ(mensajeDe([&] { scaleRatio(mala); }), u"La escala debe tener números mayores que cero."_s);
    }
}

TEST(Escala, ConversionesConSuExplicacion)
{
    struct Caso {
        bool alPlano;
        double valor;
        const char* unidad;
        Scale escala;
        const char* salida;
        double resultado;
        const char* paso1;
        const char* paso2;
        const char* resumen;
    };
    // First case: 5 m at 1:100 is 500 cm, and 500 ÷ 100 = 5 cm on the plan. When the numerator is
    // not 1, step 2 multiplies by it and divides by the denominator: 30 cm at 2:1 gives 30 × 2 ÷ 1
    // = 60 cm. When the input is already in the output unit, step 1 says so. Large values use
    // thousands separators in the text.
    const Caso casos[] = {
        {true, 5, "m", makeScale(100), "cm", 5, "1. Pasar la medida real a cm: 5 m = 500 cm",
         "2. Dividir entre el denominador de la escala: 500 ÷ 100 = 5 cm",
         "A escala 1:100, 5 m reales se dibujan con 5 cm."},
        {false, 3.2, "cm", makeScale(50), "m", 1.6, "1. Pasar la medida del plano a m: 3.2 cm = 0.032 m",
         "2. Multiplicar por el denominador de la escala: 0.032 × 50 = 1.6 m",
         "A escala 1:50, 3.2 cm medidos en el plano equivalen a 1.6 m reales."},
        {true, 30, "cm", makeScale(1, 2), "cm", 60, "1. La medida real ya está en cm: 30 cm",
         "2. Multiplicar por 2 y dividir entre 1: 30 × 2 ÷ 1 = 60 cm", "A escala 2:1, 30 cm reales se dibujan con 60 cm."},
        {false, 60, "mm", makeScale(1, 2), "mm", 30, "1. La medida del plano ya está en mm: 60 mm",
         "2. Multiplicar por 1 y dividir entre 2: 60 × 1 ÷ 2 = 30 mm",
         "A escala 2:1, 60 mm medidos en el plano equivalen a 30 mm reales."},
        {true, 12345.5, "m", makeScale(100, 1.5), "mm", 185182.5,
         "1. Pasar la medida real a mm: 12,345.5 m = 12,345,500 mm",
         "2. Multiplicar por 1.5 y dividir entre 100: 12,345,500 × 1.5 ÷ 100 = 185,182.5 mm",
         "A escala 1.5:100, 12,345.5 m reales se dibujan con 185,182.5 mm."},
    };
    for (const Caso& caso : casos) {
        const QString unidad = QString::fromLatin1(caso.unidad), salida = QString::fromLatin1(caso.salida);
        const double resultado = caso.alPlano ? realToPlan(caso.valor, unidad, caso.escala, salida)
                                              : planToReal(caso.valor, unidad, caso.escala, salida);
        const Explicacion explicacion = caso.alPlano ? explainRealToPlan(caso.valor, unidad, caso.escala, salida)
                                                     : explainPlanToReal(caso.valor, unidad, caso.escala, salida);
        EXPECT_EQ(resultado, caso.resultado) << caso.resumen;
        EXPECT_EQ(explicacion.pasos, QStringList({QString::fromUtf8(caso.paso1), QString::fromUtf8(caso.paso2)}));
        EXPECT_EQ(explicacion.resumen, QString::fromUtf8(caso.resumen));
        EXPECT_EQ(explicacion.formula, caso.alPlano ? u"medida en el plano = medida real × (a ÷ b)"_s
                                                    : u"medida real = medida en el plano × (b ÷ a)"_s);
    }
}

TEST(Escala, MedidasNoValidas)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QString m = u"m"_s;
    const Scale escala = makeScale(100);
    // NaN and infinity are rejected as non-numbers before the sign check. A negative value gets
    // its own message.
    EXPECT_EQ(mensajeDe([&] { realToPlan(nan, m, escala, m); }), u"Introduce un número válido."_s);
    EXPECT_EQ(mensajeDe([&] { planToReal(INFINITY, m, escala, m); }), u"Introduce un número válido."_s);
    EXPECT_EQ(mensajeDe([&] { realToPlan(-1, m, escala, m); }), u"Una longitud no puede ser negativa."_s);
    EXPECT_EQ(mensajeDe([&] { explainPlanToReal(-1, m, escala, m); }), u"Una longitud no puede ser negativa."_s);
    EXPECT_EQ(mensajeDe([&] { realToPlan(1, m, makeScale(0), m); }), u"La escala debe tener números mayores que cero."_s);
    // A zero plan measure cannot yield a scale, since the denominator would divide by it.
    EXPECT_EQ(mensajeDe([&] { scaleFromMeasures(0, m, 5, m); }), u"La medida en el plano debe ser mayor que cero."_s);
    EXPECT_EQ(mensajeDe([&] { scaleFromMeasures(1, m, -5, m); }), u"Una longitud no puede ser negativa."_s);
}

TEST(Escala, EscalaDesdeDosMedidasYLaNormalizadaMasCercana)
{
    // 2.5 cm on the plan for 2.5 m = 250 cm real gives 250 ÷ 2.5 = 100.
    EXPECT_EQ(scaleFromMeasures(2.5, u"cm"_s, 2.5, u"m"_s), 100);
    // 250 ÷ 2.4 = 104.1666…, kept to nine decimals, whose nearest standard scale is 100.
    const double n = scaleFromMeasures(2.4, u"cm"_s, 2.5, u"m"_s);
    EXPECT_EQ(n, 104.166666667);
    EXPECT_EQ(nearestScale(n, normalizedScales()), 100);
    // A plan measure larger than the real one gives a denominator below 1: 2.5 ÷ 5 = 0.5.
    EXPECT_EQ(scaleFromMeasures(5, u"cm"_s, 2.5, u"cm"_s), 0.5);
    // Halfway between 100 and 125, and between 1 and 2: the earlier entry wins.
    EXPECT_EQ(nearestScale(112.5, normalizedScales()), 100);
    EXPECT_EQ(nearestScale(1.5, normalizedScales()), 1);
    // A value far above the list resolves to 10000.
    EXPECT_EQ(nearestScale(1e9, normalizedScales()), 10000);
}

} // namespace
