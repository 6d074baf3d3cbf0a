#pragma once

#include "models/proyecto.h"
#include "store/registro_almacenado.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace vellisca {

// The projects as the store keeps them, their tasks, the files imported into them and the annotated plans they
// can link. Failures throw Error with the message for the user.

// Every project, normalised, newest `actualizado` first.
std::vector<RegistroAlmacenado> listarProyectos();
std::optional<RegistroAlmacenado> leerProyecto(const QString& id);
// Returns the record's new `actualizado`.
QString guardarProyecto(const QString& id, const nlohmann::ordered_json& documento);
// From the new-project form (its name, category, delivery date and description), already validated; returns the
// new id.
QString crearProyecto(const Proyecto& formulario);
// The project and its tasks go to the trash together; its files and plans stay.
void eliminarProyecto(const QString& id);
// A recent visit of kind `proyecto`; a failure is ignored.
void registrarVisitaProyecto(const QString& id, const QString& nombre);

// The project's tasks, normalised, oldest `creado` first.
std::vector<RegistroAlmacenado> tareasDeProyecto(const QString& proyectoId);
// An empty id makes a new `tarea-` one; returns the id used.
QString guardarTarea(const QString& id, const nlohmann::ordered_json& tarea);
void eliminarTarea(const QString& id);

// Imports a file into the stored files and gives its project entry (id, nombre, tipo, tamano, agregado).
// The size limit is checked before anything is read; the file is read once, in pieces.
nlohmann::ordered_json agregarArchivo(const QString& ruta, const QString& nombre);
// The same for bytes already in memory (an export the program made).
nlohmann::ordered_json agregarArchivo(const QString& nombre, const QByteArray& bytes);
// The stored bytes of a project file.
QByteArray leerArchivoProyecto(const QString& id);

// Every annotated plan as stored, newest first.
std::vector<RegistroAlmacenado> listarPlanos();

} // namespace vellisca
