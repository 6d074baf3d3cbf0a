/*
 * Builds a two-by-two grid of cards: slope conversion with its equivalences on top, and ramp
 * length with its result below. On the conversion side, conozco_ picks the input form. crearCampos
 * rebuilds the fields for that form, and calcularPendiente turns them into percent, degrees and
 * 1:n through the model functions. The ramp side has two fixed fields feeding calcularRampa. Each
 * field writes into its optional member and recomputes only its own side, and the constructor runs
 * all three steps once so both results appear from the start values.
 */
#include "modules/calculadoras/pestana_pendientes.h"

#include "base/error.h"
#include "base/numeros.h"
#include "modules/calculadoras/dato_resultado.h"
#include "modules/calculadoras/modelo/pendiente.h"
#include "modules/calculadoras/modelo/rampa.h"
#include "shell/apariencia.h"
#include "shell/aviso.h"
#include "shell/campo_numero.h"
#include "shell/campo_seleccion.h"
#include "shell/cuadro_formula.h"
#include "shell/tarjeta.h"
#include "shell/vaciar_disposicion.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace vellisca {

namespace {

// Field options shared by every input here: a lower bound of 0 and the given id.
OpcionesCampoNumero minimoCero(const QString& id)
{
    OpcionesCampoNumero opciones;
    opciones.minimo = 0;
    opciones.id = id;
    return opciones;
}

} // namespace

