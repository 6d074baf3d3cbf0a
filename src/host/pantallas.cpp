/*
 * Maps each module id to a function that builds that module's screen. The table is built on the
 * first call and shared afterwards. Each call to crearPantalla makes a new widget under the given
 * parent, so with a parent Qt deletes it along with the parent. An id missing from the table gives
 * a null pointer, which callers must handle.
 */
#include "host/pantallas.h"

#include "base/ajustes.h"
#include "modules/ayuda/pantalla_ayuda.h"
#include "modules/biblioteca/pantalla_biblioteca.h"
#include "modules/calculadoras/pantalla_calculadoras.h"
#include "modules/calendario/pantalla_calendario.h"
#include "modules/configuracion/pantalla_configuracion.h"
#include "modules/escala/pantalla_escala.h"
#include "modules/favoritos/pantalla_favoritos.h"
#include "modules/inicio/pantalla_inicio.h"
#include "modules/normativa/pantalla_normativa.h"
#include "modules/paint/pantalla_paint.h"
#include "modules/paneles/pantalla_paneles.h"
#include "modules/planificador/pantalla_planificador.h"
#include "modules/ponderados/pantalla_ponderados.h"
#include "modules/organigramas/pantalla_organigramas.h"
#include "modules/programa/pantalla_programa.h"
#include "modules/proyectos/pantalla_proyectos.h"
#include "shell/pantalla_modulo.h"

#include <functional>
#include <map>

namespace vellisca {

namespace {

using Fabrica = std::function<PantallaModulo*(QWidget* padre)>;

// One line per module screen.
const std::map<QString, Fabrica>& fabricas()
{
    // A function-local static, so the table is built once, on first use, and that initialisation
    // is thread-safe. The escala entry reads the preferred scale from the settings each time a
    // screen is built, not when the table is made.
    static const std::map<QString, Fabrica> tabla = {
        {QStringLiteral("inicio"), [](QWidget* p) { return new PantallaInicio(p); }},
        {QStringLiteral("favoritos"), [](QWidget* p) { return new PantallaFavoritos(p); }},
        {QStringLiteral("configuracion"), [](QWidget* p) { return new PantallaConfiguracion(p); }},
        {QStringLiteral("planificador"), [](QWidget* p) { return new PantallaPlanificador(p); }},
        {QStringLiteral("calculadoras"), [](QWidget* p) { return new PantallaCalculadoras(p); }},
        {QStringLiteral("proyectos"), [](QWidget* p) { return new PantallaProyectos(p); }},
        {QStringLiteral("programa"), [](QWidget* p) { return new PantallaPrograma(p); }},
        {QStringLiteral("organigramas"), [](QWidget* p) { return new PantallaOrganigramas(p); }},
        {QStringLiteral("ponderados"), [](QWidget* p) { return new PantallaPonderados(p); }},
        {QStringLiteral("calendario"), [](QWidget* p) { return new PantallaCalendario(p); }},
        {QStringLiteral("biblioteca"), [](QWidget* p) { return new PantallaBiblioteca(p); }},
        {QStringLiteral("ayuda"), [](QWidget* p) { return new PantallaAyuda(p); }},
        {QStringLiteral("paint"), [](QWidget* p) { return new PantallaPaint(p); }},
        {QStringLiteral("normativa"), [](QWidget* p) { return new PantallaNormativa(p); }},
        {QStringLiteral("paneles"), [](QWidget* p) { return new PantallaPaneles(p); }},
        {QStringLiteral("escala"), [](QWidget* p) { return new PantallaEscala(Ajustes::instancia().escalaPreferida(), p); }},
    };
    return tabla;
}

} // namespace

PantallaModulo* crearPantalla(const QString& moduloId, QWidget* padre)
{
    const auto it = fabricas().find(moduloId);
    // Ids must match exactly; a difference in case or spelling gives nullptr rather than some
    // default screen.
    return it == fabricas().end() ? nullptr : it->second(padre);
}

} // namespace vellisca
