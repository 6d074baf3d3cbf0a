/*
 * Keeps one process-wide annotating operation, set by the module that provides it and called by
 * others; calling it before one is set throws.
 */
#include "shell/anotar_archivo.h"

#include "base/error.h"

namespace vellisca {

namespace {

AnotadorArchivos& anotador()
{
    static AnotadorArchivos actual;
    return actual;
}

} // namespace

void establecerAnotadorArchivos(AnotadorArchivos nuevo)
{
    anotador() = std::move(nuevo);
}

std::optional<QString> anotarArchivo(QWidget* sobre, const QString& archivoId, const QString& nombre)
{
    if (!anotador())
        throw Error(QStringLiteral("No se pudo abrir el archivo para anotarlo."));
    return anotador()(sobre, archivoId, nombre);
}

} // namespace vellisca
