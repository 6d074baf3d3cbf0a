#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace vellisca {

// A stored colour is '#' followed by 3 to 8 hexadecimal digits.
bool esColorValido(const QString& texto);

// The colour such a text means: #RGB, #RGBA, #RRGGBB or #RRGGBBAA. Five or seven digits pass the stored-form
// check but name no colour, so they read as nothing, like any other text.
std::optional<QColor> leerColor(const QString& texto);

// The colour as #rrggbb, or #rrggbbaa when it is not opaque.
QString escribirColor(const QColor& color);

} // namespace vellisca
