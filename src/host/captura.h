#pragma once

#include <QSize>
#include <QString>

class QWidget;

namespace vellisca {

// Draws the window off screen at the given size, once its layouts have settled, with the dialogs and lists open
// over it, and writes it as PNG. Throws Error when the file cannot be written.
void capturarVentana(QWidget& ventana, const QSize& tamano, const QString& archivo);

} // namespace vellisca
