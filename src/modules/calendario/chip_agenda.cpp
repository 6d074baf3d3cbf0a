/*
 * Draws agenda items as rounded chips in the colours of their kind, in two forms: `pintarChip`, a
 * one-line drawing other views can call on any painter, and `ChipAgenda`, a week-view widget with
 * the time on its own line and the title wrapped below. Both start from `pintarFondo`, which
 * paints the box and leaves the painter's pen and opacity set for the text that follows.
 * `pintarChip` wraps that in save/restore because the painter is the caller's, while `paintEvent`
 * uses a painter of its own. `ChipAgenda` reports its height through `areaTitulo`, and
 * `paintEvent` draws the title into that same rectangle.
 */
#include "modules/calendario/chip_agenda.h"

#include "base/color.h"
#include "models/evento.h"
#include "shell/apariencia.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>

namespace vellisca {

ColoresTipo coloresTipo(const QString& tipo)
{
    const evento::Tipo& datos = evento::buscarTipo(tipo);
    const Apariencia& apariencia = Apariencia::instancia();
    ColoresTipo colores;
    // When the kind's border colour cannot be read, the theme's `texto3` colour is used instead.
    colores.borde = leerColor(datos.borde).value_or(apariencia.color(Rol::texto3));
    // `otro` chips sit on the page's own background and take the theme's text; the others keep their light
    // backgrounds in both themes, with dark text on them.
    if (const auto fondo = leerColor(datos.fondo)) {
        colores.fondo = *fondo;
        colores.texto = QColor(0x1f, 0x1f, 0x1f);
    } else {
        colores.fondo = apariencia.color(Rol::fondo);
        colores.texto = apariencia.color(Rol::texto);
    }
    return colores;
}

QString textoHoras(const ElementoAgenda& elemento)
{
    if (elemento.hora.isEmpty())
        return {};
    // An end time with no start time still gives an empty text, because the start is checked
    // first.
    return elemento.fin.isEmpty() ? elemento.hora : elemento.hora + QStringLiteral("–") + elemento.fin;
}

namespace {

constexpr int margenIzquierdo = 8;
constexpr int margenDerecho = 5;
constexpr int margenVertical = 3;
constexpr int lineasMaximasTitulo = 4;

// The chip's box in the kind's colours, with a thicker edge on the left that tells the kind apart at a glance.
// Leaves the painter ready to write in the kind's text colour, faded for a done task.
void pintarFondo(QPainter& pintor, const QRect& area, const ElementoAgenda& elemento)
{
    const ColoresTipo colores = coloresTipo(elemento.tipo);
    pintor.setRenderHint(QPainter::Antialiasing);
    // The opacity is multiplied rather than set, so a fade the caller already applied is kept. It
    // also stays in force for the text drawn after this function returns.
    if (elemento.hecha)
        pintor.setOpacity(pintor.opacity() * 0.5);
    // The half-pixel inset makes the 1-pixel outline fall inside `area` instead of being cut in
    // half by its edge.
    const QRectF caja = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath forma;
    forma.addRoundedRect(caja, 5, 5);
    pintor.fillPath(forma, colores.fondo);
    pintor.setPen(QPen(colores.borde, 1));
    pintor.setBrush(Qt::NoBrush);
    pintor.drawPath(forma);
    // Clipping to the rounded shape makes the 3-pixel bar on the left follow the rounded corners.
    // Clipping is then switched off so the text is not cut to the shape.
    pintor.setClipPath(forma);
    pintor.fillRect(QRectF(caja.left(), caja.top(), 3, caja.height()), colores.borde);
    pintor.setClipping(false);
    pintor.setPen(colores.texto);
}

} // namespace

void pintarChip(QPainter& pintor, const QRect& area, const ElementoAgenda& elemento)
{
    pintor.save();
    pintarFondo(pintor, area, elemento);
    QFont normal = pintor.font();
    normal.setStrikeOut(elemento.hecha);
    QFont negrita = normal;
    negrita.setBold(true);
    const QRect texto = area.adjusted(margenIzquierdo, 0, -margenDerecho, 0);
    int x = texto.left();
    if (!elemento.hora.isEmpty()) {
        pintor.setFont(negrita);
        // Only the start time is drawn here, followed by a space. `x` moves past its bold width,
        // so the title starts right after it.
        const QString conEspacio = elemento.hora + QLatin1Char(' ');
        pintor.drawText(texto, Qt::AlignLeft | Qt::AlignVCenter, conEspacio);
        x += QFontMetrics(negrita).horizontalAdvance(conEspacio);
    }
    pintor.setFont(normal);
    // The title width is clamped at 0 for when the time alone fills the chip. `elidedText` then
    // cuts the title to fit, ending it with an ellipsis.
    const int ancho = std::max(0, texto.right() - x);
    pintor.drawText(QRect(x, texto.top(), ancho, texto.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(normal).elidedText(elemento.titulo, Qt::ElideRight, ancho));
    // Restoring undoes the font, pen, opacity and antialiasing that `pintarFondo` and this
    // function set on the caller's painter.
    pintor.restore();
}

ChipAgenda::ChipAgenda(ElementoAgenda elemento, QWidget* padre) : QWidget(padre), elemento_(std::move(elemento))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const QString horas = textoHoras(elemento_);
    // The accessible name is "08:00–10:00 Title", or just the title when there is no time.
    setAccessibleName(horas.isEmpty() ? elemento_.titulo : horas + QLatin1Char(' ') + elemento_.titulo);
    // Titles are the user's text: the tooltip shows them as written, never as markup.
    setToolTip(Qt::convertFromPlainText(accessibleName()));
}

QFont ChipAgenda::fuente(bool negrita) const
{
    QFont resultado = font();
    // The chip font is 88% of the widget's pixel size, but never under 10 px. For example 14 px
    // gives 1232/100 = 12 px, and 11 px gives 9, which is raised to 10.
    resultado.setPixelSize(std::max(10, QFontInfo(resultado).pixelSize() * 88 / 100));
    resultado.setBold(negrita);
    resultado.setStrikeOut(elemento_.hecha);
    return resultado;
}

QRect ChipAgenda::areaTitulo(int ancho) const
{
    const QFontMetrics medidas(fuente(false));
    const int anchoTexto = std::max(10, ancho - margenIzquierdo - margenDerecho);
    // Measuring inside a box 10000 px tall lets the wrapped title report its full height. That
    // height is then capped at four lines.
    const QRect necesaria = medidas.boundingRect(QRect(0, 0, anchoTexto, 10000), Qt::TextWordWrap, elemento_.titulo);
    const int alto = std::min(necesaria.height(), lineasMaximasTitulo * medidas.lineSpacing());
    // The title starts below the top margin, and also below one bold line when the item has a
    // time.
    const int arriba = margenVertical + (textoHoras(elemento_).isEmpty() ? 0 : QFontMetrics(fuente(true)).height());
    // The height is at least one line, so an empty title still leaves a line of room.
    return {margenIzquierdo, arriba, anchoTexto, std::max(alto, medidas.height())};
}

int ChipAgenda::heightForWidth(int ancho) const
{
    // `bottom()` of a QRect is the last pixel row inside it, so `+ 1` gives the row below. For
    // example, a title from y 3 with height 15 has bottom 17, which gives 17 + 1 + 3 + 1 = 22.
    return areaTitulo(ancho).bottom() + 1 + margenVertical + 1;
}

QSize ChipAgenda::sizeHint() const
{
    return {120, heightForWidth(120)};
}

void ChipAgenda::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintarFondo(pintor, rect(), elemento_);
    const QString horas = textoHoras(elemento_);
    const int anchoTexto = width() - margenIzquierdo - margenDerecho;
    if (!horas.isEmpty()) {
        const QFont negrita = fuente(true);
        pintor.setFont(negrita);
        pintor.drawText(QRect(margenIzquierdo, margenVertical, anchoTexto, QFontMetrics(negrita).height()),
                        Qt::AlignLeft | Qt::AlignVCenter,
                        QFontMetrics(negrita).elidedText(horas, Qt::ElideRight, anchoTexto));
    }
    pintor.setFont(fuente(false));
    const QRect titulo = areaTitulo(width());
    pintor.drawText(titulo, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, elemento_.titulo);
    // The opacity goes back to 1 so the focus ring is drawn at full strength even on a faded, done
    // task.
    pintor.setOpacity(1);
    if (hasFocus()) {
        pintor.setPen(QPen(Apariencia::instancia().color(Rol::amarilloOscuro), 2));
        pintor.setBrush(Qt::NoBrush);
        pintor.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
    }
}

void ChipAgenda::mousePressEvent(QMouseEvent* evento)
{
    // Taken here, so the press does not also select the column under the chip.
    evento->accept();
}

void ChipAgenda::mouseReleaseEvent(QMouseEvent* evento)
{
    // The release must land inside the chip, so a press that is dragged off the chip does not open
    // the item.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        emit abrir(elemento_);
}

void ChipAgenda::keyPressEvent(QKeyEvent* evento)
{
    // Keys other than Return, Enter and Space go to QWidget's own handling.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter || evento->key() == Qt::Key_Space)
        emit abrir(elemento_);
    else
        QWidget::keyPressEvent(evento);
}

} // namespace vellisca
