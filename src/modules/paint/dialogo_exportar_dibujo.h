#pragma once

#include "models/dibujo.h"
#include "modules/paint/exportacion_dibujo.h"
#include "shell/dialogo.h"

#include <QImage>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vellisca {

class Interruptor;
class SelectorProyecto;

// "Exportar dibujo": the sheet as PNG, JPG or PDF (painted, encoded and written on a worker that a press on
// "Cancelar" stops, leaving no file) or the editable `.veplano`, to a file or into a project.
class DialogoExportarDibujo : public Dialogo {
    Q_OBJECT

public:
    // `aplicar` records a change of the drawing (its project link) as an edit of the editor.
    DialogoExportarDibujo(const Dibujo& dibujo, const QImage& referencia, std::function<void(const Dibujo&)> aplicar,
                          QWidget* ventana);
    ~DialogoExportarDibujo() override;

    void elegirFormato(FormatoExportacionDibujo formato);
    void elegirResolucion(int ppp);
    void exportar();
    void cancelar();
    bool trabajando() const { return trabajando_; }

    QComboBox* resolucion() const { return resolucion_; }
    QLabel* lineaTamano() const { return tamano_; }
    QLabel* progreso() const { return progreso_; }
    QPushButton* accion() const { return accion_; }
    QPushButton* botonCancelar() const { return cancelar_; }
    Interruptor* transparente() const { return transparente_; }
    Interruptor* rotulo() const { return rotulo_; }
    Interruptor* conReferencia() const { return conReferencia_; }
    QRadioButton* aProyecto() const { return aProyecto_; }
    SelectorProyecto* proyecto() const { return proyecto_; }

signals:
    // The job is over, whatever its end (tests and the benchmark wait for it).
    void terminado(bool ok);

private:
    struct Trabajo;

    void actualizar();
    void exportarPlano();
    void empezar(const PedidoExportacion& pedido, const QString& ruta, const std::optional<QString>& proyectoId);
    void alTerminar(const std::shared_ptr<Trabajo>& trabajo);
    void mostrarAvance(FaseExportacion fase, qint64 hecho, qint64 total);

    Dibujo dibujo_;
    QImage referencia_;
    std::function<void(const Dibujo&)> aplicar_;
    FormatoExportacionDibujo formato_ = FormatoExportacionDibujo::png;
    bool trabajando_ = false;
    std::shared_ptr<Trabajo> trabajo_;
    std::thread hilo_;

    QButtonGroup* formatos_ = nullptr;
    QWidget* opcionesRaster_ = nullptr;
    QLabel* notaPlano_ = nullptr;
    QComboBox* resolucion_ = nullptr;
    QLabel* tamano_ = nullptr;
    Interruptor* transparente_ = nullptr;
    Interruptor* rotulo_ = nullptr;
    Interruptor* conReferencia_ = nullptr;
    QRadioButton* aArchivo_ = nullptr;
    QRadioButton* aProyecto_ = nullptr;
    SelectorProyecto* proyecto_ = nullptr;
    QLabel* nota_ = nullptr;
    QLabel* progreso_ = nullptr;
    QPushButton* cerrar_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    QPushButton* accion_ = nullptr;
};

} // namespace vellisca
