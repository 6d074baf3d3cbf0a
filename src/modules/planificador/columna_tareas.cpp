/*
 * A board column for one task state. It lays out a heading, a stack of cards and a trailing
 * stretch, and it accepts drops of task cards. The owner calls vaciar, then agregar for each card,
 * then terminar with the count, which sets the heading and the empty-column dash. A drop that
 * carries a card's id emits tareaSoltada with that id and this column's state, and leaves the
 * store change to whoever listens.
 */
#include "modules/planificador/columna_tareas.h"

#include "modules/planificador/tarjeta_tarea.h"
#include "shell/vaciar_disposicion.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QVBoxLayout>

namespace vellisca {

ColumnaTareas::ColumnaTareas(const QString& estado, const QString& titulo, QWidget* padre)
    : QFrame(padre), estado_(estado), titulo_(titulo)
{
    setProperty("clase", "columna-tareas");
    setAcceptDrops(true);
    setAccessibleName(titulo);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(10, 12, 10, 12);
    columna->setSpacing(10);
    cabeza_ = new QLabel(titulo);
    cabeza_->setProperty("clase", "titulo-tarjeta");
    columna->addWidget(cabeza_);
    tarjetas_ = new QVBoxLayout;
    tarjetas_->setSpacing(8);
    columna->addLayout(tarjetas_);
    // The stretch keeps the cards packed at the top however tall the column grows.
    columna->addStretch(1);
}

void ColumnaTareas::vaciar()
{
    vaciarDisposicion(tarjetas_);
}

void ColumnaTareas::agregar(QWidget* tarjeta)
{
    tarjetas_->addWidget(tarjeta);
}

void ColumnaTareas::terminar(int cantidad)
{
    // For example, title "Hecha" with 3 gives "Hecha  3", two spaces apart.
    cabeza_->setText(QStringLiteral("%1  %2").arg(titulo_).arg(cantidad));
    if (cantidad == 0) {
        // The dash goes into the card layout, so the next vaciar clears it along with the cards.
        auto* raya = new QLabel(QStringLiteral("—"));
        raya->setProperty("clase", "tenue");
        raya->setAlignment(Qt::AlignHCenter);
        tarjetas_->addWidget(raya);
    }
}

void ColumnaTareas::dragEnterEvent(QDragEnterEvent* evento)
{
    // Drags without the card MIME type are not accepted, so they never reach dropEvent.
    if (evento->mimeData()->hasFormat(TarjetaTarea::tipoArrastre))
        evento->acceptProposedAction();
}

void ColumnaTareas::dropEvent(QDropEvent* evento)
{
    const QString id = QString::fromUtf8(evento->mimeData()->data(TarjetaTarea::tipoArrastre));
    // An empty payload is ignored without accepting the drop.
    if (id.isEmpty())
        return;
    evento->acceptProposedAction();
    emit tareaSoltada(id, estado_);
}

} // namespace vellisca
