#pragma once

#include <QString>

// The fixed set of collection names. Modules name collections only through these constants; the stored name
// differs from the constant's name only for normasTexto.
namespace vellisca::colecciones {

inline const QString ajustes = QStringLiteral("ajustes");
inline const QString proyectos = QStringLiteral("proyectos");
inline const QString eventos = QStringLiteral("eventos");
inline const QString tareas = QStringLiteral("tareas");
inline const QString paint = QStringLiteral("paint");
inline const QString calibraciones = QStringLiteral("calibraciones");
inline const QString favoritos = QStringLiteral("favoritos");
inline const QString recientes = QStringLiteral("recientes");
inline const QString normas = QStringLiteral("normas");
inline const QString normasTexto = QStringLiteral("normas_texto");
inline const QString programas = QStringLiteral("programas");
inline const QString diagramas = QStringLiteral("diagramas");
inline const QString matrices = QStringLiteral("matrices");
inline const QString biblioteca = QStringLiteral("biblioteca");
inline const QString estudio = QStringLiteral("estudio");
inline const QString paneles = QStringLiteral("paneles");
inline const QString esquemas = QStringLiteral("esquemas");
inline const QString dibujos = QStringLiteral("dibujos");

// Outside the table: the scale exercises' progress and the trash.
inline const QString progreso = QStringLiteral("progreso");
inline const QString papelera = QStringLiteral("_papelera");

} // namespace vellisca::colecciones
