#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QSlider;

namespace vellisca {

// A labelled slider over real values: the range is walked in whole steps of `paso` (a slider only knows integers),
// and the current value is shown on the right, by the given formatter or rounded to two decimals with the unit.
class Deslizador : public QWidget {
    Q_OBJECT

public:
    using Formato = std::function<QString(double valor)>;

    Deslizador(const QString& etiqueta, double minimo, double maximo, double paso, double valor,
               const QString& unidad = {}, Formato formato = {}, QWidget* padre = nullptr);

    double valor() const;
    // Shows a value from outside without telling anyone; it is brought onto the nearest step within the range.
    void setValor(double valor);
    QSlider* barra() const { return barra_; }
    QString textoValor() const;

    // The step index of a value and the value of a step index.
    static int aPaso(double valor, double minimo, double maximo, double paso);
    static double dePaso(int indice, double minimo, double maximo, double paso);

signals:
    // While dragging and on every key step.
    void valorCambiado(double valor);

private:
    void mostrarValor();

    double minimo_;
    double maximo_;
    double paso_;
    QString unidad_;
    Formato formato_;
    QSlider* barra_;
    QLabel* valor_;
};

} // namespace vellisca