PestanaPendientes::PestanaPendientes(QWidget* padre) : QWidget(padre)
{
    const int separacion = Apariencia::instancia().rem(1);
    auto* rejilla = new QGridLayout(this);
    rejilla->setContentsMargins(0, 0, 0, 0);
    rejilla->setSpacing(separacion);
    rejilla->setColumnStretch(0, 1);
    rejilla->setColumnStretch(1, 1);

    // Slope conversion
    auto* convertir = new Tarjeta(QStringLiteral("Convertir una pendiente"));
    selectorConozco_ = new CampoSeleccion(
        conozco_,
        std::vector<OpcionSeleccion>{
            {QStringLiteral("medidas"), QStringLiteral("El desnivel y la longitud horizontal")},
            {QStringLiteral("porcentaje"), QStringLiteral("La pendiente en %")},
            {QStringLiteral("grados"), QStringLiteral("El ángulo en grados")},
            {QStringLiteral("relacion"), QStringLiteral("La relación 1:n")},
        },
        QStringLiteral("Conozco"));
    selectorConozco_->setObjectName(QStringLiteral("conozco"));
    convertir->contenido()->addWidget(selectorConozco_);
    campos_ = new QVBoxLayout;
    campos_->setSpacing(Apariencia::instancia().rem(0.7));
    convertir->contenido()->addLayout(campos_);
    convertir->contenido()->addStretch(1);
    // conozco_ is stored before crearCampos, which branches on it, and the result is recomputed
    // because the new form reads different members.
    connect(selectorConozco_, &CampoSeleccion::valorCambiado, this, [this](const QString& valor) {
        conozco_ = valor;
        crearCampos();
        calcularPendiente();
    });

    auto* tarjetaEquivalencias = new Tarjeta(QStringLiteral("Equivalencias"));
    errorPendiente_ = new Aviso(TipoAviso::error, {});
    tarjetaEquivalencias->contenido()->addWidget(errorPendiente_);
    equivalencias_ = new QWidget;
    auto* columnaEquivalencias = new QVBoxLayout(equivalencias_);
    columnaEquivalencias->setContentsMargins(0, 0, 0, 0);
    columnaEquivalencias->setSpacing(Apariencia::instancia().rem(0.8));
    auto* valores = new QHBoxLayout;
    valores->setSpacing(separacion);
    porcentaje_ = new DatoResultado(QStringLiteral("Porcentaje"));
    angulo_ = new DatoResultado(QStringLiteral("Ángulo"));
    relacion_ = new DatoResultado(QStringLiteral("Relación"));
    for (DatoResultado* dato : {porcentaje_, angulo_, relacion_})
        valores->addWidget(dato, 1);
    columnaEquivalencias->addLayout(valores);
    // The formula line is fixed text, unlike the ramp's, which is rewritten with the current
    // numbers.
    columnaEquivalencias->addWidget(new CuadroFormula(QStringLiteral(
        "% = desnivel ÷ horizontal × 100 · ángulo = arctan(% ÷ 100) · 1:n con n = 100 ÷ %")));
    tarjetaEquivalencias->contenido()->addWidget(equivalencias_);
    tarjetaEquivalencias->contenido()->addStretch(1);

    rejilla->addWidget(convertir, 0, 0);
    rejilla->addWidget(tarjetaEquivalencias, 0, 1);

    // Ramp length
    auto* rampa = new Tarjeta(QStringLiteral("Longitud de una rampa"));
    auto* campoDesnivel = new CampoNumero(QStringLiteral("Desnivel a salvar (m)"), desnivelRampa_,
                                          minimoCero(QStringLiteral("desnivel-rampa")));
    auto* campoPendiente = new CampoNumero(QStringLiteral("Pendiente (%)"), pendienteRampa_,
                                           minimoCero(QStringLiteral("pendiente-rampa")));
    // Both ramp fields recompute only the ramp; the conversion above is untouched.
    connect(campoDesnivel, &CampoNumero::valorCambiado, this, [this](std::optional<double> valor) {
        desnivelRampa_ = valor;
        calcularRampa();
    });
    connect(campoPendiente, &CampoNumero::valorCambiado, this, [this](std::optional<double> valor) {
        pendienteRampa_ = valor;
        calcularRampa();
    });
    rampa->contenido()->addWidget(campoDesnivel);
    rampa->contenido()->addWidget(campoPendiente);
    rampa->contenido()->addWidget(new Aviso(
        TipoAviso::info,
        QStringLiteral("La pendiente máxima permitida depende del desnivel y del uso: consúltala en la norma oficial "
                       "(RNE) de tu biblioteca de Normativa.")));
    rampa->contenido()->addStretch(1);

    auto* tarjetaRecorrido = new Tarjeta(QStringLiteral("Recorrido necesario"));
    errorRampa_ = new Aviso(TipoAviso::error, {});
    tarjetaRecorrido->contenido()->addWidget(errorRampa_);
    recorrido_ = new QWidget;
    auto* columnaRecorrido = new QVBoxLayout(recorrido_);
    columnaRecorrido->setContentsMargins(0, 0, 0, 0);
    columnaRecorrido->setSpacing(Apariencia::instancia().rem(0.8));
    horizontalRampa_ = new DatoResultado(QStringLiteral("Longitud horizontal"));
    columnaRecorrido->addWidget(horizontalRampa_);
    inclinadaRampa_ = new QLabel;
    inclinadaRampa_->setProperty("clase", "descripcion");
    columnaRecorrido->addWidget(inclinadaRampa_);
    formulaRampa_ = new CuadroFormula;
    columnaRecorrido->addWidget(formulaRampa_);
    tarjetaRecorrido->contenido()->addWidget(recorrido_);
    tarjetaRecorrido->contenido()->addStretch(1);

    rejilla->addWidget(rampa, 1, 0);
    rejilla->addWidget(tarjetaRecorrido, 1, 1);

    // Fills the fields for the starting form and both results from the start values.
    crearCampos();
    calcularPendiente();
    calcularRampa();
}

