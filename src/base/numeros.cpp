#include "base/numeros.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace vellisca {

namespace {

// Locale-independent conversions: the C library's printf and strtod follow LC_NUMERIC, which Qt sets from the
// user's environment.
std::string escribir(double x, std::chars_format forma, int precision)
{
    std::string texto(1200, '\0');
    const auto [fin, error] = std::to_chars(texto.data(), texto.data() + texto.size(), x, forma, precision);
    texto.resize(error == std::errc() ? fin - texto.data() : 0);
    return texto;
}

double leer(const std::string& texto)
{
    double valor = 0;
    std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    return valor;
}

} // namespace

double redondearA(double x, int decimales)
{
    if (!std::isfinite(x))
        return x;
    const double factor = std::pow(10.0, decimales);
    const double escalado = x * factor;
    if (!std::isfinite(escalado) || std::fabs(escalado) >= 4503599627370496.0) // 2^52: already whole
        return x;
    return std::floor(escalado + 0.5) / factor;
}

namespace {

// The exact decimal expansion of x decides a tie at the thirteenth significant digit; printf rounds ties to
// even there, while the rule here takes the larger magnitude.
bool esEmpateExacto(double magnitud)
{
    const std::string texto = escribir(magnitud, std::chars_format::scientific, 800);
    const auto e = texto.find('e');
    const std::string mantisa = texto.substr(0, e);
    // mantissa "d.ddd…": the 13th significant digit sits at index 13 (one leading digit, the point, 11 more)
    if (mantisa.size() < 15 || mantisa[13] != '5')
        return false;
    for (std::size_t i = 14; i < mantisa.size(); ++i)
        if (mantisa[i] != '0')
            return false;
    return true;
}

} // namespace

double redondear(double x)
{
    if (!std::isfinite(x) || x == 0)
        return x;
    const double magnitud = std::fabs(x);
    double resultado = leer(escribir(magnitud, std::chars_format::scientific, 11));
    if (esEmpateExacto(magnitud) && resultado < magnitud) {
        // Round the tie up in magnitude: add one unit of the twelfth digit.
        const int exponente = static_cast<int>(std::floor(std::log10(resultado)));
        resultado = leer(escribir(resultado + std::pow(10.0, exponente - 11), std::chars_format::scientific, 11));
    }
    return x < 0 ? -resultado : resultado;
}

namespace {

QString agruparMiles(const QString& entero)
{
    if (entero.size() < 5)
        return entero;
    QString agrupado;
    const int primero = entero.size() % 3 == 0 ? 3 : entero.size() % 3;
    agrupado += entero.left(primero);
    for (int i = primero; i < entero.size(); i += 3)
        agrupado += QLatin1Char(',') + entero.mid(i, 3);
    return agrupado;
}

} // namespace

namespace {

QString formatear(double x, int decimales, bool quitarCeros)
{
    if (!std::isfinite(x))
        return QStringLiteral("—");
    decimales = std::clamp(decimales, 0, 15);
    const double redondeado = redondearA(x, decimales);
    const bool negativo = redondeado < 0;
    // Exact digits of the rounded magnitude, then the trailing zeros of the decimals dropped.
    const QString digitos =
        QString::fromStdString(escribir(std::fabs(redondeado), std::chars_format::fixed, decimales));
    QString entero = digitos;
    QString fraccion;
    const int punto = digitos.indexOf(QLatin1Char('.'));
    if (punto >= 0) {
        entero = digitos.left(punto);
        fraccion = digitos.mid(punto + 1);
        while (quitarCeros && fraccion.endsWith(QLatin1Char('0')))
            fraccion.chop(1);
    }
    QString resultado = agruparMiles(entero);
    if (!fraccion.isEmpty())
        resultado += QLatin1Char('.') + fraccion;
    if (negativo && redondeado != 0)
        resultado.prepend(QLatin1Char('-'));
    return resultado;
}

} // namespace

QString formatearNumero(double x, int decimales)
{
    return formatear(x, decimales, true);
}

QString formatearNumeroFijo(double x, int decimales)
{
    return formatear(x, decimales, false);
}

std::optional<double> leerNumero(const QString& texto)
{
    QString limpio;
    limpio.reserve(texto.size());
    for (const QChar c : texto)
        if (!c.isSpace())
            limpio += c;
    const int coma = limpio.indexOf(QLatin1Char(','));
    if (coma >= 0)
        limpio[coma] = QLatin1Char('.');

    static const QRegularExpression forma(
        QStringLiteral(R"(\A[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?\z)"));
    if (limpio.isEmpty() || !forma.match(limpio).hasMatch())
        return std::nullopt;
    // from_chars takes neither a sign nor a bare leading point: read the magnitude, then apply the sign.
    const std::string ascii = limpio.toStdString();
    const bool negativo = ascii.front() == '-';
    const std::string_view cuerpo = std::string_view(ascii).substr(ascii.front() == '+' || negativo ? 1 : 0);
    const std::string magnitud = cuerpo.front() == '.' ? "0" + std::string(cuerpo) : std::string(cuerpo);
    double valor = 0;
    const auto resultado = std::from_chars(magnitud.data(), magnitud.data() + magnitud.size(), valor);
    if (negativo)
        valor = -valor;
    if (resultado.ec == std::errc::result_out_of_range) {
        // Too small to represent reads as zero; too large is not finite.
        const bool diminuto = limpio.contains(QLatin1String("e-"), Qt::CaseInsensitive);
        if (!diminuto)
            return std::nullopt;
        valor = negativo ? -0.0 : 0.0;
    }
    if (!std::isfinite(valor))
        return std::nullopt;
    return valor;
}

} // namespace vellisca

namespace vellisca {

QString numeroComoTexto(double x)
{
    if (std::isnan(x))
        return QStringLiteral("NaN");
    if (std::isinf(x))
        return x > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (x == 0)
        return QStringLiteral("0");
    const double magnitud = std::fabs(x);
    char texto[400];
    const auto forma = magnitud >= 1e-7 && magnitud < 1e21 ? std::chars_format::fixed : std::chars_format::scientific;
    const auto [fin, error] = std::to_chars(texto, texto + sizeof texto, x, forma);
    QString resultado = QString::fromLatin1(texto, error == std::errc() ? int(fin - texto) : 0);
    // "1e-07" is written "1e-7", as people type it.
    static const QRegularExpression ceros(QStringLiteral("e([+-])0+(\\d)"));
    resultado.replace(ceros, QStringLiteral("e\\1\\2"));
    return resultado;
}

} // namespace vellisca
