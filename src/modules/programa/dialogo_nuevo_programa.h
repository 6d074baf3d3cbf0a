#pragma once

#include "shell/dialogo.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vellisca {

class CampoSeleccion;
class SelectorProyecto;

// "Nuevo programa arquitectónico": a name, the template to start with and an optional project.
class DialogoNuevoPrograma : public Dialogo {
    Q_OBJECT

public:
    using AlCrear = std::function<void(const QString& id)>;

    DialogoNuevoPrograma(QWidget* ventana, AlCrear alCrear);

    QLineEdit* nombre() const { return nombre_; }
    CampoSeleccion* plantilla() const { return plantilla_; }
    SelectorProyecto* proyecto() const { return proyecto_; }
    QLabel* mensajeNombre() const { return mensajeNombre_; }
    QPushButton* botonCrear() const { return crear_; }

    // Stores the new programme and hands its id on; false (with the reason shown) when nothing was stored.
    bool crear();

private:
    AlCrear alCrear_;
    QLineEdit* nombre_;
    QLabel* mensajeNombre_;
    CampoSeleccion* plantilla_;
    SelectorProyecto* proyecto_;
    QPushButton* crear_;
};

} // namespace vellisca
