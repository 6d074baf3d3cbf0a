/*
 * Paints a favourite star, filled in dark yellow when it is a favourite and outlined in a muted
 * colour otherwise, with a matching tooltip used as its accessible name.
 */
#include "modules/proyectos/piezas_proyecto.h"

namespace vellisca::piezasProyecto {

void pintarEstrella(QToolButton* estrella, bool favorito)
{
    EstiloIcono estilo;
    estilo.rol = favorito ? Rol::amarilloOscuro : Rol::texto3;
    estilo.relleno = favorito;
    estrella->setIcon(icono(QStringLiteral("star"), estilo));
    estrella->setToolTip(favorito ? QStringLiteral("Quitar de favoritos") : QStringLiteral("Marcar como favorito"));
    estrella->setAccessibleName(estrella->toolTip());
}

} // namespace vellisca::piezasProyecto
