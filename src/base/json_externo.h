#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <istream>

namespace vellisca {

// The JSON of a file that came from outside (a backup, a package, a drawing). Nesting is counted while the text is
// read and reading stops at the first level past `profundidadMaxima` (a scalar is level 0, `[]` level 1): whatever
// walks the result afterwards may recurse without running out of stack. Text that is not JSON, or nests deeper,
// throws Error(mensaje); no exception of the JSON library leaves this function.
nlohmann::ordered_json leerJsonExterno(const QByteArray& bytes, int profundidadMaxima, const QString& mensaje);
nlohmann::ordered_json leerJsonExterno(std::istream& entrada, int profundidadMaxima, const QString& mensaje);

// How a value read from a file shows inside a message, as a script would print it (`undefined` for a missing one,
// lists joined by commas, objects as `[object Object]`), cut to a few dozen characters: a huge value costs no more
// than a short one and never floods the message.
QString citarValorJson(const nlohmann::ordered_json* valor);

// A text from a file as a message quotes it: at most largoMaximoCita characters, then an ellipsis when cut.
QString recortarCita(const QString& texto);

// The longest quote, before the ellipsis that marks a cut.
inline constexpr qsizetype largoMaximoCita = 40;

} // namespace vellisca
