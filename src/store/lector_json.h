#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace vellisca {

// The value of a JSON text, exactly as ordered_json::parse gives it (same value types, same member order, a
// repeated key keeping its first place and its last value) and failing as it does. Documents the store wrote
// itself are read without the library's lexer, which costs several times more; anything unusual is left to it.
nlohmann::ordered_json leerJson(std::string_view texto);

// Whether `bytes` start with a well-formed UTF-8 sequence as the JSON reader accepts it (no overlong forms,
// no surrogates, nothing past U+10FFFF); its length in bytes, or 0 when it is not one.
int largoUtf8(const unsigned char* bytes, const unsigned char* fin);

} // namespace vellisca
