#pragma once

#include "store/registro_almacenado.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <vector>

namespace vellisca {

// The documents of one collection, always read through the collection's normaliser.
class RepositorioDocumentos {
public:
    using Normalizador = std::function<nlohmann::ordered_json(const nlohmann::ordered_json&)>;

    RepositorioDocumentos(QString coleccion, QString prefijo, Normalizador normalizar);

    // Newest first, each normalised.
    std::vector<RegistroAlmacenado> listar() const;
    std::optional<RegistroAlmacenado> leer(const QString& id) const;
    // With an empty id a new one is made with the collection's prefix; returns the id used.
    QString guardar(const QString& id, const nlohmann::ordered_json& documento) const;
    // To the trash.
    void eliminar(const QString& id) const;

private:
    QString coleccion_;
    QString prefijo_;
    Normalizador normalizar_;
};

} // namespace vellisca
