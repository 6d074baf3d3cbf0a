#pragma once

#include "shell/dialogo.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vellisca {

// "Nuevo dibujo arquitectónico": name, sheet, orientation and scale of a drawing about to be created.
class DialogoNuevoDibujo : public Dialogo {
    Q_OBJECT

public:
    explicit DialogoNuevoDibujo(QWidget* ventana);

    QLineEdit* nombre() const { return nombre_; }
    QComboBox* hoja() const { return hoja_; }
    QComboBox* orientacion() const { return orientacion_; }
    QComboBox* escala() const { return escala_; }
    QPushButton* crear() const { return crear_; }

signals:
    void creado(const QString& nombre, const QString& formato, const QString& orientacion, double escala);

private:
    QLineEdit* nombre_;
    QComboBox* hoja_;
    QComboBox* orientacion_;
    QComboBox* escala_;
    QPushButton* crear_;
};

} // namespace vellisca
