#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>

#include <optional>

namespace vellisca {

// Where the window was when it closed; kept in .window-state.json in the data folder.
struct EstadoVentana {
    QRect geometria; // inner area, in its normal (not maximised) state
    bool maximizada = false;
    bool pantallaCompleta = false;

    friend bool operator==(const EstadoVentana&, const EstadoVentana&) = default;
};

inline constexpr const char* archivoEstadoVentana = ".window-state.json";

// Nothing for a text that is not a complete, sensible state.
std::optional<EstadoVentana> leerEstadoVentana(const QByteArray& json);
QByteArray escribirEstadoVentana(const EstadoVentana& estado);

// A window is reachable when a good part of it lies on one of the screens.
bool estaEnPantalla(const QRect& geometria, const QList<QRect>& pantallas);

} // namespace vellisca
