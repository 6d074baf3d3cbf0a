/*
 * A selectable, word-wrapped plain-text label for formulas. The list form joins its lines with
 * newlines, and any markup in them shows literally.
 */
#include "shell/cuadro_formula.h"

namespace vellisca {

CuadroFormula::CuadroFormula(const QString& texto, QWidget* padre) : QLabel(texto, padre)
{
    setProperty("clase", "formula");
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

CuadroFormula::CuadroFormula(const QStringList& lineas, QWidget* padre) : CuadroFormula(lineas.join(u'\n'), padre)
{
}

} // namespace vellisca
