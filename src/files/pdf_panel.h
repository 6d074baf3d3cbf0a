#pragma once

#include "base/progreso.h"

#include <QByteArray>
#include <QString>

namespace vellisca {

inline const QString creadorPdfPanel = QStringLiteral("Vellisca Studio · Paneles");
inline const QString productorPdf = QStringLiteral("Vellisca Studio");

// A panel's picture (PNG or JPEG bytes, a JPEG kept as it is) on one page of the sheet's size in points, titled
// with the panel's name. Throws Error "No se pudo generar el PDF." like crearPdfDeImagen.
QByteArray rasterToPdf(const QByteArray& imagen, double anchoMm, double altoMm, const QString& titulo,
                       const Progreso& progreso = {});

// A diagram's PNG centred on a landscape page with 12 mm margins: A3 when the picture is wider than 2400 or taller
// than 1700 pixels, else A4.
QByteArray pngToPagePdf(const QByteArray& png, const QString& titulo, const Progreso& progreso = {});

} // namespace vellisca
