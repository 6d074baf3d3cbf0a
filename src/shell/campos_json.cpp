/*
 * Reads one string or boolean member of a JSON object. It falls back to an empty string or false
 * when the data is not an object, the key is missing or the member has another type.
 */
#include "shell/campos_json.h"

namespace vellisca {

QString textoCampo(const nlohmann::ordered_json& datos, const char* clave)
{
    if (!datos.is_object())
        return {};
    const auto it = datos.find(clave);
    return it != datos.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

bool marcaCampo(const nlohmann::ordered_json& datos, const char* clave)
{
    if (!datos.is_object())
        return false;
    const auto it = datos.find(clave);
    return it != datos.end() && it->is_boolean() && it->get<bool>();
}

} // namespace vellisca
