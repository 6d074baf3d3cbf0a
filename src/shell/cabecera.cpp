#include "shell/cabecera.h"

#include "shell/apariencia.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vellisca {

Cabecera::Cabecera(const QString& titulo, const QString& descripcion, QWidget* padre) : QWidget(padre)
{
    // A title may be a document's name as the user wrote it.
    titulo_ = new QLabel(titulo);
    titulo_->setTextFormat(Qt::PlainText);
    titulo_->setProperty("clase", "titulo-pantalla");
    titulo_->setAccessibleName(titulo);
    titulo_->setWordWrap(true);

    descripcion_ = new QLabel(descripcion);
    descripcion_->setTextFormat(Qt::PlainText);
    descripcion_->setProperty("clase", "descripcion");
    descripcion_->setWordWrap(true);
    descripcion_->setMaximumWidth(Apariencia::instancia().rem(760.0 / 15.0));

    auto* textos = new QVBoxLayout;
    textos->setContentsMargins(0, 0, 0, 0);
    textos->setSpacing(4);
    textos->addWidget(titulo_);
    textos->addWidget(descripcion_);

    acciones_ = new QHBoxLayout;
    acciones_->setSpacing(8);

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addLayout(textos, 1);
    // Lets the heading grow with the page though its description has a maximum width.
    fila->addStretch(0);
    fila->addLayout(acciones_);
    fila->setAlignment(acciones_, Qt::AlignRight | Qt::AlignVCenter);
    // Only now that it has a parent: a parentless label would show as a window of its own for a moment.
    descripcion_->setVisible(!descripcion.isEmpty());
}

void Cabecera::agregarAccion(QWidget* accion)
{
    acciones_->addWidget(accion);
}

void Cabecera::setTitulo(const QString& titulo)
{
    titulo_->setText(titulo);
    titulo_->setAccessibleName(titulo);
}

QString Cabecera::titulo() const
{
    return titulo_->text();
}

} // namespace vellisca
