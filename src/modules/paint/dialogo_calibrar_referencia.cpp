/*
 * Asks for the real length of the distance just marked on the reference image, and shows how long
 * that distance currently measures in the drawing's unit. enviar parses the text with
 * leerLongitud, which falls back to the drawing's unit. It shows the inline error for anything
 * unparseable or not positive; otherwise it emits aceptado in metres and closes.
 */
#include "modules/paint/dialogo_calibrar_referencia.h"

#include "models/dibujo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellisca {

using namespace Qt::StringLiterals;

DialogoCalibrarReferencia::DialogoCalibrarReferencia(double marcadaM, const QString& unidad, QWidget* ventana)
    : Dialogo(u"Calibrar la imagen de referencia"_s, ventana, 460)
    , unidad_(unidad)
{
    auto* texto = new QLabel(u"La distancia marcada mide ahora %1 en el dibujo. ¿Cuánto mide en la realidad?"_s.arg(
        formatoLongitud(marcadaM, unidad)));
    texto->setWordWrap(true);
    contenido()->addWidget(texto);
    auto* etiqueta = new QLabel(u"Medida real (p. ej. 3.50 m o 350 cm)"_s);
    campo_ = new QLineEdit;
    campo_->setPlaceholderText(u"en "_s + unidad);
    campo_->setAccessibleName(etiqueta->text());
    etiqueta->setBuddy(campo_);
    contenido()->addWidget(etiqueta);
    contenido()->addWidget(campo_);
    // The error label stays hidden until a submission fails.
    error_ = new QLabel(u"Escribe una medida válida, por ejemplo 3.5 o 350 cm."_s);
    error_->setProperty("clase", "texto-error");
    error_->hide();
    contenido()->addWidget(error_);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    auto* cancelar = new QPushButton(u"Cancelar"_s);
    calibrar_ = new QPushButton(u"Calibrar"_s);
    calibrar_->setProperty("primario", true);
    botones->addWidget(cancelar);
    botones->addWidget(calibrar_);
    contenido()->addLayout(botones);
    connect(cancelar, &QPushButton::clicked, this, &Dialogo::cerrar);
    connect(calibrar_, &QPushButton::clicked, this, &DialogoCalibrarReferencia::enviar);
    connect(campo_, &QLineEdit::returnPressed, this, &DialogoCalibrarReferencia::enviar);
    // Focus starts in the field, so the user can type at once and submit with Enter.
    campo_->setFocus();
}

void DialogoCalibrarReferencia::enviar()
{
    const std::optional<double> metros = leerLongitud(campo_->text(), unidad_);
    // Written as !(x > 0), so NaN is rejected as well as zero and negatives.
    if (!metros || !(*metros > 0)) {
        error_->show();
        return;
    }
    // The signal is emitted before closing, so receivers get the value while the dialog still
    // exists.
    emit aceptado(*metros);
    cerrar();
}

} // namespace vellisca
