#pragma once

#include "shell/dialogo.h"

#include <functional>

class QPushButton;

namespace vellisca {

// A question over the window before a far-reaching step: the step runs only when the primary button is pressed;
// the other button, Escape or a press outside the box leave everything as it was.
class DialogoConfirmacion : public Dialogo {
    Q_OBJECT

public:
    DialogoConfirmacion(const QString& titulo, const QString& pregunta, const QString& accion, QWidget* ventana,
                        std::function<void()> alConfirmar, const QString& textoCancelar = QStringLiteral("Cancelar"));

    QPushButton* botonConfirmar() const { return confirmar_; }
    QPushButton* botonCancelar() const { return cancelar_; }

private:
    std::function<void()> alConfirmar_;
    QPushButton* confirmar_;
    QPushButton* cancelar_;
};

} // namespace vellisca
