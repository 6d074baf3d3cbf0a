/*
 * Takes items off the front until none remain, recursing into nested layouts, so widgets at any
 * depth are detached, hidden and queued for deletion, and each layout item is freed.
 */
#include "shell/vaciar_disposicion.h"

#include <QLayout>
#include <QWidget>

namespace vellisca {

void vaciarDisposicion(QLayout* disposicion)
{
    while (QLayoutItem* item = disposicion->takeAt(0)) {
        if (QWidget* viejo = item->widget()) {
            viejo->hide();
            viejo->setParent(nullptr);
            viejo->deleteLater();
        } else if (QLayout* interior = item->layout()) {
            vaciarDisposicion(interior);
        }
        delete item;
    }
}

} // namespace vellisca
