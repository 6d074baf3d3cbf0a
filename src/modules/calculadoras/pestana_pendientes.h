#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace vellisca {

class Aviso;
class CampoNumero;
class CampoSeleccion;
class CuadroFormula;
class DatoResultado;

// Converts a slope between %, degrees and 1:n, and gives the length a ramp needs.
class PestanaPendientes : public QWidget {
    Q_OBJECT

public:
    explicit PestanaPendientes(QWidget* padre = nullptr);

private:
    void crearCampos();
    void calcularPendiente();
    void calcularRampa();

    // What the student knows: "medidas", "porcentaje", "grados" or "relacion".
    QString conozco_ = QStringLiteral("medidas");
    std::optional<double> desnivel_ = 0.3;
    std::optional<double> horizontal_ = 4;
    std::optional<double> valor_ = 8; // shared by the %, degree and 1:n forms

    CampoSeleccion* selectorConozco_;
    QVBoxLayout* campos_;
    Aviso* errorPendiente_;
    QWidget* equivalencias_;
    DatoResultado* porcentaje_;
    DatoResultado* angulo_;
    DatoResultado* relacion_;

    std::optional<double> desnivelRampa_ = 0.6;
    std::optional<double> pendienteRampa_ = 8;
    Aviso* errorRampa_;
    QWidget* recorrido_;
    DatoResultado* horizontalRampa_;
    QLabel* inclinadaRampa_;
    CuadroFormula* formulaRampa_;
};

} // namespace vellisca
