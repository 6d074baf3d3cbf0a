#pragma once

#include "modules/escala/modelo/regla_grafica.h"

#include <QWidget>

namespace vellisca {

// The graphic scale painted from the same shapes that go into its SVG, stretched to the width of a white box.
class VistaReglaGrafica : public QWidget {
    Q_OBJECT

public:
    static constexpr int anchoMaximo = 900;

    explicit VistaReglaGrafica(QWidget* padre = nullptr);

    void setDibujo(const DibujoReglaGrafica& dibujo);
    const DibujoReglaGrafica& dibujo() const { return dibujo_; }

    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    // The height follows the width; a fixed height keeps card layouts from sharing out spare space.
    void resizeEvent(QResizeEvent*) override;

private:
    DibujoReglaGrafica dibujo_;
};

} // namespace vellisca
