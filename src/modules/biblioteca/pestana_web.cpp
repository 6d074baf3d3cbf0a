/*
 * Builds the library's web-resources tab as one vertical column: an info notice saying these
 * resources open in the browser, the resource groups, a card of web links and a dimmed footer
 * saying when and on which domain the links were checked. The constructor does all the work and
 * the class keeps no fields of its own.
 */
#include "modules/biblioteca/pestana_web.h"

#include "models/enlaces_vellisca.h"
#include "shell/aviso.h"
#include "shell/enlaces_web.h"
#include "shell/grupos_recursos.h"
#include "shell/tarjeta.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vellisca {

PestanaWeb::PestanaWeb(QWidget* padre) : QWidget(padre)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 4, 0, 0);
    columna->setSpacing(16);
    columna->addWidget(new Aviso(
        TipoAviso::info,
        QStringLiteral("Estos recursos están en la web de Vellisca y se abren en tu navegador: los gratuitos se "
                       "descargan desde allí y los premium se compran en la plataforma de ventas externa. La aplicación "
                       "no inicia sesión, no compra ni descarga nada por su cuenta. Lo que descargues puedes añadirlo a "
                       "«Mi biblioteca» para tenerlo sin conexión."),
        this));
    columna->addWidget(new GruposRecursos(this));
    auto* enLinea = new Tarjeta(QStringLiteral("Vellisca en línea"), QStringLiteral("globe"), this);
    enLinea->contenido()->addWidget(new EnlacesWeb(3, true, true, enLinea));
    columna->addWidget(enLinea);
    // The footer's date and domain are read from the shared link table, so they change together
    // with the links it lists.
    const TablaEnlaces& tabla = tablaEnlaces();
    auto* comprobados =
        new QLabel(QStringLiteral("Enlaces comprobados el %1 en %2.").arg(tabla.verificado, tabla.dominio()), this);
    comprobados->setProperty("clase", "tenue");
    columna->addWidget(comprobados);
    // The stretch after the footer keeps all content at the top when the tab is taller than its
    // children.
    columna->addStretch();
}

} // namespace vellisca
