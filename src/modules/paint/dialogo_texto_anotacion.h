#pragma once

#include "modules/paint/modelo/sesion_anotacion.h"
#include "shell/dialogo.h"

class QPlainTextEdit;
class QPushButton;

namespace vellisca {

// Writes or edits the text of a text, a sticky note or a numbered comment. Enter makes a new line; Ctrl+Enter
// accepts. It ends with aceptado(texto) or closes with nothing; either way it closes itself.
class DialogoTextoAnotacion : public Dialogo {
    Q_OBJECT

public:
    static constexpr int maximoCaracteres = 2000;

    DialogoTextoAnotacion(const PeticionTexto& peticion, QWidget* ventana);

    QPlainTextEdit* campo() const { return campo_; }
    QPushButton* aceptar() const { return aceptar_; }
    const PeticionTexto& peticion() const { return peticion_; }
    void enviar();

signals:
    void aceptado(const QString& texto);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void actualizar();

    PeticionTexto peticion_;
    QPlainTextEdit* campo_;
    QPushButton* aceptar_;
    bool enviado_ = false;
};

} // namespace vellisca
