#pragma once

#include <QFileDevice>
#include <QString>

namespace vellisca {

// What was being done when the system refused: the same refusal reads differently for a file being read and for
// one being written.
enum class AccesoArchivo { lectura, escritura };

// Turns what the system or a library reports into a Spanish sentence that says what happened and what to do.
// The library's own text (English, and often "Unknown error") never reaches the student alone.
namespace fallo_sistema {

// From an errno value, about `ruta` (may be empty).
QString desdeErrno(int numero, const QString& ruta, AccesoArchivo acceso);

// From Qt's report on a file plus errno read right after the failed call. Qt's codes are coarse (a full disk
// and a missing folder are both a write error), so errno decides when it names a known cause.
QString desdeArchivo(QFileDevice::FileError error, int numero, const QString& ruta, AccesoArchivo acceso);
QString desdeArchivo(const QFileDevice& archivo, int numero, AccesoArchivo acceso);
// Files as above; any other device keeps its own text, which is ours or Qt's already translated one.
QString desdeDispositivo(const QIODevice& dispositivo, int numero, AccesoArchivo acceso);

// From an SQLite result code (primary or extended), the errno SQLite saw (0 when none), the database file and
// SQLite's own message, which is kept only as a detail of causes that have no sentence of their own.
QString desdeSqlite(int codigo, int numero, const QString& ruta, const QString& detalle);

} // namespace fallo_sistema

} // namespace vellisca
