#pragma once

#include "models/dibujo.h"

namespace vellisca {

// The chosen layer for new elements that follows each kind's own layer.
inline const QString capaAutomatica = QStringLiteral("auto");

// How many elements sit on the layer.
int elementosEnCapa(const Dibujo& dibujo, const QString& capaId);

// A visible, unlocked "Capa {n + 1}" on top, with an id no layer uses yet. Its id in `nuevaId`.
Dibujo nuevaCapa(const Dibujo& dibujo, QString* nuevaId = nullptr);

// Removes the layer with its elements and the openings of the walls removed with it. Throws Error "El dibujo
// necesita al menos una capa." for the last layer.
Dibujo eliminarCapa(const Dibujo& dibujo, const QString& capaId);

// What the chosen layer becomes once `eliminada` is gone.
QString capaElegidaTrasEliminar(const QString& elegida, const QString& eliminada);

// Swaps the layer with its neighbour: +1 raises it (drawn later, on top), −1 lowers it. Unchanged at the ends.
Dibujo moverCapa(const Dibujo& dibujo, const QString& capaId, int sentido);

} // namespace vellisca
