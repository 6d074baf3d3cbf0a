/*
 * Places items left to right and wraps to a new line when the next item would overflow the width.
 * setGeometry hands the rectangle to colocar, which walks the non-empty items, builds each line
 * and then aligns each of its items vertically within the line's height. With aplicar false, the
 * same routine only measures and returns the height needed.
 */
#include "shell/disposicion_fluida.h"

#include <QWidget>

#include <algorithm>

namespace vellisca {

DisposicionFluida::DisposicionFluida(QWidget* padre, int espacioH, int espacioV)
    : QLayout(padre), espacioH_(espacioH), espacioV_(espacioV)
{
    setContentsMargins(0, 0, 0, 0);
}

DisposicionFluida::~DisposicionFluida()
{
    // takeAt returns null past the end, which ends this loop once every item the layout owns has
    // been deleted.
    while (QLayoutItem* elemento = takeAt(0))
        delete elemento;
}

void DisposicionFluida::addItem(QLayoutItem* elemento)
{
    elementos_.append(elemento);
}

QLayoutItem* DisposicionFluida::takeAt(int indice)
{
    return indice >= 0 && indice < elementos_.size() ? elementos_.takeAt(indice) : nullptr;
}

QSize DisposicionFluida::minimumSize() const
{
    // As narrow as its widest piece: everything else can go to another line.
    QSize minimo;
    for (const QLayoutItem* elemento : elementos_)
        if (!elemento->isEmpty())
            minimo = minimo.expandedTo(elemento->minimumSize());
    const QMargins m = contentsMargins();
    return minimo + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize DisposicionFluida::sizeHint() const
{
    // All on one line when there is room.
    int ancho = 0;
    int alto = 0;
    int visibles = 0;
    for (const QLayoutItem* elemento : elementos_) {
        if (elemento->isEmpty())
            continue;
        const QSize tamano = elemento->sizeHint();
        ancho += tamano.width();
        alto = std::max(alto, tamano.height());
        ++visibles;
    }
    const QMargins m = contentsMargins();
    // Example: widths 80, 100 and 60 with a gap of 8 give 240 + 2 × 8 = 256, plus margins.
    return {ancho + std::max(0, visibles - 1) * espacioH_ + m.left() + m.right(), alto + m.top() + m.bottom()};
}

void DisposicionFluida::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    colocar(rect, true);
}

int DisposicionFluida::colocar(const QRect& rect, bool aplicar) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int altoLinea = 0;
    // Pieces of one line share its height: centred on it unless they ask for its top or bottom.
    QList<QPair<QLayoutItem*, QRect>> linea;
    auto cerrarLinea = [&] {
        if (aplicar)
            for (auto& [elemento, caja] : linea) {
                const Qt::Alignment alineacion = elemento->alignment();
                const int libre = altoLinea - caja.height();
                // Example: an item 24 high on a 40-high line moves down 0 when aligned to the top,
                // 16 when aligned to the bottom and 8 otherwise.
                const int bajada = alineacion & Qt::AlignTop ? 0 : alineacion & Qt::AlignBottom ? libre : libre / 2;
                elemento->setGeometry(caja.translated(0, bajada));
            }
        linea.clear();
    };
    for (QLayoutItem* elemento : elementos_) {
        if (elemento->isEmpty())
            continue;
        QSize tamano = elemento->sizeHint().expandedTo(elemento->minimumSize());
        tamano.setWidth(std::min(tamano.width(), area.width()));
        // The first item of a line never wraps, so no empty line is opened. With a width of 200
        // and a gap of 8, items of 120 and 90 split, because 128 + 90 > 200.
        if (x > area.x() && x + tamano.width() > area.x() + area.width()) {
            cerrarLinea();
            x = area.x();
            y += altoLinea + espacioV_;
            altoLinea = 0;
        }
        linea.append({elemento, QRect(QPoint(x, y), tamano)});
        x += tamano.width() + espacioH_;
        altoLinea = std::max(altoLinea, tamano.height());
    }
    cerrarLinea();
    // This is the height from the rectangle's top, counting both margins, since y began below the
    // top margin. An empty layout gives only the margins.
    return y + altoLinea - rect.y() + contentsMargins().bottom();
}

} // namespace vellisca
