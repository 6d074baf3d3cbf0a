/*
 * Paints each library resource as a rounded card: a thumbnail, or the extension in large type, in
 * the top band; a star badge at the top right; the name and a detail line below; and a dashed
 * outline when focused. Every value comes from the model through the `Dato` roles plus the display
 * and decoration roles. All methods use the same card rectangle, the cell inset by 6 px, so the
 * star's hit area is exactly where it is drawn. Mouse events on the star are swallowed and
 * reported through `estrellaPulsada`. A press there also sets a flag that the view reads once with
 * `tomarPulsacionEstrella`.
 */
#include "modules/biblioteca/delegado_tarjeta_recurso.h"

#include "shell/apariencia.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>
#include <utility>

namespace vellisca {

namespace {

// Ten points alternate between the outer radius and an inner radius of 0.45 of it. They start
// straight up (−π/2) and step π/5, which traces a five-pointed star. Example: a box 16 wide gives
// radii 8 and 3.6. Only the width sets the size.
QPainterPath estrella(const QRectF& caja)
{
    QPainterPath camino;
    const QPointF centro = caja.center();
    const double exterior = caja.width() / 2.0;
    const double interior = exterior * 0.45;
    for (int i = 0; i < 10; ++i) {
        const double angulo = -M_PI / 2 + i * M_PI / 5;
        const double radio = i % 2 == 0 ? exterior : interior;
        const QPointF punto(centro.x() + radio * std::cos(angulo), centro.y() + radio * std::sin(angulo));
        i == 0 ? camino.moveTo(punto) : camino.lineTo(punto);
    }
    camino.closeSubpath();
    return camino;
}

} // namespace

bool DelegadoTarjetaRecurso::tomarPulsacionEstrella()
{
    // Returns the flag and clears it in one step, so one press is reported once.
    return std::exchange(enEstrella_, false);
}

QRect DelegadoTarjetaRecurso::zonaEstrella(const QRect& tarjeta)
{
    // A 28×28 square that starts 36 px left of the card's right edge and 10 px below its top.
    return QRect(tarjeta.right() - 36, tarjeta.top() + 10, 28, 28);
}

QSize DelegadoTarjetaRecurso::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // The width comes from `setAnchoCelda`, and the height is fixed.
    return {anchoCelda_, alto};
}

