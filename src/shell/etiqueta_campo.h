#pragma once

class QLabel;
class QString;
class QWidget;

namespace vellisca {

// The label above a form field, in the field-label style. Given the field, it is linked to it (a click or its
// mnemonic focuses the field), and a field that has no accessible name yet takes the label's text.
QLabel* etiquetaCampo(const QString& texto, QWidget* campo = nullptr);

// The line under a field that reports what is wrong with it: in the error colour, wrapping, hidden until it has
// something to say.
QLabel* mensajeCampo();

} // namespace vellisca
