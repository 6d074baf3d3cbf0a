#pragma once

#include <QString>

namespace vellisca {

// Opens the store of the data folder and connects what lives on it: settings, the search index, messages from
// code without widgets. Called once at start, before the window.
void prepararServicios(const QString& carpetaDatos);

} // namespace vellisca
