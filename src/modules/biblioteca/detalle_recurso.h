#pragma once

#include "models/recurso.h"

#include <QPixmap>
#include <QFrame>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class QVBoxLayout;

namespace vellisca {

// The open resource beside the grid: its data and what can be done with it, or the form that edits it.
class DetalleRecurso : public QFrame {
    Q_OBJECT

public:
    explicit DetalleRecurso(QWidget* padre = nullptr);

    void mostrar(const Recurso& recurso, const QPixmap& miniatura);
    const Recurso& recurso() const { return recurso_; }
    bool editando() const;

    void abrirConPrograma();
    void guardarCopia();
    void editar();
    void quitar();
    void guardarEdicion();

    QPushButton* boton(const QString& texto) const;
    QLineEdit* campoNombre() const { return nombre_; }
    QComboBox* campoCategoria() const { return categoria_; }
    QLineEdit* campoEtiquetas() const { return etiquetas_; }
    QTextEdit* campoDescripcion() const { return descripcion_; }

signals:
    void cerrado();
    // The record was written or removed: the list must be read again.
    void cambiado();

private:
    void construirVista();

    Recurso recurso_;
    QPixmap miniatura_;
    QLabel* titulo_;
    QStackedWidget* paginas_;
    QWidget* vista_;
    QVBoxLayout* columnaVista_;
    QLineEdit* nombre_;
    QComboBox* categoria_;
    QLineEdit* etiquetas_;
    QTextEdit* descripcion_;
};

} // namespace vellisca
