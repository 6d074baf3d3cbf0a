/*
 * Builds a card: an optional title row above a content layout that callers fill through
 * contenido(). The title row holds an optional icon, the title label and a layout for actions. The
 * constructor shows the row only for a non-empty title. After that, setTitulo keeps it visible
 * while there is a title or any action, and agregarAccion always shows it. Margins and gaps scale
 * with the appearance's rem unit.
 */
#include "shell/tarjeta.h"

#include "shell/apariencia.h"
#include "shell/icono_vista.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vellisca {

Tarjeta::Tarjeta(const QString& titulo, const QString& icono, QWidget* padre) : QFrame(padre)
{
    setProperty("clase", "tarjeta");
    const int margen = Apariencia::instancia().rem(1.25);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(margen, margen, margen, margen);
    columna->setSpacing(Apariencia::instancia().rem(0.8));

    filaTitulo_ = new QWidget;
    auto* fila = new QHBoxLayout(filaTitulo_);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(8);
    if (!icono.isEmpty())
        fila->addWidget(new IconoVista(icono, 16));
    titulo_ = new QLabel(titulo);
    // Plain text, so a title containing angle brackets or other markup characters shows literally.
    titulo_->setTextFormat(Qt::PlainText);
    titulo_->setProperty("clase", "titulo-tarjeta");
    // Stretch 1 gives the title all free width, pushing the actions to the right end of the row.
    fila->addWidget(titulo_, 1);
    acciones_ = new QHBoxLayout;
    acciones_->setSpacing(8);
    fila->addLayout(acciones_);
    columna->addWidget(filaTitulo_);
    // Hidden or shown only once it has a parent: a parentless widget would show as a window of its own.
    filaTitulo_->setVisible(!titulo.isEmpty());

    contenido_ = new QVBoxLayout;
    contenido_->setSpacing(Apariencia::instancia().rem(0.7));
    columna->addLayout(contenido_);
}

void Tarjeta::setTitulo(const QString& titulo)
{
    titulo_->setText(titulo);
    filaTitulo_->setVisible(!titulo.isEmpty() || !acciones_->isEmpty());
}

void Tarjeta::agregarAccion(QWidget* accion)
{
    acciones_->addWidget(accion);
    // An action shows the row even when the title is empty.
    filaTitulo_->setVisible(true);
}

} // namespace vellisca
