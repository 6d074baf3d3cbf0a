/*
 * Checks the slope, ramp and stair calculations against hand-worked figures. Most results are
 * compared exactly, or through formatearNumero at the decimals the screen shows, so any rounding
 * noise the model leaves in would fail the test. Every rejected input is checked by the exact
 * message it throws, read through mensajeDe. The stair cases also check the formula text the model
 * builds from its own intermediate numbers.
 */
#include "impresion_qt.h"

#include "base/error.h"
#include "base/numeros.h"
#include "mensaje_error.h"
#include "modules/calculadoras/modelo/escalera.h"
#include "modules/calculadoras/modelo/pendiente.h"
#include "modules/calculadoras/modelo/rampa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace vellisca;

namespace {

// Non-finite inputs, used to show that validation rejects them as well as negatives and zeros.
constexpr double infinito = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The message a calculation throws, or empty when it does not throw.
TEST(Pendientes, EquivalenciasComoSeMuestran)
{
    // One way of reaching a slope, with the three readings the screen would show for it.
    struct Caso {
        const char* nombre;
        std::function<Pendiente()> calcular;
        const char* porcentaje; // as shown: at most 3 decimals
        const char* grados;     // at most 3 decimals
        const char* relacion;   // at most 2 decimals; "—" when flat
    };
    // Worked example: 8 % gives atan(0.08) ≈ 4.574° and a 1:n ratio of n = 100 ÷ 8 = 12.5; a 0.3 m
    // rise over 4 m gives 0.3 ÷ 4 = 7.5 % and n = 4 ÷ 0.3 ≈ 13.33.
    const Caso casos[] = {
        {"8 %", [] { return slopeOf(8); }, "8", "4.574", "12.5"},
        {"plana", [] { return slopeOf(0); }, "0", "0", "—"},
        {"45°", [] { return slopeFromAngle(45); }, "100", "45", "1"},
        {"0.3 m en 4 m", [] { return slopeFromRise(0.3, 4); }, "7.5", "4.289", "13.33"},
        {"1:12.5", [] { return slopeFromRatio(12.5); }, "8", "4.574", "12.5"},
        {"desnivel nulo", [] { return slopeFromRise(0, 4); }, "0", "0", "—"},
    };
    for (const Caso& caso : casos) {
        const Pendiente pendiente = caso.calcular();
        EXPECT_EQ(formatearNumero(pendiente.porcentaje, 3), QString::fromUtf8(caso.porcentaje)) << caso.nombre;
        EXPECT_EQ(formatearNumero(pendiente.grados, 3), QString::fromUtf8(caso.grados)) << caso.nombre;
        // The ratio is compared as formatted text, so a flat slope's infinite n must render as the
        // dash rather than as a number.
        EXPECT_EQ(formatearNumero(pendiente.relacion, 2), QString::fromUtf8(caso.relacion)) << caso.nombre;
    }
}

TEST(Pendientes, ResultadosRecortadosSinRuidoDeComaFlotante)
{
    // tan(45°) is 0.9999999999999999 in floating point; trimming gives the exact figures back.
    const Pendiente pendiente = slopeFromAngle(45);
    EXPECT_EQ(pendiente.porcentaje, 100);
    EXPECT_EQ(pendiente.grados, 45);
    EXPECT_EQ(pendiente.relacion, 1);
    // A flat slope is not an error: its 1:n ratio is infinite.
    EXPECT_EQ(slopeOf(0).relacion, infinito);
}

TEST(Pendientes, ValoresRechazados)
{
    // The message texts must match character for character, accents and symbols included.
    const QString negativa = QStringLiteral("La pendiente debe ser un número mayor o igual que cero.");
    const QString angulo = QStringLiteral("El ángulo debe estar entre 0° y 90° (sin incluir 90°).");
    const QString relacion = QStringLiteral("En la relación 1:n, n debe ser mayor que cero.");
    const QString medidas = QStringLiteral("El desnivel debe ser ≥ 0 y la longitud horizontal mayor que cero.");
    struct Caso {
        const char* nombre;
        std::function<void()> calcular;
        QString mensaje;
    };
    const Caso casos[] = {
        {"negativa", [] { slopeOf(-1); }, negativa},
        {"no numérica", [] { slopeOf(nan); }, negativa},
        {"infinita", [] { slopeOf(infinito); }, negativa},
        {"90°", [] { slopeFromAngle(90); }, angulo},
        {"ángulo negativo", [] { slopeFromAngle(-1); }, angulo},
        {"casi 90°", [] { slopeFromAngle(89.999); }, sinError},
        {"1:0", [] { slopeFromRatio(0); }, relacion},
        {"1:-2", [] { slopeFromRatio(-2); }, relacion},
        {"desnivel negativo", [] { slopeFromRise(-0.1, 4); }, medidas},
        {"sin horizontal", [] { slopeFromRise(0.3, 0); }, medidas},
        {"desnivel no numérico", [] { slopeFromRise(nan, 4); }, medidas},
    };
    // Each case must throw exactly its message; an angle just under 90° must not throw at all.
    for (const Caso& caso : casos)
        EXPECT_EQ(mensajeDe(caso.calcular), caso.mensaje) << caso.nombre;
}

TEST(Rampas, LongitudesYErrores)
{
    // Horizontal run is rise ÷ (percent ÷ 100) = 0.6 ÷ 0.08 = 7.5; the sloped length is √(7.5² +
    // 0.6²) = √56.61 ≈ 7.524.
    const Rampa rampa = rampLength(0.6, 8);
    EXPECT_EQ(rampa.horizontal, 7.5);
    EXPECT_EQ(formatearNumero(rampa.inclinada, 3), QStringLiteral("7.524"));

    const Rampa empinada = rampLength(1, 100);
    EXPECT_EQ(empinada.horizontal, 1);
    // At 100 % the run equals the rise, and the sloped length is √2 trimmed by the same redondear
    // the model applies.
    EXPECT_EQ(empinada.inclinada, redondear(std::sqrt(2.0)));

    const QString mensaje = QStringLiteral("El desnivel y la pendiente deben ser mayores que cero.");
    // Zero, as well as NaN, is refused for both the rise and the slope.
    EXPECT_EQ(mensajeDe([] { rampLength(0, 8); }), mensaje);
    EXPECT_EQ(mensajeDe([] { rampLength(0.6, 0); }), mensaje);
    EXPECT_EQ(mensajeDe([] { rampLength(nan, 8); }), mensaje);
}

TEST(Escaleras, TramosPorLaReglaDeBlondel)
{
    // Expected flight figures, compared exactly since the model trims them.
    struct Caso {
        DatosEscalera datos;
        double contrapasos, pasos, contrapaso, paso, blondel, longitud;
        const char* angulo; // as shown: at most 2 decimals
        const char* formula;
    };
    // Worked rule: n = ⌈height ÷ target riser⌉, riser c = height ÷ n, tread p = Blondel − 2c,
    // treads = n − 1, run = treads × p, angle = atan(c ÷ p); for 270 cm this gives 15, 18, 27, 14
    // and 378, and atan(18 ÷ 27) ≈ 33.69°.
    const Caso casos[] = {
        // 270 ÷ 18 is exactly 15: the flight must not get a sixteenth riser from floating-point noise
        {{270, 18, 63}, 15, 14, 18, 27, 63, 378, "33.69",
         "n = ⌈270 ÷ 18⌉ = 15 contrapasos · c = 270 ÷ 15 = 18 cm · p = 63 − 2 × 18 = 27 cm"},
        {{280, 18, 63}, 16, 15, 17.5, 28, 63, 420, "32.01",
         "n = ⌈280 ÷ 18⌉ = 16 contrapasos · c = 280 ÷ 16 = 17.5 cm · p = 63 − 2 × 17.5 = 28 cm"},
        // 0.3 ÷ 0.1 is 2.9999999999999996 before trimming
        {{0.3, 0.1, 1}, 3, 2, 0.1, 0.8, 1, 1.6, "7.13",
         "n = ⌈0.3 ÷ 0.1⌉ = 3 contrapasos · c = 0.3 ÷ 3 = 0.1 cm · p = 1 − 2 × 0.1 = 0.8 cm"},
        // a single riser: no tread, no length
        {{15, 18, 63}, 1, 0, 15, 33, 63, 0, "24.44",
         "n = ⌈15 ÷ 18⌉ = 1 contrapasos · c = 15 ÷ 1 = 15 cm · p = 63 − 2 × 15 = 33 cm"},
    };
    for (const Caso& caso : casos) {
        const Escalera escalera = stairOf(caso.datos);
        // The expected formula doubles as the failure label, so a failing case names its own
        // flight.
        const QString nombre = QString::fromUtf8(caso.formula);
        EXPECT_EQ(escalera.contrapasos, caso.contrapasos) << nombre.toStdString();
        EXPECT_EQ(escalera.pasos, caso.pasos) << nombre.toStdString();
        EXPECT_EQ(escalera.contrapaso, caso.contrapaso) << nombre.toStdString();
        EXPECT_EQ(escalera.paso, caso.paso) << nombre.toStdString();
        EXPECT_EQ(escalera.blondel, caso.blondel) << nombre.toStdString();
        EXPECT_EQ(escalera.longitudHorizontal, caso.longitud) << nombre.toStdString();
        EXPECT_EQ(formatearNumero(escalera.angulo, 2), QString::fromUtf8(caso.angulo)) << nombre.toStdString();
        EXPECT_EQ(escalera.formula, nombre);
    }
}

TEST(Escaleras, MedidasRechazadas)
{
    const QString medidas = QStringLiteral("Todas las medidas deben ser mayores que cero.");
    const QString negativo = QStringLiteral(
        "Con esos valores el paso sería negativo: aumenta el objetivo de Blondel o reduce el contrapaso.");
    EXPECT_EQ(mensajeDe([] { stairOf({0, 18, 63}); }), medidas);
    EXPECT_EQ(mensajeDe([] { stairOf({270, -18, 63}); }), medidas);
    EXPECT_EQ(mensajeDe([] { stairOf({270, 18, nan}); }), medidas);
    // A Blondel target of 30 with an 18 cm riser leaves a tread of 30 − 2 × 18 = −6 cm.
    EXPECT_EQ(mensajeDe([] { stairOf({270, 18, 30}); }), negativo);
    // a tread of exactly zero is no tread either
    EXPECT_EQ(mensajeDe([] { stairOf({270, 18, 36}); }), negativo);
}

} // namespace
