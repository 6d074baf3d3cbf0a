/*
 * Declares the stair tab: three optional inputs in centimetres bound to its fields, and the result
 * widgets that calcular fills or hides.
 */
#pragma once

#include <QWidget>

#include <optional>

namespace vellisca {

class Aviso;
class CuadroFormula;
class DatoResultado;
class PerfilEscalera;

// Sizes a straight flight by Blondel's rule and draws its profile.
class PestanaEscaleras : public QWidget {
    Q_OBJECT

public:
    explicit PestanaEscaleras(QWidget* padre = nullptr);

private:
    void calcular();

    // Start values, so the tab opens with a result: 270 cm of height, at most 18 cm per riser, and
    // 2C + P of 63 cm.
    std::optional<double> altura_ = 270;
    std::optional<double> contrapasoMaximo_ = 18;
    std::optional<double> objetivoBlondel_ = 63;

    Aviso* error_;
    QWidget* resultado_;
    DatoResultado* contrapasos_;
    DatoResultado* pasos_;
    DatoResultado* blondel_;
    DatoResultado* longitud_;
    DatoResultado* angulo_;
    CuadroFormula* formula_;
    PerfilEscalera* perfil_;
};

} // namespace vellisca
