/*
 * Draws the top bar's title as a prerendered image. imagen() builds a key from the text, pixel
 * size, colour, device pixel ratio and font fingerprint, asks the shared image cache for an image
 * under that key, and keeps the last key and image in claveImagen_ and imagen_. sizeHint and
 * paintEvent both go through imagen(), so the requested size always matches what is drawn. An
 * appearance change asks for new geometry and a repaint, and the new key then yields a new image.
 */
#include "shell/titulo_barra.h"

#include "shell/apariencia.h"
#include "shell/cache_imagenes.h"

#include <QPainter>

#include <cmath>

namespace vellisca {

TituloBarra::TituloBarra(QWidget* padre) : QWidget(padre)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&Apariencia::instancia(), &Apariencia::cambiada, this, [this] {
        updateGeometry();
        update();
    });
}

void TituloBarra::setTexto(const QString& texto)
{
    // The same text returns early, so no relayout or repaint is requested for nothing.
    if (texto == texto_)
        return;
    texto_ = texto;
    setAccessibleName(texto);
    updateGeometry();
    update();
}

QFont TituloBarra::fuente() const
{
    QFont fuente = Apariencia::fuenteTitulo(Apariencia::instancia().rem(1.08), 700);
    // Module titles are fixed Spanish text that the title font covers: no fallback fonts are looked up.
    fuente.setStyleStrategy(QFont::NoFontMerging);
    return fuente;
}

const QImage& TituloBarra::imagen() const
{
    const QFont letra = fuente();
    const QColor color = Apariencia::instancia().color(Rol::texto);
    const qreal escala = devicePixelRatioF();
    // Computed once per process; including it in the key ties each cached image to the bundled
    // font file it was drawn with.
    static const QString huellaFuente = CacheImagenes::huellaRecursos({":/fuentes/Montserrat_700Bold.ttf"});
    const QString clave = QStringLiteral("titulo:%1:%2:%3:%4:%5")
                              .arg(texto_)
                              .arg(letra.pixelSize())
                              .arg(color.name())
                              .arg(escala)
                              .arg(huellaFuente);
    // A key equal to the last one reuses the member image without going to the cache.
    if (clave == claveImagen_)
        return imagen_;
    claveImagen_ = clave;
    imagen_ = CacheImagenes::instancia().obtener(clave, [&] {
        const QFontMetricsF medidas(letra);
        // Width is the text advance and height the font's line height, both rounded up: 123.4 by
        // 17.2 logical pixels at ratio 2 gives a 248 by 36 image; expandedTo keeps an empty title
        // at least 1 by 1.
        const QSizeF lado(std::ceil(medidas.horizontalAdvance(texto_)), std::ceil(medidas.height()));
        QImage dibujo((lado * escala).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        dibujo.setDevicePixelRatio(escala);
        dibujo.fill(Qt::transparent);
        QPainter pintor(&dibujo);
        pintor.setFont(letra);
        pintor.setPen(color);
        pintor.drawText(QPointF(0, medidas.ascent()), texto_);
        return dibujo;
    });
    return imagen_;
}

QSize TituloBarra::sizeHint() const
{
    const QImage& dibujo = imagen();
    return (QSizeF(dibujo.size()) / dibujo.devicePixelRatio()).toSize();
}

void TituloBarra::paintEvent(QPaintEvent*)
{
    const QImage& dibujo = imagen();
    const double alto = dibujo.height() / dibujo.devicePixelRatio();
    // Converts the image height to logical pixels with its own ratio, then centres it vertically
    // in the widget.
    QPainter(this).drawImage(QPointF(0, (height() - alto) / 2.0), dibujo);
}

} // namespace vellisca
