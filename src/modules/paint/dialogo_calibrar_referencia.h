#pragma once

#include "shell/dialogo.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vellisca {

// "Calibrar la imagen de referencia": the real length of the distance just marked, read in the drawing's unit
// unless another is written. Emits the length in metres.
class DialogoCalibrarReferencia : public Dialogo {
    Q_OBJECT

public:
    DialogoCalibrarReferencia(double marcadaM, const QString& unidad, QWidget* ventana);

    QLineEdit* campo() const { return campo_; }
    QLabel* error() const { return error_; }
    QPushButton* calibrar() const { return calibrar_; }

signals:
    void aceptado(double metros);

private:
    void enviar();

    QString unidad_;
    QLineEdit* campo_;
    QLabel* error_;
    QPushButton* calibrar_;
};

} // namespace vellisca
