#pragma once

#include "base/progreso.h"
#include "models/recurso.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace vellisca {

class Almacen;
class AlmacenArchivos;

// A file chosen to go into the library, with the category the user picked for it.
struct ArchivoPorAgregar {
    QString ruta;
    QString categoria;
};

// The chosen paths split by size, read from the file system before any byte of them is read.
struct RevisionTamanos {
    std::vector<QString> aceptadas;
    QStringList omitidas; // names of the files above the limit
};

struct ResultadoAgregar {
    int agregados = 0;
    int repetidos = 0; // already in the library, or earlier in the same batch
};

// An image of the library with its bytes, for the screens that place pictures.
struct ImagenBiblioteca {
    Recurso recurso;
    QByteArray bytes;
};

// The resource library over the store and the blob store: what its screen and the panels read and write.
class BibliotecaRecursos {
public:
    BibliotecaRecursos(Almacen& almacen, const AlmacenArchivos& archivos);

    // Every usable resource, normalised; records without a valid stored copy are left out.
    std::vector<Recurso> listar() const;
    std::optional<Recurso> obtener(const QString& id) const;
    // Writes the resource over its stored document, keeping fields this version does not know.
    void guardar(const Recurso& recurso) const;
    // To the trash; the stored copy stays.
    void quitar(const QString& id) const;

    static RevisionTamanos revisarTamanos(const QStringList& rutas);
    // Each file read once, hashed and copied into the blob store in the same pass; files whose content is
    // already known are skipped. The records are written together at the end: a failure or a cancel (through
    // `progreso`) writes none.
    ResultadoAgregar agregar(const std::vector<ArchivoPorAgregar>& archivos, const QString& etiquetas,
                             const Progreso& progreso = {}) const;

    // The stored copy of a resource; nothing when it is missing.
    std::optional<QByteArray> leerCopia(const Recurso& recurso) const;
    // The image resources (by extension) whose copy is present, in the library's order, with their bytes.
    std::vector<ImagenBiblioteca> imagenes() const;

private:
    Almacen& almacen_;
    const AlmacenArchivos& archivos_;
};

} // namespace vellisca
