#pragma once

#include "base/tema.h"

#include <QString>

class QWidget;

namespace vellisca {

// The one style sheet of the window for a theme and a root font size. Widgets opt into a look with the
// dynamic property "clase" (tarjeta, aviso, pestana, …) and a few state properties (invalido, seleccionada).
QString hojaDeEstilo(NombreTema tema, double fuenteRaiz);

// The search box's own sheet, the same look as the window's sheet would give it.
QString hojaBuscador(NombreTema tema, double fuenteRaiz);

// Re-evaluates the style of a widget after one of its state properties changed.
void repulir(QWidget* widget);

} // namespace vellisca
