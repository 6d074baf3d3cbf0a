/*
 * Folds text for case- and accent-insensitive search while keeping one output unit per input unit,
 * and stores page text compactly. Units in the Basic Multilingual Plane fold through a table built
 * once. Surrogate pairs are folded on the spot. TextoCompacto and TextoPlegado shrink pages to one
 * byte per unit where they can.
 */
#include "models/texto_plegado.h"

#include <QChar>

#include <array>
#include <memory>

namespace vellisca {

namespace {

// The folding of one code point, as UTF-16 units.
QString plegarPunto(char32_t punto)
{
    // Lowercases, decomposes, then drops the combining marks U+0300 to U+036F. "É" becomes "e"
    // plus U+0301, which leaves "e".
    const char32_t bajo = QChar::toLower(punto);
    QString descompuesto = QString::fromUcs4(&bajo, 1).normalized(QString::NormalizationForm_D);
    QString sin;
    sin.reserve(descompuesto.size());
    for (const QChar c : descompuesto)
        if (c.unicode() < 0x0300 || c.unicode() > 0x036F)
            sin += c;
    return sin;
}

// Every single-unit character folded ahead of time: a page is folded by table look-ups only.
const std::array<char16_t, 0x10000>& tablaBmp()
{
    // The 128 KiB table lives on the heap and is built on first use. Only the first unit of a
    // folding is kept, so lengths match, and a character that folds to nothing becomes a space.
    static const std::unique_ptr<std::array<char16_t, 0x10000>> tabla = [] {
        auto t = std::make_unique<std::array<char16_t, 0x10000>>();
        for (char32_t u = 0; u < 0x10000; ++u) {
            if (u < 0x80) {
                (*t)[u] = (u >= 'A' && u <= 'Z') ? static_cast<char16_t>(u + 32) : static_cast<char16_t>(u);
                continue;
            }
            // A lone surrogate cannot be folded by itself; foldText handles complete pairs.
            if (QChar::isSurrogate(u)) {
                (*t)[u] = static_cast<char16_t>(u);
                continue;
            }
            const QString r = plegarPunto(u);
            (*t)[u] = r.isEmpty() ? u' ' : r.at(0).unicode();
        }
        return t;
    }();
    return *tabla;
}

} // namespace

QString foldText(QStringView texto)
{
    const auto& tabla = tablaBmp();
    QString salida(texto.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(salida.data());
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = texto.at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(texto.at(i + 1).unicode())) {
            const QString r = plegarPunto(QChar::surrogateToUcs4(u, texto.at(i + 1).unicode()));
            // Both units of the pair are written, padded with spaces, so the output length matches
            // the input.
            out[i] = r.size() > 0 ? r.at(0).unicode() : u' ';
            out[i + 1] = r.size() > 1 ? r.at(1).unicode() : u' ';
            ++i;
            continue;
        }
        out[i] = tabla[u];
    }
    return salida;
}

TextoCompacto::TextoCompacto(const QString& texto)
{
    for (const QChar c : texto)
        if (c.unicode() > 0xFF) {
            ancho_ = true;
            texto_ = texto;
            return;
        }
    latin1_ = texto.toLatin1();
}

QString TextoCompacto::mid(qsizetype desde, qsizetype cuantos) const
{
    if (ancho_)
        return texto_.mid(desde, cuantos);
    return QString::fromLatin1(latin1_.mid(desde, cuantos));
}

TextoPlegado TextoPlegado::de(QStringView plegado)
{
    TextoPlegado t;
    t.bytes.resize(plegado.size());
    char* out = t.bytes.data();
    for (qsizetype i = 0; i < plegado.size(); ++i) {
        const char16_t u = plegado.at(i).unicode();
        // A real 0x1A in the text is also replaced and flagged, so any match over a substitute
        // byte goes through confirmation.
        if (u > 0xFF || u == static_cast<unsigned char>(sustituto)) {
            out[i] = sustituto;
            t.conSustitutos = true;
        } else {
            out[i] = static_cast<char>(u);
        }
    }
    return t;
}

} // namespace vellisca
