/*
 * Builds the list-and-editor screen, opening editors under route "m".
 */
#include "modules/ponderados/pantalla_ponderados.h"

namespace vellisca {

PantallaPonderados::PantallaPonderados(QWidget* padre) : PantallaListaEditor(QLatin1String("m"), padre) {}

} // namespace vellisca
