#include "modules/paint/lienzo_dibujo.h"

#include <QPainter>
#include <QPaintEvent>
#include <QTimer>

#include <cmath>

namespace vellisca {

LienzoDibujo::LienzoDibujo(QWidget* padre)
    : QWidget(padre)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_TabletTracking);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(120, 120);
    reposo_ = new QTimer(this);
    reposo_->setSingleShot(true);
    reposo_->setInterval(esperaNitidoMs);
    connect(reposo_, &QTimer::timeout, this, &LienzoDibujo::terminarGesto);
}

void LienzoDibujo::terminarGesto()
{
    reposo_->stop();
    enGesto_ = false;
    update();
}

void LienzoDibujo::setVista(const VistaDibujo& vista, bool gesto)
{
    enGesto_ = gesto;
    if (!gesto)
        reposo_->stop();
    if (vista == vista_)
        return;
    vista_ = vista;
    update();
}

void LienzoDibujo::invalidar()
{
    valida_ = false;
    update();
}

bool LienzoDibujo::event(QEvent* evento)
{
    if (alEvento_ && alEvento_(evento))
        return true;
    return QWidget::event(evento);
}

void LienzoDibujo::resizeEvent(QResizeEvent* evento)
{
    valida_ = false;
    QWidget::resizeEvent(evento);
}

void LienzoDibujo::prepararCache()
{
    const qreal dpr = devicePixelRatioF();
    const QSize tamano(std::lround(width() * dpr), std::lround(height() * dpr));
    if (cache_.size() != tamano || cache_.devicePixelRatio() != dpr) {
        cache_ = QImage(tamano, QImage::Format_ARGB32_Premultiplied);
        cache_.setDevicePixelRatio(dpr);
        valida_ = false;
    }
    if (!pintarHoja_)
        return;
    const QPointF paso(vista_.x - vistaCache_.x, vista_.y - vistaCache_.y);
    const QPoint pasoDispositivo(std::lround(paso.x() * dpr), std::lround(paso.y() * dpr));
    // A pan by whole device pixels keeps what is already painted: shift it and paint only the strips it uncovers.
    const bool soloPaneo = valida_ && vista_.zoom == vistaCache_.zoom && paso.x() * dpr == pasoDispositivo.x()
        && paso.y() * dpr == pasoDispositivo.y();
    if (valida_ && vista_ == vistaCache_) {
        ultimoRelleno_ = Relleno::copia;
        return;
    }
    if (soloPaneo && std::abs(pasoDispositivo.x()) < tamano.width() && std::abs(pasoDispositivo.y()) < tamano.height()) {
        QImage previa = cache_.copy();
        QPainter pintor(&cache_);
        pintor.setCompositionMode(QPainter::CompositionMode_Source);
        pintor.drawImage(QPointF(paso), previa);
        pintor.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const QRectF todo(0, 0, width(), height());
        QRegion descubierta(todo.toAlignedRect());
        descubierta -= todo.translated(paso).toAlignedRect();
        // Strip by strip, so the painter culls to each thin strip: a diagonal pan uncovers an L whose bounding box is
        // the whole view. One pixel of overlap hides the seam antialiasing leaves at a strip's edge.
        pintor.setRenderHint(QPainter::Antialiasing);
        for (const QRect& r : descubierta) {
            pintor.save();
            pintor.setClipRect(r.adjusted(-1, -1, 1, 1));
            pintarHoja_(pintor, vista_);
            pintor.restore();
        }
        ultimoRelleno_ = Relleno::desplazado;
    } else {
        QPainter pintor(&cache_);
        pintor.setRenderHint(QPainter::Antialiasing);
        pintarHoja_(pintor, vista_);
        ultimoRelleno_ = Relleno::completo;
    }
    vistaCache_ = vista_;
    valida_ = true;
    mesa_ = cache_.pixelColor(0, 0);
}

// While the zoom changes, the last sharp sheet is shown scaled to the new view: a full render of a large drawing
// takes far longer than a frame. The sharp render follows when the gesture rests.
bool LienzoDibujo::pintarEscalado(QPainter& pintor)
{
    if (!valida_ || !enGesto_ || vista_.zoom == vistaCache_.zoom)
        return false;
    const double k = vista_.zoom / vistaCache_.zoom;
    pintor.fillRect(rect(), mesa_);
    pintor.save();
    // A point of the old frame at s shows at s × k + (new origin − old origin × k).
    pintor.translate(vista_.x - vistaCache_.x * k, vista_.y - vistaCache_.y * k);
    pintor.scale(k, k);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    pintor.drawImage(QPointF(0, 0), cache_);
    pintor.restore();
    ultimoRelleno_ = Relleno::escalado;
    reposo_->start();
    return true;
}

void LienzoDibujo::pintarFotograma(QPainter& pintor)
{
    if (!pintarEscalado(pintor)) {
        prepararCache();
        pintor.drawImage(QPointF(0, 0), cache_);
    }
    if (pintarEncima_) {
        pintor.setRenderHint(QPainter::Antialiasing);
        pintarEncima_(pintor);
    }
}

void LienzoDibujo::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintarFotograma(pintor);
}

QImage LienzoDibujo::fotograma()
{
    const qreal dpr = devicePixelRatioF();
    QImage imagen(QSize(std::lround(width() * dpr), std::lround(height() * dpr)), QImage::Format_ARGB32_Premultiplied);
    imagen.setDevicePixelRatio(dpr);
    QPainter pintor(&imagen);
    pintarFotograma(pintor);
    return imagen;
}

} // namespace vellisca
