/*
 * Tests EscritorSvg, which builds an SVG text from nested elements with attributes and text. It
 * checks that the output is escaped: parsed back with QXmlStreamReader, it gives the given strings
 * unchanged. It also checks that numbers are written in short form.
 */
#include "impresion_qt.h"

#include "files/escritor_svg.h"

#include <gtest/gtest.h>

#include <QXmlStreamReader>

using namespace vellisca;
using namespace Qt::StringLiterals;

namespace {

TEST(EscritorSvg, EscapaTextosYAtributos)
{
    // U+0001 cannot appear in XML, so the writer drops it, and the expected text below lacks it.
    const QString hostil = u"a&b <c> \"d\" 'e' \u0001fin"_s;
    EscritorSvg svg({{u"width"_s, u"10mm"_s}});
    svg.abrir(u"g"_s, {{u"id"_s, hostil}});
    svg.conTexto(u"text"_s, {{u"x"_s, EscritorSvg::numero(1.5)}}, hostil);
    svg.vacio(u"rect"_s, {{u"fill"_s, u"\"/><script>alert(1)</script>"_s}});
    const QString texto = svg.texto();
    EXPECT_FALSE(texto.contains(u"<script"_s));
    EXPECT_TRUE(texto.startsWith(uR"(<svg xmlns="http://www.w3.org/2000/svg" width="10mm">)"_s));

    // Read back by an XML parser, the texts come out exactly as given (less the character XML cannot carry).
    QXmlStreamReader lector(texto);
    QStringList leidos;
    // Reading stops at the first Invalid token, and the ASSERT after the loop then reports the
    // parser's error.
    while (!lector.atEnd() && lector.readNext() != QXmlStreamReader::Invalid) {
        if (!lector.isStartElement())
            continue;
        if (lector.name() == u"g"_s)
            leidos << lector.attributes().value(u"id"_s).toString();
        else if (lector.name() == u"text"_s)
            leidos << lector.readElementText();
        else if (lector.name() == u"rect"_s)
            leidos << lector.attributes().value(u"fill"_s).toString();
    }
    ASSERT_FALSE(lector.hasError()) << lector.errorString().toStdString();
    const QString limpio = u"a&b <c> \"d\" 'e' fin"_s;
    EXPECT_EQ(leidos, QStringList({limpio, limpio, u"\"/><script>alert(1)</script>"_s}));
    // Quotes and angle brackets inside the attribute are written as entities, so the value cannot
    // close the tag.
    EXPECT_TRUE(texto.endsWith(u"</text><rect fill=\"&quot;/&gt;&lt;script&gt;alert(1)&lt;/script&gt;\"/></g></svg>"_s));
}

TEST(EscritorSvg, NumerosCortos)
{
    // Whole numbers carry no decimal point and fractions no trailing zeros.
    EXPECT_EQ(EscritorSvg::numero(112), u"112"_s);
    EXPECT_EQ(EscritorSvg::numero(0.25), u"0.25"_s);
    EXPECT_EQ(EscritorSvg::numero(-0.8), u"-0.8"_s);
}

} // namespace
