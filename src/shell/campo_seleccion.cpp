/*
 * A labelled drop-down whose items carry a stored value apart from their shown text. The
 * plain-text constructor goes through desdeTextos, so both forms share one setup. setValor and
 * valor work on the combo's item data rather than its visible text.
 */
#include "shell/campo_seleccion.h"
#include "shell/etiqueta_campo.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace vellisca {

namespace {

std::vector<OpcionSeleccion> desdeTextos(const QStringList& textos)
{
    std::vector<OpcionSeleccion> opciones;
    for (const QString& texto : textos)
        opciones.push_back({texto, texto});
    return opciones;
}

} // namespace

CampoSeleccion::CampoSeleccion(const QString& valor, std::vector<OpcionSeleccion> opciones, const QString& etiqueta,
                               const QString& ayudaEmergente, QWidget* padre)
    : QWidget(padre)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(4);
    if (!etiqueta.isEmpty())
        columna->addWidget(etiquetaCampo(etiqueta));
    combo_ = new QComboBox;
    for (const OpcionSeleccion& opcion : opciones)
        combo_->addItem(opcion.texto, opcion.valor);
    combo_->setAccessibleName(etiqueta);
    combo_->setToolTip(ayudaEmergente);
    setValor(valor);
    columna->addWidget(combo_);
    // activated fires only on a user's choice, not on setCurrentIndex, so a setValor from outside
    // never comes back through valorCambiado.
    connect(combo_, &QComboBox::activated, this, [this](int indice) {
        emit valorCambiado(combo_->itemData(indice).toString());
    });
}

CampoSeleccion::CampoSeleccion(const QString& valor, const QStringList& textos, const QString& etiqueta,
                               const QString& ayudaEmergente, QWidget* padre)
    : CampoSeleccion(valor, desdeTextos(textos), etiqueta, ayudaEmergente, padre)
{
}

QString CampoSeleccion::valor() const
{
    return combo_->currentData().toString();
}

void CampoSeleccion::setValor(const QString& valor)
{
    // A value with no matching item gives index -1, which clears the selection, and valor() then
    // reads an empty string. With duplicate values the first match wins.
    const int indice = combo_->findData(valor);
    combo_->setCurrentIndex(indice);
}

} // namespace vellisca
