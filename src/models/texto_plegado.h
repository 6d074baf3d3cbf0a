#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace vellisca {

// Case and accents removed, one UTF-16 unit for one: an offset into the folded text is an offset into the
// original, so matches found in one can be shown in the other.
QString foldText(QStringView texto);

// A page's text kept at one byte per unit when every unit fits in Latin-1 (Spanish text nearly always does),
// otherwise as it is: searching a whole library keeps every page in memory.
class TextoCompacto {
public:
    TextoCompacto() = default;
    explicit TextoCompacto(const QString& texto);

    qsizetype size() const { return ancho_ ? texto_.size() : latin1_.size(); }
    char16_t unidad(qsizetype i) const
    {
        return ancho_ ? texto_.at(i).unicode() : static_cast<unsigned char>(latin1_.at(i));
    }
    QString mid(qsizetype desde, qsizetype cuantos) const;
    QString texto() const { return mid(0, size()); }
    qsizetype bytes() const { return ancho_ ? texto_.size() * 2 : latin1_.size(); }

private:
    bool ancho_ = false;
    QByteArray latin1_;
    QString texto_;
};

// A folded page as bytes for fast exact search: each unit above Latin-1 becomes `sustituto`, and a match that
// covers one is confirmed against the folding of the original text.
struct TextoPlegado {
    static constexpr char sustituto = '\x1a';
    QByteArray bytes;
    bool conSustitutos = false;

    static TextoPlegado de(QStringView plegado);
};

} // namespace vellisca
