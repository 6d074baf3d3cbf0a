/*
 * Keeps a row of preset chips and a free-text field in step with the shared EscalaActual. Clicking
 * a chip clears the field and sets the scale. Typing sets the scale only when parseScale accepts
 * the text; otherwise the error message shows and the previous scale stays. Every scale change,
 * whether from here or elsewhere, re-marks the chips. escribiendo_ flags changes caused by typing,
 * so alCambiarEscala does not rewrite the text being edited.
 */
#include "modules/escala/selector_escala.h"

#include "base/numeros.h"
#include "modules/escala/modelo/escala_actual.h"
#include "shell/etiqueta_campo.h"
#include "shell/hoja_estilo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellisca {

using namespace Qt::StringLiterals;

namespace {

// A scale is a preset only when it is exactly 1:n with n equal to one of presetScales(); both
// checks are exact double comparisons.
bool esPreestablecida(const Scale& escala)
{
    if (escala.numerador != 1)
        return false;
    for (const double n : presetScales())
        if (escala.denominador == n)
            return true;
    return false;
}

} // namespace

SelectorEscala::SelectorEscala(EscalaActual* escala, QWidget* padre) : QWidget(padre), escala_(escala)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(4);
    columna->addWidget(etiquetaCampo(u"Escala"_s));

    auto* fila = new QHBoxLayout;
    fila->setSpacing(6);
    for (const double n : presetScales()) {
        auto* chip = new QPushButton(u"1:"_s + numeroComoTexto(n));
        chip->setProperty("clase", "chip");
        chip->setCursor(Qt::PointingHandCursor);
        // Clearing the field before fijar means that alCambiarEscala, fired by fijar, finds no
        // typed scale and leaves the field empty for a preset.
        connect(chip, &QPushButton::clicked, this, [this, n] {
            personalizada_->clear();
            mostrarError(false);
            escala_->fijar(makeScale(n));
            marcarChips();
        });
        fila->addWidget(chip);
        chips_.emplace_back(n, chip);
    }
    personalizada_ = new QLineEdit;
    personalizada_->setPlaceholderText(u"Otra: 1:125"_s);
    personalizada_->setAccessibleName(u"Escala personalizada"_s);
    // The width fits about nine average characters plus 40 px.
    personalizada_->setMaximumWidth(9 * fontMetrics().averageCharWidth() + 40);
    // At start the field shows the current scale only when no chip stands for it.
    if (!esPreestablecida(escala_->escala()))
        personalizada_->setText(formatScale(escala_->escala()));
    fila->addWidget(personalizada_);
    fila->addStretch(1);
    columna->addLayout(fila);

    mensaje_ = mensajeCampo();
    mensaje_->setText(u"Escribe la escala como 1:125, 1/125 o 125."_s);
    columna->addWidget(mensaje_);

    connect(personalizada_, &QLineEdit::textEdited, this, &SelectorEscala::alEscribir);
    connect(escala_, &EscalaActual::cambiada, this, &SelectorEscala::alCambiarEscala);
    marcarChips();
}

QPushButton* SelectorEscala::chip(double denominador) const
{
    for (const auto& [n, chip] : chips_)
        if (n == denominador)
            return chip;
    return nullptr;
}

QString SelectorEscala::mensaje() const
{
    // Callers get empty text while no error is shown, even though the label always holds the hint
    // text.
    return mensaje_->isVisibleTo(this) ? mensaje_->text() : QString();
}

void SelectorEscala::alEscribir(const QString& texto)
{
    const auto escala = parseScale(texto);
    // While the text is not a scale the last valid one stays in force.
    mostrarError(!texto.trimmed().isEmpty() && !escala);
    if (escala) {
        // The flag is raised only around fijar, so the change signal can tell that the text came
        // from the field and leave it as typed.
        escribiendo_ = true;
        escala_->fijar(*escala);
        escribiendo_ = false;
    }
    marcarChips();
}

void SelectorEscala::alCambiarEscala()
{
    marcarChips();
    if (escribiendo_)
        return;
    // A scale set elsewhere (a suggestion button) shows in the field unless a chip stands for it.
    const Scale& escala = escala_->escala();
    // If the field already parses to the current scale it is left alone, so "1/125" typed by the
    // user is not rewritten as "1:125".
    if (parseScale(personalizada_->text()) == escala)
        return;
    personalizada_->setText(esPreestablecida(escala) ? QString() : formatScale(escala));
    mostrarError(false);
}

void SelectorEscala::marcarChips()
{
    const Scale& escala = escala_->escala();
    for (const auto& [n, chip] : chips_) {
        // Only 1:n scales can light a chip; a scale such as 2:100 lights none.
        const bool activa = escala.numerador == 1 && escala.denominador == n;
        // Chips whose state did not change are skipped, so repulir runs only on chips that
        // flipped.
        if (chip->property("activa").toBool() == activa)
            continue;
        chip->setProperty("activa", activa);
        chip->setAccessibleDescription(activa ? u"seleccionada"_s : QString());
        repulir(chip);
    }
}

void SelectorEscala::mostrarError(bool error)
{
    mensaje_->setVisible(error);
    // As with the chips, the style is refreshed only when the invalid flag actually changes.
    if (personalizada_->property("invalido").toBool() != error) {
        personalizada_->setProperty("invalido", error);
        repulir(personalizada_);
    }
}

} // namespace vellisca
