#pragma once

#include "models/anotaciones_plano.h"

#include <QImage>

#include <nlohmann/json.hpp>

class QPainter;

namespace vellisca {

struct PlanoAnotado;

// Paints one annotation of an annotated plan in page pixels, in the painter's current units. The highlighter
// multiplies its colour onto what is under it, so on a premultiplied surface the plan's lines stay dark beneath it.
void dibujarAnotacion(QPainter& pintor, const nlohmann::ordered_json& anotacion, const OpcionesEtiqueta& opciones);

// The annotations on visible layers, in order.
void dibujarAnotaciones(QPainter& pintor, const PlanoAnotado& plano, const OpcionesEtiqueta& opciones);

// Dimension and measurement labels: centred, on a white box.
void dibujarEtiquetaAnotacion(QPainter& pintor, const QString& texto, const QPointF& centro, double tamano,
                              double giro = 0);

// The whole page at its pixel size: white, the background stretched over it, then the visible annotations.
// Throws Error when the page is larger than any raster the program makes.
QImage rasterPaint(const PlanoAnotado& plano, const QImage& fondo, const OpcionesEtiqueta& opciones);

} // namespace vellisca
