/*
 * Turns a drawing into export bytes. `pintarEnBandas` paints the whole sheet into one raster, band
 * by band, and `generarExportacion` encodes that raster as JPEG (for `jpg`) or PNG (any other
 * format); for PDF it then wraps the encoded bytes in a page sized to the sheet in millimetres.
 * The optional listener hears each phase. During painting, a false answer throws
 * `OperacionCancelada` through `avisarFase`; during encoding and PDF writing, the answer is passed
 * on as a keep-going flag. The other functions build the size line, file names and end message
 * that the export dialogs show.
 */
#include "modules/paint/exportacion_dibujo.h"

#include "base/nombre_archivo.h"
#include "base/numeros.h"
#include "base/progreso.h"
#include "files/cabe_raster.h"
#include "files/codificador_imagen.h"
#include "files/pdf_de_imagen.h"
#include "render/hoja_dibujo.h"
#include "render/raster_hoja.h"

#include <QDate>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vellisca {

namespace {

// Rows painted between two questions to the listener: small enough that a stop is heard quickly on a large sheet.
constexpr int filasPorBanda = 256;

QString textoMm(double mm)
{
    // Millimetres are shown with no decimals, so 297.4 becomes "297".
    return formatearNumero(mm, 0);
}

void avisarFase(const AvisoExportacion& aviso, FaseExportacion fase, qint64 hecho, qint64 total)
{
    // An empty listener never stops the job. A listener answering false unwinds the whole export
    // through the exception, so no partial image is returned.
    if (aviso && !aviso(fase, hecho, total))
        throw OperacionCancelada();
}

QImage pintarEnBandas(const PedidoExportacion& pedido, const AvisoExportacion& aviso)
{
    const Dibujo& d = pedido.dibujo;
    const TamanoRaster t = tamanoRaster(d, pedido.ppp);
    // `!(ppp > 0)` also rejects NaN. Zero, negative or infinite resolutions and sizes refused by
    // `cabeRaster` all end in the same out-of-memory message.
    if (!std::isfinite(pedido.ppp) || !(pedido.ppp > 0) || !cabeRaster(t.ancho, t.alto))
        throw Error(QStringLiteral("No se pudo crear la imagen (puede ser demasiado grande para la memoria "
                                   "disponible)."));
    // Reporting 0 of `t.alto` before `crearRaster` lets the listener stop the job before the large
    // raster is allocated.
    avisarFase(aviso, FaseExportacion::bandas, 0, t.alto);
    QImage imagen = crearRaster(t.ancho, t.alto, Qt::transparent);
    OpcionesHoja hoja;
    hoja.pxPorM = t.pxPorM;
    // A transparency request is ignored unless the format is PNG, even though a PDF's raster is
    // later encoded as PNG too.
    hoja.transparente = pedido.transparente && pedido.formato == FormatoExportacionDibujo::png;
    hoja.referencia = pedido.referencia ? &*pedido.referencia : nullptr;
    // An empty `pedido.fecha` means today's date in long form; otherwise the given text is printed
    // unchanged.
    const QString fecha = pedido.fecha.isEmpty() ? fechaLarga(QDate::currentDate()) : pedido.fecha;
    // Each band repaints the whole sheet with the clip limited to its rows. For example, 1000 rows
    // give bands starting at 0, 256, 512 and 768, and the last band covers 1000 − 768 = 232 rows.
    for (qint64 y = 0; y < t.alto; y += filasPorBanda) {
        const qint64 filas = std::min<qint64>(filasPorBanda, t.alto - y);
        {
            // The painter lives only inside this block, so it is ended before the listener is
            // asked.
            QPainter pintor(&imagen);
            // The clip is set before the scale, so it is in device pixels and matches the band's
            // rows exactly.
            pintor.setClipRect(QRect(0, int(y), int(t.ancho), int(filas)));
            // Scaling by `t.pxPorM` maps the sheet's drawing units to raster pixels for both the
            // sheet and the title block.
            pintor.scale(t.pxPorM, t.pxPorM);
            dibujarHoja(pintor, d, hoja);
            if (pedido.rotulo)
                RasterHoja::dibujarRotulo(pintor, d, fecha);
        }
        // Progress counts finished rows against the raster's total height.
        avisarFase(aviso, FaseExportacion::bandas, y + filas, t.alto);
    }
    return imagen;
}

} // namespace

