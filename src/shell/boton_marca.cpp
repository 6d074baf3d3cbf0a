/*
 * Draws the sidebar's brand button as one image: the square logo icon when folded, or the logo's
 * word followed by "Studio" when expanded. The image is rebuilt only when a key made from fold
 * state, size, pixel ratio, theme, text colour and the logo's fingerprint changes, and is drawn
 * through the shared CacheImagenes. Folding changes sizeHint, so setPlegado() has the layout query
 * the geometry again.
 */
#include "shell/boton_marca.h"

#include "shell/apariencia.h"
#include "shell/cache_imagenes.h"
#include "shell/logotipo.h"

#include <QPainter>
#include <QSvgRenderer>

namespace vellisca {

BotonMarca::BotonMarca(QWidget* padre) : BotonIcono(padre)
{
    // As wide as the sidebar lets it be, unlike an icon button.
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // It has no look of its own under the pointer.
    setAttribute(Qt::WA_Hover, false);
    setAccessibleName(QStringLiteral("Vellisca Studio: ir al inicio"));
    setToolTip(QStringLiteral("Ir al inicio"));
}

void BotonMarca::setPlegado(bool plegado)
{
    plegado_ = plegado;
    // Makes the sidebar's layout pick up the new size hint.
    updateGeometry();
    update();
}

QSize BotonMarca::sizeHint() const
{
    return plegado_ ? QSize(44, 44) : QSize(200, 44);
}

void BotonMarca::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    pintarAnilloFoco(painter);
    // Folded, the 44 px icon is centred horizontally; expanded, the image starts at the left edge.
    // Only the focus ring is painted, never a hover fill.
    painter.drawImage(QPointF(plegado_ ? (width() - 44) / 2.0 : 0, 0), imagenMarca());
}

const QImage& BotonMarca::imagenMarca()
{
    const QSize lado = sizeHint();
    const qreal escala = devicePixelRatioF();
    const bool oscuro = Apariencia::instancia().tema() == NombreTema::oscuro;
    const QColor colorStudio = Apariencia::instancia().color(Rol::texto2);
    // E.g. the expanded key begins "marca:logo:200x44:" followed by the ratio, the theme flag and
    // the colour name; any change gives a new key.
    const QString clave = QStringLiteral("marca:%1:%2x%3:%4:%5:%6")
                              .arg(plegado_ ? QStringLiteral("icono") : QStringLiteral("logo"))
                              .arg(lado.width())
                              .arg(lado.height())
                              .arg(escala)
                              .arg(oscuro)
                              .arg(colorStudio.name())
                          + Logotipo::huella();
    // The last key is kept on the button, so repeated paints skip the cache entirely.
    if (clave == claveImagen_)
        return imagen_;
    claveImagen_ = clave;
    imagen_ = CacheImagenes::instancia().obtener(clave, [&] {
        QImage dibujo(lado * escala, QImage::Format_ARGB32_Premultiplied);
        if (dibujo.isNull())
            return dibujo; // a button squeezed to nothing has nothing to draw
        dibujo.setDevicePixelRatio(escala);
        dibujo.fill(Qt::transparent);
        QPainter pintor(&dibujo);
        pintor.setRenderHint(QPainter::Antialiasing);
        if (plegado_) {
            QSvgRenderer(QStringLiteral(":/branding/logo-icono.svg")).render(&pintor, QRectF(0, 0, 44, 44));
            return dibujo;
        }
        const int alto = 30;
        // Centres the 30 px logo in the 44 px height: 7 px above it.
        const double arriba = (lado.height() - alto) / 2.0;
        const double finPalabra = Logotipo::pintar(pintor, QRectF(0, arriba, Logotipo::anchoPara(alto), alto), oscuro);
        // "Studio" follows the word of the logo on its baseline (63 of the logo's 83 units).
        pintor.setFont(Apariencia::fuenteTitulo(13, 700));
        pintor.setPen(colorStudio);
        // 5 px after the word's end; the baseline sits 63/83 of 30 px, about 22.8 px, below the
        // logo's top.
        pintor.drawText(QPointF(finPalabra + 5, arriba + 63 * alto / 83.0), QStringLiteral("Studio"));
        return dibujo;
    });
    return imagen_;
}

} // namespace vellisca
