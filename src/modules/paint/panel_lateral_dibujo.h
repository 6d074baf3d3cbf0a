#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace vellisca {

class EditorDibujo;

// The drawing editor's side panel: "Elemento" (the drawing's summary), "Capas" and "Hoja" (sheet, scale, units,
// background, the reference picture, project and alternatives, deletion). Every change goes through the editor's
// `aplicar`, so it can be undone.
class PanelLateralDibujo : public QWidget {
    Q_OBJECT

public:
    explicit PanelLateralDibujo(EditorDibujo* editor, QWidget* padre = nullptr);

    QTabWidget* pestanas() const { return pestanas_; }
    // Rebuilds the tabs from the editor's drawing.
    void actualizar();

    void nuevaCapa();
    void eliminarCapa(const QString& capaId);
    void importarReferencia();
    void duplicarComoAlternativa();

private:
    void construirElemento();
    void construirCapas();
    void construirHoja();

    EditorDibujo* editor_;
    QTabWidget* pestanas_;
    QVBoxLayout* elemento_;
    QVBoxLayout* capas_;
    QVBoxLayout* hoja_;
    bool construyendo_ = false;
    bool pendiente_ = false;
};

} // namespace vellisca
