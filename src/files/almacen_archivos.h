#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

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
    // The stored bytes, or nothing when there is no such content (a refused identifier included).
    std::optional<QByteArray> leerContenido(const QString& id) const;
    bool existeContenido(const QString& id) const;

    QString carpeta() const { return carpeta_; }
    QString rutaContenido(const QString& id) const;

private:
    QString carpeta_;
};

} // namespace vellisca
