/*
 * Builds a dialog that edits a norm's data as line edits plus one checkable chip per category, and
 * turns the widgets back into a DatosNorma through datos. Each text change in the code, title or
 * link field runs actualizar, which shows or hides the link error and enables Guardar only when
 * canSaveNormData accepts the data. Guardar emits guardados with that data, and Cancelar closes
 * through Dialogo::cerrar.
 */
#include "modules/normativa/dialogo_datos_norma.h"

#include "shell/disposicion_flujo.h"
#include "shell/etiqueta_campo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellisca {

namespace {

// A muted, word-wrapped hint line placed under a field.
QLabel* ayuda(const QString& texto)
{
    auto* l = new QLabel(texto);
    l->setProperty("clase", "tenue");
    l->setWordWrap(true);
    return l;
}

} // namespace

DialogoDatosNorma::DialogoDatosNorma(const QString& titulo, const DatosNorma& inicial, const QStringList& categorias,
                                     QWidget* ventana)
    : Dialogo(titulo, ventana, 620)
{
    // Code and title share one row, with the title column given stretch 3 against the code
    // column's 1.
    auto* rejilla = new QGridLayout;
    codigo_ = new QLineEdit(inicial.codigo, caja());
    titulo_ = new QLineEdit(inicial.titulo, caja());
    rejilla->addWidget(etiquetaCampo(QStringLiteral("Código"), codigo_), 0, 0);
    rejilla->addWidget(etiquetaCampo(QStringLiteral("Título"), titulo_), 0, 1);
    rejilla->addWidget(codigo_, 1, 0);
    rejilla->addWidget(titulo_, 1, 1);
    rejilla->addWidget(ayuda(QStringLiteral("Ej.: A.120")), 2, 0);
    rejilla->setColumnStretch(1, 3);
    rejilla->setColumnStretch(0, 1);
    contenido()->addLayout(rejilla);

    // Adds label, edit and an optional hint one below another, and returns the edit so it can be
    // kept in a member.
    const auto campo = [&](const QString& etiqueta, const QString& valor, const QString& textoAyuda = {}) {
        auto* e = new QLineEdit(valor, caja());
        contenido()->addWidget(etiquetaCampo(etiqueta, e));
        contenido()->addWidget(e);
        if (!textoAyuda.isEmpty())
            contenido()->addWidget(ayuda(textoAyuda));
        return e;
    };
    dispositivo_ = campo(QStringLiteral("Dispositivo legal (opcional)"), inicial.dispositivo,
                         QStringLiteral("Ej.: R.M. N.° 075-2023-VIVIENDA, tal como figura en la fuente oficial"));
    auto* fila = new QGridLayout;
    grupo_ = new QLineEdit(inicial.grupo, caja());
    organismo_ = new QLineEdit(inicial.organismo, caja());
    fila->addWidget(etiquetaCampo(QStringLiteral("Grupo (opcional)"), grupo_), 0, 0);
    fila->addWidget(etiquetaCampo(QStringLiteral("Organismo (opcional)"), organismo_), 0, 1);
    fila->addWidget(grupo_, 1, 0);
    fila->addWidget(organismo_, 1, 1);
    contenido()->addLayout(fila);
    enlace_ = campo(QStringLiteral("Enlace oficial (opcional)"), inicial.enlaceOficial);
    errorEnlace_ = mensajeCampo();
    contenido()->addWidget(errorEnlace_);

    contenido()->addWidget(etiquetaCampo(QStringLiteral("Categorías")));
    auto* chips = new QWidget(caja());
    auto* flujo = new DisposicionFlujo(chips, 6, 6);
    flujo->setContentsMargins(0, 0, 0, 0);
    // Categories the norm already has but that are not offered are appended, so saving does not
    // drop them. For example, offered {A, B} and norm {B, C} give chips A, B, C with B and C
    // checked.
    QStringList todas = categorias;
    for (const QString& c : inicial.categorias)
        if (!todas.contains(c))
            todas.push_back(c);
    for (const QString& c : todas) {
        auto* chip = new QPushButton(c, chips);
        chip->setCheckable(true);
        chip->setChecked(inicial.categorias.contains(c));
        chip->setProperty("clase", "chip");
        flujo->addWidget(chip);
        chips_.push_back(chip);
    }
    contenido()->addWidget(chips);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), caja());
    connect(cancelar, &QPushButton::clicked, this, &Dialogo::cerrar);
    guardar_ = new QPushButton(QStringLiteral("Guardar"), caja());
    guardar_->setProperty("primario", true);
    // Emits only while Guardar is enabled, the same state actualizar derives from canSaveNormData.
    connect(guardar_, &QPushButton::clicked, this, [this] {
        if (guardar_->isEnabled())
            emit guardados(datos());
    });
    botones->addWidget(cancelar);
    botones->addWidget(guardar_);
    contenido()->addLayout(botones);

    // Only these three fields re-run actualizar; edits to the other fields or the chips do not.
    for (QLineEdit* e : {codigo_, titulo_, enlace_})
        connect(e, &QLineEdit::textChanged, this, &DialogoDatosNorma::actualizar);
    // Runs once so the initial data sets the error label and the button state.
    actualizar();
}

// Matches on the chip's visible text and returns the first match, or null when no chip has that
// text.
QAbstractButton* DialogoDatosNorma::chip(const QString& categoria) const
{
    for (QAbstractButton* b : chips_)
        if (b->text() == categoria)
            return b;
    return nullptr;
}

DatosNorma DialogoDatosNorma::datos() const
{
    // Built in DatosNorma's member order; categories start empty and collect the checked chips in
    // display order.
    DatosNorma d{codigo_->text(), titulo_->text(), dispositivo_->text(), grupo_->text(), organismo_->text(),
                 enlace_->text(), {}};
    for (QAbstractButton* b : chips_)
        if (b->isChecked())
            d.categorias.push_back(b->text());
    return d;
}

void DialogoDatosNorma::actualizar()
{
    // An invalid link shows its message and also feeds the datos() check that enables Guardar.
    const bool enlaceValido = validOfficialLink(enlace_->text());
    errorEnlace_->setText(enlaceValido ? QString() : QStringLiteral("El enlace debe empezar por http:// o https://"));
    errorEnlace_->setVisible(!enlaceValido);
    guardar_->setEnabled(canSaveNormData(datos()));
}

} // namespace vellisca
