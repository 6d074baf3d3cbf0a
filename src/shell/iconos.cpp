/*
 * Turns icon names into QIcons and pixmaps drawn in the theme's colours. The SVG source for each
 * name is read once from the resources and kept. Each drawing rewrites that source's colour, fill
 * and stroke width by text replacement and renders it with QSvgRenderer. The result is kept in
 * QPixmapCache and in CacheImagenes under one key. MotorIcono is the QIcon engine that looks up
 * the colour on every paint, so an icon follows whichever theme is in force when it is drawn.
 */
#include "shell/iconos.h"

#include "shell/apariencia.h"
#include "shell/cache_imagenes.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace vellisca {

namespace {

QByteArray fuenteSvg(const QString& nombre)
{
    // Kept for the whole run. A name whose file does not open is stored with an empty source, so
    // it is not looked for again.
    static QHash<QString, QByteArray> cache;
    auto encontrado = cache.constFind(nombre);
    if (encontrado != cache.constEnd())
        return *encontrado;
    // A name with a folder is our own art ("branding/redes/youtube"); the others are line icons.
    QFile archivo(nombre.contains(QLatin1Char('/')) ? QStringLiteral(":/%1.svg").arg(nombre)
                                                     : QStringLiteral(":/iconos/%1.svg").arg(nombre));
    QByteArray svg;
    if (archivo.open(QIODevice::ReadOnly))
        svg = archivo.readAll();
    cache.insert(nombre, svg);
    return svg;
}

// Part of a picture's key, so that a changed icon file is never taken for the kept drawing of the old one.
size_t huellaSvg(const QString& nombre)
{
    static QHash<QString, size_t> huellas;
    auto encontrada = huellas.constFind(nombre);
    if (encontrada == huellas.constEnd())
        encontrada = huellas.insert(nombre, qHash(fuenteSvg(nombre)));
    return *encontrada;
}

QByteArray svgColoreado(const QString& nombre, const QColor& color, double grosor, bool relleno)
{
    QByteArray svg = fuenteSvg(nombre);
    // This runs before the colour step, so the new fill="currentColor" is coloured too.
    if (relleno)
        svg.replace("fill=\"none\"", "fill=\"currentColor\"");
    svg.replace("currentColor", color.name().toLatin1());
    // Only the literal stroke-width="2" is rewritten; for example, grosor 1.5 gives
    // stroke-width="1.5". A file with any other width keeps its own.
    svg.replace("stroke-width=\"2\"", QByteArray("stroke-width=\"") + QByteArray::number(grosor) + '"');
    return svg;
}

QColor colorDe(const EstiloIcono& estilo, QIcon::Mode modo)
{
    // Disabled mode ignores the style's role and fixed colour and uses the faint text role.
    if (modo == QIcon::Disabled)
        return Apariencia::instancia().color(Rol::texto3);
    return estilo.colorFijo.value_or(Apariencia::instancia().color(estilo.rol));
}

QImage pintarIcono(const QString& nombre, const QSize& tamano, const QColor& color, double grosor, bool relleno,
                   qreal escala)
{
    // The buffer is in device pixels: 24×24 at ratio 2 gives 48×48. setDevicePixelRatio lets the
    // painter and renderer keep working in the 24-unit size.
    QImage imagen(tamano * escala, QImage::Format_ARGB32_Premultiplied);
    if (imagen.isNull())
        return imagen; // nothing to draw on (an empty size): no painter on a null picture
    imagen.setDevicePixelRatio(escala);
    imagen.fill(Qt::transparent);
    QPainter painter(&imagen);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(svgColoreado(nombre, color, grosor, relleno)).render(&painter, QRectF(QPointF(0, 0), QSizeF(tamano)));
    return imagen;
}

QPixmap dibujar(const QString& nombre, const QSize& tamano, const QColor& color, double grosor, bool relleno,
                qreal escala)
{
    // Every input that changes the pixels is in the key, including the ARGB colour and the source
    // hash, so different drawings never share a key.
    const QString clave = QStringLiteral("icono:%1:%2x%3:%4:%5:%6:%7:%8")
                              .arg(nombre)
                              .arg(tamano.width())
                              .arg(tamano.height())
                              .arg(color.name(QColor::HexArgb))
                              .arg(grosor)
                              .arg(escala)
                              .arg(relleno)
                              .arg(huellaSvg(nombre));
    QPixmap pixmap;
    if (QPixmapCache::find(clave, &pixmap))
        return pixmap;
    // On a QPixmapCache miss, the picture comes from CacheImagenes under the same key, with the
    // painting handed over as a lambda. The pixmap then goes back into QPixmapCache.
    pixmap = QPixmap::fromImage(CacheImagenes::instancia().obtener(
        clave, [&] { return pintarIcono(nombre, tamano, color, grosor, relleno, escala); }));
    QPixmapCache::insert(clave, pixmap);
    return pixmap;
}

class MotorIcono : public QIconEngine {
public:
    MotorIcono(QString nombre, EstiloIcono estilo) : nombre_(std::move(nombre)), estilo_(std::move(estilo)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode modo, QIcon::State) override
    {
        // The scale is read from the device being painted on, so the pixmap matches its pixel
        // density; with no device, it is 1.
        const qreal escala = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, dibujar(nombre_, rect.size(), colorDe(estilo_, modo), estilo_.grosor, estilo_.relleno, escala));
    }

    QPixmap pixmap(const QSize& tamano, QIcon::Mode modo, QIcon::State) override
    {
        // pixmap() has no device to ask, so it draws at ratio 1.
        return dibujar(nombre_, tamano, colorDe(estilo_, modo), estilo_.grosor, estilo_.relleno, 1.0);
    }

    QIconEngine* clone() const override { return new MotorIcono(nombre_, estilo_); }
    QString key() const override { return QStringLiteral("vellisca-icono"); }

private:
    QString nombre_;
    EstiloIcono estilo_;
};

} // namespace

QIcon icono(const QString& nombre, const EstiloIcono& estilo)
{
    return QIcon(new MotorIcono(nombre, estilo));
}

QIcon icono(const QString& nombre, Rol rol)
{
    EstiloIcono estilo;
    estilo.rol = rol;
    return icono(nombre, estilo);
}

QIcon iconoPrimario(const QString& nombre)
{
    EstiloIcono estilo;
    // A fixed colour, so it stays the same in every theme.
    estilo.colorFijo = QColor(0x11, 0x11, 0x11);
    return icono(nombre, estilo);
}

QPixmap pixmapIcono(const QString& nombre, int lado, const EstiloIcono& estilo, qreal escalaPantalla)
{
    return dibujar(nombre, QSize(lado, lado), colorDe(estilo, QIcon::Normal), estilo.grosor, estilo.relleno,
                   escalaPantalla);
}

} // namespace vellisca
