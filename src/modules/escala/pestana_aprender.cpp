/*
 * Builds the practice tab: an exercise card with a statement, one numeric answer field, a single
 * button that either checks or moves on, a score badge with a reset button, and a grid of beginner
 * example cards. Exercises come from `fuente()` and the score is read from and written to
 * `marcador()`, both function-local statics, so every instance of the tab shares them.
 * `comprobado_` drives the cycle: `nuevoEjercicio` clears it and rebuilds the field, `comprobar`
 * sets it after scoring, and `enviar` picks between the two from it. The score is saved after each
 * check and each reset.
 */
#include "modules/escala/pestana_aprender.h"

#include "base/numeros.h"
#include "modules/escala/modelo/ejemplos_escala.h"
#include "modules/escala/piezas_escala.h"
#include "modules/escala/tabla_escala.h"
#include "shell/aviso.h"
#include "shell/campo_numero.h"
#include "shell/columnas_adaptables.h"
#include "shell/cuadro_formula.h"
#include "shell/tarjeta.h"
#include "shell/vaciar_disposicion.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace vellisca {

using namespace Qt::StringLiterals;

// Created on first call and kept for the rest of the program; the reference lets a caller swap in
// another source, which every tab then draws from.
FuenteAleatoria& PestanaAprender::fuente()
{
    static FuenteAleatoria fuente = fuenteAleatoria();
    return fuente;
}

// Same lifetime as `fuente()`; the default store is a `MarcadorEnAlmacen`, and assigning a new
// pointer through this reference changes it for all tabs.
std::shared_ptr<MarcadorEjercicios>& PestanaAprender::marcador()
{
    static std::shared_ptr<MarcadorEjercicios> marcador = std::make_shared<MarcadorEnAlmacen>();
    return marcador;
}

PestanaAprender::PestanaAprender(QWidget* padre) : QWidget(padre)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(16);
    columna->addWidget(crearEjercicio());
    auto* titulo = new QLabel(u"Ejemplos para principiantes"_s);
    titulo->setProperty("clase", "subtitulo");
    columna->addSpacing(8);
    columna->addWidget(titulo);
    columna->addWidget(crearEjemplos());
    columna->addStretch(1);

    // A score that cannot be read leaves the counts at zero.
    try {
        // `leer` returns an optional; an empty result keeps the default counts, as a read error
        // does below.
        if (const auto guardado = marcador()->leer())
            puntaje_ = *guardado;
    } catch (const std::exception&) {
    }
    // Needs the badge and reset button, and `nuevoEjercicio` needs the statement, form, button and
    // result layouts; all of them were made by `crearEjercicio` above.
    mostrarPuntaje();
    nuevoEjercicio();
}

QWidget* PestanaAprender::crearEjercicio()
{
    auto* tarjeta = new Tarjeta(u"Ejercicio"_s, u"graduation-cap"_s);
    tarjeta->setObjectName(u"ejercicio"_s);
    insignia_ = new QLabel;
    insignia_->setObjectName(u"aciertos"_s);
    insignia_->setProperty("clase", "insignia");
    tarjeta->agregarAccion(insignia_);

    enunciado_ = parrafo({});
    enunciado_->setObjectName(u"enunciado"_s);
    QFont fuente = enunciado_->font();
    fuente.setWeight(QFont::DemiBold);
    enunciado_->setFont(fuente);
    tarjeta->contenido()->addWidget(enunciado_);

    auto* fila = new QHBoxLayout;
    fila->setSpacing(12);
    formulario_ = new QVBoxLayout;
    fila->addLayout(formulario_, 1);
    boton_ = new QPushButton;
    boton_->setObjectName(u"enviar"_s);
    boton_->setProperty("primario", true);
    connect(boton_, &QPushButton::clicked, this, &PestanaAprender::enviar);
    auto* lateral = new QVBoxLayout;
    lateral->addStretch(1);
    lateral->addWidget(boton_);
    fila->addLayout(lateral);
    fila->addStretch(1);
    tarjeta->contenido()->addLayout(fila);

    // The result layout gets its own widget so that `nuevoEjercicio` can empty it without touching
    // the rest of the card.
    auto* contenedor = new QWidget;
    resultado_ = new QVBoxLayout(contenedor);
    resultado_->setContentsMargins(0, 0, 0, 0);
    resultado_->setSpacing(8);
    tarjeta->contenido()->addWidget(contenedor);

    reiniciar_ = new QPushButton(u"Reiniciar contador"_s);
    reiniciar_->setObjectName(u"reiniciar"_s);
    reiniciar_->setProperty("clase", "pequeno");
    connect(reiniciar_, &QPushButton::clicked, this, &PestanaAprender::reiniciar);
    tarjeta->contenido()->addWidget(reiniciar_, 0, Qt::AlignLeft);
    return tarjeta;
}

