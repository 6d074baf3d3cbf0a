#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace vellisca {

// One stored document with its key and times. Times are ISO 8601 UTC with milliseconds, so comparing them as
// text orders them in time.
struct RegistroAlmacenado {
    QString coleccion;
    QString id;
    nlohmann::ordered_json datos;
    QString creado;
    QString actualizado;

    // As it travels in a backup: coleccion, id, datos, creado, actualizado, in that order.
    nlohmann::ordered_json aJson() const&;
    // The same, taking the document over instead of copying it.
    nlohmann::ordered_json aJson() &&;

    bool operator==(const RegistroAlmacenado&) const = default;
};

} // namespace vellisca
