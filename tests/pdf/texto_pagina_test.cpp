#include "pdf/texto_pagina.h"

#include "impresion_qt.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <random>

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

// The rules as patterns applied one after the other, the way they read.
QString reglasComoPatrones(const std::vector<ElementoTexto>& elementos)
{
    QString texto;
    for (const ElementoTexto& elemento : elementos)
        if (elemento.texto)
            texto += *elemento.texto + (elemento.finDeLinea ? QStringLiteral("\n") : QString());
    texto.replace(QRegularExpression(QStringLiteral("[ \\t\\x{00A0}]+")), QStringLiteral(" "));
    texto.replace(QRegularExpression(QStringLiteral("([a-záéíóúñü])-\\n([a-záéíóúñü])")), QStringLiteral("\\1\\2"));
    texto.replace(QRegularExpression(QStringLiteral(" *\\n *")), QStringLiteral("\n"));
    texto.replace(QRegularExpression(QStringLiteral("\\n{3,}")), QStringLiteral("\n\n"));
    auto blanco = [](QChar c) { return c.isSpace() || c == QChar(0xFEFF); };
    while (!texto.isEmpty() && blanco(texto.front()))
        texto.remove(0, 1);
    while (!texto.isEmpty() && blanco(texto.back()))
        texto.chop(1);
    return texto;
}

// Random pieces over the characters the rules look at, hyphens and line ends dense: every order of the rules shows.
TEST(PageText, IgualQueLasReglasComoPatrones)
{
    const QString letras = QString::fromUtf8("aáñüzAÉ-- \t\u00a0\n\u2003\ufeff\r.x");
    std::mt19937 azar(7);
    for (int caso = 0; caso < 20000; ++caso) {
        std::vector<ElementoTexto> elementos;
        const int piezas = int(azar() % 6);
        for (int p = 0; p < piezas; ++p) {
            QString texto;
            const int largo = int(azar() % 6);
            for (int i = 0; i < largo; ++i)
                texto += letras[qsizetype(azar() % letras.size())];
            elementos.push_back({azar() % 9 ? std::optional<QString>(texto) : std::nullopt, azar() % 2 == 0});
        }
        const QString esperado = reglasComoPatrones(elementos);
        const QString obtenido = pageText(elementos);
        ASSERT_EQ(obtenido, esperado) << caso;
    }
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
