/*
 * Tests the graphic scale bar. graphicScale chooses a round real length per segment for a scale,
 * and graphicScaleSvg draws the segments, labels and title as SVG sized in millimetres. rotulosDe
 * parses that SVG back into its label texts, so the labels can be checked apart from the layout.
 */
#include "impresion_qt.h"

#include "modules/escala/modelo/regla_grafica.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QXmlStreamReader>

using namespace vellisca;
using namespace Qt::StringLiterals;

namespace {

// The text of every <text> element, in order.
QStringList rotulosDe(const QString& svg)
{
    QStringList rotulos;
    QXmlStreamReader lector(svg);
    // readElementText consumes the element's text, so each <text> is read once and in document
    // order.
    while (!lector.atEnd())
        if (lector.readNext() == QXmlStreamReader::StartElement && lector.name() == u"text"_s)
            rotulos << lector.readElementText();
    // A parse error means the SVG is malformed, which would make the label list unreliable.
    EXPECT_FALSE(lector.hasError()) << lector.errorString().toStdString();
    return rotulos;
}

TEST(ReglaGrafica, TramosRedondosSegunLaEscala)
{
    struct Caso {
        double denominador;
        double tramoRealM;
        double tramoPapelMm;
        double largoPapelMm;
        double anchoMm;
    };
    // With 20 mm per segment as the target: at 1:100, 20 mm is 2 m. At 1:20, 0.4 m rounds to 0.5
    // m, which is 25 mm. At 1:75, 1 m is only 13.33 mm. The total width is five segments plus 12
    // mm, e.g. 100 + 12 = 112.
    const Caso casos[] = {
        {100, 2, 20, 100, 112},
        // 1.5 m lies halfway between 1 m and 2 m: the earlier candidate wins.
        {75, 1, 13.3333333333, 66.6666666665, 78.6666666665},
        {20, 0.5, 25, 125, 137},
        {10000, 200, 20, 100, 112},
    };
    for (const Caso& caso : casos) {
        const ReglaGrafica regla = graphicScale(makeScale(caso.denominador), 5, 20);
        EXPECT_EQ(regla.tramoRealM, caso.tramoRealM) << caso.denominador;
        EXPECT_EQ(regla.tramoPapelMm, caso.tramoPapelMm) << caso.denominador;
        EXPECT_EQ(regla.largoPapelMm, caso.largoPapelMm) << caso.denominador;
        EXPECT_EQ(regla.tramos, 5);
        EXPECT_DOUBLE_EQ(graphicScaleSvg(makeScale(caso.denominador), 5, 20).anchoMm, caso.anchoMm) << caso.denominador;
    }
    // 50 mm at 1:100 is exactly 5 m, so no rounding is needed.
    EXPECT_EQ(graphicScale(makeScale(100), 4, 50).tramoRealM, 5);
}

TEST(ReglaGrafica, SvgExactoAEscalaCien)
{
    // The expected SVG is built piece by piece. The segments start at x = 6 and alternate dark and
    // light, each start is labelled 0, 2, 4, 6 and 8, the end label "10 m" is anchored at x = 106,
    // and the title closes the SVG.
    const ReglaGraficaSvg regla = graphicScaleSvg(makeScale(100), 5, 20);
    QString esperado = uR"(<svg xmlns="http://www.w3.org/2000/svg" width="112mm" height="22mm" viewBox="0 0 112 22">)"_s;
    const char* rellenos[] = {"#111", "#fff", "#111", "#fff", "#111"};
    for (int i = 0; i < 5; ++i)
        esperado += uR"(<rect x="%1" y="10" width="20" height="4" fill="%2" stroke="#111" stroke-width="0.25"/>)"_s.arg(
            6 + 20 * i)
                        .arg(QString::fromLatin1(rellenos[i]));
    for (int i = 0; i < 5; ++i)
        esperado +=
            uR"(<text x="%1" y="8.5" font-size="2.6" font-family="Arial, sans-serif" text-anchor="middle">%2</text>)"_s
                .arg(6 + 20 * i)
                .arg(2 * i);
    esperado += uR"(<text x="106" y="8.5" dx="-0.8" font-size="2.6" font-family="Arial, sans-serif" )"
                uR"(text-anchor="start">10 m</text>)"_s;
    esperado += uR"(<text x="6" y="19" font-size="3" font-weight="bold" font-family="Arial, sans-serif">)"
                uR"(ESCALA 1:100</text></svg>)"_s;
    EXPECT_EQ(regla.svg, esperado);
    EXPECT_EQ(regla.anchoMm, 112);
    EXPECT_EQ(regla.tramoRealM, 2);
    EXPECT_EQ(regla.tramoPapelMm, 20);
    EXPECT_EQ(nombreArchivoReglaGrafica(makeScale(100)), u"regla-grafica-1-100.svg"_s);
}

TEST(ReglaGrafica, RotulosEnCentimetrosOMetros)
{
    // At 1:20 a segment is 0.5 m, so the labels go in whole centimetres, 0 to 250 cm; at 1:75 the
    // 1 m segments are labelled in metres.
    EXPECT_EQ(rotulosDe(graphicScaleSvg(makeScale(20), 5, 20).svg),
              QStringList({u"0"_s, u"50"_s, u"100"_s, u"150"_s, u"200"_s, u"250 cm"_s, u"ESCALA 1:20"_s}));
    EXPECT_EQ(rotulosDe(graphicScaleSvg(makeScale(75), 3, 20).svg),
              QStringList({u"0"_s, u"1"_s, u"2"_s, u"3 m"_s, u"ESCALA 1:75"_s}));
    const QString svg = graphicScaleSvg(makeScale(75), 3, 20).svg;
    // Three 13.333 mm segments plus 12 mm are printed at the computed precision rather than as 52,
    // and the second segment starts at 6 + 13.3333333333.
    EXPECT_TRUE(svg.contains(uR"(width="51.9999999999mm")"_s)) << svg.toStdString();
    EXPECT_TRUE(svg.contains(uR"(<rect x="19.3333333333" )"_s)) << svg.toStdString();
    // The file name shows only 1-100 even when makeScale gets a second argument of 2; the title
    // writes that second argument before the colon.
    EXPECT_EQ(nombreArchivoReglaGrafica(makeScale(100, 2)), u"regla-grafica-1-100.svg"_s);
    EXPECT_EQ(rotulosDe(graphicScaleSvg(makeScale(12.5, 1.5), 5, 20).svg).last(), u"ESCALA 1.5:12.5"_s);
}

} // namespace
