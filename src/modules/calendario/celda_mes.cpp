/*
 * Paints one day of a month grid and turns clicks and keys into signals. setDia stores the date,
 * the month and today flags, the selection and the day's items, then repaints. paintEvent draws
 * the background, the grid edges, the day number, up to chipsMaximos chips and a "+N más" line.
 * altoNecesario adds up the same spacing paintEvent uses, giving the height that fits a full cell.
 */
#include "modules/calendario/celda_mes.h"

#include "models/fechas_calendario.h"
#include "modules/calendario/chip_agenda.h"
#include "shell/apariencia.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace vellisca {

CeldaMes::CeldaMes(QWidget* padre) : QWidget(padre)
{
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::PointingHandCursor);
}

void CeldaMes::setDia(const QString& fecha, bool delMes, bool esHoy, bool seleccionada,
                      std::vector<ElementoAgenda> elementos)
{
    fecha_ = fecha;
    delMes_ = delMes;
    esHoy_ = esHoy;
    seleccionada_ = seleccionada;
    elementos_ = std::move(elementos);
    const PartesFecha partes = partesFecha(fecha_);
    setAccessibleName(QStringLiteral("%1 de %2: %3 elementos")
                          .arg(partes.dia)
                          .arg(nombreMes(partes.mes))
                          .arg(elementos_.size()));
    update();
}

QString CeldaMes::textoMas() const
{
    // Counts the items that did not get a chip. Two more items than chipsMaximos gives "+2 más";
    // none left over gives an empty string, which paintEvent skips.
    const int resto = static_cast<int>(elementos_.size()) - chipsMaximos;
    return resto > 0 ? QStringLiteral("+%1 más").arg(resto) : QString();
}

QFont CeldaMes::fuenteChip() const
{
    QFont fuente = font();
    // Chips use 88% of the cell's pixel size, truncated, but never below 10 px: 14 px gives 12,
    // and 11 px gives 10.
    fuente.setPixelSize(std::max(10, QFontInfo(fuente).pixelSize() * 88 / 100));
    return fuente;
}

int CeldaMes::altoNecesario() const
{
    const int linea = fontMetrics().height();
    const int lineaChip = QFontMetrics(fuenteChip()).height();
    // Sums a top margin of 5, the day disc, a gap of 4, each chip with its 3 px spacing, and a
    // line for "+N más" with 6 below it. For example, linea 16, lineaChip 14 and three chips give
    // 5+16+6+4+63+14+6 = 114, raised to altoMinimo if that is larger.
    return std::max(altoMinimo, 5 + linea + 6 + 4 + chipsMaximos * (lineaChip + 4 + 3) + lineaChip + 6);
}

void CeldaMes::paintEvent(QPaintEvent*)
{
    const Apariencia& apariencia = Apariencia::instancia();
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.fillRect(rect(), apariencia.color(delMes_ ? Rol::tarjeta : Rol::fondo));
    // The grid's lines: each cell draws its right and bottom edges.
    pintor.setPen(apariencia.color(Rol::borde));
    pintor.drawLine(rect().topRight(), rect().bottomRight());
    pintor.drawLine(rect().bottomLeft(), rect().bottomRight());

    const PartesFecha partes = partesFecha(fecha_);
    QFont numero = font();
    numero.setBold(true);
    pintor.setFont(numero);
    const int lado = QFontMetrics(numero).height() + 6;
    const QRect disco(6, 5, lado, lado);
    if (esHoy_) {
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(apariencia.color(Rol::amarillo));
        pintor.drawEllipse(disco);
        pintor.setBrush(Qt::NoBrush);
        // Dark text on the yellow disc, fixed whatever the role colours are.
        pintor.setPen(QColor(0x11, 0x11, 0x11));
    } else {
        pintor.setPen(apariencia.color(delMes_ ? Rol::texto : Rol::texto3));
    }
    pintor.drawText(disco, Qt::AlignCenter, QString::number(partes.dia));

    pintor.setFont(fuenteChip());
    const int altoChip = QFontMetrics(fuenteChip()).height() + 4;
    int y = disco.bottom() + 4;
    const int visibles = std::min<int>(chipsMaximos, static_cast<int>(elementos_.size()));
    // Only the chips of days outside the month are faded; opacity is back to 1 before the "+N más"
    // text.
    if (!delMes_)
        pintor.setOpacity(0.75);
    for (int i = 0; i < visibles; ++i) {
        pintarChip(pintor, QRect(4, y, width() - 9, altoChip), elementos_[i]);
        y += altoChip + 3;
    }
    pintor.setOpacity(1);
    const QString mas = textoMas();
    if (!mas.isEmpty()) {
        QFont pequena = fuenteChip();
        pequena.setBold(true);
        pintor.setFont(pequena);
        pintor.setPen(apariencia.color(Rol::texto2));
        pintor.drawText(QRect(8, y, width() - 12, QFontMetrics(pequena).height()), Qt::AlignLeft | Qt::AlignVCenter,
                        mas);
    }

    if (seleccionada_ || hasFocus()) {
        pintor.setPen(QPen(apariencia.color(seleccionada_ ? Rol::amarilloOscuro : Rol::texto3), 2));
        pintor.setBrush(Qt::NoBrush);
        // The rectangle is pulled in so the 2 px pen falls inside the widget; selection gets the
        // dark yellow, focus alone the texto3 colour.
        pintor.drawRect(QRectF(rect()).adjusted(1, 1, -2, -2));
    }
}

void CeldaMes::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        emit pulsada(fecha_);
}

void CeldaMes::mouseDoubleClickEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        emit dobleClic(fecha_);
}

void CeldaMes::keyPressEvent(QKeyEvent* evento)
{
    // Space acts like a click, and Return or Enter like a double click; other keys go to QWidget
    // so Tab can still move focus.
    if (evento->key() == Qt::Key_Space)
        emit pulsada(fecha_);
    else if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
        emit dobleClic(fecha_);
    else
        QWidget::keyPressEvent(evento);
}

} // namespace vellisca
