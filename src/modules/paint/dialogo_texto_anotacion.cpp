/*
 * Edits an annotation's text in a multi-line field capped at `maximoCaracteres` characters. The
 * initial text is cut to the cap. Every text change runs `actualizar()`, which trims any excess
 * and enables accept only when the request admits empty text or the text has something besides
 * blanks. `enviar()` is reached from the button or from Ctrl+Enter through the event filter; it
 * emits `aceptado` once and then closes.
 */
#include "modules/paint/dialogo_texto_anotacion.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellisca {

using namespace Qt::StringLiterals;

DialogoTextoAnotacion::DialogoTextoAnotacion(const PeticionTexto& peticion, QWidget* ventana)
    : Dialogo(peticion.titulo(), ventana)
    , peticion_(peticion)
{
    setObjectName(u"dialogoTextoAnotacion"_s);
    campo_ = new QPlainTextEdit;
    campo_->setObjectName(u"textoAnotacion"_s);
    campo_->setAccessibleName(peticion.titulo());
    campo_->setTabChangesFocus(true);
    campo_->setPlainText(peticion.textoInicial.left(maximoCaracteres));
    const QFontMetrics medidas(campo_->font());
    // Four text lines, plus the document margin at top and bottom, plus 8 pixels of slack. With a
    // line spacing of 16 and a margin of 4 this gives 64 + 8 + 8 = 80 pixels.
    campo_->setFixedHeight(medidas.lineSpacing() * 4 + 2 * int(campo_->document()->documentMargin()) + 8);
    // The filter sees Ctrl+Enter before the field would turn it into a line break.
    campo_->installEventFilter(this);
    contenido()->addWidget(campo_);
    auto* pista = new QLabel(u"Ctrl+Intro para aceptar. Intro crea una línea nueva."_s);
    pista->setProperty("clase", "tenue");
    pista->setWordWrap(true);
    contenido()->addWidget(pista);

    auto* cancelar = new QPushButton(u"Cancelar"_s);
    aceptar_ = new QPushButton(u"Aceptar"_s);
    aceptar_->setObjectName(u"aceptarTexto"_s);
    aceptar_->setProperty("primario", true);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cancelar);
    botones->addWidget(aceptar_);
    contenido()->addLayout(botones);
    connect(campo_, &QPlainTextEdit::textChanged, this, &DialogoTextoAnotacion::actualizar);
    connect(aceptar_, &QPushButton::clicked, this, &DialogoTextoAnotacion::enviar);
    connect(cancelar, &QPushButton::clicked, this, &Dialogo::cerrar);
    // Sets the accept button's starting state from the initial text.
    actualizar();
}

void DialogoTextoAnotacion::actualizar()
{
    // The limit holds for pasted text too, not only for typing.
    const QString texto = campo_->toPlainText();
    if (texto.size() > maximoCaracteres) {
        QTextCursor cursor = campo_->textCursor();
        // The cursor stays where it was, but never past the new end. If a paste brings the text to
        // 2010 characters, the cursor lands at most at 2000.
        const int lugar = std::min(cursor.position(), maximoCaracteres);
        // `setPlainText` fires `textChanged` again, so this method runs once more. The text is now
        // within the cap, and that second pass sets the accept button.
        campo_->setPlainText(texto.left(maximoCaracteres));
        cursor = campo_->textCursor();
        cursor.setPosition(lugar);
        campo_->setTextCursor(cursor);
        return;
    }
    aceptar_->setEnabled(peticion_.admiteVacio() || !texto.trimmed().isEmpty());
}

void DialogoTextoAnotacion::enviar()
{
    // `enviado_` makes `aceptado` fire at most once, however often `enviar()` is called. A
    // disabled accept button also blocks Ctrl+Enter.
    if (enviado_ || !aceptar_->isEnabled())
        return;
    enviado_ = true;
    emit aceptado(campo_->toPlainText());
    cerrar();
}

bool DialogoTextoAnotacion::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == campo_ && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Plain Enter falls through and makes a new line. With Ctrl held, either the main Return
        // key or the keypad Enter accepts.
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
            tecla->modifiers().testFlag(Qt::ControlModifier)) {
            enviar();
            return true;
        }
    }
    return Dialogo::eventFilter(objeto, evento);
}

} // namespace vellisca
