#pragma once

#include <QPoint>
#include <QPointF>
#include <QSizeF>

#include <optional>

namespace vellisca {

// The drawing editor's view: screen point = metres × zoom + (x, y); zoom is screen pixels per metre.
struct VistaDibujo {
    static constexpr double zoomMinimo = 0.2;
    static constexpr double zoomMaximo = 20000;

    double zoom = 20;
    double x = 60;
    double y = 60;

    QPointF aPantalla(const QPointF& metros) const { return {metros.x() * zoom + x, metros.y() * zoom + y}; }
    QPointF aMetros(const QPointF& pantalla) const { return {(pantalla.x() - x) / zoom, (pantalla.y() - y) / zoom}; }

    // The whole sheet in the canvas, clear of the 22-pixel rulers with 30 pixels around it.
    static VistaDibujo ajustada(const QSizeF& lienzo, const QSizeF& hojaMetros);
    // Zoom about a screen point, which keeps the metre under it.
    VistaDibujo zoomSobre(const QPointF& pantalla, double factor) const;
    VistaDibujo desplazada(const QPointF& d) const { return {zoom, x + d.x(), y + d.y()}; }

    // Shown as a percentage of the printed sheet on a 96-dpi screen.
    int porcentaje(double escala) const;

    friend bool operator==(const VistaDibujo&, const VistaDibujo&) = default;
};

// What a wheel or touchpad event does to the view: a zoom factor about the pointer, or a pan.
struct GiroRueda {
    std::optional<double> factor;
    QPointF paneo;
};

// A mouse notch (no horizontal part, a whole vertical step of 40 or more) or anything with Ctrl zooms; touchpad
// scrolling (pixel deltas or a scroll phase) pans. `angulo` is in eighths of a degree, `pixeles` in pixels.
GiroRueda interpretarRueda(const QPoint& angulo, const QPoint& pixeles, bool ctrl, bool fase);

} // namespace vellisca
