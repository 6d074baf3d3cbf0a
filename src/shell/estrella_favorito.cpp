/*
 * The star shows whether the current route is a favourite and toggles it on click. releer reads
 * the state again from the Favoritos singleton after each change of route and each cambiados
 * signal, so the icon, tooltip and accessible name follow changes made elsewhere too. A toggle
 * takes its title from the titulador when that gives a non-blank one, else from the module
 * registry.
 */
#include "shell/estrella_favorito.h"

#include "base/registro_modulos.h"
#include "shell/aviso_flotante.h"
#include "shell/iconos.h"
#include "shell/intentar.h"
#include "store/favoritos.h"

namespace vellisca {

EstrellaFavorito::EstrellaFavorito(QWidget* padre) : BotonIcono(padre)
{
    setObjectName(QStringLiteral("estrella"));
    connect(this, &QAbstractButton::clicked, this, &EstrellaFavorito::alternar);
    connect(&Favoritos::instancia(), &Favoritos::cambiados, this, &EstrellaFavorito::releer);
    releer();
}

QString EstrellaFavorito::tituloPredeterminado(const Ruta& ruta)
{
    const Modulo* modulo = buscarModulo(ruta.modulo);
    // An unknown module falls back to the raw module name from the route.
    if (!modulo)
        return ruta.modulo;
    for (const Herramienta& herramienta : modulo->herramientas)
        if (herramienta.sub == ruta.sub)
            return herramienta.titulo;
    return modulo->titulo;
}

void EstrellaFavorito::setRuta(const Ruta& ruta)
{
    ruta_ = ruta;
    // The star is hidden on the favourites screen itself.
    setVisible(ruta.modulo != QLatin1String("favoritos"));
    releer();
}

void EstrellaFavorito::releer()
{
    marcada_ = Favoritos::instancia().es(ruta_);
    EstiloIcono estilo;
    estilo.rol = marcada_ ? Rol::amarilloOscuro : Rol::texto2;
    estilo.relleno = marcada_;
    setIcono(QStringLiteral("star"), estilo);
    setToolTip(marcada_ ? QStringLiteral("Quitar de Favoritos") : QStringLiteral("Añadir esta pantalla a Favoritos"));
    setAccessibleName(marcada_ ? QStringLiteral("Quitar de Favoritos") : QStringLiteral("Añadir a Favoritos"));
}

void EstrellaFavorito::alternar()
{
    QString titulo = titulador_ ? titulador_().trimmed() : QString();
    // A blank or whitespace-only title from the titulador also falls back to the default.
    if (titulo.isEmpty())
        titulo = tituloPredeterminado(ruta_).trimmed();
    const Modulo* modulo = buscarModulo(ruta_.modulo);
    // The toggle and its notice run inside intentar; the boolean that alternar returns picks
    // between the added and removed messages.
    intentar([&] {
        const bool ahora = Favoritos::instancia().alternar(ruta_, titulo, modulo ? modulo->titulo : ruta_.modulo);
        avisar(ahora ? QStringLiteral("«%1» añadido a Favoritos.").arg(titulo)
                     : QStringLiteral("«%1» quitado de Favoritos.").arg(titulo));
    });
}

} // namespace vellisca
