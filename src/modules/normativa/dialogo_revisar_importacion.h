#pragma once

#include "models/importacion_normativa.h"
#include "shell/dialogo.h"

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace vellisca {

// "Revisar la importación": one card per file read, where each goes (nothing, a new norm, an existing one), the
// notes that warn about what the import will do, and the import itself on a worker.
class DialogoRevisarImportacion : public Dialogo {
    Q_OBJECT

public:
    static constexpr int ancho = 900;

    DialogoRevisarImportacion(std::vector<FilaImportacion> filas, std::vector<Norma> normas, QWidget* ventana);

    void setNormas(std::vector<Norma> normas);
    void importar();

    const std::vector<FilaImportacion>& filas() const { return filas_; }
    QComboBox* destino(int fila) const { return partes_.at(std::size_t(fila)).destino; }
    QLineEdit* codigo(int fila) const { return partes_.at(std::size_t(fila)).codigo; }
    QLineEdit* titulo(int fila) const { return partes_.at(std::size_t(fila)).titulo; }
    QStringList notas(int fila) const;
    QPushButton* botonImportar() const { return importar_; }
    QScrollArea* desplazable() const { return desplazable_; }
    bool importando() const { return importando_; }

signals:
    // Something was written: the library should be read again.
    void importado();

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    struct Partes {
        QComboBox* destino = nullptr;
        QWidget* nueva = nullptr;
        QLineEdit* codigo = nullptr;
        QLineEdit* titulo = nullptr;
        QWidget* notas = nullptr;
    };
    QWidget* construirFila(std::size_t i);
    void llenarDestinos(std::size_t i);
    void actualizar();

    std::vector<FilaImportacion> filas_;
    std::vector<Norma> normas_;
    std::vector<Partes> partes_;
    QScrollArea* desplazable_;
    QPushButton* importar_;
    bool importando_ = false;
};

} // namespace vellisca
