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

// A task as the screens and models use it. Optional fields are empty when absent.
struct Tarea {
    QString titulo;
    QString estado = tarea::pendiente;
    QString limite;
    QString prioridad;
    QString proyectoId;
    QString notas;
    QString hecha;
    nlohmann::ordered_json otros = nlohmann::ordered_json::object(); // fields of other versions, in their order

    // Repairs what was read: a text title, a known state, optional fields kept only as non-empty texts, a priority
    // only when it is a known one.
    static Tarea desdeJson(const nlohmann::ordered_json& datos);
    // titulo, estado, the optional fields present in the order above, then the fields of other versions.
    nlohmann::ordered_json aJson() const;
    bool operator==(const Tarea&) const = default;

    // The due date: the first 10 characters of `limite`.
    QString fechaLimite() const { return limite.left(10); }
    bool estaHecha() const { return estado == tarea::hecha; }
    // Due before today and not done.
    bool vencida(const QDate& hoy) const;
    // The one state change of the program: `hecha` carries the moment only while the task is done.
    void cambiarEstado(const QString& nuevo, const QString& ahora);
};

nlohmann::ordered_json normalizarTarea(const nlohmann::ordered_json& datos);

// The same change on a task record as stored, which keeps every other field as it is.
nlohmann::ordered_json cambiarEstadoTarea(const nlohmann::ordered_json& tarea, const QString& estado,
                                          const QString& ahora);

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
