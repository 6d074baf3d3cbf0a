#pragma once

#include "models/dibujo.h"

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QString>

class QPainter;

namespace vellisca {

struct TamanoRaster {
    qint64 ancho = 0;
    qint64 alto = 0;
    double pxPorM = 0;
};

struct OpcionesRaster {
    double ppp = 150;
    bool transparente = false;
    bool rotulo = false;
    QString fecha;                      // empty: today, as "16 de diciembre de 2026"
    const QImage* referencia = nullptr; // the decoded reference picture
};

// The whole sheet as pixels, for exports and the thumbnail.
class RasterHoja {
public:
    // The sheet's size in pixels at `ppp` dots per inch, and the pixels per metre of the drawing.
    static TamanoRaster tamano(const Dibujo& dibujo, double ppp);
    // The largest resolution up to `ppp` whose raster the program may allocate: what exports use, so that an
    // oversized request still gives a picture. Throws Error for a size that is not a number.
    static double pppQueCabe(const Dibujo& dibujo, double ppp);
    // The sheet painted at `ppp`. A raster over the program's pixel limits is refused before anything is
    // allocated, with "No se pudo crear la imagen (puede ser demasiado grande para la memoria disponible)."
    static QImage pintar(const Dibujo& dibujo, const OpcionesRaster& opciones);
    // The title block in the sheet's bottom-right corner; the painter is in metres.
    static void dibujarRotulo(QPainter& pintor, const Dibujo& dibujo, const QString& fecha);
    // A one-page PDF of the sheet's exact paper size with the PNG (or JPEG) picture over the whole page.
    static QByteArray pdf(const Dibujo& dibujo, const QByteArray& imagen);
    // A JPEG data text of the sheet 320 pixels on its longer side, or empty when there is nothing to show or the
    // text would reach 120000 characters.
    static QString miniatura(const Dibujo& dibujo, const QImage* referencia = nullptr);
};

inline TamanoRaster tamanoRaster(const Dibujo& dibujo, double ppp)
{
    return RasterHoja::tamano(dibujo, ppp);
}
inline QImage rasterHoja(const Dibujo& dibujo, const OpcionesRaster& opciones)
{
    return RasterHoja::pintar(dibujo, opciones);
}
inline QByteArray pdfHoja(const Dibujo& dibujo, const QByteArray& imagen)
{
    return RasterHoja::pdf(dibujo, imagen);
}
inline QString miniaturaDibujo(const Dibujo& dibujo, const QImage* referencia = nullptr)
{
    return RasterHoja::miniatura(dibujo, referencia);
}

// "16 de diciembre de 2026".
QString fechaLarga(const QDate& fecha);

} // namespace vellisca
