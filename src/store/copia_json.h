#pragma once

#include <nlohmann/json.hpp>

namespace vellisca {

// The value that stands for "no value" in a document: a member holding it is left out when the document is
// stored, and an element holding it becomes null, as a JSON text round trip would do.
nlohmann::ordered_json ausente();
bool esAusente(const nlohmann::ordered_json& valor);

// The document exactly as JSON text carries it: absent members dropped, absent array elements and non-finite
// numbers turned into null. Member order is kept.
nlohmann::ordered_json copiarComoJson(const nlohmann::ordered_json& valor);

// How deep arrays and objects nest (a scalar is 0). Stops counting once past `tope`.
int profundidadJson(const nlohmann::ordered_json& valor, int tope);

} // namespace vellisca
