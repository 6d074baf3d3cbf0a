/*
 * Builds the review dialog for one norm: a result combo filled from the norm states, a line
 * explaining the chosen state, and a details block with the review date, its error label and an
 * optional note. actualizar ties these together. It runs once after construction and again on
 * every change of result or date. It hides the details for the pending state, shows the date error
 * otherwise, and enables saving only when the state is pending or the date passes reviewDateError.
 * Saving emits guardada with the values read back by revision(); the dialog itself writes nothing
 * to the store.
 */
#include "modules/normativa/dialogo_revision_norma.h"

#include "base/fechas.h"
#include "shell/campo_fecha.h"
#include "shell/etiqueta_campo.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace vellisca {

DialogoRevisionNorma::DialogoRevisionNorma(const Norma& norma, QWidget* ventana)
    : Dialogo(QStringLiteral("Revisión de %1").arg(norma.codigo), ventana)
{
    // The %1 slot gets the hint about adding the link only when the official link is blank after
    // trimming; a norm with a link gets the sentence without the parenthesis.
    auto* texto = new QLabel(QStringLiteral("Registra lo que comprobaste en la fuente oficial%1. La aplicación no "
                                            "comprueba la vigencia por sí misma.")
                                 .arg(norma.enlaceOficial.trimmed().isEmpty()
                                          ? QStringLiteral(" (añade el enlace en «Editar datos»)")
                                          : QString()),
                             caja());
    texto->setWordWrap(true);
    texto->setTextFormat(Qt::PlainText);
    contenido()->addWidget(texto);

    resultado_ = new QComboBox(caja());
    for (const auto& e : norma::estados())
        resultado_->addItem(e.etiqueta, e.clave);
    // A norm still pending opens with the verified state preselected, while any other state opens
    // on itself; if findData finds no item it returns -1 and the combo starts with nothing
    // selected.
    resultado_->setCurrentIndex(
        resultado_->findData(norma.estado == norma::sinVerificar ? norma::verificada : norma.estado));
    contenido()->addWidget(etiquetaCampo(QStringLiteral("Resultado"), resultado_));
    contenido()->addWidget(resultado_);
    explicacion_ = new QLabel(caja());
    explicacion_->setWordWrap(true);
    explicacion_->setProperty("clase", "tenue");
    contenido()->addWidget(explicacion_);

    detalles_ = new QWidget(caja());
    auto* columna = new QVBoxLayout(detalles_);
    columna->setContentsMargins(0, 0, 0, 0);
    // An empty stored date starts from today's text; a stored date that does not parse as ISO
    // gives an invalid QDate, and the field then starts empty (nullopt) instead of showing a wrong
    // day.
    const QDate inicial = QDate::fromString(norma.fechaRevision.isEmpty() ? hoy() : norma.fechaRevision, Qt::ISODate);
    fecha_ = new CampoFecha(QStringLiteral("Fecha de revisión"),
                            inicial.isValid() ? std::optional<QDate>(inicial) : std::nullopt, detalles_);
    columna->addWidget(fecha_);
    errorFecha_ = mensajeCampo();
    errorFecha_->setProperty("tipo", "error");
    columna->addWidget(errorFecha_);
    nota_ = new QTextEdit(detalles_);
    nota_->setAcceptRichText(false);
    nota_->setPlaceholderText(QStringLiteral("Qué consultaste: página oficial, dispositivo legal, observaciones…"));
    nota_->setPlainText(norma.notaRevision);
    nota_->setFixedHeight(90);
    columna->addWidget(etiquetaCampo(QStringLiteral("Nota (opcional)"), nota_));
    columna->addWidget(nota_);
    contenido()->addWidget(detalles_);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), caja());
    connect(cancelar, &QPushButton::clicked, this, &Dialogo::cerrar);
    guardar_ = new QPushButton(QStringLiteral("Guardar revisión"), caja());
    guardar_->setProperty("primario", true);
    // The enabled check repeats the rule actualizar keeps, so guardada is only emitted while the
    // current result and date may be saved.
    connect(guardar_, &QPushButton::clicked, this, [this] {
        if (!guardar_->isEnabled())
            return;
        emit guardada(revision());
    });
    botones->addWidget(cancelar);
    botones->addWidget(guardar_);
    contenido()->addLayout(botones);

    // Both signals are wired before the first explicit call, so every later change of result or
    // date keeps the details, the error and the save button in step.
    connect(resultado_, &QComboBox::currentIndexChanged, this, &DialogoRevisionNorma::actualizar);
    connect(fecha_, &CampoFecha::fechaCambiada, this, &DialogoRevisionNorma::actualizar);
    actualizar();
}

RevisionNorma DialogoRevisionNorma::revision() const
{
    // Only the note is trimmed here; the date is the field's text as shown, and applyReview checks
    // it again before anything is stored.
    return {resultado_->currentData().toString(), fecha_->texto(), nota_->toPlainText().trimmed()};
}

void DialogoRevisionNorma::actualizar()
{
    const QString estado = resultado_->currentData().toString();
    const auto* e = norma::estado(estado);
    explicacion_->setText(e ? e->explicacion : QString());
    // Pending needs no date or note, so the whole details block is hidden for it.
    const bool pendiente = estado == norma::sinVerificar;
    detalles_->setVisible(!pendiente);
    // The date error is computed for every state but only shown and enforced when not pending; for
    // example, pending with an invalid date still saves, because applyReview keeps only the state
    // in that case.
    const auto error = reviewDateError(fecha_->texto(), hoy());
    errorFecha_->setText(error.value_or(QString()));
    errorFecha_->setVisible(!pendiente && error.has_value());
    guardar_->setEnabled(pendiente || !error);
}

} // namespace vellisca
