/*
 * Shows the brand logo with a muted version label under it, centred horizontally, with equal
 * stretches above and below to keep them vertically centred.
 */
#include "modules/inicio/pantalla_bienvenida.h"

#include "base/identidad.h"
#include "shell/logotipo.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vellisca {

PantallaBienvenida::PantallaBienvenida(QWidget* padre) : PantallaModulo(padre)
{
    auto* columna = new QVBoxLayout(this);
    columna->setAlignment(Qt::AlignCenter);
    columna->setSpacing(18);
    columna->addStretch(1);
    // The logo is created without a parent; adding it to the layout places it on this screen.
    columna->addWidget(new Logotipo(83), 0, Qt::AlignHCenter);
    auto* version = new QLabel(QStringLiteral("Versión %1").arg(identidad::version));
    version->setProperty("clase", "tenue");
    version->setAlignment(Qt::AlignHCenter);
    columna->addWidget(version);
    columna->addStretch(1);
}

} // namespace vellisca
