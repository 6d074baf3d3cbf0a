#include "host/pantallas.h"

#include "base/ajustes.h"
#include "modules/calculadoras/pantalla_calculadoras.h"
#include "modules/calendario/pantalla_calendario.h"
#include "modules/configuracion/pantalla_configuracion.h"
#include "modules/escala/pantalla_escala.h"
#include "modules/favoritos/pantalla_favoritos.h"
#include "modules/inicio/pantalla_bienvenida.h"
#include "modules/planificador/pantalla_planificador.h"
#include "modules/proyectos/pantalla_proyectos.h"
#include "shell/pantalla_modulo.h"

#include <functional>
#include <map>

namespace vellisca {

namespace {

using Fabrica = std::function<PantallaModulo*()>;

// One line per module screen.
const std::map<QString, Fabrica>& fabricas()
{
    static const std::map<QString, Fabrica> tabla = {
        {QStringLiteral("inicio"), [] { return new PantallaBienvenida; }},
        {QStringLiteral("favoritos"), [] { return new PantallaFavoritos; }},
        {QStringLiteral("configuracion"), [] { return new PantallaConfiguracion; }},
        {QStringLiteral("planificador"), [] { return new PantallaPlanificador; }},
        {QStringLiteral("calculadoras"), [] { return new PantallaCalculadoras; }},
        {QStringLiteral("proyectos"), [] { return new PantallaProyectos; }},
        {QStringLiteral("calendario"), [] { return new PantallaCalendario; }},
        {QStringLiteral("escala"), [] { return new PantallaEscala(Ajustes::instancia().escalaPreferida()); }},
    };
    return tabla;
}

} // namespace

PantallaModulo* crearPantalla(const QString& moduloId)
{
    const auto it = fabricas().find(moduloId);
    return it == fabricas().end() ? nullptr : it->second();
}

} // namespace vellisca
