/*
 * Produces the rasters that image elements are drawn with, and their cache keys. tamanoProcesado
 * fixes the output size from the shown size, the source's pixels and the 12-megapixel cap.
 * processedRaster either reads the whole bitmap directly or draws the source rectangle at that
 * size, then applies the filter and tint colour matrices and the blur through transformarPixeles
 * and boxBlur. reducedCopy makes plain scaled copies at power-of-two widths. Both store results in
 * the one shared LRU cache, under keys built from the inputs they use.
 */
#include "render/raster_procesado.h"

#include "render/filtros_imagen.h"

#include <QPainter>

#include <cmath>

namespace vellisca {

using Json = nlohmann::ordered_json;
using namespace Qt::StringLiterals;

namespace {

long redondeo(double x)
{
    return long(std::floor(x + 0.5));
}

QSize tamanoProcesado(const QRectF& origen, const QRectF& destino, double pxPorMm)
{
    // Shown size in device pixels, then scaled down uniformly so neither side exceeds the source
    // rectangle's. A 200×100 mm destination at 10 px/mm is 2000×1000, and a 1000×800 source gives
    // f = 0.5 and 1000×500.
    double w = std::max(1L, redondeo(destino.width() * pxPorMm));
    double h = std::max(1L, redondeo(destino.height() * pxPorMm));
    const double f = std::min({1.0, origen.width() / w, origen.height() / h});
    w = std::max(1L, redondeo(w * f));
    h = std::max(1L, redondeo(h * f));
    // Above the cap both sides shrink by the square root of the excess: 5000×4000 is 20 M pixels,
    // so g ≈ 0.775 and the result is 3873×3098.
    if (w * h > double(pixelesMaximosProcesado)) {
        const double g = std::sqrt(double(pixelesMaximosProcesado) / (w * h));
        w = std::max(1L, redondeo(w * g));
        h = std::max(1L, redondeo(h * g));
    }
    return {int(w), int(h)};
}

QString rectangulo(const QRectF& r)
{
    return u"%1,%2,%3,%4"_s.arg(r.x(), 0, 'f', 1).arg(r.y(), 0, 'f', 1).arg(r.width(), 0, 'f', 1).arg(r.height(), 0, 'f', 1);
}

QString idArchivo(const Json& elemento)
{
    const auto archivo = elemento.find("archivo");
    if (archivo == elemento.end() || !archivo->is_object() || !archivo->contains("id"))
        return QString();
    return QString::fromStdString(archivo->at("id").get<std::string>());
}

QString comoJson(const Json& elemento, const char* clave)
{
    const auto it = elemento.find(clave);
    // Gives the value's JSON text, or "-" when the key is absent, so a missing key and an empty
    // object give different cache keys.
    return it == elemento.end() ? u"-"_s : QString::fromStdString(it->dump());
}

const Json& campo(const Json& elemento, const char* clave)
{
    // A static null, so the returned reference stays valid when the key is absent.
    static const Json nada;
    const auto it = elemento.find(clave);
    return it == elemento.end() ? nada : *it;
}

bool tinteActivo(const Json& tinte)
{
    // A tint object without intensidad counts as active; a value of zero or less turns it off.
    return tinte.is_object() && tinte.value("intensidad", 1.0) > 0;
}

// The whole bitmap at its own size needs no drawing: the pixel pass reads it where it lies.
bool esCopiaDirecta(const QImage& bitmap, const QRectF& origen, const QSize& tamano)
{
    // Only four-byte formats with no row padding qualify, since the pixel pass reads the source as
    // one run of width × height pixels.
    const bool formato = bitmap.format() == QImage::Format_RGBA8888 || bitmap.format() == QImage::Format_RGB32 ||
                         bitmap.format() == QImage::Format_ARGB32;
    return formato && origen == QRectF(bitmap.rect()) && tamano == bitmap.size() &&
           bitmap.bytesPerLine() == bitmap.width() * 4;
}

// A view of part of a picture, without copying its pixels.
QImage recorte(const QImage& bitmap, const QRect& zona)
{
    const QRect dentro = zona.intersected(bitmap.rect());
    if (dentro.isEmpty())
        return QImage();
    // The view points into bitmap's memory, so it is valid only while bitmap is. The byte offset
    // needs a whole-byte depth, which the caller checks.
    return QImage(bitmap.constBits() + qsizetype(dentro.y()) * bitmap.bytesPerLine() +
                      qsizetype(dentro.x()) * (bitmap.depth() / 8),
                  dentro.width(), dentro.height(), bitmap.bytesPerLine(), bitmap.format());
}

QImage dibujado(const QImage& bitmap, const QRectF& origen, const QSize& tamano, QImage::Format formato)
{
    // Well below the source's size, averaging every source pixel keeps fine lines and avoids the shimmer of
    // sampled scaling; the rectangle is taken to whole pixels, a fraction that cannot show at this reduction.
    if (bitmap.depth() % 8 == 0 && origen.width() >= 2 * tamano.width() && origen.height() >= 2 * tamano.height()) {
        const QImage vista = recorte(bitmap, origen.toAlignedRect());
        if (!vista.isNull())
            return vista.scaled(tamano, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(formato);
    }
    QImage superficie(tamano, formato);
    superficie.fill(Qt::transparent);
    QPainter pintor(&superficie);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    // Source mode writes the drawn pixels, alpha included, instead of blending them onto the
    // transparent fill.
    pintor.setCompositionMode(QPainter::CompositionMode_Source);
    pintor.drawImage(QRectF(QPointF(0, 0), QSizeF(tamano)), bitmap, origen);
    return superficie;
}

} // namespace

CacheLru& cacheRaster()
{
    // Created on first use and shared by every caller in the process.
    static CacheLru cache(limiteCacheRaster);
    return cache;
}

QString claveRasterProcesado(const QImage& bitmap, const Json& elemento, const QRectF& origen, const QRectF& destino,
                             const OpcionesRaster& opciones)
{
    const QSize tamano = tamanoProcesado(origen, destino, opciones.pxPorMm);
    // The last field is device pixels per raster pixel: 100 mm at 10 px/mm over a 500 px raster
    // gives "2.000". Together with the output size it fixes the shown width, which the blur's
    // pixel size depends on.
    return u"img|%1|%2|%3|%4|%5|%6x%7|%8"_s.arg(idArchivo(elemento))
        .arg(bitmap.width())
        .arg(comoJson(elemento, "filtros"), comoJson(elemento, "tinte"), rectangulo(origen))
        .arg(tamano.width())
        .arg(tamano.height())
        .arg(destino.width() * opciones.pxPorMm / tamano.width(), 0, 'f', 3);
}

QImage processedRaster(const QImage& bitmap, const Json& elemento, const QRectF& origen, const QRectF& destino,
                       const OpcionesRaster& opciones)
{
    const QSize tamano = tamanoProcesado(origen, destino, opciones.pxPorMm);
    QString clave;
    if (opciones.cache) {
        clave = claveRasterProcesado(bitmap, elemento, origen, destino, opciones);
        if (auto guardado = cacheRaster().obtener(clave))
            return *guardado;
    }

    const Json& filtros = campo(elemento, "filtros");
    const Json& tinte = campo(elemento, "tinte");
    const bool filtrar = filtersActive(filtros);
    const double desenfoque = filtros.is_object() ? filtros.value("desenfoque", 0.0) : 0.0;
    const bool tenir = tinteActivo(tinte);
    const MatrizColor matrizF = filtrar ? matrizFiltros(filtros) : MatrizColor();
    const MatrizColor matrizT = tenir ? matrizTinte(tinte) : MatrizColor();
    const qsizetype pixeles = qsizetype(tamano.width()) * tamano.height();

    QImage superficie;
    const uchar* fuente = nullptr;
    bool bgra = false;
    // In a direct copy the bitmap's own bytes are the source and the surface is a fresh RGBA8888
    // buffer. RGB32 and ARGB32 sources are flagged bgra for transformarPixeles. Otherwise the
    // drawn surface is both source and target.
    if (esCopiaDirecta(bitmap, origen, tamano)) {
        superficie = QImage(tamano, QImage::Format_RGBA8888);
        fuente = bitmap.constBits();
        bgra = bitmap.format() != QImage::Format_RGBA8888;
    } else {
        superficie = dibujado(bitmap, origen, tamano, QImage::Format_RGBA8888);
        fuente = superficie.constBits();
    }

    if (desenfoque > 0) {
        // Blur needs the adjusted pixels first and the tint after it, so here the passes are
        // separate.
        transformarPixeles(fuente, superficie.bits(), pixeles, bgra, matrizF);
        // desenfoque is in paper mm, and multiplying by raster pixels per shown mm gives pixels: 2
        // mm on a 500 px raster shown 100 mm wide gives 10.
        boxBlur(superficie.bits(), tamano.width(), tamano.height(), desenfoque * (tamano.width() / destino.width()));
        if (tenir)
            transformarPixeles(superficie.constBits(), superficie.bits(), pixeles, false, matrizT);
    } else if (filtrar && tenir) {
        // One pass for both: the adjusted bytes go straight into the tint.
        transformarPixeles(fuente, superficie.bits(), pixeles, bgra, matrizF, &matrizT);
    } else {
        // With one of the two active, or neither, a single matrix pass runs; with neither it uses
        // the default-constructed filter matrix.
        transformarPixeles(fuente, superficie.bits(), pixeles, bgra, tenir ? matrizT : matrizF);
    }

    if (opciones.cache)
        cacheRaster().poner(clave, superficie);
    return superficie;
}

QString claveCopiaReducida(const QImage& bitmap, const Json& elemento, const QRectF& origen, const QRectF& destino,
                           const OpcionesRaster& opciones)
{
    const double dispositivo = destino.width() * opciones.pxPorMm;
    double potencia = 1;
    // Finds the smallest power of two at or above 1.25 times the shown device width: 240 device px
    // gives 300, so 512.
    while (potencia < 1.25 * dispositivo)
        potencia *= 2;
    // Never wider than the source rectangle's rounded width, nor below 1: a rectangle 400 px wide
    // stays at 400.
    const long ancho = std::max(1L, std::min(redondeo(origen.width()), long(potencia)));
    return u"red|%1|%2|%3|%4"_s.arg(idArchivo(elemento)).arg(bitmap.width()).arg(rectangulo(origen)).arg(ancho);
}

QImage reducedCopy(const QImage& bitmap, const Json& elemento, const QRectF& origen, const QRectF& destino,
                   const OpcionesRaster& opciones)
{
    const QString clave = claveCopiaReducida(bitmap, elemento, origen, destino, opciones);
    if (auto guardado = cacheRaster().obtener(clave))
        return *guardado;
    // The width is read back from the key's last field, so the key and the copy cannot disagree.
    const int ancho = clave.section(u'|', -1).toInt();
    const int alto = int(std::max(1L, redondeo(ancho * origen.height() / origen.width())));
    const QImage copia = dibujado(bitmap, origen, QSize(ancho, alto), QImage::Format_ARGB32_Premultiplied);
    cacheRaster().poner(clave, copia);
    return copia;
}

} // namespace vellisca
