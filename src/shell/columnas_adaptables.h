#pragma once

#include <QWidget>

#include <vector>

class QGridLayout;

namespace vellisca {

// Cards side by side while the width allows, one under the other in a narrow window: as many columns (up to the
// given number) as fit the column width. A short row keeps its cards as wide as those of a full one.
class ColumnasAdaptables : public QWidget {
    Q_OBJECT

public:
    explicit ColumnasAdaptables(int maximoColumnas, int espacio, QWidget* padre = nullptr);

    // A stretch weighs the card's share of a row's width against the others'.
    void agregar(QWidget* widget, int estiramiento = 1);
    // The width one column asks for; without it, the widest card's minimum width.
    void setAnchoColumna(int ancho);
    int columnas() const { return columnas_; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    int anchoMinimoTarjeta() const;
    int columnasPara(int ancho) const;
    void colocar(int columnas);

    QGridLayout* rejilla_;
    std::vector<QWidget*> widgets_;
    std::vector<int> estiramientos_;
    std::vector<QWidget*> huecos_; // empty cells of a short row
    int maximoColumnas_;
    int espacio_;
    int anchoColumna_ = 0;
    int columnas_ = 0;
};

} // namespace vellisca
