/*
 * Two wrappers that fill a PdfDeImagen and hand it to crearPdfDeImagen: rasterToPdf sizes the page
 * from the caller's millimetres and covers it with the picture, while pngToPagePdf picks a
 * landscape A4 or A3 page from the PNG's pixel size and centres the picture within the margins.
 */
#include "files/pdf_panel.h"

#include "base/error.h"
#include "files/pdf_de_imagen.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace vellisca {

QByteArray rasterToPdf(const QByteArray& imagen, double anchoMm, double altoMm, const QString& titulo,
                       const Progreso& progreso)
{
    PdfDeImagen pdf;
    pdf.anchoPt = milimetrosAPuntos(anchoMm);
    pdf.altoPt = milimetrosAPuntos(altoMm);
    pdf.imagen = imagen;
    pdf.titulo = titulo;
    pdf.creador = creadorPdfPanel;
    pdf.productor = productorPdf;
    return crearPdfDeImagen(pdf, progreso);
}

QByteArray pngToPagePdf(const QByteArray& png, const QString& titulo, const Progreso& progreso)
{
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    const QSize tamano = QImageReader(&buffer, "png").size(); // the header only, nothing decoded
    if (tamano.width() < 1 || tamano.height() < 1)
        throw Error(QStringLiteral("No se pudo generar el PDF."));
    const bool a3 = tamano.width() > 2400 || tamano.height() > 1700;
    const double ancho = milimetrosAPuntos(a3 ? 420 : 297), alto = milimetrosAPuntos(a3 ? 297 : 210);
    const double margen = milimetrosAPuntos(24);
    // Example: 3000 × 1500 pixels picks A3 (1190.55 × 841.89 pt) and a scale of min(1122.52 /
    // 3000, 773.86 / 1500) ≈ 0.374, giving about 1122.5 × 561.3 pt centred at (34.0, 140.3).
    const double escala = std::min((ancho - margen) / tamano.width(), (alto - margen) / tamano.height());
    const double w = tamano.width() * escala, h = tamano.height() * escala;
    PdfDeImagen pdf;
    pdf.anchoPt = ancho;
    pdf.altoPt = alto;
    pdf.imagen = png;
    pdf.titulo = titulo;
    pdf.creador = productorPdf;
    pdf.productor = productorPdf;
    pdf.lugar = QRectF((ancho - w) / 2, (alto - h) / 2, w, h);
    return crearPdfDeImagen(pdf, progreso);
}

} // namespace vellisca
