#pragma once

#include <QString>

#include <optional>

namespace vellisca {

// Halves go toward +infinity: floor(x * 10^decimales + 0.5).
double redondearA(double x, int decimales);

// Removes floating-point noise: x written with 12 significant digits and read back (0.1 + 0.2 gives 0.3).
double redondear(double x);

// Peruvian Spanish form: full stop as decimal mark, comma between thousands only from five integer digits,
// at most `decimales` decimals with trailing zeros dropped; "—" for a non-finite value.
QString formatearNumero(double x, int decimales = 2);
// The same with exactly `decimales` decimals: 1234.5 with 2 gives "1234.50".
QString formatearNumeroFijo(double x, int decimales);

// Reads what a user typed: spaces ignored, the first comma taken as the decimal mark. Null when it is not a
// plain finite number.
std::optional<double> leerNumero(const QString& texto);

} // namespace vellisca

namespace vellisca {

// The plain text a number field starts from: 1.5, 100, 0.30000000000000004, 1e+21 (no grouping, point as mark).
QString numeroComoTexto(double x);

} // namespace vellisca
