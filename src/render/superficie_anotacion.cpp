/*
 * Keeps a cached raster of the plan and its annotations for a region around the view, at zoom
 * times screen scale, and copies it onto the frame. pintar rebuilds it when invalidated, when the
 * scale changes or when the visible page area leaves the region. For that rebuild nivelPara
 * supplies a halved copy of the plan near the needed width. setFondo and liberar drop the derived
 * images.
 */
#include "render/superficie_anotacion.h"

#include "files/cabe_raster.h"
#include "models/documento_paint.h"
#include "render/pintor_anotacion.h"

#include <QPainter>

#include <cmath>

namespace vellisca {

void SuperficieAnotacion::setFondo(const QImage& plano)
{
    fondo_ = plano;
    // The halved levels were made from the old plan.
    niveles_.clear();
    valida_ = false;
}

void SuperficieAnotacion::liberar()
{
    cache_ = QImage();
    niveles_.clear();
    valida_ = false;
}

const QImage& SuperficieAnotacion::nivelPara(double anchoPx)
{
    // Downscaling a large plan straight to a small zoom would alias its thin lines; halves keep them.
    if (niveles_.empty())
        niveles_.push_back(fondo_);
    // Keeps halving while half of the last level still reaches anchoPx, then picks the smallest
    // level at least anchoPx wide. An 8000 px plan wanted at 1500 px builds 4000 and 2000 and uses
    // 2000.
    while (niveles_.back().width() / 2.0 >= anchoPx && niveles_.back().width() > 1) {
        const QImage& ultimo = niveles_.back();
        niveles_.push_back(ultimo.scaled(std::max(1, ultimo.width() / 2), std::max(1, ultimo.height() / 2),
                                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    size_t i = 0;
    while (i + 1 < niveles_.size() && niveles_[i + 1].width() >= anchoPx)
        ++i;
    return niveles_[i];
}

void SuperficieAnotacion::pintar(QPainter& pintor, const PlanoAnotado& plano, const OpcionesEtiqueta& opciones,
                                 double zoom, qreal escalaPantalla, const QRectF& visible)
{
    const QRectF pagina(0, 0, plano.ancho, plano.alto);
    const QRectF vista = visible.intersected(pagina);
    if (vista.isEmpty())
        return;
    const double escala = zoom * escalaPantalla;
    // The scales are compared as exact doubles, so any zoom change rebuilds.
    if (!valida_ || escala != escala_ || !region_.contains(vista)) {
        // One view's size more on every side: a pan of a few hundred pixels copies before it redraws.
        QRectF region =
            visible.adjusted(-visible.width(), -visible.height(), visible.width(), visible.height()).intersected(pagina);
        QSize lado(int(std::ceil(region.width() * escala)), int(std::ceil(region.height() * escala)));
        // When the enlarged region is too big, fall back to just the part that shows.
        if (!cabeRaster(lado.width(), lado.height())) {
            region = vista;
            lado = QSize(int(std::ceil(region.width() * escala)), int(std::ceil(region.height() * escala)));
        }
        if (lado.isEmpty() || !cabeRaster(lado.width(), lado.height())) {
            // Beyond any surface: straight onto the frame, slower but right.
            if (!fondo_.isNull())
                pintor.drawImage(pagina, fondo_);
            dibujarAnotaciones(pintor, plano, opciones);
            return;
        }
        cache_ = QImage(lado, QImage::Format_ARGB32_Premultiplied);
        // An opaque white base under the plan and the annotations.
        cache_.fill(Qt::white);
        QPainter p(&cache_);
        // Maps page pixels in region onto the surface's pixels.
        p.scale(lado.width() / region.width(), lado.height() / region.height());
        p.translate(-region.topLeft());
        if (!fondo_.isNull()) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // Uses the level picked for the plan's full width at this scale.
            p.drawImage(pagina, nivelPara(plano.ancho * escala));
        }
        dibujarAnotaciones(p, plano, opciones);
        p.end();
        region_ = region;
        escala_ = escala;
        valida_ = true;
        ++reconstrucciones_;
    }
    pintor.save();
    // The surface is already at screen resolution, so it is copied without smoothing.
    pintor.setRenderHint(QPainter::SmoothPixmapTransform, false);
    pintor.drawImage(region_, cache_);
    pintor.restore();
}

} // namespace vellisca
