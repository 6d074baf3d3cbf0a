/*
 * Whole-document undo and redo stacks; registrar may fold an edit into the previous step, and each
 * undo or redo clears the stored key so the next edit opens a new step.
 */
#include "modules/paint/modelo/historial_dibujo.h"

namespace vellisca {

void HistorialDibujo::registrar(const Dibujo& anterior, const QString& clave, qint64 ahoraMs)
{
    // Timing runs from the previous call, not the step's start, because ultimo_ updates even when
    // merging: nudges at 0, 1000 and 2200 ms make one step.
    const bool fusiona = !clave.isEmpty() && clave == clave_ && ahoraMs - ultimo_ < fusionMs && !atras_.empty();
    clave_ = clave;
    ultimo_ = ahoraMs;
    if (fusiona)
        return;
    atras_.push_back(anterior);
    while (atras_.size() > static_cast<size_t>(maximo))
        atras_.pop_front();
    adelante_.clear();
}

std::optional<Dibujo> HistorialDibujo::deshacer(const Dibujo& actual)
{
    if (atras_.empty())
        return std::nullopt;
    Dibujo previo = std::move(atras_.back());
    atras_.pop_back();
    // The redo deque is used front-first: undo pushes to the front and redo takes from the front.
    adelante_.push_front(actual);
    clave_.clear();
    return previo;
}

std::optional<Dibujo> HistorialDibujo::rehacer(const Dibujo& actual)
{
    if (adelante_.empty())
        return std::nullopt;
    Dibujo siguiente = std::move(adelante_.front());
    adelante_.pop_front();
    atras_.push_back(actual);
    clave_.clear();
    return siguiente;
}

} // namespace vellisca
