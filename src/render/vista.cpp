/*
 * Maps between page and screen coordinates through a Vista, fits a page into a surface, zooms
 * about a screen point, and turns wheel input into zoom factors. Every zoom it produces passes
 * through limitarZoom, so views stay between zoomMinimo and zoomMaximo.
 */
#include "render/vista.h"

#include <algorithm>
#include <cmath>

namespace vellisca {

double limitarZoom(double zoom)
{
    return std::clamp(zoom, zoomMinimo, zoomMaximo);
}

std::optional<Vista> ajustarVista(const QSizeF& superficie, double ancho, double alto)
{
    if (!(ancho > 0) || !(alto > 0) || !(superficie.width() > 0) || !(superficie.height() > 0))
        return std::nullopt;
    const double w = superficie.width();
    const double h = superficie.height();
    // A surface narrower than the margins gives a negative quotient: the clamp turns it into the smallest zoom.
    const double zoom = limitarZoom(std::min((w - 2 * margenAjuste) / ancho, (h - 2 * margenAjuste) / alto));
    // Example: a 1000 × 600 surface and a 200 × 100 page give zoom = min(952 / 200, 552 / 100) =
    // 4.76, x = (1000 − 952) / 2 = 24 and y = (600 − 476) / 2 = 62.
    return Vista{zoom, (w - ancho * zoom) / 2, (h - alto * zoom) / 2};
}

Vista zoomSobrePunto(const Vista& vista, const QPointF& pantalla, double factor)
{
    const double zoom = limitarZoom(vista.zoom * factor);
    // k is the change the clamp allowed; at a limit it is 1 and the view comes back unchanged.
    const double k = zoom / vista.zoom;
    if (k == 1)
        return vista;
    // Solving screen = page × zoom + offset for the new zoom keeps the page point under pantalla
    // fixed.
    return Vista{zoom, pantalla.x() - (pantalla.x() - vista.x) * k, pantalla.y() - (pantalla.y() - vista.y) * k};
}

QPointF pantallaAPagina(const Vista& vista, const QPointF& pantalla)
{
    return {(pantalla.x() - vista.x) / vista.zoom, (pantalla.y() - vista.y) / vista.zoom};
}

QPointF paginaAPantalla(const Vista& vista, const QPointF& pagina)
{
    return {pagina.x() * vista.zoom + vista.x, pagina.y() * vista.zoom + vista.y};
}

double factorRueda(double desplazamientoY)
{
    // The exponential makes opposite scrolls cancel exactly; 100 px down gives e^−0.15 ≈ 0.861.
    return std::exp(-0.0015 * desplazamientoY);
}

double desplazamientoRueda(int anguloY)
{
    // One notch away from the user (+120) gives −100 px, which zooms in.
    return -anguloY * 100.0 / 120.0;
}

} // namespace vellisca
