#pragma once

#include "shell/dialogo.h"

#include <QStringList>

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vellisca {

// "Añadir {n} archivo(s) a la biblioteca": one row per file with its suggested category, common tags, and the
// copy into the library on a worker with progress and "Cancelar".
class DialogoAgregarRecursos : public Dialogo {
    Q_OBJECT

public:
    static constexpr int anchoDialogo = 640;

    DialogoAgregarRecursos(const std::vector<QString>& rutas, QWidget* ventana);

    QComboBox* categoria(int fila) const { return categorias_.at(fila); }
    QLineEdit* etiquetas() const { return etiquetas_; }
    QPushButton* botonAgregar() const { return agregar_; }
    QPushButton* botonCancelar() const { return cancelar_; }

signals:
    // The files went in (some may have been skipped); the library must be read again.
    void agregados();

private:
    void guardar();
    void ocupado(bool si);

    std::vector<QString> rutas_;
    std::vector<QComboBox*> categorias_;
    QLineEdit* etiquetas_;
    QPushButton* cancelar_;
    QPushButton* agregar_;
};

} // namespace vellisca
