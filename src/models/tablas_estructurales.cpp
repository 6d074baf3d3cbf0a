/*
 * Holds the fixed lists of structural systems, slab types and foundation types, each built once on
 * first call, and looks entries up by key. Each system names its default slab by key and each slab
 * names its system, so these keys must match across the lists.
 */
#include "models/tablas_estructurales.h"

#include <algorithm>

namespace vellisca {

namespace {

// Linear search returning a pointer into the static list, valid for the whole run; null when no
// entry has the key.
template <typename T>
const T* buscarPorClave(const std::vector<T>& lista, const QString& clave)
{
    const auto it = std::find_if(lista.begin(), lista.end(), [&](const T& t) { return t.clave == clave; });
    return it == lista.end() ? nullptr : &*it;
}

} // namespace

const std::vector<SistemaEstructural>& sistemasEstructurales()
{
    static const std::vector<SistemaEstructural> lista = {
        {QStringLiteral("concreto"), QStringLiteral("Concreto armado"), QStringLiteral("aligerada")},
        {QStringLiteral("acero"), QStringLiteral("Acero"), QStringLiteral("colaborante")},
        {QStringLiteral("madera"), QStringLiteral("Madera"), QStringLiteral("clt")},
    };
    return lista;
}

const std::vector<TipoLosa>& tiposLosa()
{
    static const std::vector<TipoLosa> lista = {
        {QStringLiteral("aligerada"), QStringLiteral("Losa aligerada (una dirección)"), QStringLiteral("concreto"), false},
        {QStringLiteral("maciza"), QStringLiteral("Losa maciza (dos direcciones)"), QStringLiteral("concreto"), true},
        {QStringLiteral("colaborante"), QStringLiteral("Losa colaborante (steel deck)"), QStringLiteral("acero"), false},
        {QStringLiteral("clt"), QStringLiteral("Paneles CLT"), QStringLiteral("madera"), false},
        {QStringLiteral("entablado"), QStringLiteral("Entablado sobre viguetas"), QStringLiteral("madera"), false},
    };
    return lista;
}

const std::vector<TipoCimentacion>& tiposCimentacion()
{
    static const std::vector<TipoCimentacion> lista = {
        {QStringLiteral("aisladas"), QStringLiteral("Zapatas aisladas")},
        {QStringLiteral("corridas"), QStringLiteral("Zapatas corridas")},
        {QStringLiteral("platea"), QStringLiteral("Platea de cimentación")},
    };
    return lista;
}

// Keys are compared exactly, so any difference in case or spacing gives null.
const SistemaEstructural* buscarSistema(const QString& clave)
{
    return buscarPorClave(sistemasEstructurales(), clave);
}

const TipoLosa* buscarTipoLosa(const QString& clave)
{
    return buscarPorClave(tiposLosa(), clave);
}

const TipoCimentacion* buscarCimentacion(const QString& clave)
{
    return buscarPorClave(tiposCimentacion(), clave);
}

} // namespace vellisca
