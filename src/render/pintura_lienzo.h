#pragma once

#include "render/vista.h"

#include <QImage>
#include <QRect>
#include <QSizeF>

#include <vector>

class QPainter;

namespace vellisca {

// Paints what a canvas shows under its host's content: the grey desk, the white page with its shadow and the
// page's picture stretched over it. A large picture is never scaled whole for a frame: the halves of a pyramid,
// made once per picture and only as far down as a zoom needs, feed the zooms below 1 without aliasing, and the
// picture at the current zoom is kept for what shows plus a margin, so moving the view only copies pixels.
class PinturaLienzo {
public:
    static const QColor colorEscritorio;
    static const QColor colorSombra;
    static constexpr double desenfoqueSombra = 12;
    // Below this zoom the picture is smoothed; from it on its pixels show as hard squares.
    static constexpr double zoomPixelesNitidos = 2;

    // The picture in the pixel layout that paints fastest (premultiplied or opaque 32-bit). Cheap when it already
    // is; callers that decode on a worker call it there.
    static QImage prepararImagen(const QImage& imagen);

    void setImagen(const QImage& imagen);
    const QImage& imagen() const { return niveles_.empty() ? vacia_ : niveles_.front(); }

    // Fills `superficie` (the painter's untransformed pixels) and leaves the painter's transform mapping page
    // units to them, ready for the host's drawing.
    void pintar(QPainter& pintor, const QSizeF& superficie, const Vista& vista, double ancho, double alto,
                bool suavizarSiempre);

    // Drops everything made from the picture (halves and the zoomed part); the next frame makes what it needs.
    void liberar();
    // Memory held by the halves and the zoomed part, in bytes (the picture itself not counted).
    qint64 bytesCache() const;
    // How many times the zoomed part had to be made again (a frame that only copies does not count).
    int reconstrucciones() const { return reconstrucciones_; }

private:
    const QImage& nivel(int indice);
    void pintarImagen(QPainter& pintor, const QSizeF& superficie, const Vista& vista, double ancho, double alto,
                      bool suave);
    void rehacerCache(const QRect& zona, double escalaX, double escalaY, bool suave);

    QImage vacia_;
    std::vector<QImage> niveles_; // [0] the picture, then each half of the one before
    QImage cache_;                // the picture at the current scale, over cacheZona_
    QRect cacheZona_;             // in pixels of the picture scaled to the device
    double cacheEscalaX_ = 0;
    double cacheEscalaY_ = 0;
    bool cacheSuave_ = false;
    int reconstrucciones_ = 0;
};

} // namespace vellisca
