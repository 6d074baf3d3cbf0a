#pragma once

#include "models/documento_paint.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>

namespace vellisca {

// The paper an annotated plan prints on, in points: the PDF page's own paper, else the paper a blank sheet was
// made for, else the page's pixels times the paper millimetres per pixel, else the pixels at 96 per inch.
QSizeF paginaPdfAnotacion(const PlanoAnotado& plano);

// One page of that size covered by the PNG, titled with the plan's name.
QByteArray pdfPaint(const PlanoAnotado& plano, const QByteArray& png);

// File names of the exports: the name made safe for any file system.
QString nombrePngAnotacion(const QString& nombre);
QString nombrePdfAnotacion(const QString& nombre);
QString nombreProyectoAnotacion(const QString& nombre);

} // namespace vellisca
