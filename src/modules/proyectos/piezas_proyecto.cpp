#include "modules/proyectos/piezas_proyecto.h"

#include <nlohmann/json.hpp>

namespace vellisca::piezasProyecto {

int cantidad(const nlohmann::ordered_json& datos, const char* clave)
{
    const auto it = datos.find(clave);
    return it != datos.end() && it->is_array() ? int(it->size()) : 0;
}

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
