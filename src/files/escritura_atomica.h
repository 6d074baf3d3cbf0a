#pragma once

#include "base/progreso.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace vellisca {

// Writes the whole file or nothing: the old contents stay until the new ones are complete on disk.
// Throws Error with a Spanish message when the file cannot be written.
void escribirArchivoAtomico(const QString& ruta, const QByteArray& contenido);
// The same for contents written in pieces by `escritor`; if it throws, nothing is left behind and the exception
// goes on.
void escribirArchivoAtomico(const QString& ruta, const std::function<void(QIODevice& destino)>& escritor);
// Writes all of `datos` to `destino`, or throws Error.
void escribirTodo(QIODevice& destino, QByteArrayView datos);
// Copies `origen` to `destino` in pieces, so a large file never sits in memory; a failed read or write throws.
void copiarTodo(QIODevice& origen, QIODevice& destino);
// The same, saying how far it has gone (out of the source's size) and stopping when asked.
void copiarTodo(QIODevice& origen, QIODevice& destino, const Progreso& progreso);

} // namespace vellisca
