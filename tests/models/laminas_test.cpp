/*
 * Checks the sheet-layout calculations: paper formats and orientation, the usable area left after
 * margins and a title block, how a drawing of a given real size fits at a scale, and the smallest
 * scale that fits. Invalid input throws Error, and mensajeDe captures its message for comparison.
 */
#include "impresion_qt.h"

#include "base/error.h"
#include "base/numeros.h"
#include "mensaje_error.h"
#include "models/laminas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vellisca;
using namespace Qt::StringLiterals;

namespace {

TEST(Laminas, TamanosYOrientacion)
{
    QStringList claves;
    for (const FormatoLamina& formato : sheetFormats())
        claves << u"%1 %2×%3"_s.arg(formato.clave).arg(formato.ancho).arg(formato.alto);
    // Formats come in order from A0 to A4, as portrait width × height in millimetres.
    EXPECT_EQ(claves.join(u", "_s), u"A0 841×1189, A1 594×841, A2 420×594, A3 297×420, A4 210×297"_s);
    EXPECT_EQ(sheetSize(u"A3"_s, Orientacion::vertical).ancho, 297);
    // Landscape swaps the sides, so the width becomes the longer one.
    EXPECT_EQ(sheetSize(u"A3"_s, Orientacion::horizontal).ancho, 420);
    EXPECT_THROW(sheetSize(u"A5"_s, Orientacion::vertical), Error);
}

TEST(Laminas, UnDibujoEnUnaA1Horizontal)
{
    // A1 landscape is 841×594. The default margins take 35 mm of width and 20 mm of height in all,
    // leaving 806×574.
    const TamanoMm util = usableArea(u"A1"_s, Orientacion::horizontal);
    EXPECT_EQ(util.ancho, 806);
    EXPECT_EQ(util.alto, 574);

    // At 1:100 each paper millimetre covers 0.1 m, so 806 × 574 mm cover 80.6 × 57.4 m.
    const CoberturaReal cobertura = realCoverage(util, makeScale(100));
    EXPECT_EQ(cobertura.anchoM, 80.6);
    EXPECT_EQ(cobertura.altoM, 57.4);

    // 30 × 18 m at 1:100 is 300 × 180 mm on paper. The slack is 806 − 300 = 506 and 574 − 180 =
    // 394, and 300·180 / (806·574) gives the 11.67% occupied.
    const AjusteDibujo ajuste = fitDrawing(30, 18, makeScale(100), util);
    EXPECT_TRUE(ajuste.cabe);
    EXPECT_EQ(ajuste.anchoPapelMm, 300);
    EXPECT_EQ(ajuste.altoPapelMm, 180);
    EXPECT_EQ(ajuste.holguraAnchoMm, 506);
    EXPECT_EQ(ajuste.holguraAltoMm, 394);
    EXPECT_EQ(ajuste.ocupacion, 11.6720415698);
    EXPECT_EQ(formatearNumero(ajuste.ocupacion, 0), u"12"_s);

    // 30 000 / 806 ≈ 37.2 and 18 000 / 574 ≈ 31.4. The larger one bounds the scale, and 50 is the
    // first candidate at or above it.
    const EscalaMinima minima = minimumScale(30, 18, util);
    EXPECT_EQ(formatearNumero(minima.denominadorMinimo, 1), u"37.2"_s);
    EXPECT_EQ(minima.sugerida, 50);

    // At 1:20 the same drawing overflows; the free space turns negative and it is never turned to fit.
    const AjusteDibujo grande = fitDrawing(30, 18, makeScale(20), util);
    EXPECT_FALSE(grande.cabe);
    EXPECT_EQ(grande.holguraAnchoMm, 806 - 1500);
    EXPECT_EQ(grande.holguraAltoMm, 574 - 900);
    // 5 × 10 m at 1:100 is 50 × 100 mm, which is too tall for a 100 × 50 area.
    EXPECT_FALSE(fitDrawing(5, 10, makeScale(100), {100, 50}).cabe);
}

TEST(Laminas, CajetinYMargenes)
{
    const Cajetin derecha{PosicionCajetin::derecha, 180};
    // A4 portrait has 210 − 35 = 175 mm of width, which is less than the 180 mm block on the
    // right.
    EXPECT_EQ(mensajeDe([&] { usableArea(u"A4"_s, Orientacion::vertical, defaultMargins(), derecha); }),
              u"Los márgenes y el cajetín ocupan toda la lámina."_s);
    // Landscape A4 leaves 297 − 35 − 180 = 82.
    EXPECT_EQ(usableArea(u"A4"_s, Orientacion::horizontal, defaultMargins(), derecha).ancho, 82);
    // A bottom block takes height only: 297 − 35 = 262 wide and 420 − 20 − 40 = 360 high.
    const TamanoMm abajo = usableArea(u"A3"_s, Orientacion::vertical, defaultMargins(), {PosicionCajetin::abajo, 40});
    EXPECT_EQ(abajo.ancho, 262);
    EXPECT_EQ(abajo.alto, 360);
    // Without a title block its size is ignored.
    EXPECT_EQ(usableArea(u"A4"_s, Orientacion::vertical, defaultMargins(), {PosicionCajetin::ninguno, 500}).ancho, 175);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    Margenes negativo;
    negativo.izquierdo = -1;
    Margenes sinNumero;
    sinNumero.superior = nan;
    // A negative or NaN margin, or a NaN title-block size, is rejected with the same message.
    for (const Margenes& malos : {negativo, sinNumero})
        EXPECT_EQ(mensajeDe([&] { usableArea(u"A1"_s, Orientacion::horizontal, malos); }),
                  u"Los márgenes deben ser números positivos."_s);
    EXPECT_EQ(mensajeDe([&] {
                  usableArea(u"A1"_s, Orientacion::horizontal, defaultMargins(), {PosicionCajetin::abajo, nan});
              }),
              u"Los márgenes deben ser números positivos."_s);
    Margenes enormes;
    enormes.superior = 500;
    enormes.inferior = 500;
    // 1000 mm of vertical margin exceed the 297 mm height of landscape A3.
    EXPECT_EQ(mensajeDe([&] { usableArea(u"A3"_s, Orientacion::horizontal, enormes); }),
              u"Los márgenes y el cajetín ocupan toda la lámina."_s);
}

TEST(Laminas, EscalaMinimaSinCandidatoYMedidasNoValidas)
{
    const TamanoMm util = usableArea(u"A4"_s, Orientacion::vertical);
    // 5 000 000 mm over 175 mm needs a denominator near 28 571. No candidate is that large, so
    // none is suggested.
    const EscalaMinima minima = minimumScale(5000, 10, util);
    EXPECT_GT(minima.denominadorMinimo, 10000);
    EXPECT_FALSE(minima.sugerida);
    // The exact denominator itself is a candidate that fits.
    EXPECT_EQ(minimumScale(17.5, 1, util).sugerida, 100);
    // Candidates are taken in ascending order whatever order they come in.
    EXPECT_EQ(minimumScale(17.5, 1, util, {500, 200, 150}).sugerida, 150);

    // Zero, negative and NaN measures are refused by both functions.
    for (const auto& [ancho, alto] : {std::pair{0.0, 5.0}, {5.0, -1.0}, {std::nan(""), 5.0}}) {
        EXPECT_EQ(mensajeDe([&] { fitDrawing(ancho, alto, makeScale(100), util); }),
                  u"Las medidas del dibujo deben ser mayores que cero."_s);
        EXPECT_EQ(mensajeDe([&] { minimumScale(ancho, alto, util); }),
                  u"Las medidas del dibujo deben ser mayores que cero."_s);
    }
}

} // namespace
