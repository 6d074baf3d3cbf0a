#pragma once

#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

namespace vellisca {

// Edits of the lists a document keeps of entries with an `id` (notes, references, files, stored records), or of
// plain ids (a project's plans).

inline const QString& idDeEntrada(const QString& id)
{
    return id;
}

template <typename T>
const QString& idDeEntrada(const T& entrada)
{
    return entrada.id;
}

template <typename T>
const T* buscarPorId(const std::vector<T>& lista, const QString& id)
{
    const auto it = std::find_if(lista.begin(), lista.end(), [&](const T& e) { return idDeEntrada(e) == id; });
    return it == lista.end() ? nullptr : &*it;
}

template <typename T>
T* buscarPorId(std::vector<T>& lista, const QString& id)
{
    return const_cast<T*>(buscarPorId(std::as_const(lista), id));
}

// Removes every entry with that id; whether there was one.
template <typename T>
bool quitarPorId(std::vector<T>& lista, const QString& id)
{
    return std::erase_if(lista, [&](const T& e) { return idDeEntrada(e) == id; }) > 0;
}

// Puts the entry where the one with its id stands; whether there was one.
template <typename T>
bool reemplazarPorId(std::vector<T>& lista, T entrada)
{
    T* actual = buscarPorId(lista, idDeEntrada(entrada));
    if (!actual)
        return false;
    *actual = std::move(entrada);
    return true;
}

// Lists keep the newest first.
template <typename T>
void ponerPrimero(std::vector<T>& lista, T entrada)
{
    lista.insert(lista.begin(), std::move(entrada));
}

// Puts first, in their order, the entries whose id the list does not hold yet (nor an earlier one of them);
// returns how many went in.
template <typename T>
int anteponerNuevos(std::vector<T>& lista, const std::vector<T>& entradas)
{
    std::vector<T> nuevas;
    for (const T& entrada : entradas)
        if (!buscarPorId(lista, idDeEntrada(entrada)) && !buscarPorId(nuevas, idDeEntrada(entrada)))
            nuevas.push_back(entrada);
    lista.insert(lista.begin(), nuevas.begin(), nuevas.end());
    return int(nuevas.size());
}

} // namespace vellisca
