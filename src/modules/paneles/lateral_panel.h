#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class QVBoxLayout;

namespace vellisca {

class EditorPanel;

// The editor's side panel: the tabs "Elemento", "Capas", "Tipografía", "Revisar" and "Página". It reads the
// session of its editor and hands every change back through the editor's change step.
class LateralPanel : public QWidget {
    Q_OBJECT

public:
    explicit LateralPanel(EditorPanel* editor);

    // Shows the session's state again (after any change).
    void actualizar();
    // The selected text's field takes the focus with its content selected.
    void enfocarTexto();

    QTabWidget* pestanas() const { return pestanas_; }
    QListWidget* capas() const { return capas_; }
    QPlainTextEdit* campoTexto() const { return texto_; }

private:
    void construirElemento();
    void construirCapas();
    void construirTipografia();
    void construirRevisar();
    void construirPagina();
    void actualizarElemento();
    void actualizarCapas();
    void actualizarRevisar();
    void actualizarPagina();
    void cambiarElemento(const QString& id, const char* clave, double valor);

    EditorPanel* editor_;
    QTabWidget* pestanas_;
    QWidget* elemento_ = nullptr;
    QVBoxLayout* columnaElemento_ = nullptr;
    QListWidget* capas_ = nullptr;
    QWidget* revisar_ = nullptr;
    QVBoxLayout* columnaRevisar_ = nullptr;
    QWidget* pagina_ = nullptr;
    QVBoxLayout* columnaPagina_ = nullptr;
    QPlainTextEdit* texto_ = nullptr;
    QString firmaElemento_;
    QString firmaCapas_;
    QString firmaRevisar_;
    QString firmaPagina_;
    bool actualizando_ = false;
};

} // namespace vellisca
