#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vellisca {

class CampoNumero;
class CampoSeleccion;
class EscalaActual;

// Real to plan and back with the working shown, and the scale of a printed plan from one known dimension.
class PestanaCalculadora : public QWidget {
    Q_OBJECT

public:
    explicit PestanaCalculadora(EscalaActual* escala, QWidget* padre = nullptr);

    bool realAPlano() const { return realAPlano_; }

private:
    QWidget* crearCalculadora();
    QWidget* crearEscalaDelPlano();
    void invertir();
    void calcular();
    void calcularEscalaDelPlano();

    EscalaActual* escala_;
    bool realAPlano_ = true;
    QLabel* etiquetaMedida_ = nullptr;
    QLabel* etiquetaSalida_ = nullptr;
    CampoNumero* medida_ = nullptr;
    CampoSeleccion* unidad_ = nullptr;
    CampoSeleccion* unidadSalida_ = nullptr;
    QVBoxLayout* resultado_ = nullptr;

    CampoNumero* papel_ = nullptr;
    CampoSeleccion* unidadPapel_ = nullptr;
    CampoNumero* real_ = nullptr;
    CampoSeleccion* unidadReal_ = nullptr;
    QVBoxLayout* resultadoPlano_ = nullptr;
};

} // namespace vellisca
