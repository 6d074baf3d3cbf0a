#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace vellisca {

class ColumnasAdaptables;

// The Paint home: what can be created (drawings, annotated plans) and the student's drawings and documents.
class InicioPaint : public QWidget {
    Q_OBJECT

public:
    explicit InicioPaint(QWidget* padre = nullptr);

    // The new-drawing dialog, as the quick action opens it.
    void abrirNuevoDibujo();
    void recargar();

    QPushButton* boton(const QString& nombre) const;
    QTableWidget* tablaDocumentos() const { return tabla_; }
    QLabel* tituloDibujos() const { return tituloDibujos_; }
    QLabel* tituloDocumentos() const { return tituloDocumentos_; }

private:
    void construir();
    void cargarDibujos();
    void cargarDocumentos();
    // Runs one creating action with every creating button disabled, then opens what it made.
    void crear(const std::function<void()>& accion);
    void importarVeplano();
    void abrirArchivo();
    void crearLienzo();
    void importarVepaint();
    void eliminarDibujo(const QString& id, const QString& nombre);
    void eliminarDocumento(const QString& id, const QString& nombre);

    QVBoxLayout* dibujos_ = nullptr;
    QLabel* tituloDibujos_ = nullptr;
    QWidget* bloqueDibujos_ = nullptr;
    QLabel* tituloDocumentos_ = nullptr;
    QLabel* estadoDocumentos_ = nullptr;
    QTableWidget* tabla_ = nullptr;
    QComboBox* formatoLienzo_ = nullptr;
    QComboBox* orientacionLienzo_ = nullptr;
    QList<QPushButton*> creadores_;
    bool creando_ = false;
};

} // namespace vellisca
