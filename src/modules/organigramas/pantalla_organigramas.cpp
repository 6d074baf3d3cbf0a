/*
 * Builds the diagrams screen, keying single-diagram routes on the sub-route "d".
 */
#include "modules/organigramas/pantalla_organigramas.h"

namespace vellisca {

PantallaOrganigramas::PantallaOrganigramas(QWidget* padre) : PantallaListaEditor(QLatin1String("d"), padre) {}

} // namespace vellisca
