#pragma once

#include "files/servicios_nativos.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace vellisca {

struct ArchivoElegido {
    QString nombre; // last piece of the path
    QByteArray bytes;
    QString ruta; // absolute
};

// The operations modules use to reach the desktop: pick and save files, open things with the system, the data
// folder, full screen and the version. Failures throw Error with a Spanish message; a cancelled dialog is
// not a failure.
class Plataforma {
public:
    Plataforma(const QString& carpetaDatos, ServiciosNativos& servicios);

    std::optional<ArchivoElegido> elegirArchivo(const std::vector<FiltroArchivo>& filtros);
    std::vector<ArchivoElegido> elegirArchivos(const std::vector<FiltroArchivo>& filtros);
    // Only the chosen paths, for files that are read later in pieces (they may be large). Empty when cancelled.
    QStringList elegirRutas(const std::vector<FiltroArchivo>& filtros, bool varios);
    // Only the path chosen in the save dialog, for a file written later in pieces; nothing when cancelled.
    std::optional<QString> elegirRutaGuardar(const QString& nombreSugerido, const std::vector<FiltroArchivo>& filtros);
    // Writes the whole file or nothing, replacing one that is there. The path written, or nothing when cancelled.
    std::optional<QString> guardarArchivo(const QString& nombreSugerido, const QByteArray& contenido,
                                          const std::vector<FiltroArchivo>& filtros);
    // Text is written as UTF-8.
    std::optional<QString> guardarArchivo(const QString& nombreSugerido, const QString& contenido,
                                          const std::vector<FiltroArchivo>& filtros);

    QString carpetaDatos() const { return carpetaDatos_; }
    void abrirCarpetaDatos();
    // Copies the bytes to the data folder's `abiertos` under the name (its last piece only), opens the copy with
    // the system's default program and returns the copy's path.
    QString abrirConSistema(const QByteArray& bytes, const QString& nombre);
    // The two halves of that, for a large file copied elsewhere in pieces: where the working copy of `nombre` goes
    // (its last piece only, inside `abiertos`), and opening a path there with the system's default program.
    QString rutaCopiaDeTrabajo(const QString& nombre) const;
    void abrirCopiaDeTrabajo(const QString& ruta);
    // Only http, https and mailto addresses reach the system; anything else is refused.
    void abrirEnlace(const QString& direccion);
    bool alternarPantallaCompleta();
    QString versionAplicacion() const;

    // The address as it would be handed to the system, or nothing when it is not one we open.
    static std::optional<QUrl> enlacePermitido(const QString& direccion);
    // The last piece of a path, split at both '/' and '\'.
    static QString nombreDeRuta(const QString& ruta);

private:
    ArchivoElegido leerElegido(const QString& ruta) const;

    QString carpetaDatos_;
    ServiciosNativos& servicios_;
};

} // namespace vellisca
