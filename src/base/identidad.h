/*
 * Fixed identity values shared by the program: product name, application identifier, version text,
 * main window label, and the window's starting and smallest sizes.
 */
#pragma once

#include <QSize>
#include <QString>

namespace vellisca::identidad {

inline const QString nombreProducto = QStringLiteral("Vellisca Studio");
inline const QString identificador = QStringLiteral("com.vellisca.studio");
inline const QString version = QStringLiteral("0.4.1");
inline const QString etiquetaVentana = QStringLiteral("main");
inline constexpr QSize tamanoInicial{1440, 900};
inline constexpr QSize tamanoMinimo{1024, 680};

} // namespace vellisca::identidad
