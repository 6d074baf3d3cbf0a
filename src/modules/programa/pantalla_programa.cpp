/*
 * Builds the programme screen, handing route segment "p" to PantallaListaEditor.
 */
#include "modules/programa/pantalla_programa.h"

namespace vellisca {

PantallaPrograma::PantallaPrograma(QWidget* padre) : PantallaListaEditor(QLatin1String("p"), padre) {}

} // namespace vellisca
