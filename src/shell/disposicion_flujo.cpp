/*
 * Wrapping row layout: each visible item keeps its sizeHint width, limited by the available width
 * and by its minimum, and moves to a new row when it would overflow the current one. One routine,
 * distribuir, does both the measuring for heightForWidth and the placing for setGeometry, so the
 * height reported for a width is exactly the height used when laid out at that width. Empty
 * (hidden) items are skipped everywhere. The layout deletes its items on destruction, while takeAt
 * hands the taken item back to the caller.
 */
#include "shell/disposicion_flujo.h"

#include <QWidget>

#include <algorithm>

namespace vellisca {

DisposicionFlujo::DisposicionFlujo(QWidget* padre, int espacioHorizontal, int espacioVertical)
    : QLayout(padre), espacioHorizontal_(espacioHorizontal), espacioVertical_(espacioVertical)
{
    // Margins start at zero so the rows sit flush with the parent, but every size computation
    // below still adds contentsMargins in case they are set later.
    setContentsMargins(0, 0, 0, 0);
}

DisposicionFlujo::~DisposicionFlujo()
{
    for (QLayoutItem* item : items_)
        delete item;
}

void DisposicionFlujo::addItem(QLayoutItem* item)
{
    items_.push_back(item);
    // Invalidating makes the next layout pass measure and place the items again with the new one
    // included.
    invalidate();
}

int DisposicionFlujo::count() const
{
    return int(items_.size());
}

QLayoutItem* DisposicionFlujo::itemAt(int indice) const
{
    return indice >= 0 && indice < count() ? items_[size_t(indice)] : nullptr;
}

QLayoutItem* DisposicionFlujo::takeAt(int indice)
{
    if (indice < 0 || indice >= count())
        return nullptr;
    QLayoutItem* item = items_[size_t(indice)];
    items_.erase(items_.begin() + indice);
    invalidate();
    return item;
}

Qt::Orientations DisposicionFlujo::expandingDirections() const
{
    return {};
}

int DisposicionFlujo::heightForWidth(int ancho) const
{
    return distribuir(QRect(0, 0, ancho, 0), false);
}

QSize DisposicionFlujo::minimumSize() const
{
    // As narrow as the widest item: everything else wraps.
    QSize minimo;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty())
            minimo = minimo.expandedTo(item->minimumSize());
    const QMargins margenes = contentsMargins();
    return minimo + QSize(margenes.left() + margenes.right(), margenes.top() + margenes.bottom());
}

QSize DisposicionFlujo::sizeHint() const
{
    // Everything on one row.
    int ancho = 0;
    int alto = 0;
    int visibles = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        const QSize natural = item->sizeHint();
        ancho += natural.width();
        alto = std::max(alto, natural.height());
        ++visibles;
    }
    const QMargins margenes = contentsMargins();
    // Gaps count only between visible items: items 80, 60 and 100 px wide with a spacing of 10
    // give 240 + 2 × 10 = 260 px.
    return {ancho + std::max(0, visibles - 1) * espacioHorizontal_ + margenes.left() + margenes.right(),
            alto + margenes.top() + margenes.bottom()};
}

void DisposicionFlujo::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // The base call stores the rectangle first; then the items are placed inside it.
    distribuir(rect, true);
}

int DisposicionFlujo::distribuir(const QRect& rect, bool colocar) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    // At least 1 px, so a collapsed area still gives each item a positive width cap.
    const int anchoDisponible = std::max(1, area.width());
    // The width chosen for an item during the scan is kept with it, so placing reuses it instead
    // of computing it again.
    struct Pieza {
        QLayoutItem* item;
        int ancho;
    };
    std::vector<Pieza> fila;
    int y = area.y();
    bool primera = true;

    // Closes the current row: its height is the tallest sizeHint height, its used width is the
    // chosen widths plus the gaps, and y moves past it. It runs whenever the next item would
    // overflow, and once more after the loop for the last row.
    auto cerrarFila = [&] {
        if (fila.empty())
            return;
        int usado = 0;
        int alto = 0;
        int expansibles = 0;
        for (const Pieza& pieza : fila) {
            usado += pieza.ancho;
            alto = std::max(alto, pieza.item->sizeHint().height());
            if (pieza.item->expandingDirections() & Qt::Horizontal)
                ++expansibles;
        }
        usado += int(fila.size() - 1) * espacioHorizontal_;
        // The vertical gap goes only between rows, never above the first one.
        if (!primera)
            y += espacioVertical_;
        primera = false;
        if (colocar) {
            // Leftover width is shared among horizontally expanding items, each taking sobrante
            // over the expanders still left. For example, 25 px over 2 expanders gives the first
            // 12 px and the second 13 px.
            int sobrante = std::max(0, anchoDisponible - usado);
            int x = area.x();
            for (const Pieza& pieza : fila) {
                int ancho = pieza.ancho;
                if (expansibles > 0 && (pieza.item->expandingDirections() & Qt::Horizontal)) {
                    const int parte = sobrante / expansibles;
                    ancho += parte;
                    sobrante -= parte;
                    --expansibles;
                }
                // Shorter items are pushed down by alto - altoItem so every bottom edge lines up;
                // a 24 px button in a 40 px row starts 16 px lower.
                const int altoItem = std::min(alto, pieza.item->sizeHint().height());
                pieza.item->setGeometry(QRect(x, y + alto - altoItem, ancho, altoItem));
                x += ancho + espacioHorizontal_;
            }
        }
        // y advances when only measuring too, which keeps the returned height equal to the placed
        // one.
        y += alto;
        fila.clear();
    };

    int x = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        // sizeHint is clamped between min(minimum, available) and the available width. With 300 px
        // available, a hint of 350 and a minimum of 120, the item gets 300. A minimum wider than
        // the row also gives the full row.
        const int ancho = std::clamp(item->sizeHint().width(), std::min(item->minimumSize().width(), anchoDisponible),
                                     anchoDisponible);
        // Only a non-empty row is closed, so an item wider than the row is never left alone in an
        // empty row and still gets a row of its own.
        if (!fila.empty() && x + espacioHorizontal_ + ancho > anchoDisponible) {
            cerrarFila();
            x = 0;
        }
        x += (fila.empty() ? 0 : espacioHorizontal_) + ancho;
        fila.push_back({item, ancho});
    }
    cerrarFila();
    // The height is measured from the area's top, plus the top and bottom margins; with no visible
    // items it is the margins alone.
    return y - area.y() + contentsMargins().top() + contentsMargins().bottom();
}

} // namespace vellisca
