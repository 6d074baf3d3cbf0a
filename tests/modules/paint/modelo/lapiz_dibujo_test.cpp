/*
 * Tests the pure helpers behind pen input on a drawing: pressure normalised per pointer type,
 * smoothing and simplification of strokes, the EntradaLapiz capture that drops sub-pixel moves,
 * palm rejection after pen contact, pinch geometry and hit-testing of strokes.
 */
#include "modules/paint/modelo/entrada_lapiz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vellisca;

TEST(LapizDibujo, PressureOfEachPointer)
{
    struct Caso {
        TipoPuntero tipo;
        double reportada;
        bool botones;
        double esperada;
    } casos[] = {
        {TipoPuntero::raton, 0.9, true, 0.5},  {TipoPuntero::raton, 0.9, false, 0},
        {TipoPuntero::lapiz, 0, true, 0.5},    {TipoPuntero::lapiz, std::numeric_limits<double>::quiet_NaN(), true, 0.5},
        {TipoPuntero::lapiz, 0.3, true, 0.3},  {TipoPuntero::lapiz, 1.4, true, 1},
        {TipoPuntero::dedo, -1, true, 0.5},
    };
    // A mouse gives 0.5 while a button is down and 0 otherwise, whatever it reports. A pen's 0 or
    // NaN falls back to 0.5, and 1.4 is clamped to 1. A finger reporting −1 gets 0.5.
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(presionMuestra(c.tipo, c.reportada, c.botones), c.esperada) << c.reportada;
}

TEST(LapizDibujo, SmoothingPullsTowardThePreviousSample)
{
    // The position moves 65 % of the way (1 − 0.35) from the previous sample: 0.65 × 10 = 6.5 and
    // 0.65 × 20 = 13. Pressure lands at 0.6, halfway from 0.2 to 1. With no previous sample, the
    // new one is returned as is.
    const PuntoElemento r = suavizarMuestra(PuntoElemento{0, 0, 0.2}, {10, 20, 1}, 0.35);
    EXPECT_NEAR(r.x, 6.5, 1e-12);
    EXPECT_NEAR(r.y, 13, 1e-12);
    EXPECT_NEAR(r.p, 0.6, 1e-12);
    EXPECT_EQ(suavizarMuestra(std::nullopt, {1, 2, 0.3}, 0.35), (PuntoElemento{1, 2, 0.3}));
}

TEST(LapizDibujo, SimplifyingKeepsShapeAndPressure)
{
    std::vector<PuntoElemento> recta;
    for (int i = 0; i <= 20; ++i)
        recta.push_back({i * 0.01, 0, 0.2});
    // Twenty-one collinear points 0.01 apart at equal pressure reduce to the two ends.
    EXPECT_EQ(simplificarTrazo(recta, 0.0035).size(), 2u);
    // The same straight stroke pressed hard in the middle keeps the samples that carry the change (a change of
    // 0.8 weighs 0.8 × 2 tolerances, more than the tolerance itself).
    for (int i = 8; i <= 12; ++i)
        recta[i].p = 1;
    const auto kept = simplificarTrazo(recta, 0.0035);
    EXPECT_GT(kept.size(), 2u);
    bool fuerte = false;
    for (const PuntoElemento& m : kept)
        fuerte |= m.p == 1;
    EXPECT_TRUE(fuerte);
    EXPECT_EQ(simplificarTrazo({{0, 0, 0.5}, {1, 1, 0.5}}, 0.1).size(), 2u);
}

TEST(LapizDibujo, CaptureDropsTinyMovesAndAClickIsADot)
{
    EntradaLapiz lapiz;
    lapiz.empezar({1, 1}, 0.5);
    // At 100 px/m, 0.005 m is half a pixel: dropped.
    EXPECT_FALSE(lapiz.agregar({1.005, 1}, 0.5, 100, 0.35));
    // Releasing after only a dropped move still yields a single sample, a dot, and ends the
    // capture.
    EXPECT_EQ(lapiz.terminar(100).size(), 1u);
    EXPECT_FALSE(lapiz.activa());

    lapiz.empezar({0, 0}, 0.5);
    // 0.1 m is 10 px at 100 px/m, well over the drop threshold, so the sample is taken.
    EXPECT_TRUE(lapiz.agregar({0.1, 0}, 0.5, 100, 0));
    EXPECT_EQ(lapiz.muestras().size(), 2u);
}

TEST(LapizDibujo, PalmRejection)
{
    FiltroPalma filtro;
    filtro.registrar(TipoPuntero::lapiz, 1000);
    // A finger within 600 ms of the last pen contact is taken for the palm: 1599 is rejected and
    // 1600 accepted. A mouse at 1001 passes.
    EXPECT_FALSE(filtro.aceptar(TipoPuntero::dedo, 1599));
    EXPECT_TRUE(filtro.aceptar(TipoPuntero::dedo, 1600));
    EXPECT_TRUE(filtro.aceptar(TipoPuntero::raton, 1001));
    // Long after the pen, a 40 × 40 contact is still rejected as a palm, while 39 × 40 and an
    // unknown size pass.
    EXPECT_FALSE(filtro.aceptar(TipoPuntero::dedo, 5000, {40, 40}));
    EXPECT_TRUE(filtro.aceptar(TipoPuntero::dedo, 5000, {39, 40}));
    EXPECT_TRUE(filtro.aceptar(TipoPuntero::dedo, 5000, {}));
}

TEST(LapizDibujo, PinchAndStrokeHits)
{
    const Pellizco p = pellizco({0, 0}, {10, 0}, {0, 0}, {20, 0});
    // Fingers 10 apart move to 20 apart, giving factor 2; the centres are the midpoints of each
    // pair.
    EXPECT_DOUBLE_EQ(p.factor, 2);
    EXPECT_EQ(p.centro0, QPointF(5, 0));
    EXPECT_EQ(p.centro1, QPointF(10, 0));
    // Coinciding start fingers give factor 1 instead of dividing by zero.
    EXPECT_DOUBLE_EQ(pellizco({1, 1}, {1, 1}, {0, 0}, {5, 0}).factor, 1);

    const std::vector<PuntoElemento> trazo = {{0, 0, 0.5}, {1, 0, 0.5}};
    // A point hits when it lies within the tolerance of a segment: 0.09 away hits and 0.11 misses.
    // A one-sample stroke is hit near its point.
    EXPECT_TRUE(tocaTrazo(trazo, {0.5, 0.09}, 0.1));
    EXPECT_FALSE(tocaTrazo(trazo, {0.5, 0.11}, 0.1));
    EXPECT_TRUE(tocaTrazo({{2, 2, 0.5}}, {2.05, 2}, 0.1));
}
