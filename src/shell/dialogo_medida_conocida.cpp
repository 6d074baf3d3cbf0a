/*
 * Builds the calibration question: a number field and a unit drop-down, with Aceptar enabled only
 * for a value above zero. Return in the field and Aceptar both go through enviar, which emits
 * aceptado and closes. Any other way of closing ends in cerrado, which is turned into cancelado
 * unless the dialog was accepted.
 */
#include "shell/dialogo_medida_conocida.h"

#include "base/numeros.h"
#include "models/unidades.h"
#include "shell/campo_numero.h"
#include "shell/campo_seleccion.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellisca {

using namespace Qt::StringLiterals;

DialogoMedidaConocida::DialogoMedidaConocida(TipoReferencia tipo, double pixeles, QWidget* ventana)
    : Dialogo(tipo == TipoReferencia::referencia ? u"Medida conocida"_s : u"Medida de comprobación"_s, ventana)
{
    texto_ = u"La línea marcada mide %1 px en la imagen. ¿Cuánto mide en la realidad?"_s.arg(formatearNumero(pixeles, 1));
    auto* explicacion = new QLabel(texto_);
    explicacion->setWordWrap(true);
    contenido()->addWidget(explicacion);

    OpcionesCampoNumero opciones;
    // The field's minimum of 0 still lets 0 through, so the accept button and enviar each demand a
    // value strictly above zero.
    opciones.minimo = 0;
    opciones.id = u"medidaReal"_s;
    opciones.autofoco = true;
    medida_ = new CampoNumero(u"Medida real"_s, std::nullopt, opciones);
    unidad_ = new CampoSeleccion(u"m"_s, scaleUnits());
    unidad_->combo()->setAccessibleName(u"Unidad"_s);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(8);
    fila->addWidget(medida_, 1);
    fila->addWidget(unidad_, 0, Qt::AlignBottom);
    contenido()->addLayout(fila);

    auto* cancelar = new QPushButton(u"Cancelar"_s);
    aceptar_ = new QPushButton(u"Aceptar"_s);
    aceptar_->setProperty("primario", true);
    aceptar_->setEnabled(false);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cancelar);
    botones->addWidget(aceptar_);
    contenido()->addLayout(botones);

    connect(medida_, &CampoNumero::valorCambiado, this,
            [this](std::optional<double> valor) { aceptar_->setEnabled(valor && *valor > 0); });
    connect(medida_->editor(), &QLineEdit::returnPressed, this, &DialogoMedidaConocida::enviar);
    connect(aceptar_, &QPushButton::clicked, this, &DialogoMedidaConocida::enviar);
    connect(cancelar, &QPushButton::clicked, this, &Dialogo::cerrar);
    // Escape, the backdrop and the cancel button all end here.
    connect(this, &Dialogo::cerrado, this, [this] {
        if (!aceptadoYa_)
            emit cancelado();
    });
}

QString DialogoMedidaConocida::texto() const
{
    return texto_;
}

void DialogoMedidaConocida::enviar()
{
    const auto valor = medida_->valor();
    // Rechecked here because Return in the field reaches enviar even while the button is disabled.
    // aceptadoYa_ also stops a second acceptance.
    if (!valor || !(*valor > 0) || aceptadoYa_)
        return;
    // Set before cerrar so the cerrado handler does not also emit cancelado. aceptado goes out
    // while the dialog is still open.
    aceptadoYa_ = true;
    emit aceptado(*valor, unidad_->valor());
    cerrar();
}

DialogoMedidaConocida* referenceDialog(QWidget* ventana, TipoReferencia tipo, double pixeles)
{
    // The dialog deletes itself once closed, so the returned pointer holds only until cerrado.
    auto* dialogo = new DialogoMedidaConocida(tipo, pixeles, ventana);
    dialogo->abrir();
    return dialogo;
}

} // namespace vellisca
