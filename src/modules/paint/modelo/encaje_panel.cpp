/*
 * Places a drawing's sheet on a panel: the shrink-only centred fit gives the position, and whether
 * it shrank decides the scale and the note shown.
 */
#include "modules/paint/modelo/encaje_panel.h"

#include "base/numeros.h"
#include "models/escala_plano.h"

#include <algorithm>

namespace vellisca {

EncajePanel encajarEnPanel(const QSizeF& panelMm, double anchoHojaMm, double altoHojaMm)
{
    // r is capped at 1: a 420 × 297 sheet on a 297 × 210 panel gives r ≈ 0.707, a 297 × 210 frame
    // at x = 0, y = 0.
    const double r = std::min({1.0, panelMm.width() / anchoHojaMm, panelMm.height() / altoHojaMm});
    EncajePanel e;
    e.ancho = anchoHojaMm * r;
    e.alto = altoHojaMm * r;
    e.x = (panelMm.width() - e.ancho) / 2;
    e.y = (panelMm.height() - e.alto) / 2;
    // Below 0.999 rather than below 1, so rounding noise on an exact fit does not count as
    // reduced.
    e.reducida = r < 0.999;
    return e;
}

ColocacionEnPanel colocarEnPanel(const Dibujo& dibujo, const QSizeF& panelMm)
{
    const QSizeF hoja = tamanoHoja(dibujo);
    ColocacionEnPanel c;
    c.encaje = encajarEnPanel(panelMm, hoja.width(), hoja.height());
    const QString w = formatearNumero(hoja.width(), 0);
    const QString h = formatearNumero(hoja.height(), 0);
    const QString escala = formatearNumero(dibujo.escala, 0);
    if (c.encaje.reducida) {
        const QSizeF real = tamanoReal(dibujo);
        // The placing scale comes from the drawing's real-world extent and the panel, not from r.
        c.escala = largestFittingScale(QRectF(0, 0, real.width(), real.height()), panelMm);
        c.nota = QStringLiteral("La lámina (%1 × %2 mm) no cabe a 1:%3 en ese panel: se colocará a 1:%4, la mayor "
                                "escala normalizada que cabe. Elige un panel más grande para conservar 1:%3.")
                     .arg(w, h, escala, formatearNumero(c.escala, 0));
    } else {
        c.escala = dibujo.escala;
        c.nota = QStringLiteral("El plano se coloca a su tamaño real (%1 × %2 mm): impreso el panel al 100 %, la "
                                "escala 1:%3 se conserva.")
                     .arg(w, h, escala);
    }
    return c;
}

} // namespace vellisca
