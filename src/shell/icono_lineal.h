#pragma once

#include <QByteArray>
#include <QPainterPath>
#include <QRectF>

#include <optional>
#include <vector>

class QColor;
class QPainter;

namespace vellisca {

// A line icon read straight into painter paths. The icon set uses a small part of SVG: path, circle, ellipse,
// rect, line, polyline and polygon, filled with nothing or with the stroke colour, stroked with round caps and
// joins on a square grid. Reading that part directly is several times cheaper than a general SVG renderer, which
// matters when a screen draws dozens of icons. Anything outside it is refused, so the caller can fall back.
class IconoLineal {
public:
    static std::optional<IconoLineal> leer(const QByteArray& svg);

    // Draws the icon into `destino` in one colour; `grosor` is the stroke width in grid units and `relleno` fills
    // every figure as well.
    void pintar(QPainter& pintor, const QRectF& destino, const QColor& color, double grosor, bool relleno) const;

private:
    struct Figura {
        QPainterPath trazo;
        bool rellena = false;
    };

    QRectF caja_;
    std::vector<Figura> figuras_;
};

} // namespace vellisca
