#pragma once

#include "shell/boton_icono.h"

#include <QImage>

namespace vellisca {

// The sidebar's brand button: the logo with the word "Studio", or the square icon when the sidebar is folded.
class BotonMarca : public BotonIcono {
    Q_OBJECT

public:
    explicit BotonMarca(QWidget* padre = nullptr);

    void setPlegado(bool plegado);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // The logo as drawn for the current theme, fold state and screen; kept between starts.
    const QImage& imagenMarca();

    QString claveImagen_;
    QImage imagen_;
    bool plegado_ = false;
};

} // namespace vellisca