const std::vector<int>& resolucionesExportacion()
{
    // Built once on first call; the same list is returned to every caller.
    static const std::vector<int> lista{72, 150, 200, 300};
    return lista;
}

bool cabeRaster(const Dibujo& dibujo, double ppp)
{
    const TamanoRaster t = tamanoRaster(dibujo, ppp);
    // Repeats the guards `pintarEnBandas` applies before allocating, so a dialog can warn before
    // starting the job.
    return std::isfinite(ppp) && ppp > 0 && cabeRaster(t.ancho, t.alto);
}

QString lineaTamanoExportacion(const Dibujo& dibujo, double ppp)
{
    const TamanoRaster t = tamanoRaster(dibujo, ppp);
    const QSizeF mm = tamanoHoja(dibujo);
    // The stored value `personalizado` is shown as `personalizada` to agree with "hoja"; any other
    // format name is shown as stored.
    const QString formato = dibujo.formato == QLatin1String("personalizado") ? QStringLiteral("personalizada")
                                                                            : dibujo.formato;
    return QStringLiteral("%1 × %2 px · hoja %3 (%4 × %5 mm) a escala 1:%6")
        .arg(formatearNumero(double(t.ancho), 0), formatearNumero(double(t.alto), 0), formato,
             textoMm(mm.width()), textoMm(mm.height()), formatearNumero(dibujo.escala, 0));
}

QString extensionExportacion(FormatoExportacionDibujo formato)
{
    switch (formato) {
    case FormatoExportacionDibujo::png:
        return QStringLiteral("png");
    case FormatoExportacionDibujo::jpg:
        return QStringLiteral("jpg");
    case FormatoExportacionDibujo::pdf:
        return QStringLiteral("pdf");
    case FormatoExportacionDibujo::veplano:
        return QStringLiteral("veplano");
    }
    // Reached only for a value outside the enumerators; it falls back to PNG.
    return QStringLiteral("png");
}

QString nombreExportacion(const QString& nombre, FormatoExportacionDibujo formato)
{
    return safeFileName(nombre) + QLatin1Char('.') + extensionExportacion(formato);
}

QByteArray generarExportacion(const PedidoExportacion& pedido, const AvisoExportacion& aviso)
{
    QByteArray imagen;
    {
        // The raster lives only inside this block, so it is released before the PDF is assembled
        // and only the encoded bytes remain.
        const QImage raster = pintarEnBandas(pedido, aviso);
        const FormatoImagen formato = pedido.formato == FormatoExportacionDibujo::jpg ? FormatoImagen::jpg
                                                                                : FormatoImagen::png;
        // The encoder gets the listener's answer as its keep-going flag; with no listener it
        // always continues.
        imagen = codificarImagen(raster, formato, [&](qint64 hecho, qint64 total) {
            return !aviso || aviso(FaseExportacion::codificacion, hecho, total);
        });
    }
    // Every format except PDF returns the encoded raster as it stands.
    if (pedido.formato != FormatoExportacionDibujo::pdf)
        return imagen;
    const Dibujo& d = pedido.dibujo;
    const QSizeF mm = tamanoHoja(d);
    PdfDeImagen pdf;
    // The page size comes from the sheet's millimetres, so the PDF page matches the paper size
    // rather than the pixel count.
    pdf.anchoPt = milimetrosAPuntos(mm.width());
    pdf.altoPt = milimetrosAPuntos(mm.height());
    pdf.imagen = std::move(imagen);
    pdf.titulo = d.nombre;
    pdf.asunto = QStringLiteral("Dibujo arquitectónico a escala 1:") + numeroComoTexto(d.escala);
    pdf.creador = QStringLiteral("Vellisca Studio · Paint");
    pdf.productor = QStringLiteral("Vellisca Studio");
    return crearPdfDeImagen(pdf, [&](qint64 hecho, qint64 total) {
        return !aviso || aviso(FaseExportacion::escritura, hecho, total);
    });
}

QString textoExportada(const Dibujo& dibujo, FormatoExportacionDibujo formato)
{
    const QSizeF mm = tamanoHoja(dibujo);
    return QStringLiteral("Lámina exportada en %1 (%2 × %3 mm, escala 1:%4).")
        .arg(extensionExportacion(formato).toUpper(), textoMm(mm.width()), textoMm(mm.height()),
             formatearNumero(dibujo.escala, 0));
}

} // namespace vellisca
