/*
 * Tests the slider that puts a real-valued range onto the whole steps of a QSlider. Each value is
 * snapped to the nearest step and clamped to the range. The bar's maximum is the number of steps.
 * Only moves made on the bar are signalled. The value text comes from a given formatter, or else
 * from the number and a unit.
 */
#include "shell/deslizador.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QSlider>

using namespace vellisca;
using namespace Qt::StringLiterals;

TEST(Deslizador, PasosEnterosSobreValoresReales)
{
    struct Caso {
        double minimo, maximo, paso, valor, leido;
    };
    // Worked cases: (1.33 − 1)/0.05 = 6.6 rounds to step 7, which gives 1.35. (−3.3 + 20)/0.5 =
    // 33.4 rounds to 33, which gives −3.5. A NaN reads as the minimum.
    const Caso casos[] = {
        {1, 5, 0.05, 1.33, 1.35},  // onto the nearest step
        {0, 1, 0.1, 0.3, 0.3},     // read back without floating noise
        {-20, 20, 0.5, -3.3, -3.5}, // halves upward: -3.3 is nearer -3.5
        {0, 30, 0.5, 99, 30},      // clamped to the range
        {0, 100, 1, std::nan(""), 0},
    };
    for (const Caso& c : casos) {
        Deslizador d(u"X"_s, c.minimo, c.maximo, c.paso, c.valor);
        EXPECT_DOUBLE_EQ(d.valor(), c.leido) << c.minimo << ".." << c.maximo << " " << c.valor;
    }
    Deslizador zoom(u"Zoom del recorte"_s, 1, 5, 0.05, 1, {}, [](double v) { return QString::number(qRound(v * 100)) + u" %"_s; });
    // (5 − 1)/0.05 = 80 steps.
    EXPECT_EQ(zoom.barra()->maximum(), 80);
    QSignalSpy cambios(&zoom, &Deslizador::valorCambiado);
    zoom.setValor(2);
    EXPECT_EQ(cambios.count(), 0) << "a value from outside is not reported back";
    // A value of 2 sits on step 20; one step up is step 21, and 1 + 21 × 0.05 = 2.05, formatted as
    // 205 %.
    zoom.barra()->setValue(zoom.barra()->value() + 1);
    ASSERT_EQ(cambios.count(), 1);
    EXPECT_DOUBLE_EQ(cambios.at(0).at(0).toDouble(), 2.05);
    EXPECT_EQ(zoom.textoValor(), u"205 %"_s);
    Deslizador grosor(u"Grosor"_s, 0.1, 10, 0.1, 0.5, u"mm"_s);
    // Without a formatter, the value is followed by a space and the unit.
    EXPECT_EQ(grosor.textoValor(), u"0.5 mm"_s);
}
