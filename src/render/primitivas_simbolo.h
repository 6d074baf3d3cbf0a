#pragma once

#include "models/catalogo_simbolos.h"

#include <QColor>

#include <vector>

class QPainter;

namespace vellisca {

// The colours and weight a symbol is painted with; the weight is in the painter's units (metres on a sheet).
struct EstiloPrimitivas {
    QColor tinta = QColor(0x11, 0x11, 0x11);
    QColor relleno = Qt::white; // the element's fill colour (`color` in the recipes)
    QColor papel = Qt::white;   // `fondo`
    double grosorBase = 0.01;
};

// Paints the list in order: each primitive is filled when it has a fill, then stroked in ink (text is only
// filled, arcs only stroked). The painter's transform is the symbol's frame; its pen and brush are left as found.
void dibujarPrimitivas(QPainter& pintor, const std::vector<Primitiva>& primitivas, const EstiloPrimitivas& estilo);
// The entry's recipe at that width and depth, in metres.
void dibujarPrimitivas(QPainter& pintor, const EntradaCatalogo& entrada, double ancho, double largo,
                       const EstiloPrimitivas& estilo);
// The same by id; false, with nothing painted, when the catalogue does not know the id.
bool dibujarPrimitivas(QPainter& pintor, const QString& id, double ancho, double largo, const EstiloPrimitivas& estilo);

} // namespace vellisca
