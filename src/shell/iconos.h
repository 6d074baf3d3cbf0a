#pragma once

#include "base/tema.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>

#include <optional>

namespace vellisca {

// Line icons from the program's resources (":/iconos/<nombre>.svg", or ":/<nombre>.svg" for a name with a folder,
// such as our own glyphs under "branding/"), drawn in a colour role of the theme in force
// at paint time, so a theme switch recolours every icon on screen without rebuilding anything.
struct EstiloIcono {
    Rol rol = Rol::icono;
    std::optional<QColor> colorFijo; // wins over the role when set
    double grosor = 2;               // stroke width in icon units (24 per side)
    bool relleno = false;            // filled in the same colour (a marked star)
};

QIcon icono(const QString& nombre, const EstiloIcono& estilo = {});
QIcon icono(const QString& nombre, Rol rol);
// For primary buttons: dark on the brand yellow in both themes.
QIcon iconoPrimario(const QString& nombre);

// A picture of the icon at a size in pixels, in the current theme.
QPixmap pixmapIcono(const QString& nombre, int lado, const EstiloIcono& estilo = {}, qreal escalaPantalla = 1.0);

} // namespace vellisca
