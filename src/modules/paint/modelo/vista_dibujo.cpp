/*
 * Places the sheet on the canvas and turns wheel input into a zoom or a pan: a view is a zoom plus
 * a screen offset, fitted once and then rezoomed about the pointer.
 */
#include "modules/paint/modelo/vista_dibujo.h"

#include <algorithm>
#include <cmath>

namespace vellisca {

VistaDibujo VistaDibujo::ajustada(const QSizeF& lienzo, const QSizeF& hoja)
{
    const double w = lienzo.width();
    const double h = lienzo.height();
    if (hoja.width() <= 0 || hoja.height() <= 0)
        return {};
    // Leaves 82 pixels of slack with a 22-pixel margin at left and top, then centres the rest; a
    // 1000×800 canvas and a 10×8 sheet give zoom 89.75 and offset (62.25, 52).
    const double zoom = std::max(0.5, std::min((w - 82) / hoja.width(), (h - 82) / hoja.height()));
    return {zoom, 22 + (w - 22 - hoja.width() * zoom) / 2, 22 + (h - 22 - hoja.height() * zoom) / 2};
}

VistaDibujo VistaDibujo::zoomSobre(const QPointF& pantalla, double factor) const
{
    const double nuevo = std::clamp(zoom * factor, zoomMinimo, zoomMaximo);
    const QPointF m = aMetros(pantalla);
    // The point under the pointer keeps its screen position: its coordinates times the new zoom,
    // plus the new offset, give back pantalla.
    return {nuevo, pantalla.x() - m.x() * nuevo, pantalla.y() - m.y() * nuevo};
}

int VistaDibujo::porcentaje(double escala) const
{
    // The zoom at true printed size on a 96 dpi screen; at scale 100 it is about 37.8, so a zoom
    // of 37.8 reports 100.
    const double z100 = 96 / 25.4 * 1000 / escala;
    return static_cast<int>(std::lround(zoom / z100 * 100));
}

GiroRueda interpretarRueda(const QPoint& angulo, const QPoint& pixeles, bool ctrl, bool fase)
{
    // The page's scroll deltas: positive scrolls down; a notch of 120 eighths is 100 pixels.
    const bool touchpad = !pixeles.isNull() || fase;
    const double dx = touchpad && !pixeles.isNull() ? -pixeles.x() : -angulo.x() * 100.0 / 120;
    const double dy = touchpad && !pixeles.isNull() ? -pixeles.y() : -angulo.y() * 100.0 / 120;
    // One mouse notch of 120 gives dy −100 and a zoom factor of 1.0015^100, about 1.16; smaller or
    // fractional deltas pan instead.
    const bool muesca = !touchpad && dx == 0 && std::abs(dy) >= 40 && dy == std::round(dy);
    if (ctrl || muesca)
        return {std::pow(1.0015, -dy), {}};
    return {std::nullopt, {-dx, -dy}};
}

} // namespace vellisca
