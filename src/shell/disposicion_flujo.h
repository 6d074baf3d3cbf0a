#pragma once

#include <QLayout>

#include <vector>

namespace vellisca {

// Lays its widgets out in a row that wraps onto more rows when the width runs out, so a row of filters or tabs
// never pushes the page wider than the window. Each keeps its natural width (never less than its minimum);
// what a row has left over goes to the widgets that expand sideways, such as a search field. Widgets of a row
// line up at their bottom edge, so fields with a label above them meet the buttons beside them.
class DisposicionFlujo : public QLayout {
public:
    explicit DisposicionFlujo(QWidget* padre = nullptr, int espacioHorizontal = 10, int espacioVertical = 10);
    ~DisposicionFlujo() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int indice) const override;
    QLayoutItem* takeAt(int indice) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in `rect` (only measures when `colocar` is false) and answers the height used.
    int distribuir(const QRect& rect, bool colocar) const;

    std::vector<QLayoutItem*> items_;
    int espacioHorizontal_;
    int espacioVertical_;
};

} // namespace vellisca
