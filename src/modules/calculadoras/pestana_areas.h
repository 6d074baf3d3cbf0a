#pragma once

#include <QPointF>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vellisca {

class Aviso;
class CampoSeleccion;
class CuadroFormula;
class DatoResultado;

// Area and perimeter of the usual figures and of a plot given by the coordinates of its corners.
class PestanaAreas : public QWidget {
    Q_OBJECT

public:
    explicit PestanaAreas(QWidget* padre = nullptr);

    const std::vector<QPointF>& vertices() const { return vertices_; }

private:
    void crearCampos();
    void crearTablaVertices();
    void calcular();

    QString figura_ = QStringLiteral("rectangulo");
    QString unidad_ = QStringLiteral("m");
    // Every figure keeps its own measures while another one is shown; keyed "figura.medida".
    std::map<QString, std::optional<double>> medidas_;
    std::vector<QPointF> vertices_;

    QVBoxLayout* campos_;
    QWidget* poligono_;
    QGridLayout* tabla_;
    Aviso* error_;
    QWidget* resultado_;
    DatoResultado* area_;
    DatoResultado* perimetro_;
    CuadroFormula* formula_;
};

} // namespace vellisca
