#pragma once

#include "base/progreso.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>

class QIODevice;

namespace vellisca {

// A project package (`.veproyecto`): one JSON object carrying a project with its files (in Base64), its
// annotated plans and its tasks from one computer to another.
namespace paqueteProyecto {

inline const QString formato = QStringLiteral("vellisca-proyecto");
inline constexpr int version = 1;
inline const QString extension = QStringLiteral("veproyecto");
inline const QString nombreFiltro = QStringLiteral("Proyecto Vellisca");

} // namespace paqueteProyecto

// What an export of one project will write, gathered from the store before anything is written.
struct PaqueteProyecto {
    QString nombre;
    QStringList faltan;            // files and plans left out, as the user reads them
    nlohmann::ordered_json proyecto; // files and plans reduced to those included
    nlohmann::ordered_json tareas;
    nlohmann::ordered_json planos; // identifier → normalised plan
    QStringList archivos;          // content identifiers, each once, in the project's order
    qint64 bytesArchivos = 0;
};

// Reads the project, its files' presence, its plans and its tasks. Throws Error when the project is gone or a
// plan cannot be read.
PaqueteProyecto prepararExportacion(const QString& id);
// Writes the package as compact JSON, each file streamed from the stored files in pieces.
void escribirPaquete(const PaqueteProyecto& paquete, QIODevice& destino, const Progreso& progreso = {});

struct ProyectoExportado {
    QString nombre;
    QByteArray texto;
    QStringList faltan;
};

// The whole package in memory: for small projects and tests; screens write big ones with escribirPaquete.
ProyectoExportado exportarProyecto(const QString& id);

// Imports a package as a new project and returns its id. The package is read once, front to back: each file is
// decoded from its Base64 into a temporary file beside the stored ones as it is read, so memory does not grow
// with the package. Every check and the reading of every plan happen before anything becomes visible; then the
// files move under their identifiers and the records are written in one store transaction, so a package that
// fails leaves nothing behind. Progress counts the bytes of the package read.
QString importarProyecto(const QByteArray& texto, const Progreso& progreso = {});
// The same from a file.
QString importarProyectoDeArchivo(const QString& ruta, const Progreso& progreso = {});

// The suggested file name of a project's package.
QString nombreArchivoPaquete(const QString& nombreProyecto);

} // namespace vellisca
