#include "pdf/texto_pagina.h"

#include "impresion_qt.h"

#include <gtest/gtest.h>

using namespace vellisca;

namespace {

// Pieces written as "texto|" where a trailing | marks the end of a line.
std::vector<ElementoTexto> piezas(std::initializer_list<const char*> textos)
{
    std::vector<ElementoTexto> elementos;
    for (const char* t : textos) {
        QString texto = QString::fromUtf8(t);
        const bool fin = texto.endsWith(QLatin1Char('|'));
        if (fin)
            texto.chop(1);
        elementos.push_back({texto, fin});
    }
    return elementos;
}

TEST(PageText, ReglasDeUnion)
{
    struct Caso {
        std::vector<ElementoTexto> elementos;
        const char* esperado;
    };
    const Caso casos[] = {
        {piezas({"La conta-|", "bilidad de la obra|"}), "La contabilidad de la obra"},
        {piezas({"Norma-|", "Técnica E.020|"}), "Norma-\nTécnica E.020"},
        {piezas({"ampli-|", "ación, años-|", "ñandú, pin-|", "üino|"}), "ampliación, añosñandú, pinüino"},
        {piezas({"a -|", "b|"}), "a -\nb"},                  // a space before the hyphen: not a split word
        {piezas({"a-|", " b|"}), "a-\nb"},                   // the space comes off only after the join
        {piezas({"A-|", "b|", "a-|", "B|"}), "A-\nb\na-\nB"}, // upper case is not joined
        {piezas({"uno  \t\u00a0 dos", "|"}), "uno dos"},
        {piezas({"  línea  |", "  otra|"}), "línea\notra"},
        {piezas({"a|", "|", "|", "|", "b|"}), "a\n\nb"},
        {piezas({"a|", "|", "b|"}), "a\n\nb"},
        {piezas({"|", "  |", "x", "y|", "|"}), "xy"},
        {piezas({}), ""},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(pageText(caso.elementos), QString::fromUtf8(caso.esperado)) << caso.esperado;

    // Pieces without text are left out, line end included.
    std::vector<ElementoTexto> conHuecos = piezas({"a|"});
    conHuecos.push_back({std::nullopt, true});
    conHuecos.push_back({std::nullopt, true});
    conHuecos.push_back({QStringLiteral("b"), false});
    EXPECT_EQ(pageText(conHuecos), QStringLiteral("a\nb"));
}

TEST(HasSelectableText, CuarentaCaracteresPorPagina)
{
    EXPECT_FALSE(hasSelectableText({}));
    // Ten pages, 350 characters in all: scanned. 400: selectable. White space does not count.
    QStringList treintaYCinco(10, QString(35, QLatin1Char('x')) + QStringLiteral(" \n\t\u00a0"));
    EXPECT_FALSE(hasSelectableText(treintaYCinco));
    QStringList cuatrocientos(9, QString());
    cuatrocientos.append(QString(400, QLatin1Char('x')));
    EXPECT_TRUE(hasSelectableText(cuatrocientos));
    cuatrocientos.back().chop(1);
    EXPECT_FALSE(hasSelectableText(cuatrocientos));
    EXPECT_FALSE(hasSelectableText({QString()}));
}

} // namespace
