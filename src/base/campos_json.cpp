/*
 * Reads and writes fields of ordered JSON records with type checks. Missing keys, wrong types and
 * non-objects give empty, false or nothing instead of throwing. enOrdenDe reorders keys to follow
 * a reference record. EscritorCampos updates a record read earlier while deciding, field by field,
 * whether an unchanged value still has to be written.
 */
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
    // True only for a stored boolean true. The string "true" or the number 1 reads as false.
    return it != datos.end() && it->is_boolean() && it->get<bool>();
}

void fijarOQuitar(nlohmann::ordered_json& datos, const char* clave, const QString& valor)
{
    // Empty text erases the key, so an empty string is never stored.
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
    // NaN and infinities count as missing. Integers come back as doubles.
    return std::isfinite(valor) ? std::optional(valor) : std::nullopt;
}

nlohmann::ordered_json enOrdenDe(const nlohmann::ordered_json& datos, const nlohmann::ordered_json& como)
{
    if (!datos.is_object() || !como.is_object())
        return datos;
    // Keys of como come first, in como's order, then the rest of datos in its own order. Keys
    // found only in como are skipped. For example, {b,a,c} ordered by {a,b} gives {a,b,c}.
    nlohmann::ordered_json ordenado = nlohmann::ordered_json::object();
    for (const auto& [clave, valor] : como.items())
        if (const auto it = datos.find(clave); it != datos.end())
            ordenado[clave] = *it;
    for (const auto& [clave, valor] : datos.items())
        if (!ordenado.contains(clave))
            ordenado[clave] = valor;
    return ordenado;
}

QString nombreOPorDefecto(const QString& nombre, const QString& sinNombre)
{
    return nombre.trimmed().isEmpty() ? sinNombre : nombre;
}

EscritorCampos::EscritorCampos(const nlohmann::ordered_json& leido)
    : datos_(leido.is_object() ? leido : nlohmann::ordered_json::object()), nuevo_(!leido.is_object())
{
}

void EscritorCampos::poner(const char* clave, nlohmann::ordered_json valor, bool igual, bool nuloFalta)
{
    const auto it = datos_.find(clave);
    // With nuloFalta, a stored null counts as missing.
    const bool guardado = it != datos_.end() && !(nuloFalta && it->is_null());
    // An unchanged value is skipped when the key is stored. It is also skipped when the key is
    // missing, the record is not new and nuloFalta is off. For example, an unchanged value over a
    // stored null with nuloFalta is written.
    if (igual && (guardado || (!nuevo_ && !nuloFalta)))
        return;
    datos_[clave] = std::move(valor);
}

void EscritorCampos::ponerOQuitar(const char* clave, const QString& valor, bool igual)
{
    // An unchanged value whose key is present stays as it is. Otherwise the key is set or, for
    // empty text, erased.
    if (igual && datos_.contains(clave))
        return;
    fijarOQuitar(datos_, clave, valor);
}

} // namespace vellisca
