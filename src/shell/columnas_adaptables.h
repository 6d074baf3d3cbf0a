#pragma once

#include <QWidget>

#include <vector>

class QGridLayout;

namespace vellisca {

// Cards side by side while the width allows, one under the other in a narrow window: as many columns (up to the
// given number) as fit the widest card's minimum width.
class ColumnasAdaptables : public QWidget {
    Q_OBJECT

public:
    explicit ColumnasAdaptables(int maximoColumnas, int espacio, QWidget* padre = nullptr);

    // A stretch weighs the card's share of a row's width against the others'.
    void agregar(QWidget* widget, int estiramiento = 1);
    int columnas() const { return columnas_; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    int columnasPara(int ancho) const;
    void colocar(int columnas);

    QGridLayout* rejilla_;
    std::vector<QWidget*> widgets_;
    std::vector<int> estiramientos_;
    int maximoColumnas_;
    int espacio_;
    int columnas_ = 0;
};

} // namespace vellisca
