/*
 * Runs the resource library: each record sits in the store's library collection, and its file
 * content sits in the blob store under a content id. listar and obtener read records and normalise
 * them, while guardar and quitar write or trash them. agregar copies every file into the blob
 * store first, then writes all the new records in one transaction at the end; it uses listar to
 * find contents already present. leerCopia and imagenes read contents back, and only for ids
 * shaped like content ids.
 */
#include "models/biblioteca_recursos.h"

#include "files/almacen_archivos.h"
#include "files/id_contenido.h"
#include "store/almacen.h"
#include "store/colecciones.h"
#include "store/identificadores.h"

#include <QFileInfo>

#include <set>

namespace vellisca {

BibliotecaRecursos::BibliotecaRecursos(Almacen& almacen, const AlmacenArchivos& archivos)
    : almacen_(almacen), archivos_(archivos)
{
}

std::vector<Recurso> BibliotecaRecursos::listar() const
{
    std::vector<Recurso> recursos;
    // normalizarRecurso rejects some records, so the list can be shorter than the collection.
    for (const auto& registro : almacen_.listar(colecciones::biblioteca))
        if (auto r = normalizarRecurso(registro.datos, registro.id))
            recursos.push_back(std::move(*r));
    return recursos;
}

std::optional<Recurso> BibliotecaRecursos::obtener(const QString& id) const
{
    const auto registro = almacen_.obtener(colecciones::biblioteca, id);
    if (!registro)
        return std::nullopt;
    return normalizarRecurso(registro->datos, registro->id);
}

void BibliotecaRecursos::guardar(const Recurso& recurso) const
{
    const auto registro = almacen_.obtener(colecciones::biblioteca, recurso.id);
    // When a document already exists, aplicarA lays the resource over it; otherwise the full aJson
    // document is written.
    almacen_.guardar(colecciones::biblioteca, recurso.id,
                     registro ? recurso.aplicarA(registro->datos) : recurso.aJson());
}

void BibliotecaRecursos::quitar(const QString& id) const
{
    almacen_.eliminar(colecciones::biblioteca, id);
}

RevisionTamanos BibliotecaRecursos::revisarTamanos(const QStringList& rutas)
{
    RevisionTamanos revision;
    for (const QString& ruta : rutas) {
        const QFileInfo info(ruta);
        // The size comes from file metadata only; a file exactly at the limit is accepted.
        if (info.size() > recurso::tamanoMaximo)
            revision.omitidas.append(info.fileName());
        else
            revision.aceptadas.push_back(ruta);
    }
    return revision;
}

ResultadoAgregar BibliotecaRecursos::agregar(const std::vector<ArchivoPorAgregar>& archivos,
                                             const QString& etiquetas, const Progreso& progreso) const
{
    // Every content id already in the library; the loop below also adds each new id, so a second
    // copy within the same batch counts as repeated.
    std::set<QString> conocidos;
    for (const Recurso& r : listar())
        conocidos.insert(r.archivo.id);

    qint64 total = 0;
    for (const auto& archivo : archivos)
        total += std::max<qint64>(QFileInfo(archivo.ruta).size(), 0);
    const QStringList comunes = leerEtiquetas(etiquetas);

    ResultadoAgregar resultado;
    std::vector<Recurso> nuevos;
    qint64 antes = 0;
    for (const auto& archivo : archivos) {
        // Turns one file's progress into progress over the batch. With files of 100 and 50 bytes
        // (total 150), 30 bytes into the second reports (130, 150). The total is raised if the
        // bytes done ever exceed it. With no callback it returns true.
        const Progreso parcial = [&](qint64 hecho, qint64) {
            return !progreso || progreso(std::min(antes + hecho, std::max(total, antes + hecho)),
                                         std::max(total, antes + hecho));
        };
        const QString id = archivos_.guardarArchivo(archivo.ruta, parcial);
        const QFileInfo info(archivo.ruta);
        antes += std::max<qint64>(info.size(), 0);
        // The file was still copied above; only its record is skipped.
        if (!conocidos.insert(id).second) {
            ++resultado.repetidos;
            continue;
        }
        Recurso r;
        r.id = idElemento(QStringLiteral("rec"));
        // A name like ".gitignore" has an empty complete base name, so the whole file name is
        // used.
        r.nombre = info.completeBaseName().isEmpty() ? info.fileName() : info.completeBaseName();
        r.categoria = recurso::esCategoria(archivo.categoria) ? archivo.categoria : categoriaSugerida(info.fileName());
        r.etiquetas = comunes;
        // The size is taken from the stored copy, not from the source file.
        r.archivo = {id, info.fileName(), QFileInfo(archivos_.rutaContenido(id)).size(), extensionDe(info.fileName())};
        r.agregado = ahora();
        nuevos.push_back(std::move(r));
    }
    // The records are written only after all files are copied, in a single transaction.
    almacen_.enTransaccion([&] {
        for (const Recurso& r : nuevos)
            almacen_.guardar(colecciones::biblioteca, r.id, r.aJson());
    });
    resultado.agregados = static_cast<int>(nuevos.size());
    return resultado;
}

std::optional<QByteArray> BibliotecaRecursos::leerCopia(const Recurso& recurso) const
{
    // An id without the content-id form never reaches the blob store.
    if (!esIdContenido(recurso.archivo.id))
        return std::nullopt;
    return archivos_.leerContenido(recurso.archivo.id);
}

std::vector<ImagenBiblioteca> BibliotecaRecursos::imagenes() const
{
    std::vector<ImagenBiblioteca> resultado;
    // Each entry comes from a fresh listing, so it can be moved into the result.
    for (Recurso& r : listar()) {
        if (!esExtensionImagen(r.archivo.extension))
            continue;
        if (auto bytes = leerCopia(r))
            resultado.push_back({std::move(r), std::move(*bytes)});
    }
    return resultado;
}

} // namespace vellisca
