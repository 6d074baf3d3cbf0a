#pragma once

#include <QWidget>

namespace vellisca {

// A horizontal bar filled to a fraction of its width, in the brand yellow.
class BarraProporcion : public QWidget {
    Q_OBJECT

public:
    explicit BarraProporcion(double porcentaje, QWidget* padre = nullptr);

    double porcentaje() const { return porcentaje_; }
    QSize sizeHint() const override { return {160, 14}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double porcentaje_;
};

} // namespace vellisca
