#pragma once

#include <QWidget>

class QVBoxLayout;

namespace vellisca {

class CampoNumero;
class CampoSeleccion;

// One real length drawn at every preset scale, side by side.
class PestanaComparar : public QWidget {
    Q_OBJECT

public:
    explicit PestanaComparar(QWidget* padre = nullptr);

private:
    void calcular();

    CampoNumero* medida_;
    CampoSeleccion* unidad_;
    QVBoxLayout* resultado_;
};

} // namespace vellisca
