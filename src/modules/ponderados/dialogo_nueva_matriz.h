#pragma once

#include "shell/dialogo.h"

#include <functional>

class QLineEdit;

namespace vellisca {

class CampoSeleccion;
class SelectorProyecto;

// "Nueva matriz de relaciones": a name, rooms typed later or taken from a programme, and an optional project.
class DialogoNuevaMatriz : public Dialogo {
    Q_OBJECT

public:
    using AlCrear = std::function<void(const QString& id)>;

    DialogoNuevaMatriz(QWidget* ventana, AlCrear alCrear);

    QLineEdit* nombre() const { return nombre_; }
    CampoSeleccion* ambientes() const { return origen_; }
    bool crear();

private:
    AlCrear alCrear_;
    QLineEdit* nombre_;
    CampoSeleccion* origen_;
    SelectorProyecto* proyecto_;
};

} // namespace vellisca
