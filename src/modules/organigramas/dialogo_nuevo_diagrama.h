#pragma once

#include "shell/dialogo.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vellisca {

class CampoSeleccion;
class SelectorProyecto;

// "Nuevo diagrama": a name, the type, a blank start or a programme to generate from, and an optional project.
class DialogoNuevoDiagrama : public Dialogo {
    Q_OBJECT

public:
    using AlCrear = std::function<void(const QString& id)>;

    DialogoNuevoDiagrama(QWidget* ventana, AlCrear alCrear);

    QLineEdit* nombre() const { return nombre_; }
    CampoSeleccion* tipo() const { return tipo_; }
    CampoSeleccion* contenidoInicial() const { return origen_; }
    bool crear();

private:
    AlCrear alCrear_;
    QLineEdit* nombre_;
    CampoSeleccion* tipo_;
    CampoSeleccion* origen_;
    QLabel* ayuda_;
    SelectorProyecto* proyecto_;
};

} // namespace vellisca
