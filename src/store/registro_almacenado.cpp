/*
 * Builds the backup form of a stored document. The const version copies the record and hands the
 * copy to the moving version, so the key order is written in one place.
 */
#include "store/registro_almacenado.h"

namespace vellisca {

nlohmann::ordered_json RegistroAlmacenado::aJson() const&
{
    return RegistroAlmacenado(*this).aJson();
}

nlohmann::ordered_json RegistroAlmacenado::aJson() &&
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["coleccion"] = coleccion.toStdString();
    json["id"] = id.toStdString();
    json["datos"] = std::move(datos);
    json["creado"] = creado.toStdString();
    json["actualizado"] = actualizado.toStdString();
    return json;
}

} // namespace vellisca
