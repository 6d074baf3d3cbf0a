/*
 * Turns a QString into the one-byte-per-character encodings read by a PDF's standard fonts and by
 * its metadata. ASCII and Latin-1 pass through, a short table covers the 0x80 row, and anything
 * else becomes '?'.
 */
#include "files/texto_win_ansi.h"

#include <algorithm>
#include <array>

namespace vellisca {

std::string windows1252(const QString& texto)
{
    // Unicode values for bytes 0x80 to 0x9F in order: a character found at index i is written as
    // byte 0x80 + i, and zero marks a byte with no character.
    static constexpr std::array<char16_t, 32> fila80 = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
        0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E,
        0x0178};
    std::string bytes;
    bytes.reserve(size_t(texto.size()));
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        // A character outside the basic plane is one letter the font lacks, not two.
        if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && QChar::isLowSurrogate(texto[i + 1].unicode())) {
            bytes.push_back('?');
            ++i;
            continue;
        }
        if (c < 0x20)
            bytes.push_back(' '); // a control character, NUL included, would end or break the string
        else if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
            bytes.push_back(char(c));
        else {
            // Reached for 0x80 to 0x9F and for anything above 0xFF, none of which is passed
            // through as Latin-1.
            const auto it = std::find(fila80.begin(), fila80.end(), c);
            bytes.push_back(c != 0 && it != fila80.end() ? char(0x80 + (it - fila80.begin())) : '?');
        }
    }
    return bytes;
}

std::string textoPdfDoc(const QString& texto)
{
    // 0x80 to 0xA0 of PDFDocEncoding, in order.
    static constexpr std::array<char16_t, 33> fila80 = {
        0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039, 0x203A, 0x2212,
        0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141,
        0x0152, 0x0160, 0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, 0,      0x20AC};
    std::string bytes;
    bytes.reserve(size_t(texto.size()));
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && QChar::isLowSurrogate(texto[i + 1].unicode())) {
            bytes.push_back('?');
            ++i;
        } else if (c < 0x20 || c == 0xA0) {
            bytes.push_back(' ');
        } else if (c < 0x7F || (c > 0xA0 && c <= 0xFF && c != 0xAD)) {
            bytes.push_back(char(c));
        } else {
            // A match at index i gives byte 0x80 + i; the zero entry never matches, because
            // characters below 0x20 were handled above.
            const auto it = std::find(fila80.begin(), fila80.end(), c);
            bytes.push_back(it != fila80.end() ? char(0x80 + (it - fila80.begin())) : '?');
        }
    }
    return bytes;
}

} // namespace vellisca
