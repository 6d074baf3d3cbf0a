#include "pdf/texto_pagina.h"

namespace vellisca {

namespace {

// White space as a JavaScript regular expression's \s sees it: Unicode spaces, line ends and the byte-order mark.
bool esBlanco(QChar c)
{
    return c.isSpace() || c == QChar(0xFEFF);
}

bool esLetraPartible(char16_t c)
{
    switch (c) {
    case u'á': case u'é': case u'í': case u'ó': case u'ú': case u'ñ': case u'ü':
        return true;
    default:
        return c >= u'a' && c <= u'z';
    }
}

bool esEspacio(char16_t c)
{
    return c == u' ' || c == u'\t' || c == 0x00A0;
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
    return normalizarTextoPagina(texto);
}

// One pass instead of a pattern per rule: a page of a typeset manual holds thousands of spaces, and replacing
// each on its own cost as much as reading the page. The rules still apply in their order: a split word is joined
// only where the hyphen and the line break touch in the text as read (a space after the break keeps it apart),
// and the second letter of a join does not start another one.
QString normalizarTextoPagina(QStringView unido)
{
    const char16_t* entrada = reinterpret_cast<const char16_t*>(unido.data());
    const qsizetype n = unido.size();
    QString texto(n, Qt::Uninitialized);
    char16_t* const inicioSalida = reinterpret_cast<char16_t*>(texto.data());
    char16_t* salida = inicioSalida;
    bool trasSalto = false; // spaces after a line break go
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = entrada[i];
        if (esEspacio(c)) {
            if (!trasSalto && (salida == inicioSalida || salida[-1] != u' '))
                *salida++ = u' ';
        } else if (c == u'\n') {
            while (salida != inicioSalida && salida[-1] == u' ')
                --salida;
            if (salida - inicioSalida < 2 || salida[-1] != u'\n' || salida[-2] != u'\n')
                *salida++ = u'\n';
            trasSalto = true;
        } else {
            trasSalto = false;
            *salida++ = c;
            if (i + 3 < n && entrada[i + 1] == u'-' && entrada[i + 2] == u'\n' && esLetraPartible(c) &&
                esLetraPartible(entrada[i + 3])) {
                *salida++ = entrada[i + 3];
                i += 3;
            }
        }
    }
    const char16_t* inicio = inicioSalida;
    while (inicio < salida && esBlanco(QChar(*inicio)))
        ++inicio;
    while (salida > inicio && esBlanco(QChar(salida[-1])))
        --salida;
    if (inicio == inicioSalida) {
        texto.truncate(salida - inicioSalida);
        return texto;
    }
    return QString(reinterpret_cast<const QChar*>(inicio), salida - inicio);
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
