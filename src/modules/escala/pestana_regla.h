#pragma once

#include <QWidget>

class QLabel;

namespace vellisca {

class CampoSeleccion;
class EscalaActual;
class VistaReglaGrafica;

// The graphic scale of the shared scale: its preview, the working of one segment and the SVG export.
class PestanaRegla : public QWidget {
    Q_OBJECT

public:
    explicit PestanaRegla(EscalaActual* escala, QWidget* padre = nullptr);

    void exportar();

private:
    void actualizar();

    EscalaActual* escala_;
    CampoSeleccion* tramos_;
    CampoSeleccion* largo_;
    VistaReglaGrafica* vista_;
    QLabel* formula_;
};

} // namespace vellisca
