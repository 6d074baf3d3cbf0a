#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace vellisca {

// Makes an annotated plan from a file already in the file store, asking over `sobre` what it needs (a PDF's page).
// Returns the new plan's id, or nothing when the student cancelled; throws Error with the message for the user.
using AnotadorArchivos =
    std::function<std::optional<QString>(QWidget* sobre, const QString& archivoId, const QString& nombre)>;

// The module that makes annotated plans provides the operation; screens of other modules call it without knowing
// that module.
void establecerAnotadorArchivos(AnotadorArchivos anotador);
// Throws Error when no module provides it.
std::optional<QString> anotarArchivo(QWidget* sobre, const QString& archivoId, const QString& nombre);

} // namespace vellisca
