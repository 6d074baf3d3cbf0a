#include "shell/cabecera.h"

#include "shell/apariencia.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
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

    fila_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    fila_->setContentsMargins(0, 0, 0, 0);
    fila_->addLayout(textos, 1);
    // Lets the heading grow with the page though its description has a maximum width.
    fila_->addStretch(0);
    fila_->addLayout(acciones_);
    fila_->setAlignment(acciones_, Qt::AlignRight | Qt::AlignVCenter);
    // Only now that it has a parent: a parentless label would show as a window of its own for a moment.
    descripcion_->setVisible(!descripcion.isEmpty());
}

void Cabecera::agregarAccion(QWidget* accion)
{
    acciones_->addWidget(accion);
}

void Cabecera::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // In a narrow page the actions go under the title, so the description keeps a readable width.
    const int anchoTexto = Apariencia::instancia().rem(22);
    const bool debajo = acciones_->count() > 0 && width() < acciones_->sizeHint().width() + anchoTexto;
    const auto direccion = debajo ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (fila_->direction() != direccion) {
        fila_->setDirection(direccion);
        fila_->setSpacing(debajo ? Apariencia::instancia().rem(0.8) : -1);
        fila_->setAlignment(acciones_, debajo ? Qt::AlignLeft : Qt::AlignRight | Qt::AlignVCenter);
    }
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
