#include "render/pintura_lienzo.h"

#include "render/sombra.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vellisca {

const QColor PinturaLienzo::colorEscritorio(0xe6, 0xe9, 0xef);
const QColor PinturaLienzo::colorSombra(15, 31, 61, qRound(0.18 * 255));

QImage PinturaLienzo::prepararImagen(const QImage& imagen)
{
    if (imagen.isNull() || imagen.format() == QImage::Format_RGB32 ||
        imagen.format() == QImage::Format_ARGB32_Premultiplied)
        return imagen;
    return imagen.convertToFormat(imagen.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                           : QImage::Format_RGB32);
}

void PinturaLienzo::setImagen(const QImage& imagen)
{
    niveles_.clear();
    if (!imagen.isNull())
        niveles_.push_back(prepararImagen(imagen));
    cache_ = QImage();
    cacheZona_ = QRect();
}

void PinturaLienzo::liberar()
{
    if (niveles_.size() > 1)
        niveles_.resize(1);
    cache_ = QImage();
    cacheZona_ = QRect();
}

qint64 PinturaLienzo::bytesCache() const
{
    qint64 total = cache_.sizeInBytes();
    for (size_t i = 1; i < niveles_.size(); ++i)
        total += niveles_[i].sizeInBytes();
    return total;
}

const QImage& PinturaLienzo::nivel(int indice)
{
    while (int(niveles_.size()) <= indice) {
        const QImage& anterior = niveles_.back();
        if (anterior.width() <= 1 && anterior.height() <= 1)
            return anterior;
        // Averaging whole areas: each pixel of a half is the mean of the four under it.
        niveles_.push_back(anterior.scaled(std::max(1, anterior.width() / 2), std::max(1, anterior.height() / 2),
                                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    return niveles_[size_t(indice)];
}

void PinturaLienzo::pintar(QPainter& pintor, const QSizeF& superficie, const Vista& vista, double ancho, double alto,
                           bool suavizarSiempre)
{
    pintor.save();
    pintor.resetTransform();
    const QRectF todo(QPointF(0, 0), superficie);
    pintor.fillRect(todo, colorEscritorio);
    const QRectF pagina(vista.x, vista.y, ancho * vista.zoom, alto * vista.zoom);
    if (ancho > 0 && alto > 0) {
        pintarSombra(pintor, pagina, colorSombra, desenfoqueSombra, todo);
        pintor.fillRect(pagina & todo.adjusted(-1, -1, 1, 1), Qt::white);
    }
    const bool suave = suavizarSiempre || vista.zoom < zoomPixelesNitidos;
    if (!niveles_.empty() && ancho > 0 && alto > 0)
        pintarImagen(pintor, superficie, vista, ancho, alto, suave);
    pintor.restore();
    pintor.translate(vista.x, vista.y);
    pintor.scale(vista.zoom, vista.zoom);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform, suave);
}

void PinturaLienzo::pintarImagen(QPainter& pintor, const QSizeF& superficie, const Vista& vista, double ancho,
                                 double alto, bool suave)
{
    const QImage& original = niveles_.front();
    const qreal r = pintor.device() ? pintor.device()->devicePixelRatioF() : 1;
    // Everything below is in device pixels, the ones the frame is made of.
    const double escalaX = r * vista.zoom * ancho / original.width();
    const double escalaY = r * vista.zoom * alto / original.height();
    const double ox = r * vista.x;
    const double oy = r * vista.y;
    const double anchoEscalado = original.width() * escalaX;
    const double altoEscalado = original.height() * escalaY;
    const QRectF enEscala = QRectF(-ox, -oy, superficie.width() * r, superficie.height() * r) &
                            QRectF(0, 0, anchoEscalado, altoEscalado);
    if (enEscala.isEmpty())
        return;
    const QRect visible = enEscala.toAlignedRect();
    if (cache_.isNull() || escalaX != cacheEscalaX_ || escalaY != cacheEscalaY_ || suave != cacheSuave_ ||
        !cacheZona_.contains(visible)) {
        // Half a surface more on every side: at most four surfaces of pixels, and a pan of that much is a copy.
        const int mx = int(std::ceil(superficie.width() * r / 2));
        const int my = int(std::ceil(superficie.height() * r / 2));
        const QRect limite(0, 0, int(std::ceil(anchoEscalado)), int(std::ceil(altoEscalado)));
        rehacerCache(visible.adjusted(-mx, -my, mx, my) & limite, escalaX, escalaY, suave);
    }
    const QRect fuente = visible.translated(-cacheZona_.topLeft()) & cache_.rect();
    const QRectF destino(QPointF((ox + visible.x()) / r, (oy + visible.y()) / r), QSizeF(fuente.size()) / r);
    pintor.drawImage(destino, cache_, fuente);
}

void PinturaLienzo::rehacerCache(const QRect& zona, double escalaX, double escalaY, bool suave)
{
    ++reconstrucciones_;
    cacheEscalaX_ = escalaX;
    cacheEscalaY_ = escalaY;
    cacheSuave_ = suave;
    cacheZona_ = zona;
    // The half that is still at least as fine as the screen: what is left to shrink is never more than half,
    // which a smooth transform handles without aliasing. Enlargements read the picture itself.
    const double escala = std::max(escalaX, escalaY);
    int indice = 0;
    if (suave && escala < 1)
        indice = std::max(0, int(std::floor(std::log2(1 / escala))));
    const QImage& fuente = nivel(indice);
    // Taken after the halves are made: adding one may move the others in memory.
    const QImage& original = niveles_.front();
    const double tx = original.width() * escalaX / fuente.width();
    const double ty = original.height() * escalaY / fuente.height();

    if (cache_.size() != zona.size() || cache_.format() != original.format())
        cache_ = QImage(zona.size(), original.format());
    if (original.hasAlphaChannel())
        cache_.fill(Qt::transparent);
    QPainter pintor(&cache_);
    pintor.setCompositionMode(QPainter::CompositionMode_Source);
    // At exactly one pixel per pixel a plain copy gives the same picture as the filtered one, many times faster.
    pintor.setRenderHint(QPainter::SmoothPixmapTransform, suave && !(tx == 1 && ty == 1));
    pintor.translate(-zona.x(), -zona.y());
    pintor.scale(tx, ty);
    const QRect necesario =
        QRectF(zona.x() / tx, zona.y() / ty, zona.width() / tx, zona.height() / ty).adjusted(-2, -2, 2, 2).toAlignedRect() &
        fuente.rect();
    pintor.drawImage(QRectF(necesario), fuente, QRectF(necesario));
}

} // namespace vellisca
