#pragma once

#include "store/registro_almacenado.h"

#include <QDate>
#include <QString>

#include <nlohmann/json.hpp>

#include <vector>

namespace vellisca {

// A task of the planner (collection `tareas`): titulo, estado, and optional limite, prioridad, proyectoId,
// notas and hecha (the moment it was done, present only while it is done).
namespace tarea {

inline const QString pendiente = QStringLiteral("pendiente");
inline const QString enCurso = QStringLiteral("en curso");
inline const QString hecha = QStringLiteral("hecha");

struct Opcion {
    QString valor;
    QString etiqueta;
};

// The three states in board order, and the priorities from high to low.
const std::vector<Opcion>& estados();
const std::vector<Opcion>& prioridades();
QString etiquetaEstado(const QString& estado);
QString etiquetaPrioridad(const QString& prioridad);

} // namespace tarea

// Repairs what was read: a text title, a known state, optional fields kept only as non-empty texts.
nlohmann::ordered_json normalizarTarea(const nlohmann::ordered_json& datos);

// The task with its new state; `hecha` carries the moment only while the task is done.
nlohmann::ordered_json cambiarEstadoTarea(const nlohmann::ordered_json& tarea, const QString& estado,
                                          const QString& ahora);

// The due date (first 10 characters of `limite`), empty when there is none.
QString limiteTarea(const nlohmann::ordered_json& tarea);
// Due before today and not done.
bool tareaVencida(const nlohmann::ordered_json& tarea, const QDate& hoy);

struct FiltroTareas {
    QString texto;
    QString proyectoId;                            // empty: all; "-": only loose tasks
    QString vencimiento = QStringLiteral("todas"); // todas, vencidas, hoy, semana, sin-fecha
    QString prioridad;                             // empty: all
};

std::vector<RegistroAlmacenado> filtrarTareas(const std::vector<RegistroAlmacenado>& tareas,
                                              const FiltroTareas& filtro, const QDate& hoy);
// By due date (none last), then priority (alta, media, none, baja), then title in Spanish order.
std::vector<RegistroAlmacenado> ordenarTareas(std::vector<RegistroAlmacenado> tareas);

struct AvanceProyecto {
    QString proyectoId; // empty for loose tasks
    int total = 0;
    int hechas = 0;
    int vencidas = 0;
    int porcentaje = 0;
};

// One group per project in the order first seen; filters do not apply.
std::vector<AvanceProyecto> avancePorProyecto(const std::vector<RegistroAlmacenado>& tareas, const QDate& hoy);

} // namespace vellisca
