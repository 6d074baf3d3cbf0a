#pragma once

namespace vellisca {

// The program speaks Spanish (Peru) whatever the computer's language: numbers and dates of Qt's own widgets, and
// the texts of Qt's dialogs and context menus ("Buscar en", "Cancelar", "Deshacer"). Needs the application object.
void fijarIdiomaEspanol();

} // namespace vellisca
