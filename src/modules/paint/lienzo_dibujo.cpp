#include "modules/paint/lienzo_dibujo.h"

#include <QPainter>
#include <QPaintEvent>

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
}

void LienzoDibujo::setVista(const VistaDibujo& vista)
{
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
        // One pixel of overlap hides the seam antialiasing leaves at a strip's edge.
        QRegion ampliada;
        for (const QRect& r : descubierta)
            ampliada += r.adjusted(-1, -1, 1, 1);
        pintor.setClipRegion(ampliada);
        pintor.setRenderHint(QPainter::Antialiasing);
        pintarHoja_(pintor, vista_);
        ultimoRelleno_ = Relleno::desplazado;
    } else {
        QPainter pintor(&cache_);
        pintor.setRenderHint(QPainter::Antialiasing);
        pintarHoja_(pintor, vista_);
        ultimoRelleno_ = Relleno::completo;
    }
    vistaCache_ = vista_;
    valida_ = true;
}

void LienzoDibujo::pintarFotograma(QPainter& pintor)
{
    prepararCache();
    pintor.drawImage(QPointF(0, 0), cache_);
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
