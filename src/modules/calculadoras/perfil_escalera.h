#pragma once

#include <QRectF>
#include <QWidget>

class QPainterPath;

namespace vellisca {

// Side view of a straight flight: risers up, treads across. Drawn in the flight's own centimetres and scaled
// to the widget without distortion.
class PerfilEscalera : public QWidget {
    Q_OBJECT

public:
    static constexpr int pasosMaximos = 30; // longer flights are drawn with their first 30 steps
    static constexpr int altoMaximo = 220;

    explicit PerfilEscalera(QWidget* padre = nullptr);

    void setEscalon(double contrapasos, double contrapaso, double paso);
    void limpiar();

    // The step outline from (0, 0), y growing downwards; the area it is shown in; the stroke width.
    QPainterPath trazo() const;
    QRectF caja() const;
    double grosor() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int pasosDibujados() const;

    double contrapasos_ = 0;
    double contrapaso_ = 0;
    double paso_ = 0;
};

} // namespace vellisca
