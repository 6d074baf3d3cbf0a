/*
 * Turns a drawing's sheet into pixels and files. tamano converts the sheet's millimetres and a
 * dots-per-inch value into a pixel size and the pixels per drawing metre. pppQueCabe lowers that
 * resolution until cabeRaster accepts the size. pintar paints the sheet, and the title block when
 * asked, into a transparent image whose painter works in drawing metres. pdf puts encoded picture
 * bytes on a page of the sheet's paper size, and miniatura returns a small JPEG as a data text.
 */
#include "render/raster_hoja.h"

#include "base/error.h"
#include "base/numeros.h"
#include "files/cabe_raster.h"
#include "files/codificador_imagen.h"
#include "files/pdf_de_imagen.h"
#include "models/fechas_calendario.h"
#include "render/hoja_dibujo.h"
#include "render/texto_dibujo.h"

#include <QBuffer>
#include <QDate>
#include <QPainter>

#include <cmath>

namespace vellisca {

namespace {

const QString sinImagen = QStringLiteral("No se pudo generar la imagen (puede ser demasiado grande).");
const QString sinMemoria = QStringLiteral("No se pudo crear la imagen (puede ser demasiado grande para la memoria "
                                          "disponible).");
constexpr double ladoMiniatura = 320;
constexpr qsizetype largoMaximoMiniatura = 120000;
constexpr int calidadMiniatura = 80;

// Rounds half up: 2.5 gives 3 and -2.5 gives -2.
qint64 redondo(double v)
{
    return qint64(std::floor(v + 0.5));
}

} // namespace

QString fechaLarga(const QDate& fecha)
{
    // Day number, the month's name from nombreMes and the year, joined by "de".
    return QStringLiteral("%1 de %2 de %3").arg(fecha.day()).arg(nombreMes(fecha.month())).arg(fecha.year());
}

TamanoRaster RasterHoja::tamano(const Dibujo& dibujo, double ppp)
{
    const QSizeF mm = tamanoHoja(dibujo);
    // k is pixels per paper millimetre, and a drawing metre is 1000 / escala mm on the sheet. A
    // 420 mm side at 150 ppp gives k ≈ 5.906 and 2480 px, and at scale 100 a drawing metre takes
    // about 59.06 px.
    const double k = ppp / 25.4;
    return {redondo(mm.width() * k), redondo(mm.height() * k), k * 1000 / dibujo.escala};
}

double RasterHoja::pppQueCabe(const Dibujo& dibujo, double ppp)
{
    // Rejects NaN, infinity, zero and negatives before any size is computed.
    if (!std::isfinite(ppp) || !(ppp > 0))
        throw Error(sinImagen);
    const TamanoRaster t = tamano(dibujo, ppp);
    if (cabeRaster(t.ancho, t.alto))
        return ppp;
    // Both limits scale with the resolution: the side with it, the pixel count with its square.
    const QSizeF mm = tamanoHoja(dibujo);
    // porLado is the ppp at which the longer side reaches ladoMaximoRaster pixels. porArea is the
    // ppp at which width times height reaches pixelesMaximosRaster, hence the square root.
    const double porLado = ladoMaximoRaster * 25.4 / std::max(mm.width(), mm.height());
    const double porArea = std::sqrt(double(pixelesMaximosRaster) / (mm.width() * mm.height())) * 25.4;
    double ajustado = std::min(porLado, porArea);
    // Rounding of the pixel sizes may still step over by one: back off until it fits.
    while (ajustado > 0 && !cabeRaster(tamano(dibujo, ajustado).ancho, tamano(dibujo, ajustado).alto))
        ajustado *= 0.999;
    return ajustado;
}

QImage RasterHoja::pintar(const Dibujo& dibujo, const OpcionesRaster& opciones)
{
    if (!std::isfinite(opciones.ppp) || !(opciones.ppp > 0))
        throw Error(sinImagen);
    const TamanoRaster t = tamano(dibujo, opciones.ppp);
    // crearRaster checks the limits before it allocates.
    QImage imagen = crearRaster(t.ancho, t.alto, Qt::transparent);
    QPainter pintor(&imagen);
    // From here on coordinates are drawing metres, the unit dibujarRotulo also takes.
    pintor.scale(t.pxPorM, t.pxPorM);
    OpcionesHoja hoja;
    hoja.pxPorM = t.pxPorM;
    hoja.transparente = opciones.transparente;
    hoja.referencia = opciones.referencia;
    dibujarHoja(pintor, dibujo, hoja);
    if (opciones.rotulo)
        dibujarRotulo(pintor, dibujo,
                      opciones.fecha.isEmpty() ? fechaLarga(QDate::currentDate()) : opciones.fecha);
    // Ends painting before the image is returned, so no painter is still attached to it.
    pintor.end();
    return imagen;
}

void RasterHoja::dibujarRotulo(QPainter& pintor, const Dibujo& dibujo, const QString& fecha)
{
    // m is metres per paper millimetre, so P turns the block's millimetre layout into the
    // painter's metres.
    const double m = papelAMetros(1, dibujo.escala);
    const QSizeF hoja = tamanoHoja(dibujo);
    const double ancho = 90;
    const double alto = 22;
    // A 90 by 22 mm block, 8 mm in from the sheet's right and bottom edges.
    const double x = hoja.width() - 8 - ancho;
    const double y = hoja.height() - 8 - alto;
    const auto P = [&](double xmm, double ymm) { return QPointF(xmm * m, ymm * m); };

    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    const QRectF caja(P(x, y), P(x + ancho, y + alto));
    pintor.fillRect(caja, Qt::white);
    pintor.fillRect(QRectF(P(x, y), P(x + 3, y + alto)), QColor(0xFA, 0xD0, 0x2C));
    pintor.setBrush(Qt::NoBrush);
    pintor.setPen(QPen(QColor(0x11, 0x11, 0x11), 0.35 * m, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    pintor.drawRect(caja);
    pintor.setPen(QPen(QColor(0x11, 0x11, 0x11), 0.2 * m, Qt::SolidLine, Qt::FlatCap));
    // A rule at 55% of the height puts the name above it and the scale and date below. The
    // vertical line at 62% of the width separates the scale from the date.
    const double regla = y + 0.55 * alto;
    pintor.drawLine(P(x + 3, regla), P(x + ancho, regla));
    pintor.drawLine(P(x + 0.62 * ancho, regla), P(x + 0.62 * ancho, y + alto));

    EstiloTexto nombre;
    nombre.peso = 700;
    // The name is uppercased and cut to 40 characters.
    dibujarTexto(pintor, dibujo.nombre.toUpper().left(40), P(x + 6, y + 0.4 * alto), 4.2 * m, nombre);
    EstiloTexto escala;
    escala.peso = 600;
    dibujarTexto(pintor, QStringLiteral("ESCALA 1:") + numeroComoTexto(dibujo.escala), P(x + 6, y + 0.85 * alto),
                 3 * m, escala);
    EstiloTexto dia;
    dia.color = QColor(0x44, 0x44, 0x44);
    dibujarTexto(pintor, fecha, P(x + 0.65 * ancho, y + 0.85 * alto), 2.6 * m, dia);
    EstiloTexto aviso;
    aviso.color = QColor(0x66, 0x66, 0x66);
    // The disclaimer sits 1.5 mm above the block, outside it.
    dibujarTexto(pintor, QStringLiteral("Dibujo de anteproyecto · no reemplaza planos técnicos"),
                 P(x + 3, y - 1.5), 2 * m, aviso);
    pintor.restore();
}

QByteArray RasterHoja::pdf(const Dibujo& dibujo, const QByteArray& imagen)
{
    const QSizeF mm = tamanoHoja(dibujo);
    PdfDeImagen pdf;
    // The page is sized in PDF points from the sheet's millimetres, so the picture prints at the
    // drawing's scale.
    pdf.anchoPt = milimetrosAPuntos(mm.width());
    pdf.altoPt = milimetrosAPuntos(mm.height());
    pdf.imagen = imagen;
    pdf.titulo = dibujo.nombre;
    pdf.asunto = QStringLiteral("Dibujo arquitectónico a escala 1:") + numeroComoTexto(dibujo.escala);
    pdf.creador = QStringLiteral("Vellisca Studio · Paint");
    pdf.productor = QStringLiteral("Vellisca Studio");
    return crearPdfDeImagen(pdf);
}

QString RasterHoja::miniatura(const Dibujo& dibujo, const QImage* referencia)
{
    // An empty drawing with no reference gives no thumbnail.
    if (dibujo.elementos.empty() && !dibujo.referencia)
        return {};
    const QSizeF mm = tamanoHoja(dibujo);
    OpcionesRaster opciones;
    // Chosen so the longer side comes to 320 px: a 420 mm side gives about 19.35 ppp.
    opciones.ppp = ladoMiniatura / std::max(mm.width(), mm.height()) * 25.4;
    opciones.referencia = referencia;
    QByteArray jpeg;
    {
        // Kept in its own block so the raster is freed before the Base64 text is built.
        const QImage raster = pintar(dibujo, opciones);
        QBuffer salida(&jpeg);
        salida.open(QIODevice::WriteOnly);
        escribirJpeg(raster, salida, calidadMiniatura);
    }
    // "data:image/jpeg;base64," and the Base64 of the bytes: its length is known before it is built.
    const qsizetype largo = 23 + (jpeg.size() + 2) / 3 * 4;
    if (largo >= largoMaximoMiniatura)
        return {};
    return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(jpeg.toBase64());
}

} // namespace vellisca
