#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace vellisca {

// Copies a stored file to where the user chose, on a worker with progress and "Cancelar": in pieces, through a
// temporary file, so a 200 MB file neither freezes the window nor sits in memory, and a failure or a cancel leaves
// any file that was there untouched. Says "Copia guardada." or why it failed.
void guardarCopiaConProgreso(QWidget* padre, const QString& origen, const QString& destino);

// The same copy with its own title; `alTerminar` gets the failure's message, or an empty one when the copy is
// whole. Nothing is called after a cancel.
void copiarConProgreso(QWidget* padre, const QString& titulo, const QString& origen, const QString& destino,
                       std::function<void(const QString& error)> alTerminar);

} // namespace vellisca
