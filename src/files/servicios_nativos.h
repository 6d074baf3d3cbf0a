#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <vector>

namespace vellisca {

// A line of a file dialog's type list: the label shown and its extensions (lower case, no dot).
struct FiltroArchivo {
    QString nombre;
    QStringList extensiones;
};

// What the platform operations need from the desktop: its dialogs, its opener and the window's full screen.
// The application gives the real ones; tests give a scripted stand-in.
class ServiciosNativos {
public:
    virtual ~ServiciosNativos() = default;

    // Absolute paths chosen in the open dialog, in the order chosen; empty when cancelled.
    virtual QStringList dialogoAbrir(const std::vector<FiltroArchivo>& filtros, bool varios) = 0;
    // The path chosen in the save dialog, or nothing when cancelled.
    virtual std::optional<QString> dialogoGuardar(const QString& nombreSugerido,
                                                  const std::vector<FiltroArchivo>& filtros) = 0;
    // Hand a file, a folder or an address to the system's default program. False when the system refuses.
    virtual bool abrirRuta(const QString& rutaAbsoluta) = 0;
    virtual bool abrirUrl(const QUrl& direccion) = 0;
    virtual bool pantallaCompleta() const = 0;
    virtual void establecerPantallaCompleta(bool activa) = 0;
};

} // namespace vellisca
