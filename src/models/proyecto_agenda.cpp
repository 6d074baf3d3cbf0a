#include "models/proyecto_agenda.h"

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace {

// The field, or nothing when it is absent or null (the cases a project's defaults fill in).
const Json* campo(const Json& proyecto, const char* clave)
{
    if (!proyecto.is_object())
        return nullptr;
    const auto it = proyecto.find(clave);
    return it == proyecto.end() || it->is_null() ? nullptr : &*it;
}

} // namespace

QString entregaProyecto(const Json& proyecto)
{
    const Json* entrega = campo(proyecto, "entrega");
    return entrega && entrega->is_string() ? QString::fromStdString(entrega->get<std::string>()) : QString();
}

bool proyectoEnCurso(const Json& proyecto)
{
    const Json* estado = campo(proyecto, "estado");
    return !estado || (estado->is_string() && estado->get<std::string>() == "en-curso");
}

QString nombreProyecto(const Json& proyecto)
{
    const Json* nombre = campo(proyecto, "nombre");
    if (!nombre)
        return QStringLiteral("(sin nombre)");
    // Projects keep whatever type was stored; a name that is not text shows as it would print.
    return nombre->is_string() ? QString::fromStdString(nombre->get<std::string>()) : QString::fromStdString(nombre->dump());
}

} // namespace vellisca
