#pragma once

#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace vellisca {

class EditorAnotacion;
class SesionAnotacion;

// The annotation editor's side panel: the style (or the selected annotation's), measures and calibration, layers
// and the numbered comments. Rebuilt from the session after every change.
class PanelAnotacion : public QWidget {
    Q_OBJECT

public:
    explicit PanelAnotacion(EditorAnotacion& editor, QWidget* padre = nullptr);

    void reconstruir();
    bool formularioEscalaAbierto() const { return formularioEscala_; }

private:
    void construirEstilo();
    void construirMedidas();
    void construirCapas();
    void construirComentarios();
    SesionAnotacion& sesion() const;

    EditorAnotacion& editor_;
    QVBoxLayout* columna_;
    bool formularioEscala_ = false;
    QString escala_ = QStringLiteral("1:100");
};

} // namespace vellisca
