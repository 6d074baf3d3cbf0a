/*
 * Checks and converts stored colour texts: esColorValido tests only the shape, leerColor accepts
 * only 3, 4, 6 or 8 digits and expands each channel, and escribirColor writes the long lowercase
 * form, adding alpha only when it is not 255.
 */
#include "base/color.h"

#include <QRegularExpression>

namespace vellisca {

bool esColorValido(const QString& texto)
{
    static const QRegularExpression forma(QStringLiteral(R"(\A#[0-9a-fA-F]{3,8}\z)"));
    return forma.match(texto).hasMatch();
}

namespace {

int hex(QChar c)
{
    return QString(c).toInt(nullptr, 16);
}

// Channel `inicio` of the digits. In short form its one digit is repeated, so 'a' gives 10*17 =
// 170, the same as 'aa' = 10*16+10.
int canal(const QString& digitos, int inicio, bool corto)
{
    if (corto)
        return hex(digitos[inicio]) * 17;
    return hex(digitos[2 * inicio]) * 16 + hex(digitos[2 * inicio + 1]);
}

} // namespace

std::optional<QColor> leerColor(const QString& texto)
{
    if (!esColorValido(texto))
        return std::nullopt;
    const QString digitos = texto.mid(1);
    const int n = digitos.size();
    if (n != 3 && n != 4 && n != 6 && n != 8)
        return std::nullopt;
    const bool corto = n <= 4;
    const bool conAlfa = n == 4 || n == 8;
    return QColor(canal(digitos, 0, corto), canal(digitos, 1, corto), canal(digitos, 2, corto),
                  conAlfa ? canal(digitos, 3, corto) : 255);
}

QString escribirColor(const QColor& color)
{
    QString texto = QStringLiteral("#%1%2%3")
                        .arg(color.red(), 2, 16, QLatin1Char('0'))
                        .arg(color.green(), 2, 16, QLatin1Char('0'))
                        .arg(color.blue(), 2, 16, QLatin1Char('0'));
    if (color.alpha() != 255)
        texto += QStringLiteral("%1").arg(color.alpha(), 2, 16, QLatin1Char('0'));
    return texto;
}

} // namespace vellisca
