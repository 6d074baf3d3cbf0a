#include "render/lienzo_panel.h"

#include "base/error.h"
#include "files/cabe_raster.h"

#include <QPainter>

#include <cmath>

namespace vellisca {

QImage renderPanelToCanvas(const nlohmann::ordered_json& panel, double pxPorMm,
                           const QHash<QString, QImage>& imagenes, bool marcadores,
                           const std::optional<QHash<QString, EntradaPlano>>& planos)
{
    const double ancho = panel.value("ancho", 594.0), alto = panel.value("alto", 841.0);
    // A non-finite ratio would otherwise slip through the max below as a 1 × 1 picture.
    if (!std::isfinite(pxPorMm) || !(pxPorMm > 0))
        throw Error(mensajeMemoriaLienzo);
    const double w = std::max(1.0, std::round(ancho * pxPorMm)), h = std::max(1.0, std::round(alto * pxPorMm));
    if (!std::isfinite(w) || !std::isfinite(h) || !(ancho > 0) || !(alto > 0) || !cabeRaster(qint64(w), qint64(h)))
        throw Error(mensajeMemoriaLienzo);
    QImage lienzo;
    try {
        lienzo = crearRaster(qint64(w), qint64(h), Qt::transparent);
    } catch (const Error&) {
        throw Error(mensajeMemoriaLienzo);
    }
    QPainter pintor(&lienzo);
    if (!pintor.isActive())
        throw Error(mensajeMemoriaLienzo);
    pintor.scale(w / ancho, h / alto);
    OpcionesPanel opciones;
    opciones.pxPorMm = pxPorMm;
    opciones.imagenes = imagenes;
    opciones.marcadores = marcadores;
    opciones.planos = planos;
    opciones.cache = false;
    renderPanel(pintor, panel, opciones);
    return lienzo;
}

} // namespace vellisca
