#pragma once

#include "render/cache_lru.h"

#include <QImage>
#include <QRectF>

#include <nlohmann/json.hpp>

namespace vellisca {

// What the renderer passes down for one target surface.
struct OpcionesRaster {
    double pxPorMm = 1; // device pixels per millimetre of paper
    bool cache = false; // keep and reuse results in cacheRaster()
};

// Processed image rasters, reduced copies and the renderer's element rasters share one budget: 160 MiB of pixels.
inline constexpr qint64 limiteCacheRaster = 167'772'160;
CacheLru& cacheRaster();

// Processed rasters never exceed this many pixels.
inline constexpr qint64 pixelesMaximosProcesado = 12'000'000;

// The image element's source rectangle drawn at the size it is shown (never more pixels than the source has,
// never above 12 megapixels), with its adjustments, blur (given in mm of paper) and tint; RGBA8888. With the
// cache option the result is kept under a key that covers every input.
QImage processedRaster(const QImage& bitmap, const nlohmann::ordered_json& elemento, const QRectF& origen,
                       const QRectF& destino, const OpcionesRaster& opciones);
QString claveRasterProcesado(const QImage& bitmap, const nlohmann::ordered_json& elemento, const QRectF& origen,
                             const QRectF& destino, const OpcionesRaster& opciones);

// A smaller copy of the source rectangle for the editor, at the power-of-two width at or above 1.25 times the
// shown width in device pixels, so zooming makes few distinct copies. Always cached.
QImage reducedCopy(const QImage& bitmap, const nlohmann::ordered_json& elemento, const QRectF& origen,
                   const QRectF& destino, const OpcionesRaster& opciones);
QString claveCopiaReducida(const QImage& bitmap, const nlohmann::ordered_json& elemento, const QRectF& origen,
                           const QRectF& destino, const OpcionesRaster& opciones);

} // namespace vellisca
