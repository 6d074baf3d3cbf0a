#pragma once

#include "models/geometria_dibujo.h"

#include <vector>

namespace vellisca {

// The wall's outline with mitred ends where exactly one other wall ends at the same point (within a millimetre)
// at an angle; T-junctions, crossings, collinear walls and very sharp angles keep the square end. Corners: left
// at the start, left at the end, right at the end, right at the start. Only walls among `muros` count.
Cuadrilatero contornoMuroUnido(const ElementoDibujo& muro, const std::vector<ElementoDibujo>& muros);

// The same with the joining walls given as pointers (the renderer's list), skipping `muro` itself.
Cuadrilatero contornoMuroUnido(const ElementoDibujo& muro, const std::vector<const ElementoDibujo*>& muros);

} // namespace vellisca
