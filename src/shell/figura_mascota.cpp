#include "shell/figura_mascota.h"

#include "models/consejos_mascota.h"

#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace vellisca {

FiguraMascota::FiguraMascota(const QString& pose, int alto, QWidget* padre) : QLabel(padre), alto_(alto)
{
    setAccessibleName(QStringLiteral("Mascota de Vellisca"));
    setAlignment(Qt::AlignCenter);
    setPose(pose);
}

void FiguraMascota::setPose(const QString& pose)
{
    pose_ = pose;
    const QPixmap figura = dibujo(pose, alto_, devicePixelRatioF());
    setPixmap(figura);
    setFixedSize(figura.deviceIndependentSize().toSize());
}

QPixmap FiguraMascota::dibujo(const QString& pose, int alto, qreal escala)
{
    const QString clave = QStringLiteral("mascota|%1|%2|%3").arg(pose).arg(alto).arg(escala);
    QPixmap figura;
    if (QPixmapCache::find(clave, &figura))
        return figura;
    QSvgRenderer arte(rutaPoseMascota(pose));
    const QSizeF natural = arte.defaultSize().isEmpty() ? QSizeF(1, 1) : QSizeF(arte.defaultSize());
    const QSize tamano(qRound(alto * escala * natural.width() / natural.height()), qRound(alto * escala));
    QImage imagen(tamano, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    arte.render(&pintor, QRectF(QPointF(0, 0), QSizeF(tamano)));
    pintor.end();
    figura = QPixmap::fromImage(imagen);
    figura.setDevicePixelRatio(escala);
    QPixmapCache::insert(clave, figura);
    return figura;
}

} // namespace vellisca
