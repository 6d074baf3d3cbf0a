/*
 * Undo and redo for annotated plans as two stacks of annotation-and-layer snapshots: registrar
 * pushes the replaced state and empties redo, while deshacer and rehacer move the state they are
 * handed onto the opposite stack, so callers must pass the present state each time.
 */
#include "modules/paint/modelo/historial_anotacion.h"

namespace vellisca {

void HistorialAnotacion::registrar(EstadoAnotaciones antes)
{
    atras_.push_back(std::move(antes));
    // Past 100 steps the oldest snapshot is dropped from the front.
    while (atras_.size() > profundidad)
        atras_.pop_front();
    adelante_.clear();
}

std::optional<EstadoAnotaciones> HistorialAnotacion::deshacer(EstadoAnotaciones actual)
{
    if (atras_.empty())
        return std::nullopt;
    EstadoAnotaciones previo = std::move(atras_.back());
    atras_.pop_back();
    adelante_.push_back(std::move(actual));
    return previo;
}

std::optional<EstadoAnotaciones> HistorialAnotacion::rehacer(EstadoAnotaciones actual)
{
    if (adelante_.empty())
        return std::nullopt;
    EstadoAnotaciones siguiente = std::move(adelante_.back());
    adelante_.pop_back();
    atras_.push_back(std::move(actual));
    return siguiente;
}

void HistorialAnotacion::limpiar()
{
    atras_.clear();
    adelante_.clear();
}

} // namespace vellisca
