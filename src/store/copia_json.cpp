/*
 * Marks an absent value with the library's discarded kind, turns a document holding it into what a
 * JSON text round trip would give, and measures nesting depth with a cap so a very deep document
 * is not walked to its end.
 */
#include "store/copia_json.h"

#include <cmath>

namespace vellisca {

using nlohmann::ordered_json;

ordered_json ausente()
{
    return ordered_json(ordered_json::value_t::discarded);
}

bool esAusente(const ordered_json& valor)
{
    return valor.is_discarded();
}

ordered_json copiarComoJson(const ordered_json& valor)
{
    switch (valor.type()) {
    case ordered_json::value_t::object: {
        ordered_json copia = ordered_json::object();
        for (auto it = valor.begin(); it != valor.end(); ++it)
            if (!it.value().is_discarded())
                copia[it.key()] = copiarComoJson(it.value());
        return copia;
    }
    case ordered_json::value_t::array: {
        ordered_json copia = ordered_json::array();
        for (const auto& elemento : valor)
            copia.push_back(elemento.is_discarded() ? ordered_json() : copiarComoJson(elemento));
        return copia;
    }
    case ordered_json::value_t::number_float:
        return std::isfinite(valor.get<double>()) ? valor : ordered_json();
    default:
        return valor;
    }
}

int profundidadJson(const ordered_json& valor, int tope)
{
    if (!valor.is_structured())
        return 0;
    // Out of budget on a container: it counts as one level without looking inside. For [[1]] with
    // tope 5 the result is 2.
    if (tope <= 0)
        return 1;
    int maxima = 0;
    for (const auto& hijo : valor) {
        maxima = std::max(maxima, profundidadJson(hijo, tope - 1));
        if (maxima >= tope)
            break;
    }
    return maxima + 1;
}

} // namespace vellisca