void PestanaPendientes::crearCampos()
{
    // vaciarDisposicion receives campos_ before any new field goes in; the branch below then adds
    // one or two fields for the current form.
    vaciarDisposicion(campos_);
    // Each field is given a copy of the current value and a pointer to the member it writes, so
    // the same helper serves desnivel_, horizontal_ and valor_.
    auto agregar = [this](const QString& etiqueta, std::optional<double> valor, const QString& id,
                          std::optional<double> PestanaPendientes::*destino) {
        auto* campo = new CampoNumero(etiqueta, valor, minimoCero(id));
        connect(campo, &CampoNumero::valorCambiado, this, [this, destino](std::optional<double> nuevo) {
            this->*destino = nuevo;
            calcularPendiente();
        });
        campos_->addWidget(campo);
    };
    if (conozco_ == QLatin1String("medidas")) {
        agregar(QStringLiteral("Desnivel (m)"), desnivel_, QStringLiteral("desnivel"), &PestanaPendientes::desnivel_);
        agregar(QStringLiteral("Longitud horizontal (m)"), horizontal_, QStringLiteral("horizontal"),
                &PestanaPendientes::horizontal_);
    } else if (conozco_ == QLatin1String("porcentaje")) {
        // Percent, degrees and 1:n all bind valor_, so on a switch the number is kept as it stands
        // and not converted: 8 entered as a percentage reads as 8° after choosing degrees.
        agregar(QStringLiteral("Pendiente (%)"), valor_, QStringLiteral("valor-pendiente"), &PestanaPendientes::valor_);
    } else if (conozco_ == QLatin1String("grados")) {
        agregar(QStringLiteral("Ángulo (°)"), valor_, QStringLiteral("valor-pendiente"), &PestanaPendientes::valor_);
    } else {
        agregar(QStringLiteral("n (en 1:n)"), valor_, QStringLiteral("valor-pendiente"), &PestanaPendientes::valor_);
    }
}

void PestanaPendientes::calcularPendiente()
{
    // Both the message and the results are hidden first, so every early return below leaves the
    // card blank.
    errorPendiente_->hide();
    equivalencias_->hide();
    Pendiente pendiente;
    try {
        if (conozco_ == QLatin1String("medidas")) {
            // A missing measure is not an error here: the card simply stays empty, with no
            // message.
            if (!desnivel_ || !horizontal_)
                return;
            pendiente = slopeFromRise(*desnivel_, *horizontal_);
        } else {
            if (!valor_)
                return;
            if (conozco_ == QLatin1String("porcentaje"))
                pendiente = slopeOf(*valor_);
            else if (conozco_ == QLatin1String("grados"))
                pendiente = slopeFromAngle(*valor_);
            else
                pendiente = slopeFromRatio(*valor_);
        }
    } catch (const Error& error) {
        // Only errors thrown by the model functions are shown; the results stay hidden from the
        // start of the call.
        errorPendiente_->setTexto(error.mensaje());
        errorPendiente_->show();
        return;
    }
    porcentaje_->setValor(formatearNumero(pendiente.porcentaje, 3) + QStringLiteral("%"));
    angulo_->setValor(formatearNumero(pendiente.grados, 3) + QStringLiteral("°"));
    // When relacion is not finite, such as an unbounded n, a dash replaces the 1:n figure.
    relacion_->setValor(std::isfinite(pendiente.relacion)
                            ? QStringLiteral("1:") + formatearNumero(pendiente.relacion, 2)
                            : QStringLiteral("—"));
    equivalencias_->show();
}

void PestanaPendientes::calcularRampa()
{
    // Unlike the conversion above, an empty field here is a zero, so the card says why there is no result.
    const double desnivel = desnivelRampa_.value_or(0);
    const double pendiente = pendienteRampa_.value_or(0);
    Rampa rampa;
    try {
        rampa = rampLength(desnivel, pendiente);
    } catch (const Error& error) {
        // A failure hides the previous ramp result, so it cannot be read as belonging to the new
        // inputs.
        errorRampa_->setTexto(error.mensaje());
        errorRampa_->show();
        recorrido_->hide();
        return;
    }
    errorRampa_->hide();
    horizontalRampa_->setValor(formatearNumero(rampa.horizontal, 3) + QStringLiteral(" m"));
    inclinadaRampa_->setText(QStringLiteral("Longitud inclinada: %1 m").arg(formatearNumero(rampa.inclinada, 3)));
    // The formula shows the inputs as used, with the slope turned into a fraction. The start
    // values 0.6 m and 8% appear as 0.6 and 0.08, whose quotient is 7.5.
    formulaRampa_->setText(QStringLiteral("horizontal = desnivel ÷ (pendiente ÷ 100) = %1 ÷ %2")
                               .arg(formatearNumero(desnivel, 3), formatearNumero(pendiente / 100, 4)));
    recorrido_->show();
}

} // namespace vellisca
