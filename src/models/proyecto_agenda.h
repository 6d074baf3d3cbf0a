#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace vellisca {

// The three things the agenda and the reminders read of a stored project, with the project's own defaults for
// missing fields: the delivery date (empty when there is none), whether it is in progress (a project without a
// state is), and its name ("(sin nombre)" when missing).
QString entregaProyecto(const nlohmann::ordered_json& proyecto);
bool proyectoEnCurso(const nlohmann::ordered_json& proyecto);
QString nombreProyecto(const nlohmann::ordered_json& proyecto);

} // namespace vellisca
