/*
 * Lays out one result figure: a field label above a row holding the value and an optional note
 * aligned on the value's baseline. setValor fills both labels and rebuilds the widget's accessible
 * name; the getters read the texts back from the labels.
 */
#include "modules/calculadoras/dato_resultado.h"
#include "shell/etiqueta_campo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vellisca {

DatoResultado::DatoResultado(const QString& etiqueta, QWidget* padre) : QWidget(padre)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(2);
    etiqueta_ = etiquetaCampo(etiqueta);
    columna->addWidget(etiqueta_);

    auto* fila = new QHBoxLayout;
    fila->setSpacing(6);
    valor_ = new QLabel;
    valor_->setProperty("clase", "valor-resultado");
    valor_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    detalle_ = new QLabel;
    detalle_->setProperty("clase", "descripcion");
    // The note stays hidden until setValor receives a non-empty one.
    detalle_->hide();
    fila->addWidget(valor_);
    fila->addWidget(detalle_, 0, Qt::AlignBaseline);
    fila->addStretch(1);
    columna->addLayout(fila);
}

void DatoResultado::setValor(const QString& valor, const QString& detalle)
{
    valor_->setText(valor);
    detalle_->setText(detalle);
    detalle_->setVisible(!detalle.isEmpty());
    // Example: label "Área", value "12 m²" and no note give the accessible name "Área 12 m²"; a
    // note is appended after one more space.
    QString nombre = etiqueta_->text() + QLatin1Char(' ') + valor;
    if (!detalle.isEmpty())
        nombre += QLatin1Char(' ') + detalle;
    setAccessibleName(nombre);
}

QString DatoResultado::etiqueta() const
{
    return etiqueta_->text();
}

QString DatoResultado::valor() const
{
    return valor_->text();
}

QString DatoResultado::detalle() const
{
    return detalle_->text();
}

} // namespace vellisca
