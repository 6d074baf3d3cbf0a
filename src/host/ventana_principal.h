#pragma once

#include "host/estado_ventana.h"

#include <QMainWindow>

namespace vellisca {

class AreaContenido;
class Marco;

// The one window of the program. It remembers its placement in the data folder between runs.
class VentanaPrincipal : public QMainWindow {
    Q_OBJECT

public:
    explicit VentanaPrincipal(const QString& carpetaDatos, QWidget* padre = nullptr);

    // Starts the history at a route (the home screen for an empty one).
    void abrirRuta(const QString& ruta);

    // Reads the saved placement and shows the window there, or at the default size when none is usable.
    void mostrarConEstadoGuardado();
    // Shows the window in front of the others, restored if it was minimised.
    void traerAlFrente();
    EstadoVentana estadoActual() const;
    void guardarEstado() const;
    QString rutaEstado() const;
    Marco* marco() const { return marco_; }
    AreaContenido* areaContenido() const;

signals:
    void primerCuadroPintado();

protected:
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void colocarPorDefecto();

    QString carpetaDatos_;
    Marco* marco_;
    bool pintado_ = false;
};

} // namespace vellisca
