/*
 * Implements the rating-grid model and the painter for its pair cells. setMatriz copies the matrix
 * and caches each room's total from ponderacion inside a model reset, so attached views re-read
 * shape and data. data serves display text, the raw value, whether the cell is the mirror half,
 * and an opacity. The delegate paints pair cells from those roles alone and leaves the diagonal
 * and "Σ" to default painting.
 */
#include "modules/ponderados/modelo_tabla_matriz.h"

#include "base/color.h"

#include <QPainter>
#include <QPixmap>

namespace vellisca {

void ModeloTablaMatriz::setMatriz(const Matriz& matriz)
{
    // A full reset is used because the number of rooms, and with it the grid's shape, may change
    // between matrices.
    beginResetModel();
    matriz_ = matriz;
    totales_.clear();
    // Totals are keyed by room id; a room absent from the ponderacion result shows 0 in the Σ
    // column.
    for (const FilaPonderacion& f : ponderacion(matriz_))
        totales_[f.ambiente.id] = f.total;
    endResetModel();
}

bool ModeloTablaMatriz::esPar(const QModelIndex& indice) const
{
    const int n = int(matriz_.ambientes.size());
    return indice.isValid() && indice.row() < n && indice.column() < n && indice.row() != indice.column();
}

int ModeloTablaMatriz::rowCount(const QModelIndex& padre) const
{
    // With fewer than two rooms there is no pair to rate, so the grid has no rows at all.
    return padre.isValid() || matriz_.ambientes.size() < 2 ? 0 : int(matriz_.ambientes.size());
}

int ModeloTablaMatriz::columnCount(const QModelIndex& padre) const
{
    // There is one more column than rows for Σ; for example, 4 rooms give a 4 × 5 grid.
    return padre.isValid() || matriz_.ambientes.size() < 2 ? 0 : int(matriz_.ambientes.size()) + 1;
}

QVariant ModeloTablaMatriz::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid())
        return {};
    const int n = int(matriz_.ambientes.size());
    const AmbienteMatriz& fila = matriz_.ambientes[std::size_t(indice.row())];
    // Column n is the Σ column: it shows the cached total, centred, and nothing else.
    if (indice.column() == n) {
        if (rol == Qt::DisplayRole)
            return totales_.contains(fila.id) ? totales_.at(fila.id) : 0;
        if (rol == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    const AmbienteMatriz& columna = matriz_.ambientes[std::size_t(indice.column())];
    const int valor = valorPar(matriz_, fila.id, columna.id);
    switch (rol) {
    // The diagonal and unrated pairs show blank text, not 0.
    case Qt::DisplayRole: return esPar(indice) && valor > 0 ? QVariant(valor) : QVariant(QString());
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    case rolValor: return valor;
    // The cell is a mirror when it lies below the diagonal, because row > column.
    case rolEspejo: return indice.row() > indice.column();
    case rolOpacidad: {
        const int maximo = nivelMaximo(matriz_);
        // Opacity runs from 0.45 to 1. With a top level of 3, value 1 gives 0.45 + 0.55 × 1 / 3 ≈
        // 0.63 and value 3 gives 1.0. Empty pairs, and matrices whose top level is 0, stay fully
        // opaque.
        return valor == 0 || maximo == 0 ? 1.0 : 0.45 + 0.55 * valor / maximo;
    }
    case Qt::ToolTipRole: {
        if (!esPar(indice))
            return {};
        const auto nivel = nivelDe(matriz_, valor);
        return QStringLiteral("%1 ↔ %2: %3 (%4). Clic: siguiente nivel · clic derecho: borrar")
            .arg(fila.nombre, columna.nombre)
            .arg(valor)
            .arg(nivel ? nivel->nombre : QString());
    }
    default: return {};
    }
}

QVariant ModeloTablaMatriz::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    const int n = int(matriz_.ambientes.size());
    // Valid sections run 0..n, where n is the Σ column; anything outside gets no header.
    if (seccion < 0 || seccion > n)
        return {};
    if (orientacion == Qt::Horizontal && seccion == n)
        return rol == Qt::DisplayRole ? QVariant(QStringLiteral("Σ")) : QVariant();
    // No row n exists, so a vertical section n gets nothing.
    if (seccion == n)
        return {};
    const AmbienteMatriz& a = matriz_.ambientes[std::size_t(seccion)];
    if (rol == Qt::DisplayRole)
        return a.nombre;
    // Row headers carry a 12-pixel dot in the room's colour, with a pale default when the colour
    // cannot be read.
    if (rol == Qt::DecorationRole && orientacion == Qt::Vertical) {
        QPixmap punto(12, 12);
        punto.fill(Qt::transparent);
        QPainter p(&punto);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(leerColor(a.color).value_or(QColor(0xff, 0xf3, 0xbf)));
        p.setPen(QColor(0x11, 0x11, 0x11));
        p.drawEllipse(QRectF(1, 1, 10, 10));
        return punto;
    }
    return {};
}

void DelegadoCeldaMatriz::paint(QPainter* pintor, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const
{
    const auto* modelo = qobject_cast<const ModeloTablaMatriz*>(indice.model());
    // Cells that are not pairs, or that belong to another model, fall back to the standard
    // painting.
    if (!modelo || !modelo->esPar(indice)) {
        QStyledItemDelegate::paint(pintor, opcion, indice);
        return;
    }
    const int valor = indice.data(ModeloTablaMatriz::rolValor).toInt();
    const bool espejo = indice.data(ModeloTablaMatriz::rolEspejo).toBool();
    pintor->save();
    pintor->setRenderHint(QPainter::Antialiasing);
    // The opacity applies to the outline, fill and number alike until restore.
    pintor->setOpacity(indice.data(ModeloTablaMatriz::rolOpacidad).toDouble());
    const QRectF caja = QRectF(opcion.rect).adjusted(2, 2, -2, -2);
    // Rated pairs get a fixed yellow fill; unrated ones use the palette's base colour.
    const QColor fondo = valor > 0 ? QColor(0xfa, 0xd0, 0x2c) : opcion.palette.color(QPalette::Base);
    QPen borde(opcion.palette.color(QPalette::Mid), 1, espejo ? Qt::DotLine : Qt::SolidLine);
    pintor->setPen(borde);
    pintor->setBrush(fondo);
    pintor->drawRoundedRect(caja, 4, 4);
    if (valor > 0) {
        pintor->setPen(QColor(0x11, 0x11, 0x11));
        QFont fuente = opcion.font;
        // The upper half prints its number in bold and the mirror half in regular weight. Together
        // with the dotted outline, this sets the copy apart.
        fuente.setBold(!espejo);
        pintor->setFont(fuente);
        pintor->drawText(caja, Qt::AlignCenter, QString::number(valor));
    }
    pintor->restore();
}

} // namespace vellisca
