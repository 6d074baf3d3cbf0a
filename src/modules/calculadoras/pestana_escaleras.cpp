/*
 * Builds the stair tab from two cards: one with three inputs in centimetres, one with the flight's
 * figures, formula and profile. Each field writes into its own optional member and calls calcular.
 * calcular passes the three values to stairOf and then either shows its error or fills every
 * result widget and the profile. The constructor ends with one calcular, so the start values show
 * a result at once.
 */
#include "modules/calculadoras/pestana_escaleras.h"

#include "base/error.h"
#include "base/numeros.h"
#include "modules/calculadoras/dato_resultado.h"
#include "modules/calculadoras/modelo/escalera.h"
#include "modules/calculadoras/perfil_escalera.h"
#include "shell/apariencia.h"
#include "shell/aviso.h"
#include "shell/campo_numero.h"
#include "shell/columnas_adaptables.h"
#include "shell/cuadro_formula.h"
#include "shell/tarjeta.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <limits>

namespace vellisca {

PestanaEscaleras::PestanaEscaleras(QWidget* padre) : QWidget(padre)
{
    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    auto* fila = new ColumnasAdaptables(2, Apariencia::instancia().rem(1));
    disposicion->addWidget(fila);

    auto* datos = new Tarjeta(QStringLiteral("Datos"));
    // Each field starts from the member it is given and, on every change, writes the new value
    // back into that same member and recomputes. destino is captured by reference, so it must be a
    // member and not a local.
    auto agregar = [this, datos](const QString& etiqueta, std::optional<double>& destino, const QString& id,
                                 const QString& ayuda = {}) {
        OpcionesCampoNumero opciones;
        opciones.minimo = 0;
        opciones.id = id;
        opciones.ayuda = ayuda;
        auto* campo = new CampoNumero(etiqueta, destino, opciones);
        connect(campo, &CampoNumero::valorCambiado, this, [this, &destino](std::optional<double> valor) {
            destino = valor;
            calcular();
        });
        datos->contenido()->addWidget(campo);
    };
    agregar(QStringLiteral("Altura a salvar, de piso a piso (cm)"), altura_, QStringLiteral("altura"));
    agregar(QStringLiteral("Contrapaso máximo que quieres usar (cm)"), contrapasoMaximo_,
            QStringLiteral("contrapaso-maximo"));
    agregar(QStringLiteral("Objetivo 2C + P (cm)"), objetivoBlondel_, QStringLiteral("objetivo-blondel"),
            QStringLiteral("Regla de Blondel: relación de comodidad entre contrapaso (C) y paso (P). Valores "
                           "habituales de referencia: 60–64 cm."));
    datos->contenido()->addWidget(new Aviso(
        TipoAviso::info,
        QStringLiteral("Este cálculo es geométrico. Las medidas mínimas y máximas de pasos, contrapasos, anchos y "
                       "descansos las fija el reglamento: compruébalas en la norma oficial de tu biblioteca de "
                       "Normativa.")));
    datos->contenido()->addStretch(1);

    auto* tarjetaResultado = new Tarjeta(QStringLiteral("Resultado (tramo recto, sin descansos)"));
    error_ = new Aviso(TipoAviso::error, {});
    tarjetaResultado->contenido()->addWidget(error_);
    resultado_ = new QWidget;
    auto* columna = new QVBoxLayout(resultado_);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(Apariencia::instancia().rem(0.9));
    // Five results on a three-column grid: the counts and 2C + P on the first row, length and
    // angle on the second. Equal stretch gives the three columns the same share of width.
    auto* rejilla = new QGridLayout;
    rejilla->setHorizontalSpacing(Apariencia::instancia().rem(1.2));
    rejilla->setVerticalSpacing(Apariencia::instancia().rem(0.8));
    contrapasos_ = new DatoResultado(QStringLiteral("Contrapasos"));
    pasos_ = new DatoResultado(QStringLiteral("Pasos (huellas)"));
    blondel_ = new DatoResultado(QStringLiteral("2C + P"));
    longitud_ = new DatoResultado(QStringLiteral("Longitud horizontal del tramo"));
    angulo_ = new DatoResultado(QStringLiteral("Ángulo de inclinación"));
    rejilla->addWidget(contrapasos_, 0, 0);
    rejilla->addWidget(pasos_, 0, 1);
    rejilla->addWidget(blondel_, 0, 2);
    rejilla->addWidget(longitud_, 1, 0);
    rejilla->addWidget(angulo_, 1, 1);
    for (int c = 0; c < 3; ++c)
        rejilla->setColumnStretch(c, 1);
    columna->addLayout(rejilla);
    formula_ = new CuadroFormula;
    columna->addWidget(formula_);
    perfil_ = new PerfilEscalera;
    columna->addWidget(perfil_);
    tarjetaResultado->contenido()->addWidget(resultado_);
    tarjetaResultado->contenido()->addStretch(1);

    fila->agregar(datos, 2);
    fila->agregar(tarjetaResultado, 3);
    calcular();
}

void PestanaEscaleras::calcular()
{
    // An empty field is taken as no measure, which the calculation refuses like a zero.
    constexpr double nada = std::numeric_limits<double>::quiet_NaN();
    // Declared outside the try so the values are still in scope once stairOf has returned.
    Escalera escalera;
    try {
        escalera = stairOf({altura_.value_or(nada), contrapasoMaximo_.value_or(nada), objetivoBlondel_.value_or(nada)});
    } catch (const Error& error) {
        error_->setTexto(error.mensaje());
        error_->show();
        resultado_->hide();
        perfil_->limpiar();
        return;
    }
    // Reached only when stairOf returned, so the error box from an earlier failure goes away here.
    error_->hide();
    contrapasos_->setValor(formatearNumero(escalera.contrapasos, 0),
                           QStringLiteral("× %1 cm").arg(formatearNumero(escalera.contrapaso, 2)));
    pasos_->setValor(formatearNumero(escalera.pasos, 0),
                     QStringLiteral("× %1 cm").arg(formatearNumero(escalera.paso, 2)));
    blondel_->setValor(formatearNumero(escalera.blondel, 2) + QStringLiteral(" cm"));
    // The flight's length arrives in centimetres and is shown in metres: 450 cm becomes 4.5,
    // printed with three decimals.
    longitud_->setValor(formatearNumero(escalera.longitudHorizontal / 100, 3) + QStringLiteral(" m"));
    angulo_->setValor(formatearNumero(escalera.angulo, 2) + QStringLiteral("°"));
    formula_->setText(escalera.formula);
    // The profile gets the count and both dimensions of one step, the same figures shown in the
    // grid above.
    perfil_->setEscalon(escalera.contrapasos, escalera.contrapaso, escalera.paso);
    resultado_->show();
}

} // namespace vellisca
