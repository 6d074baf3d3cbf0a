/*
 * A slider over real values that stores only a step index. aPaso maps a value onto the integer
 * slider and dePaso maps it back, so valor() always reads a value on the step grid within the
 * range. The label on the right is refreshed from that value.
 */
#include "shell/deslizador.h"

#include "base/numeros.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vellisca {

Deslizador::Deslizador(const QString& etiqueta, double minimo, double maximo, double paso, double valor,
                       const QString& unidad, Formato formato, QWidget* padre)
    : QWidget(padre)
    , minimo_(minimo)
    , maximo_(std::max(minimo, maximo))
    , paso_(paso > 0 ? paso : 1)
    , unidad_(unidad)
    , formato_(std::move(formato))
    , barra_(new QSlider(Qt::Horizontal))
    , valor_(new QLabel)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(2);
    auto* fila = new QHBoxLayout;
    auto* nombre = new QLabel(etiqueta);
    fila->addWidget(nombre, 1);
    valor_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fila->addWidget(valor_);
    columna->addLayout(fila);
    // Example: from 0 to 10 in steps of 4 gives indices 0..3, since aPaso(10) rounds 2.5 up to 3;
    // dePaso(3) reads 12 and clamps it back to 10.
    barra_->setRange(0, aPaso(maximo_, minimo_, maximo_, paso_));
    barra_->setSingleStep(1);
    barra_->setAccessibleName(etiqueta);
    nombre->setBuddy(barra_);
    columna->addWidget(barra_);
    setValor(valor);
    connect(barra_, &QSlider::valueChanged, this, [this] {
        mostrarValor();
        emit valorCambiado(this->valor());
    });
}

int Deslizador::aPaso(double valor, double minimo, double maximo, double paso)
{
    // A non-finite value falls to the minimum. Adding 0.5 before floor rounds to the nearest step,
    // halves up: 3.3 in steps of 0.5 from 0 gives floor(7.1) = 7.
    const double v = std::clamp(std::isfinite(valor) ? valor : minimo, minimo, maximo);
    return static_cast<int>(std::floor((v - minimo) / paso + 0.5));
}

double Deslizador::dePaso(int indice, double minimo, double maximo, double paso)
{
    // Read back through the same rounding, so 0.1 steps give 0.3 and not 0.30000000000000004.
    return std::clamp(redondear(minimo + indice * paso), minimo, maximo);
}

double Deslizador::valor() const
{
    return dePaso(barra_->value(), minimo_, maximo_, paso_);
}

void Deslizador::setValor(double valor)
{
    // The blocker keeps valueChanged, and with it valorCambiado, silent, so the label must be
    // refreshed by hand.
    const QSignalBlocker bloqueo(barra_);
    barra_->setValue(aPaso(valor, minimo_, maximo_, paso_));
    mostrarValor();
}

QString Deslizador::textoValor() const
{
    return valor_->text();
}

void Deslizador::mostrarValor()
{
    const double v = valor();
    valor_->setText(formato_ ? formato_(v) : formatearNumero(v, 2) + (unidad_.isEmpty() ? QString() : u' ' + unidad_));
}

} // namespace vellisca
