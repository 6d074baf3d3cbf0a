#pragma once

#include <QString>

class QWidget;

namespace vellisca {

// Copies a stored file to where the user chose, on a worker with progress and "Cancelar": in pieces, through a
// temporary file, so a 200 MB file neither freezes the window nor sits in memory, and a failure or a cancel leaves
// any file that was there untouched. Says "Copia guardada." or why it failed.
void guardarCopiaConProgreso(QWidget* padre, const QString& origen, const QString& destino);

} // namespace vellisca
