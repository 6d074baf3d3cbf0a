#pragma once

#include "shell/dialogo.h"

class QComboBox;
class QLineEdit;
class QListWidget;

namespace vellisca {

class CampoNumero;
class SelectorProyecto;

// "Nuevo panel": name, paper, orientation, project and a starting template; "Crear panel" stores it and opens the
// editor on it.
class DialogoNuevoPanel : public Dialogo {
    Q_OBJECT

public:
    explicit DialogoNuevoPanel(QWidget* ventana);

    QLineEdit* nombre() const { return nombre_; }
    QComboBox* formato() const { return formato_; }
    QComboBox* orientacion() const { return orientacion_; }
    QListWidget* plantillas() const { return plantillas_; }
    // Stores the new panel and opens it; the id, or empty when it failed (the reason is shown).
    QString crear();

private:
    void actualizarPersonalizado();

    QLineEdit* nombre_;
    QComboBox* formato_;
    QComboBox* orientacion_;
    CampoNumero* ancho_;
    CampoNumero* alto_;
    SelectorProyecto* proyecto_;
    QListWidget* plantillas_;
};

} // namespace vellisca
