/*
 * Builds an empty-state panel: a 34-pixel icon in the texto3 colour with stroke width 1.6, centred
 * above a wrapped, centred plain-text message. Margins scale with the rem unit. Callers can add
 * more widgets below through contenido().
 */
#include "shell/vacio.h"

#include "shell/apariencia.h"
#include "shell/icono_vista.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vellisca {

Vacio::Vacio(const QString& icono, const QString& texto, QWidget* padre) : QWidget(padre)
{
    setProperty("clase", "vacio");
    const int margen = Apariencia::instancia().rem(2.2);
    contenido_ = new QVBoxLayout(this);
    contenido_->setContentsMargins(margen, margen, margen, margen);
    contenido_->setSpacing(10);
    EstiloIcono estilo;
    estilo.rol = Rol::texto3;
    estilo.grosor = 1.6;
    contenido_->addWidget(new IconoVista(icono, 34, estilo), 0, Qt::AlignHCenter);
    auto* etiqueta = new QLabel(texto);
    etiqueta->setTextFormat(Qt::PlainText);
    etiqueta->setWordWrap(true);
    etiqueta->setAlignment(Qt::AlignHCenter);
    contenido_->addWidget(etiqueta);
}

} // namespace vellisca
