#pragma once

#include "models/anotaciones_plano.h"
#include "models/documento_paint.h"

#include <QByteArray>
#include <QImage>

class QWidget;

namespace vellisca {

// The exports of an annotated plan. Each asks where to save, then draws and writes on a worker with progress and
// "Cancelar"; it says "Exportado: {ruta}" or "No se pudo exportar: {mensaje}", and nothing when the student cancels.
void exportarPngAnotacion(QWidget* dueno, const PlanoAnotado& plano, const QImage& fondo,
                          const OpcionesEtiqueta& opciones);
void exportarPdfAnotacion(QWidget* dueno, const PlanoAnotado& plano, const QImage& fondo,
                          const OpcionesEtiqueta& opciones);
// The `.vepaint` file, with the background's bytes so it opens on another computer.
void exportarProyectoAnotacion(QWidget* dueno, const PlanoAnotado& plano, const QByteArray& fondo);

} // namespace vellisca
