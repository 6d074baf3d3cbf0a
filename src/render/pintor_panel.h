#pragma once

#include "base/progreso.h"
#include "models/dibujo.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

namespace vellisca {

// A drawing a plan frame may show: the record, its `actualizado` time and its decoded reference picture.
struct EntradaPlano {
    Dibujo dibujo;
    QString version;
    std::optional<QImage> referencia;
};

// What a caller asks of the panel renderer for one target surface.
struct OpcionesPanel {
    double pxPorMm = 1;            // device pixels per millimetre of paper
    QHash<QString, QImage> imagenes; // file id → decoded bitmap; a missing id is not available yet
    std::optional<QHash<QString, EntradaPlano>> planos; // absent while the drawings still load
    bool marcadores = false;       // placeholders in empty or unavailable frames
    bool cache = false;            // reuse element rasters and reduced copies from cacheRaster()
    // For an export: a bitmap missing from `imagenes` is asked for here when its frame or the background is drawn,
    // with the longer side it needs to cover what it is drawn on (0: whole), and let go once drawn, so only one
    // picture is in memory at a time and none larger than it shows. Nothing when it cannot be read.
    std::function<std::optional<QImage>(const QString& id, int ladoMaximo)> cargarImagen;
    // Asked before each element (elements drawn, elements in all); answering false stops the drawing with
    // OperacionCancelada.
    Progreso progreso;
};

// Draws panels onto any painter whose transform maps 1 unit to 1 mm of paper from its top-left corner: the
// background, then every visible element back to front with its rotation, opacity, blend, fade and shadow.
class PintorPanel {
public:
    static void dibujar(QPainter& pintor, const nlohmann::ordered_json& panel, const OpcionesPanel& opciones);
    // One element in its own box from (0, 0); `conSombra` false for element rasters, which cast it when drawn.
    static void dibujarTipo(QPainter& pintor, const nlohmann::ordered_json& elemento,
                            const nlohmann::ordered_json& panel, const OpcionesPanel& opciones, bool conSombra);
};

inline void renderPanel(QPainter& pintor, const nlohmann::ordered_json& panel, const OpcionesPanel& opciones)
{
    PintorPanel::dibujar(pintor, panel, opciones);
}

// The linear gradient of a stored `degradado` {de, a, angulo} over a box.
QLinearGradient gradientePanel(const nlohmann::ordered_json& degradado, const QRectF& caja);

// A canvas-like shadow: blur as a canvas's shadowBlur (σ = blur / 2) and offsets, both in device pixels.
struct SombraLienzo {
    QColor color;
    double desenfoque = 0;
    double dx = 0;
    double dy = 0;
};
std::optional<SombraLienzo> sombraElemento(const nlohmann::ordered_json& elemento, double pxPorMm);
// Paints the shadow what `dibujar` paints would cast (its alpha in the shadow's colour, blurred and offset in
// device pixels whatever the transform), then paints it. `caja` bounds the painting in current units.
void conSombraLienzo(QPainter& pintor, const std::optional<SombraLienzo>& sombra, const QRectF& caja,
                     const std::function<void(QPainter&)>& dibujar);

} // namespace vellisca
