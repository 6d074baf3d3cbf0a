#pragma once

#include <QPointF>
#include <QSizeF>

#include <optional>

namespace vellisca {

// Where a page sits on a drawing surface: screen point = page point × zoom + (x, y), in device-independent pixels
// from the surface's top-left corner.
struct Vista {
    double zoom = 1;
    double x = 0;
    double y = 0;

    friend bool operator==(const Vista&, const Vista&) = default;
};

inline constexpr double zoomMinimo = 0.02;
inline constexpr double zoomMaximo = 40;
// Free room kept around a fitted page, on each side.
inline constexpr double margenAjuste = 24;

double limitarZoom(double zoom);

// The view that centres the page in the surface with at least 24 px free on each side; nothing when the page or
// the surface has no area, so the current view stays.
std::optional<Vista> ajustarVista(const QSizeF& superficie, double ancho, double alto);

// Zoom by `factor` about a screen point: the page point under it stays under it, also at a limit.
Vista zoomSobrePunto(const Vista& vista, const QPointF& pantalla, double factor);

QPointF pantallaAPagina(const Vista& vista, const QPointF& pantalla);
QPointF paginaAPantalla(const Vista& vista, const QPointF& pagina);

// The zoom factor of a wheel turn given as a vertical scroll in pixels (down is positive, zooming out).
double factorRueda(double desplazamientoY);
// A wheel's vertical scroll in pixels from its angle: one notch (120 eighths of a degree) scrolls 100 px, and
// turning the wheel away from the user scrolls up.
double desplazamientoRueda(int anguloY);

} // namespace vellisca
