/*
 * Two cards: a converter between real and plan measures at the shared current scale, and a finder
 * of a printed plan's scale from one measured dimension. The converter reads its measure, input
 * unit, output unit and the `EscalaActual`, and recomputes when any of them changes, including
 * scale changes made elsewhere through `cambiada`. `realAPlano_` sets the direction and `invertir`
 * flips it. The second card recomputes only from its own two fields and units. Each computation
 * first empties its result layout, and any model `Error` is shown as an error notice in place of a
 * result.
 */
#include "modules/escala/pestana_calculadora.h"

#include "base/error.h"
#include "base/numeros.h"
#include "models/escalas.h"
#include "models/unidades.h"
#include "modules/escala/modelo/escala_actual.h"
#include "modules/escala/piezas_escala.h"
#include "modules/escala/selector_escala.h"
#include "shell/aviso.h"
#include "shell/campo_numero.h"
#include "shell/campo_seleccion.h"
#include "shell/cuadro_formula.h"
#include "shell/iconos.h"
#include "shell/tarjeta.h"
#include "shell/vaciar_disposicion.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellisca {

using namespace Qt::StringLiterals;

// `escala_` is not owned here; it is passed on to the scale selector and its signal drives
// `calcular`.
PestanaCalculadora::PestanaCalculadora(EscalaActual* escala, QWidget* padre) : QWidget(padre), escala_(escala)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(16);
    columna->addWidget(crearCalculadora());
    columna->addWidget(crearEscalaDelPlano());
    columna->addStretch(1);
    // Connected only after both cards exist, because `calcular` reads `medida_`, the unit
    // selectors and `resultado_`.
    connect(escala_, &EscalaActual::cambiada, this, &PestanaCalculadora::calcular);
    // The first results come from the defaults: 5 m, output in cm, at the current scale; the
    // plan-scale card stays empty because its fields start blank.
    calcular();
    calcularEscalaDelPlano();
}

QWidget* PestanaCalculadora::crearCalculadora()
{
    auto* tarjeta = new Tarjeta(u"Calculadora de escalas"_s, u"calculator"_s);
    tarjeta->contenido()->addWidget(new SelectorEscala(escala_));

    OpcionesCampoNumero opciones;
    opciones.minimo = 0;
    opciones.id = u"medida"_s;
    medida_ = new CampoNumero({}, 5.0, opciones);
    unidad_ = selectorUnidad(scaleUnits(), u"m"_s);
    etiquetaMedida_ = etiquetaCampo(u"Medida real"_s);
    unidadSalida_ = selectorUnidad(scaleUnits(), u"cm"_s);
    etiquetaSalida_ = etiquetaCampo(u"Resultado en el plano en"_s);
    // The output has a unit selector but no number field, so its label is tied to the combo as
    // accessible name and buddy.
    unidadSalida_->combo()->setAccessibleName(etiquetaSalida_->text());
    etiquetaSalida_->setBuddy(unidadSalida_->combo());

    auto* invertir = new QPushButton;
    invertir->setObjectName(u"invertir"_s);
    invertir->setIcon(icono(u"arrow-left-right"_s));
    invertir->setToolTip(u"Invertir: plano ↔ real"_s);
    invertir->setAccessibleName(u"Invertir: plano ↔ real"_s);
    connect(invertir, &QPushButton::clicked, this, &PestanaCalculadora::invertir);

    auto* salida = new QVBoxLayout;
    salida->setSpacing(4);
    salida->addWidget(etiquetaSalida_);
    salida->addWidget(unidadSalida_);
    salida->addStretch(1);

    auto* fila = new QHBoxLayout;
    fila->setSpacing(12);
    fila->addLayout(campoConUnidad(etiquetaMedida_, medida_, unidad_), 2);
    auto* centro = new QVBoxLayout;
    // The top spacing equals the label's height plus 4, which lines the invert button up with the
    // input row rather than with its label.
    centro->addSpacing(etiquetaMedida_->sizeHint().height() + 4);
    centro->addWidget(invertir);
    centro->addStretch(1);
    fila->addLayout(centro);
    fila->addLayout(salida);
    fila->addStretch(2);
    tarjeta->contenido()->addLayout(fila);

    auto* contenedor = new QWidget;
    resultado_ = new QVBoxLayout(contenedor);
    resultado_->setContentsMargins(0, 0, 0, 0);
    resultado_->setSpacing(8);
    tarjeta->contenido()->addWidget(contenedor);

    connect(medida_, &CampoNumero::valorCambiado, this, &PestanaCalculadora::calcular);
    connect(unidad_, &CampoSeleccion::valorCambiado, this, &PestanaCalculadora::calcular);
    connect(unidadSalida_, &CampoSeleccion::valorCambiado, this, &PestanaCalculadora::calcular);
    return tarjeta;
}

