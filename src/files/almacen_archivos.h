#pragma once

#include "base/progreso.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;

namespace vellisca {

// The bytes of every imported picture, PDF and resource, kept once per content under its identifier in the
// data folder's `archivos`. Content is never removed or rewritten.
class AlmacenArchivos {
public:
    explicit AlmacenArchivos(const QString& carpetaDatos);

    // One or more ASCII letters, digits, '_', '.' or '-', and not "." or "..": a plain name inside `archivos`.
    static bool esIdentificadorValido(const QString& id);

    // Stores the bytes under the identifier unless content is already there. Throws Error with
    // "Identificador de archivo no válido." for a refused identifier (nothing is written), or when writing fails.
    void guardarContenido(const QString& id, const QByteArray& bytes) const;
    // Stores what the writer produces under the identifier, unless content is already there (the writer is then
    // not called); the file appears only once it is complete. The caller vouches that the bytes are the ones
    // the identifier names. True when new content was written.
    bool guardarContenidoDesde(const QString& id, const std::function<void(QIODevice& destino)>& escritor) const;
    // Copies a file into the store, reading it once in pieces: memory does not grow with its size. Returns its
    // content identifier. Throws Error when it cannot be read or written; `progreso` hears the bytes copied and
    // may stop the copy (OperacionCancelada), which then leaves nothing behind.
    QString guardarArchivo(const QString& rutaOrigen, const Progreso& progreso = {}) const;
    // Removes content that an operation has just written and nothing refers to yet, because that operation
    // failed afterwards. Never for content that may already be in use.
    void descartarContenido(const QString& id) const;
    // The stored bytes, or nothing when there is no such content (a refused identifier included).
    std::optional<QByteArray> leerContenido(const QString& id) const;
    bool existeContenido(const QString& id) const;

    QString carpeta() const { return carpeta_; }
    QString rutaContenido(const QString& id) const;

private:
    void crearCarpeta() const;
    QString carpeta_;
};

} // namespace vellisca
