#include "pdf/texto_pagina.h"

#include <QRegularExpression>

namespace vellisca {

namespace {

// White space as a JavaScript regular expression's \s sees it: Unicode spaces, line ends and the byte-order mark.
bool esBlanco(QChar c)
{
    return c.isSpace() || c == QChar(0xFEFF);
}

} // namespace

QString pageText(const std::vector<ElementoTexto>& elementos)
{
    QString texto;
    for (const ElementoTexto& elemento : elementos) {
        if (!elemento.texto)
            continue;
        texto += *elemento.texto;
        if (elemento.finDeLinea)
            texto += QLatin1Char('\n');
    }
    static const QRegularExpression espacios(QStringLiteral("[ \\t\\x{00A0}]+"));
    static const QRegularExpression partida(QStringLiteral("([a-záéíóúñü])-\\n([a-záéíóúñü])"));
    static const QRegularExpression bordesDeLinea(QStringLiteral(" *\\n *"));
    static const QRegularExpression lineasVacias(QStringLiteral("\\n{3,}"));
    texto.replace(espacios, QStringLiteral(" "));
    texto.replace(partida, QStringLiteral("\\1\\2"));
    texto.replace(bordesDeLinea, QStringLiteral("\n"));
    texto.replace(lineasVacias, QStringLiteral("\n\n"));
    qsizetype inicio = 0;
    qsizetype fin = texto.size();
    while (inicio < fin && esBlanco(texto[inicio]))
        ++inicio;
    while (fin > inicio && esBlanco(texto[fin - 1]))
        --fin;
    return texto.mid(inicio, fin - inicio);
}

bool hasSelectableText(const QStringList& paginas)
{
    if (paginas.isEmpty())
        return false;
    qint64 caracteres = 0;
    for (const QString& pagina : paginas)
        for (const QChar c : pagina)
            if (!esBlanco(c))
                ++caracteres;
    return double(caracteres) / double(paginas.size()) >= 40;
}

} // namespace vellisca
