/*
 * Turns theme settings into concrete values. Each Rol indexes a table row holding the role's
 * settings name and its light and dark colour text, which colorRol and nombreRol read. Two parsers
 * turn stored setting text into the theme and size enums, falling back when the text is unknown.
 * tamanoFuenteRaiz derives the root font size from the size choice and the window width.
 */
#include "base/tema.h"

#include <algorithm>
#include <array>

namespace vellisca {

namespace {

// The enum's integer value is the row index, so tablaRoles must list its rows in exactly Rol's
// order.
struct ValoresRol {
    const char* nombre;
    const char* claro;
    const char* oscuro;
};

// In the order of Rol.
constexpr std::array<ValoresRol, cantidadRoles> tablaRoles{{
    {"fondo", "#f4f4f4", "#121212"},
    {"tarjeta", "#fff", "#1c1c1c"},
    {"lateral", "#fff", "#181818"},
    {"lateral-hover", "#f4f4f4", "#242424"},
    {"lateral-activo", "#fff3bf", "#3a3112"},
    {"borde", "#dedede", "#2e2e2e"},
    {"borde-fuerte", "#c9c9c9", "#404040"},
    {"texto", "#111", "#f2f2f2"},
    {"texto-2", "#4a4a4a", "#c4c4c4"},
    {"texto-3", "#767676", "#9a9a9a"},
    {"icono", "#111", "#f2f2f2"},
    {"oscuro", "#111", "#fad02c"},
    {"oscuro-texto", "#fff", "#111"},
    {"ok", "#1e7f46", "#1e7f46"},
    {"ok-suave", "#e4f4ea", "#15301f"},
    {"aviso", "#8a6100", "#fad02c"},
    {"aviso-suave", "#fff3bf", "#3a3112"},
    {"error", "#c4312a", "#c4312a"},
    {"error-suave", "#fde8e6", "#3d1a18"},
    {"info", "#3a3a3a", "#d0d0d0"},
    {"info-suave", "#efefef", "#2a2a2a"},
    {"enlace", "#111", "#fad02c"},
    {"amarillo", "#fad02c", "#fad02c"},
    {"amarillo-oscuro", "#e5b800", "#e5b800"},
    {"amarillo-texto", "#7a5d00", "#fad02c"},
    {"amarillo-suave", "#fff3bf", "#3a3112"},
    {"amarillo-tenue", "#fffae6", "#2a2410"},
}};

} // namespace

QColor colorRol(NombreTema tema, Rol rol)
{
    const ValoresRol& valores = tablaRoles[static_cast<int>(rol)];
    // The colour is parsed from its text on every call; nothing is cached.
    return QColor(QString::fromLatin1(tema == NombreTema::oscuro ? valores.oscuro : valores.claro));
}

QString nombreRol(Rol rol)
{
    return QString::fromLatin1(tablaRoles[static_cast<int>(rol)].nombre);
}

NombreTema leerNombreTema(const QString& texto)
{
    // This is an exact, case-sensitive comparison, so "Oscuro" gives the light theme.
    return texto == QLatin1String("oscuro") ? NombreTema::oscuro : NombreTema::claro;
}

TamanoInterfaz leerTamanoInterfaz(const QString& texto)
{
    if (texto == QLatin1String("compacto"))
        return TamanoInterfaz::compacto;
    if (texto == QLatin1String("grande"))
        return TamanoInterfaz::grande;
    return TamanoInterfaz::normal;
}

double tamanoFuenteRaiz(TamanoInterfaz tamano, double anchoVentana)
{
    switch (tamano) {
    // The compact size is fixed and ignores the window width.
    case TamanoInterfaz::compacto:
        return 14;
    case TamanoInterfaz::grande:
        // At a width of 2000 the result is 9 + 9 = 18. At 3000 it is 22.5, which is clamped to 20.
        return std::clamp(anchoVentana * 0.0045 + 9, 17.0, 20.0);
    case TamanoInterfaz::normal:
        break;
    }
    // For normal, a width of 1000 gives 11.5, which is raised to 15. A width of 2000 gives 16 as
    // it is. A width of 3000 gives 20.5, which is lowered to 18.
    return std::clamp(anchoVentana * 0.0045 + 7, 15.0, 18.0);
}

} // namespace vellisca
