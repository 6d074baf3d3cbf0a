#pragma once

class QLayout;

namespace vellisca {

// Empties a layout that is about to be filled again. Its widgets leave the widget tree at once (nothing finds
// them any more) and are deleted later, because the button that asked for the reload may be one of them.
void vaciarDisposicion(QLayout* disposicion);

} // namespace vellisca
