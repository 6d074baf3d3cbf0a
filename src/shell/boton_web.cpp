/*
 * Builds a push button whose face is a row of child widgets: an icon, the link's title over its
 * detail, and a small outward-link icon. A click passes the stored address and the current
 * platform to abrirEnlaceConAviso.
 */
#include "shell/boton_web.h"

#include "files/plataforma_actual.h"
#include "shell/enlace_con_aviso.h"
#include "shell/icono_vista.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vellisca {

BotonWeb::BotonWeb(const EnlaceWeb& enlace, const QString& icono, QWidget* padre)
    : QPushButton(padre), direccion_(enlace.url)
{
    setProperty("clase", "boton-web");
    setToolTip(enlace.url);
    setAccessibleName(enlace.titulo);
    setCursor(Qt::PointingHandCursor);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(12, 9, 12, 9);
    fila->setSpacing(10);
    fila->addWidget(new IconoVista(icono, 20, {}, this));
    auto* textos = new QVBoxLayout;
    textos->setSpacing(1);
    auto* titulo = new QLabel(enlace.titulo, this);
    titulo->setProperty("clase", "titulo-boton-web");
    auto* detalle = new QLabel(enlace.detalle, this);
    detalle->setProperty("clase", "detalle-boton-web");
    textos->addWidget(titulo);
    textos->addWidget(detalle);
    fila->addLayout(textos, 1);
    fila->addWidget(new IconoVista(QStringLiteral("external-link"), 14, {}, this), 0, Qt::AlignTop);
    // The children ignore the mouse, so a press anywhere on the row reaches the button itself.
    for (QWidget* hijo : findChildren<QWidget*>())
        hijo->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Taken from the row, so the button is at least as tall as its icon and two lines of text.
    setMinimumHeight(fila->sizeHint().height());
    connect(this, &QPushButton::clicked, this, [this] { abrirEnlaceConAviso(plataforma(), direccion_); });
}

} // namespace vellisca
