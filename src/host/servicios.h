#pragma once

#include <QString>

class QWidget;

namespace vellisca {

// Opens the store of the data folder and connects what lives on it: settings, the search index, messages from
// code without widgets. Called once at start, before the window.
void prepararServicios(const QString& carpetaDatos);

// The dialogs, the system opener and full screen need the window.
void conectarPlataforma(const QString& carpetaDatos, QWidget* ventana);

} // namespace vellisca
