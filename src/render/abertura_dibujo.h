#pragma once

#include "models/elemento_dibujo.h"

#include <vector>

class QPainter;

namespace vellisca {

// Doors and windows: the cut-out in the paper colour (all but the high window), the jambs, and the kind's symbol.
// `muros` are the document's elements: an opening is drawn even when its wall's layer is hidden.
class AberturaDibujo {
public:
    static void dibujar(QPainter& pintor, const ElementoDibujo& abertura, const std::vector<ElementoDibujo>& muros,
                        double m);
};

inline void dibujarAbertura(QPainter& pintor, const ElementoDibujo& abertura,
                            const std::vector<ElementoDibujo>& muros, double m)
{
    AberturaDibujo::dibujar(pintor, abertura, muros, m);
}

} // namespace vellisca
