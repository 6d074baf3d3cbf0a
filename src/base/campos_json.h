#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace vellisca {

// A text field of a stored document; empty when the document is not an object or the field is not a text.
QString textoCampo(const nlohmann::ordered_json& datos, const char* clave);

// A true/false field; false when absent or of another kind.
bool marcaCampo(const nlohmann::ordered_json& datos, const char* clave);

// Stores a text field, or removes it when the text is empty: optional fields are left out rather than kept empty.
void fijarOQuitar(nlohmann::ordered_json& datos, const char* clave, const QString& valor);

// A number field, integer or not; nothing when absent, of another kind, or not finite.
std::optional<double> numeroCampo(const nlohmann::ordered_json& datos, const char* clave);

} // namespace vellisca
