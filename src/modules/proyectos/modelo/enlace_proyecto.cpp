/*
 * Binds one stored project document to the common autosave, through a repository that normalises
 * projects and names new ones with the `proyecto-` prefix. Writes wait while the name has a
 * validation message. Save states map to the project page's own badge texts.
 */
#include "modules/proyectos/modelo/enlace_proyecto.h"

#include "models/proyecto.h"
#include "store/colecciones.h"

#include <QDateTime>

namespace vellisca {

namespace {

// Picks out only the `nombre` message from validarProyecto, or an empty string, so messages on
// other fields never hold a save back.
QString mensajeDelNombre(const nlohmann::ordered_json& proyecto)
{
    const auto mensajes = validarProyecto(proyecto);
    const auto it = mensajes.find(QStringLiteral("nombre"));
    return it == mensajes.end() ? QString() : it->second;
}

} // namespace

EnlaceProyecto::EnlaceProyecto(const QString& id, QObject* padre)
    : DocumentoEnlazado(RepositorioDocumentos(colecciones::proyectos, QStringLiteral("proyecto-"), &normalizarProyecto),
                        id, padre)
{
    // A nameless project must not reach the store.
    setCondicionEscritura(&mensajeDelNombre);
}

QString EnlaceProyecto::textoEstado(Estado estado, const QString& actualizado)
{
    switch (estado) {
    case Estado::pendiente:
    case Estado::guardando:
        return DocumentoEnlazado::textoEstado(estado, actualizado);
    case Estado::error:
        return QStringLiteral("Sin guardar");
    case Estado::guardado:
        break;
    }
    // A missing or unparsable stamp shows plain "Guardado". A valid one is turned to local time
    // before its hour and minute are shown.
    const QDateTime momento = QDateTime::fromString(actualizado, Qt::ISODateWithMs);
    if (actualizado.isEmpty() || !momento.isValid())
        return QStringLiteral("Guardado");
    return QStringLiteral("Guardado · ") + momento.toLocalTime().time().toString(QStringLiteral("HH:mm"));
}

} // namespace vellisca