void PestanaCalculadora::invertir()
{
    // Both units are swapped so that the same pair runs in reverse: m to cm becomes cm to m. The
    // number in the field is kept as it is.
    realAPlano_ = !realAPlano_;
    const QString entrada = unidad_->valor();
    unidad_->setValor(unidadSalida_->valor());
    unidadSalida_->setValor(entrada);
    etiquetaMedida_->setText(realAPlano_ ? u"Medida real"_s : u"Medida en el plano"_s);
    // Accessible names are refreshed because they copy the label text, which has just changed.
    medida_->editor()->setAccessibleName(etiquetaMedida_->text());
    etiquetaSalida_->setText(realAPlano_ ? u"Resultado en el plano en"_s : u"Resultado real en"_s);
    unidadSalida_->combo()->setAccessibleName(etiquetaSalida_->text());
    calcular();
}

void PestanaCalculadora::calcular()
{
    // Emptied first so that a blank field leaves no stale result behind.
    vaciarDisposicion(resultado_);
    const auto valor = medida_->valor();
    if (!valor)
        return;
    const QString unidad = unidad_->valor();
    const QString salida = unidadSalida_->valor();
    const Scale& escala = escala_->escala();
    try {
        // Both the value and its explanation are computed before anything is added, so a thrown
        // `Error` leaves the layout with only the notice.
        const double convertido =
            realAPlano_ ? realToPlan(*valor, unidad, escala, salida) : planToReal(*valor, unidad, escala, salida);
        const Explicacion explicacion = realAPlano_ ? explainRealToPlan(*valor, unidad, escala, salida)
                                                    : explainPlanToReal(*valor, unidad, escala, salida);
        resultado_->addWidget(parrafo(realAPlano_ ? u"Debes dibujar"_s : u"Medida real"_s, u"leyenda"_s));
        QLabel* numero = parrafo(formatearNumero(convertido, 4) + u' ' + salida, u"resultado-grande"_s);
        numero->setObjectName(u"resultado"_s);
        resultado_->addWidget(numero);
        QLabel* resumen = parrafo(explicacion.resumen);
        resumen->setObjectName(u"resumen"_s);
        resultado_->addWidget(resumen);
        // The formula box starts with the labelled formula and then lists each step.
        QLabel* formula = new CuadroFormula(QStringList{u"Fórmula: "_s + explicacion.formula} + explicacion.pasos);
        formula->setObjectName(u"formula"_s);
        resultado_->addWidget(formula);
    } catch (const Error& error) {
        vaciarDisposicion(resultado_);
        resultado_->addWidget(new Aviso(TipoAviso::error, error.mensaje()));
    }
}

