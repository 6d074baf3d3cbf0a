/*
 * Styles the label as a formula box: wrapped plain text that can be selected with the mouse but
 * not edited.
 */
#include "modules/calculadoras/cuadro_formula.h"

namespace vellisca {

CuadroFormula::CuadroFormula(const QString& texto, QWidget* padre) : QLabel(texto, padre)
{
    setProperty("clase", "formula");
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

} // namespace vellisca
