#include "base/campos_json.h"

#include <cmath>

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

void fijarOQuitar(nlohmann::ordered_json& datos, const char* clave, const QString& valor)
{
    if (valor.isEmpty())
        datos.erase(clave);
    else
        datos[clave] = valor.toStdString();
}

std::optional<double> numeroCampo(const nlohmann::ordered_json& datos, const char* clave)
{
    if (!datos.is_object())
        return std::nullopt;
    const auto it = datos.find(clave);
    if (it == datos.end() || !it->is_number())
        return std::nullopt;
    const double valor = it->get<double>();
    return std::isfinite(valor) ? std::optional(valor) : std::nullopt;
}

} // namespace vellisca
