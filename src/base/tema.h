#pragma once

#include <QColor>
#include <QString>

namespace vellisca {

enum class NombreTema { claro, oscuro };
enum class TamanoInterfaz { compacto, normal, grande };

// Colour roles of the interface; every colour on screen comes from one of them.
enum class Rol {
    fondo,          // page background
    tarjeta,        // cards, top bar, dialogs
    lateral,        // sidebar
    lateralHover,
    lateralActivo,  // active sidebar entry
    borde,
    bordeFuerte,
    texto,
    texto2,
    texto3,
    icono,
    oscuro,         // toast background
    oscuroTexto,
    ok,
    okSuave,
    aviso,
    avisoSuave,
    error,
    errorSuave,
    info,
    infoSuave,
    enlace,
    amarillo,       // brand yellow
    amarilloOscuro,
    amarilloTexto,
    amarilloSuave,
    amarilloTenue,
};
inline constexpr int cantidadRoles = static_cast<int>(Rol::amarilloTenue) + 1;

// The value of a role in a theme.
QColor colorRol(NombreTema tema, Rol rol);

// The role's name as the settings and style code know it ("texto-2", "oscuro-texto", …).
QString nombreRol(Rol rol);

NombreTema leerNombreTema(const QString& texto);        // anything but "oscuro" is the light theme
TamanoInterfaz leerTamanoInterfaz(const QString& texto); // anything unknown is "normal"

// Root font size in pixels, from which every size of the interface follows.
double tamanoFuenteRaiz(TamanoInterfaz tamano, double anchoVentana);
inline constexpr double fuenteRaizInicial = 15.0; // before the settings are applied

inline constexpr int radioTarjeta = 14;
inline constexpr int radioControl = 9;
inline constexpr double alturaLinea = 1.45;

} // namespace vellisca