QWidget* PestanaCalculadora::crearEscalaDelPlano()
{
    auto* tarjeta = new Tarjeta(u"¿A qué escala está este plano?"_s, u"ruler"_s);
    tarjeta->contenido()->addWidget(
        parrafo(u"Mide con una regla una cota del plano impreso e indica cuánto mide en la realidad."_s, u"descripcion"_s));

    OpcionesCampoNumero opciones;
    opciones.minimo = 0;
    opciones.id = u"medidaPapel"_s;
    papel_ = new CampoNumero({}, std::nullopt, opciones);
    unidadPapel_ = selectorUnidad(scaleUnits(), u"cm"_s);
    opciones.id = u"medidaCota"_s;
    real_ = new CampoNumero({}, std::nullopt, opciones);
    unidadReal_ = selectorUnidad(scaleUnits(), u"m"_s);

    auto* fila = new QHBoxLayout;
    fila->setSpacing(16);
    fila->addLayout(campoConUnidad(etiquetaCampo(u"Medida en el papel"_s), papel_, unidadPapel_), 1);
    fila->addLayout(campoConUnidad(etiquetaCampo(u"Medida real (la cota)"_s), real_, unidadReal_), 1);
    fila->addStretch(1);
    tarjeta->contenido()->addLayout(fila);

    auto* contenedor = new QWidget;
    resultadoPlano_ = new QVBoxLayout(contenedor);
    resultadoPlano_->setContentsMargins(0, 0, 0, 0);
    resultadoPlano_->setSpacing(8);
    tarjeta->contenido()->addWidget(contenedor);

    for (CampoNumero* campo : {papel_, real_})
        connect(campo, &CampoNumero::valorCambiado, this, &PestanaCalculadora::calcularEscalaDelPlano);
    for (CampoSeleccion* campo : {unidadPapel_, unidadReal_})
        connect(campo, &CampoSeleccion::valorCambiado, this, &PestanaCalculadora::calcularEscalaDelPlano);
    return tarjeta;
}

void PestanaCalculadora::calcularEscalaDelPlano()
{
    vaciarDisposicion(resultadoPlano_);
    const auto papel = papel_->valor();
    const auto real = real_->valor();
    // A real measure of 0 says nothing about the scale yet (it would make 0:1 and then a division by zero), so it
    // waits like an empty field.
    if (!papel || !real || *real == 0)
        return;
    try {
        // `n` is the real measure divided by the paper measure, both in the same unit, as the
        // explanation text below states.
        const double n = scaleFromMeasures(*papel, unidadPapel_->valor(), *real, unidadReal_->valor());
        // `n` of 1 or more reads as a reduction and below 1 as an enlargement: `n` = 50 gives
        // "1:50", and `n` = 0.5 gives 1 / 0.5, so "2:1".
        const QString escala = n >= 1 ? u"1:"_s + formatearNumero(n, 2) : formatearNumero(1 / n, 2) + u":1"_s;
        QLabel* numero = parrafo(escala, u"resultado-grande"_s);
        numero->setObjectName(u"resultadoEscala"_s);
        resultadoPlano_->addWidget(numero);
        // Escaped because the label shows rich text and the note added below carries `<b>` markup.
        QString explicacion = u"Escala = medida real ÷ medida en el papel (ambas en la misma unidad)."_s.toHtmlEscaped();
        // Only reductions are compared with the normalized list; the note appears only when the
        // nearest normalized value differs from `n`.
        if (n >= 1) {
            const double normalizada = nearestScale(n, normalizedScales());
            if (normalizada != n)
                explicacion += u" La escala normalizada más cercana es <b>1:%1</b>. La diferencia puede deberse a que el "
                               "plano se imprimió ampliado o reducido; en ese caso la escala indicada en el plano ya no "
                               "es válida."_s.arg(numeroComoTexto(normalizada));
        }
        QLabel* texto = parrafoRico(explicacion);
        texto->setObjectName(u"explicacionEscala"_s);
        resultadoPlano_->addWidget(texto);
    } catch (const Error& error) {
        vaciarDisposicion(resultadoPlano_);
        resultadoPlano_->addWidget(new Aviso(TipoAviso::error, error.mensaje()));
    }
}

} // namespace vellisca
