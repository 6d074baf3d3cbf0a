#pragma once

#include <QLayout>
#include <QList>

namespace vellisca {

// Widgets side by side that move to the next line when the row runs out of width, so a row of chips, tabs or
// filters never makes the page wider than the window.
class DisposicionFluida : public QLayout {
public:
    explicit DisposicionFluida(QWidget* padre = nullptr, int espacioH = 8, int espacioV = 8);
    ~DisposicionFluida() override;

    void addItem(QLayoutItem* elemento) override;
    int count() const override { return static_cast<int>(elementos_.size()); }
    QLayoutItem* itemAt(int indice) const override { return elementos_.value(indice); }
    QLayoutItem* takeAt(int indice) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override { return colocar(QRect(0, 0, ancho, 0), false); }
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int colocar(const QRect& rect, bool aplicar) const;

    QList<QLayoutItem*> elementos_;
    int espacioH_;
    int espacioV_;
};

} // namespace vellisca
