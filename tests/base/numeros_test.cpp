/*
 * Checks the number helpers. redondear keeps 12 significant digits, and redondearA rounds to a
 * number of decimals with halves toward +infinity. formatearNumero writes comma grouping and drops
 * trailing zeros. leerNumero reads user input with a comma or dot decimal. numeroComoTexto writes
 * the form a user would type back. A value that is not finite passes through redondear unchanged,
 * and formatearNumero shows it as an em dash.
 */
#include "base/numeros.h"

#include "impresion_qt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vellisca;

namespace {

constexpr double infinito = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Redondear, QuitaElRuidoDeComaFlotante)
{
    struct Caso {
        double entrada;
        double esperado;
    };
    // 1e-20 stays as it is because the rounding counts significant digits, not decimal places; 1/3
    // keeps twelve 3s.
    const Caso casos[] = {
        {0.1 + 0.2, 0.3},
        {1e-20, 1e-20},
        {0, 0},
        {-0.1 - 0.2, -0.3},
        {1.0 / 3.0, 0.333333333333},
        {2.0 / 3.0, 0.666666666667},
        {123456789.123456789, 123456789.123},
        {1.1 * 1.1, 1.21},
        // exact tie at the 13th digit goes to the larger magnitude
        {123456789012.5, 123456789013},
        {-123456789012.5, -123456789013},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(redondear(caso.entrada), caso.esperado) << caso.entrada;
}

TEST(Redondear, DejaIgualLoNoFinito)
{
    EXPECT_EQ(redondear(infinito), infinito);
    EXPECT_EQ(redondear(-infinito), -infinito);
    EXPECT_TRUE(std::isnan(redondear(nan)));
}

TEST(RedondearA, MitadesHaciaMasInfinito)
{
    struct Caso {
        double x;
        int decimales;
        double esperado;
    };
    // Halves go up even below zero: -0.5 becomes 0 and -2.5 becomes -2.
    const Caso casos[] = {{0.5, 0, 1}, {-0.5, 0, 0}, {2.5, 0, 3}, {-2.5, 0, -2}, {0.125, 2, 0.13},
                          {-0.125, 2, -0.12}, {1.2345, 3, 1.235}, {7, 2, 7}};
    for (const Caso& caso : casos)
        EXPECT_DOUBLE_EQ(redondearA(caso.x, caso.decimales), caso.esperado) << caso.x << " a " << caso.decimales;
}

TEST(FormatearNumero, FormaPeruana)
{
    struct Caso {
        double x;
        int decimales;
        const char* esperado;
    };
    // Grouping starts at five integer digits: "1234.5" has no comma, while "12,345.68" does.
    // 99999.999 rounds to 100000.00 and shows as "100,000". -0.001 shows as "0", with no minus
    // sign.
    const Caso casos[] = {
        {1234.5, 2, "1234.5"},
        {12345.678, 2, "12,345.68"},
        {2.0, 2, "2"},
        {1234567.891, 1, "1,234,567.9"},
        {99999.999, 2, "100,000"},
        {-12345.5, 0, "-12,345"}, // halves go toward +infinity, also below zero
        {-12345.6, 0, "-12,346"},
        {-0.001, 2, "0"},
        {0.125, 2, "0.13"},
        {0.1 + 0.2, 2, "0.3"},
        {1.5, 0, "2"},
        {3.14159, 4, "3.1416"},
        {1e21, 0, "1,000,000,000,000,000,000,000"},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(formatearNumero(caso.x, caso.decimales), QString::fromUtf8(caso.esperado)) << caso.x;
}

TEST(FormatearNumero, NoFinitoEsRaya)
{
    EXPECT_EQ(formatearNumero(infinito), QStringLiteral("—"));
    EXPECT_EQ(formatearNumero(nan), QStringLiteral("—"));
}

TEST(LeerNumero, AceptaComaOPuntoYEspacios)
{
    struct Caso {
        const char* texto;
        double esperado;
    };
    // Spaces serve as thousands separators and the ends are trimmed, including tabs and
    // non-breaking spaces. Underflow such as 1e-400 reads as 0, while overflow such as 1e400 is
    // rejected in the next test.
    const Caso casos[] = {
        {" 1 234,5 ", 1234.5}, {"2e3", 2000}, {".5", 0.5}, {"1,5", 1.5}, {"1.5", 1.5}, {"-3", -3},
        {"+4", 4}, {"-.25", -0.25}, {"7.", 7}, {"1E-2", 0.01}, {"\t8\u00a0", 8}, {"1e-400", 0},
    };
    for (const Caso& caso : casos) {
        const auto valor = leerNumero(QString::fromUtf8(caso.texto));
        ASSERT_TRUE(valor.has_value()) << caso.texto;
        EXPECT_DOUBLE_EQ(*valor, caso.esperado) << caso.texto;
    }
}

TEST(LeerNumero, RechazaLoQueNoEsNumero)
{
    // More than one decimal mark, a comma mixed with a dot, a hex prefix and the words Infinity or
    // NaN are all rejected.
    for (const char* texto : {"1,2,3", "abc", "", "   ", "1.2.3", "1e", "e5", "--1", "1e400", "0x10", "Infinity",
                              "NaN", ".", "-", "1,2.3"})
        EXPECT_FALSE(leerNumero(QString::fromUtf8(texto)).has_value()) << texto;
}

TEST(NumeroComoTexto, FormaQueElUsuarioEscribe)
{
    struct Caso {
        double x;
        const char* esperado;
    };
    // The exponent form appears from 1e21 upward and below 1e-7: 1e-7 is written out in full, but
    // 1e-8 becomes "1e-8".
    const Caso casos[] = {{1.5, "1.5"}, {100, "100"}, {0, "0"}, {-2.25, "-2.25"}, {1000000, "1000000"},
                          {1e21, "1e+21"}, {1e-7, "0.0000001"}, {1e-8, "1e-8"}};
    for (const Caso& caso : casos)
        EXPECT_EQ(numeroComoTexto(caso.x), QString::fromUtf8(caso.esperado));
}

} // namespace
