/*
 * Wraps the current document store for projects and their tasks, and the file store for project
 * attachments. Reads run each document through normalizarProyecto or a Tarea round trip, so
 * screens see repaired data, while writes store the document they are given. Deleting a project
 * removes its tasks inside one store transaction. File imports check the size limit first, store
 * the bytes under a content identifier and return the JSON entry a project keeps for the file.
 */
#include "models/repositorio_proyectos.h"

#include "base/campos_json.h"
#include "base/error.h"
#include "files/almacen_archivos.h"
#include "files/id_contenido.h"
#include "files/plataforma_actual.h"
#include "files/tipo_archivo.h"
#include "models/proyecto.h"
#include "models/tarea.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/colecciones.h"
#include "store/identificadores.h"
#include "store/recientes.h"

#include <QFileInfo>

#include <algorithm>

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace {

// A type the file classifier calls no-compatible is recorded as otro, and agregado is the moment
// of the import.
Json entradaArchivo(const QString& id, const QString& nombre, qint64 tamano)
{
    const QString tipo = tipoArchivo(nombre);
    return Json{{"id", id.toStdString()},
                {"nombre", nombre.toStdString()},
                {"tipo", (tipo == QLatin1String("no-compatible") ? QStringLiteral("otro") : tipo).toStdString()},
                {"tamano", tamano},
                {"agregado", ahora().toStdString()}};
}

Error demasiadoGrande(const QString& nombre)
{
    return Error(QStringLiteral("«%1» supera el máximo de 200 MB por archivo.").arg(nombre));
}

} // namespace

std::vector<RegistroAlmacenado> listarProyectos()
{
    std::vector<RegistroAlmacenado> registros = almacen().listar(colecciones::proyectos);
    for (RegistroAlmacenado& registro : registros)
        registro.datos = normalizarProyecto(registro.datos);
    return registros;
}

std::optional<RegistroAlmacenado> leerProyecto(const QString& id)
{
    auto registro = almacen().obtener(colecciones::proyectos, id);
    if (registro)
        registro->datos = normalizarProyecto(registro->datos);
    return registro;
}

QString guardarProyecto(const QString& id, const Json& documento)
{
    return almacen().guardar(colecciones::proyectos, id, documento).actualizado;
}

QString crearProyecto(const Proyecto& formulario)
{
    // Only the trimmed text fields and the delivery date are copied, so any other field the form
    // carries is dropped.
    const QString id = nuevoIdAlmacen(QStringLiteral("proyecto-"));
    Proyecto nuevo;
    nuevo.nombre = formulario.nombre.trimmed();
    nuevo.descripcion = formulario.descripcion.trimmed();
    nuevo.entrega = formulario.entrega;
    nuevo.categoria = formulario.categoria.trimmed();
    almacen().guardar(colecciones::proyectos, id, nuevo.aJson());
    return id;
}

void eliminarProyecto(const QString& id)
{
    Almacen& almacenActual = almacen();
    // The project never goes without its tasks, nor the tasks without it.
    almacenActual.enTransaccion([&] {
        // The task list is gathered in full before any deletion, so removing records does not
        // disturb the loop.
        for (const RegistroAlmacenado& tarea : tareasDeProyecto(id))
            almacenActual.eliminar(colecciones::tareas, tarea.id);
        almacenActual.eliminar(colecciones::proyectos, id);
    });
}

void registrarVisitaProyecto(const QString& id, const QString& nombre)
{
    registrarReciente({nombre, QStringLiteral("proyectos"), QStringLiteral("p"), id, QStringLiteral("proyecto")});
}

std::vector<RegistroAlmacenado> tareasDeProyecto(const QString& proyectoId)
{
    std::vector<RegistroAlmacenado> tareas;
    for (RegistroAlmacenado& registro : almacen().listar(colecciones::tareas)) {
        // Every task is read through Tarea, so both the project link compared here and the stored
        // form returned are normalised.
        const Tarea tarea = Tarea::desdeJson(registro.datos);
        if (tarea.proyectoId == proyectoId) {
            registro.datos = tarea.aJson();
            tareas.push_back(std::move(registro));
        }
    }
    // The store lists newest first; turned around, tasks made within the same millisecond keep the order they
    // were made in.
    std::reverse(tareas.begin(), tareas.end());
    std::stable_sort(tareas.begin(), tareas.end(),
                     [](const RegistroAlmacenado& a, const RegistroAlmacenado& b) { return a.creado < b.creado; });
    return tareas;
}

QString guardarTarea(const QString& id, const Json& tarea)
{
    const QString usado = id.isEmpty() ? nuevoIdAlmacen(QStringLiteral("tarea-")) : id;
    almacen().guardar(colecciones::tareas, usado, tarea);
    return usado;
}

void eliminarTarea(const QString& id)
{
    almacen().eliminar(colecciones::tareas, id);
}

Json agregarArchivo(const QString& ruta, const QString& nombre)
{
    const QFileInfo informacion(ruta);
    // Only the size on disk is checked here, so nothing is read from a file that is too large.
    if (informacion.size() > proyecto::maximoArchivo)
        throw demasiadoGrande(nombre);
    const AlmacenArchivos archivos = almacenArchivos();
    const QString id = archivos.guardarArchivo(ruta);
    // The size comes from the stored copy rather than the source path, so it reflects what
    // guardarArchivo kept.
    return entradaArchivo(id, nombre, QFileInfo(archivos.rutaContenido(id)).size());
}

Json agregarArchivo(const QString& nombre, const QByteArray& bytes)
{
    if (bytes.size() > proyecto::maximoArchivo)
        throw demasiadoGrande(nombre);
    // The identifier is computed from the bytes before they are stored, and the entry's size is
    // the buffer's own size.
    const QString id = idContenido(bytes);
    almacenArchivos().guardarContenido(id, bytes);
    return entradaArchivo(id, nombre, bytes.size());
}

QByteArray leerArchivoProyecto(const QString& id)
{
    // Identifiers come from documents that may have been imported: only a content identifier reaches the disk.
    const auto bytes = esIdContenido(id) ? almacenArchivos().leerContenido(id) : std::nullopt;
    // A malformed id and a missing copy both end in the same error for the user.
    if (!bytes)
        throw Error(QStringLiteral("Falta la copia del archivo en la carpeta de datos."));
    return *bytes;
}

std::vector<RegistroAlmacenado> listarPlanos()
{
    // Returned as stored, without any normaliser.
    return almacen().listar(colecciones::paint);
}

} // namespace vellisca