QWidget* PestanaAprender::crearEjemplos()
{
    auto* rejilla = new ColumnasAdaptables(2, 16);
    const std::vector<EjemploEscala> ejemplos = ejemplosPrincipiantes();
    for (std::size_t i = 0; i < ejemplos.size(); ++i) {
        const EjemploEscala& ejemplo = ejemplos[i];
        auto* tarjeta = new Tarjeta(ejemplo.titulo);
        for (const QString& texto : ejemplo.parrafos)
            tarjeta->contenido()->addWidget(parrafoRico(texto));
        if (!ejemplo.pasos.isEmpty())
            tarjeta->contenido()->addWidget(new CuadroFormula(ejemplo.pasos));
        if (!ejemplo.filas.empty()) {
            // Two columns with empty headers; each row pairs a scale text with its explanation.
            auto* tabla = new TablaEscala({QString(), QString()}, {1, 3});
            for (const auto& [escala, texto] : ejemplo.filas)
                tabla->agregarTextos({escala, texto});
            tarjeta->contenido()->addWidget(tabla);
        }
        tarjeta->contenido()->addStretch(1);
        rejilla->agregar(tarjeta);
    }
    return rejilla;
}

void PestanaAprender::nuevoEjercicio()
{
    // Resetting `comprobado_` here makes the next `enviar` check the answer instead of skipping
    // ahead.
    ejercicio_ = generateExercise(fuente());
    comprobado_ = false;
    enunciado_->setText(ejercicio_.enunciado);
    vaciarDisposicion(resultado_);

    // A new field for each statement: empty, focused, labelled with the answer's unit.
    vaciarDisposicion(formulario_);
    OpcionesCampoNumero opciones;
    opciones.id = u"respuesta"_s;
    opciones.autofoco = true;
    respuesta_ = new CampoNumero(u"Tu respuesta (%1)"_s.arg(ejercicio_.unidadRespuesta), std::nullopt, opciones);
    formulario_->addWidget(respuesta_);
    // The button follows the field's validity only before checking; afterwards it stays enabled as
    // "Siguiente ejercicio" whatever the field holds.
    connect(respuesta_, &CampoNumero::valorCambiado, this, [this](std::optional<double> valor) {
        if (!comprobado_)
            boton_->setEnabled(valor.has_value());
    });
    // Queued: the next exercise replaces this very field, which must not go while its key press is handled.
    connect(respuesta_->editor(), &QLineEdit::returnPressed, this, &PestanaAprender::enviar, Qt::QueuedConnection);
    // In the constructor the tab is not yet visible, so only later exercises move focus here.
    if (isVisible())
        respuesta_->editor()->setFocus(Qt::OtherFocusReason);

    boton_->setText(u"Comprobar"_s);
    boton_->setEnabled(false);
}

// Shared by the button and by Enter in the field.
void PestanaAprender::enviar()
{
    if (comprobado_)
        nuevoEjercicio();
    else
        comprobar();
}

void PestanaAprender::comprobar()
{
    // An empty or invalid field does nothing: no attempt is counted and `comprobado_` stays false.
    const auto respuesta = respuesta_->valor();
    if (!respuesta)
        return;
    comprobado_ = true;
    const bool correcta = isCorrectAnswer(respuesta, ejercicio_.solucion);
    // One attempt per check, plus one hit if correct; for example 3 / 4 followed by a correct
    // answer gives 4 / 5.
    puntaje_.intentos += 1;
    if (correcta)
        puntaje_.aciertos += 1;
    mostrarPuntaje();
    guardarPuntaje();

    const QString solucion = formatearNumero(ejercicio_.solucion, 4) + u' ' + ejercicio_.unidadRespuesta;
    Aviso* aviso = correcta
                       ? new Aviso(TipoAviso::ok, u"¡Correcto! La respuesta exacta es %1."_s.arg(solucion))
                       : new Aviso(TipoAviso::error, u"No es correcto. La respuesta es %1."_s.arg(solucion));
    aviso->setObjectName(u"veredicto"_s);
    resultado_->addWidget(aviso);
    QLabel* pasos = new CuadroFormula(pasosSolucion(ejercicio_));
    pasos->setObjectName(u"pasos"_s);
    resultado_->addWidget(pasos);
    // Hints appear only for wrong answers and come from comparing the given value with the
    // solution.
    if (!correcta)
        for (const QString& pista : pistasRespuesta(*respuesta, ejercicio_.solucion))
            resultado_->addWidget(new Aviso(TipoAviso::advertencia, pista));

    boton_->setText(u"Siguiente ejercicio"_s);
    boton_->setEnabled(true);
}

void PestanaAprender::reiniciar()
{
    puntaje_ = {};
    mostrarPuntaje();
    guardarPuntaje();
}

void PestanaAprender::guardarPuntaje()
{
    // A failed write keeps the counts on screen; the next answer tries again.
    try {
        marcador()->guardar(puntaje_);
    } catch (const std::exception&) {
    }
}

void PestanaAprender::mostrarPuntaje()
{
    insignia_->setText(u"Aciertos: %1 / %2"_s.arg(puntaje_.aciertos).arg(puntaje_.intentos));
    // With no attempts there is nothing to reset, so the button is hidden.
    reiniciar_->setVisible(puntaje_.intentos > 0);
}

} // namespace vellisca
