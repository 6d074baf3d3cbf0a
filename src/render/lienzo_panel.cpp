/*
 * Renders a whole panel into a new image sized from its dimensions in millimetres and a
 * pixels-per-millimetre ratio. It validates the size, loads the panel's fonts, allocates and
 * clears the image in strips, then hands a painter scaled to millimetres to `renderPanel` with the
 * raster cache turned off. The second overload only packs its arguments into `OpcionesPanel`.
 */
#include "render/lienzo_panel.h"

#include "base/error.h"
#include "files/cabe_raster.h"
#include "render/fuentes_panel.h"

#include <QPainter>

#include <cmath>
#include <cstring>

namespace vellisca {

QImage renderPanelToCanvas(const nlohmann::ordered_json& panel, OpcionesPanel opciones)
{
    // Missing dimensions default to 594 × 841. For example, 594 at 2 px/mm gives round(1188) =
    // 1188 pixels across.
    const double ancho = panel.value("ancho", 594.0), alto = panel.value("alto", 841.0);
    const double pxPorMm = opciones.pxPorMm;
    // A non-finite ratio would otherwise slip through the max below as a 1 × 1 picture.
    if (!std::isfinite(pxPorMm) || !(pxPorMm > 0))
        throw Error(mensajeMemoriaLienzo);
    // Rounding can give 0 for a tiny panel, so each side is raised to at least one pixel.
    const double w = std::max(1.0, std::round(ancho * pxPorMm)), h = std::max(1.0, std::round(alto * pxPorMm));
    // The dimensions are checked here too, because a non-positive width times a positive ratio
    // would already have been clamped to 1 above.
    if (!std::isfinite(w) || !std::isfinite(h) || !(ancho > 0) || !(alto > 0) || !cabeRaster(qint64(w), qint64(h)))
        throw Error(mensajeMemoriaLienzo);
    loadPanelFonts(panel);
    QImage lienzo(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
    if (lienzo.isNull())
        throw Error(mensajeMemoriaLienzo);
    // Cleared a strip at a time, asking between strips, so even the largest canvas can be stopped at once.
    const int filasPorFranja = std::max(1, int(2'000'000 / w));
    for (int y = 0; y < lienzo.height(); y += filasPorFranja) {
        avanzar(opciones.progreso, 0, 1);
        const int filas = std::min(filasPorFranja, lienzo.height() - y);
        // Zeroed premultiplied ARGB is fully transparent, so the panel starts with no background.
        std::memset(lienzo.scanLine(y), 0, std::size_t(lienzo.bytesPerLine()) * std::size_t(filas));
    }
    QPainter pintor(&lienzo);
    if (!pintor.isActive())
        throw Error(mensajeMemoriaLienzo);
    // The scale uses the rounded pixel size, so the panel's millimetres fill the image exactly
    // edge to edge.
    pintor.scale(w / ancho, h / alto);
    opciones.cache = false;
    renderPanel(pintor, panel, opciones);
    return lienzo;
}

QImage renderPanelToCanvas(const nlohmann::ordered_json& panel, double pxPorMm,
                           const QHash<QString, QImage>& imagenes, bool marcadores,
                           const std::optional<QHash<QString, EntradaPlano>>& planos)
{
    OpcionesPanel opciones;
    opciones.pxPorMm = pxPorMm;
    opciones.imagenes = imagenes;
    opciones.marcadores = marcadores;
    opciones.planos = planos;
    return renderPanelToCanvas(panel, std::move(opciones));
}

} // namespace vellisca
