#pragma once

#include "base/progreso.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <optional>

namespace vellisca {

// A one-page PDF whose page is covered by one picture: a printed sheet, an annotated plan, a panel.
struct PdfDeImagen {
    double anchoPt = 0; // the page, in points (1/72 inch)
    double altoPt = 0;
    QByteArray imagen;  // a PNG or a JPEG, told apart by their first bytes
    // Kept in Windows-1252, as the PDF's metadata expects: Spanish letters and "·" survive, anything beyond is "?".
    QString titulo;
    QString asunto;
    QString creador;
    QString productor;
    // Where the picture goes, in points from the page's bottom-left corner; without it, over the whole page.
    std::optional<QRectF> lugar;
};

// An 8-bit RGB or grey PNG that is not interlaced (what escribirPng makes of an opaque raster) goes into the file
// as its compressed data stands, without being decoded; so does a JPEG. Other PNGs are decoded and compressed
// again row by row (RGB, with a soft mask when some pixel is not opaque), which holds the decoded picture in
// memory once. `progreso` counts bytes, or rows of a decoded picture, and can stop the work (OperacionCancelada).
// A picture that is neither PNG nor JPEG, a broken one, one larger than cabeRaster allows or a page of no size
// throws Error "No se pudo generar el PDF.".
QByteArray crearPdfDeImagen(const PdfDeImagen& pdf, const Progreso& progreso = {});
// The same written to `ruta` whole or not at all: a failure or a stop leaves no file.
void guardarPdfDeImagen(const PdfDeImagen& pdf, const QString& ruta, const Progreso& progreso = {});

// Paper millimetres in points.
double milimetrosAPuntos(double mm);

} // namespace vellisca
