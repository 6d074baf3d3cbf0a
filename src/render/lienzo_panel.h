#pragma once

#include "render/pintor_panel.h"

#include <QHash>
#include <QImage>

#include <nlohmann/json.hpp>

#include <optional>

namespace vellisca {

inline const QString mensajeMemoriaLienzo =
    QStringLiteral("No hay memoria suficiente para un lienzo de este tamaño. Prueba con una resolución menor.");

// The whole panel on a new picture of round(ancho × px/mm) × round(alto × px/mm) pixels (each at least 1), drawn
// without the raster cache so nothing is lowered for reuse. Throws Error with mensajeMemoriaLienzo, before
// allocating anything, when that picture is beyond what the program may allocate or cannot be had.
// The same with every option of the painter (pictures loaded on demand, a stop between elements); the raster
// cache is never used.
QImage renderPanelToCanvas(const nlohmann::ordered_json& panel, OpcionesPanel opciones);
QImage renderPanelToCanvas(const nlohmann::ordered_json& panel, double pxPorMm,
                           const QHash<QString, QImage>& imagenes, bool marcadores = false,
                           const std::optional<QHash<QString, EntradaPlano>>& planos = std::nullopt);

} // namespace vellisca