void DelegadoTarjetaRecurso::paint(QPainter* pintor, const QStyleOptionViewItem& opcion,
                                   const QModelIndex& indice) const
{
    const Apariencia& ap = Apariencia::instancia();
    const QRect tarjeta = opcion.rect.adjusted(6, 6, -6, -6);
    // An opened card gets a 2 px dark-yellow border instead of the 1 px plain one.
    const bool marcada = indice.data(Dato::abierta).toBool();
    pintor->save();
    pintor->setRenderHint(QPainter::Antialiasing);
    pintor->setPen(QPen(marcada ? ap.color(Rol::amarilloOscuro) : ap.color(Rol::borde), marcada ? 2 : 1));
    pintor->setBrush(ap.color(Rol::tarjeta));
    // Insetting by half a pixel puts the pen on pixel centres, so the thin border stays sharp.
    pintor->drawRoundedRect(QRectF(tarjeta).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);

    // The preview band runs inside the border and is clipped to a rounded rectangle, so the
    // picture follows the card's top corners.
    const QRect vista(tarjeta.left() + 1, tarjeta.top() + 1, tarjeta.width() - 2, altoVista);
    QPainterPath recorte;
    recorte.addRoundedRect(QRectF(vista), 9, 9);
    pintor->save();
    pintor->setClipPath(recorte);
    pintor->fillRect(vista, ap.color(Rol::fondo));
    const QPixmap miniatura = indice.data(Qt::DecorationRole).value<QPixmap>();
    if (!miniatura.isNull()) {
        // Scaling to device pixels with "by expanding" fills the whole band; the clip cuts off the
        // overflow. Example: a 186×130 band at ratio 2 asks for at least 372×260 pixels.
        const QPixmap ajustada = miniatura.scaled(vista.size() * pintor->device()->devicePixelRatioF(),
                                                  Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // The scaled pixmap is const, so a copy takes the device ratio. `drawPixmap` then uses its
        // logical size and centres it in the band.
        QPixmap copia = ajustada;
        copia.setDevicePixelRatio(pintor->device()->devicePixelRatioF());
        const QSizeF logico = copia.deviceIndependentSize();
        pintor->drawPixmap(QPointF(vista.center().x() - logico.width() / 2 + 0.5,
                                   vista.center().y() - logico.height() / 2 + 0.5),
                           copia);
    } else {
        QFont grande = opcion.font;
        // Example: a 13 px font gives round(28.6) = 29 px for the extension text.
        grande.setPixelSize(qRound(QFontInfo(opcion.font).pixelSize() * 2.2));
        grande.setBold(true);
        pintor->setFont(grande);
        pintor->setPen(ap.color(Rol::texto3));
        pintor->drawText(vista, Qt::AlignCenter, indice.data(extension).toString());
    }
    // Ending the clip here keeps the star and the text lines from being cut to the band.
    pintor->restore();

    const bool esFavorito = indice.data(favorito).toBool();
    const QRect zona = zonaEstrella(tarjeta);
    pintor->setPen(Qt::NoPen);
    pintor->setBrush(ap.color(Rol::tarjeta));
    // A disc in the card colour sits under the star, so it reads over any thumbnail.
    pintor->drawEllipse(zona);
    pintor->setPen(QPen(esFavorito ? ap.color(Rol::amarilloOscuro) : ap.color(Rol::texto3), 1.4));
    pintor->setBrush(esFavorito ? ap.color(Rol::amarillo) : Qt::transparent);
    pintor->drawPath(estrella(QRectF(zona).adjusted(6, 6, -6, -6)));

    // The text area runs from 10 px below the band to 4 px above the card's bottom, with 12 px
    // side margins.
    const QRect texto(tarjeta.left() + 12, vista.bottom() + 10, tarjeta.width() - 24, tarjeta.bottom() - vista.bottom() - 14);
    QFont negrita = opcion.font;
    negrita.setBold(true);
    pintor->setFont(negrita);
    pintor->setPen(ap.color(Rol::texto));
    const QFontMetrics medidas(negrita);
    pintor->drawText(QRect(texto.left(), texto.top(), texto.width(), medidas.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     medidas.elidedText(indice.data(Qt::DisplayRole).toString(), Qt::ElideRight, texto.width()));
    pintor->setFont(opcion.font);
    pintor->setPen(ap.color(Rol::texto2));
    const QFontMetrics medidasLinea(opcion.font);
    pintor->drawText(QRect(texto.left(), texto.top() + medidas.height() + 4, texto.width(), medidasLinea.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     medidasLinea.elidedText(indice.data(linea).toString(), Qt::ElideRight, texto.width()));
    if (opcion.state & QStyle::State_HasFocus) {
        pintor->setPen(QPen(ap.color(Rol::enlace), 1.5, Qt::DashLine));
        pintor->setBrush(Qt::NoBrush);
        pintor->drawRoundedRect(QRectF(tarjeta).adjusted(2, 2, -2, -2), 8, 8);
    }
    pintor->restore();
}

bool DelegadoTarjetaRecurso::editorEvent(QEvent* evento, QAbstractItemModel* modelo,
                                         const QStyleOptionViewItem& opcion, const QModelIndex& indice)
{
    // Press, release and double click on the star are all handled here, and returning true keeps
    // the default handling from acting on them.
    if (evento->type() == QEvent::MouseButtonRelease || evento->type() == QEvent::MouseButtonPress
        || evento->type() == QEvent::MouseButtonDblClick) {
        const auto* raton = static_cast<QMouseEvent*>(evento);
        const QRect tarjeta = opcion.rect.adjusted(6, 6, -6, -6);
        if (zonaEstrella(tarjeta).contains(raton->position().toPoint())) {
            // The star is consumed whole: the view must not open the card on the same press.
            if (evento->type() == QEvent::MouseButtonPress)
                enEstrella_ = true;
            // Only a left-button release toggles the favourite.
            if (evento->type() == QEvent::MouseButtonRelease && raton->button() == Qt::LeftButton)
                emit estrellaPulsada(indice.data(id).toString());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(evento, modelo, opcion, indice);
}

bool DelegadoTarjetaRecurso::helpEvent(QHelpEvent* evento, QAbstractItemView* vista,
                                       const QStyleOptionViewItem& opcion, const QModelIndex& indice)
{
    if (evento->type() == QEvent::ToolTip) {
        const QRect tarjeta = opcion.rect.adjusted(6, 6, -6, -6);
        // Over the star, the tip names the toggle that a click would make. Anywhere else it shows
        // the full name, which the card may have elided.
        const QString texto = zonaEstrella(tarjeta).contains(evento->pos())
                                  ? (indice.data(favorito).toBool() ? QStringLiteral("Quitar de favoritos")
                                                                    : QStringLiteral("Marcar como favorito"))
                                  : indice.data(Qt::DisplayRole).toString();
        QToolTip::showText(evento->globalPos(), texto, vista);
        return true;
    }
    return QStyledItemDelegate::helpEvent(evento, vista, opcion, indice);
}

} // namespace vellisca
