/*
 * Keeps this run's ServiciosNativos and Plataforma in one function-local static, so both are
 * replaced together, and the accessors throw Error until establecerPlataforma has run.
 */
#include "files/plataforma_actual.h"

#include "base/error.h"
#include "files/almacen_archivos.h"
#include "files/plataforma.h"

namespace vellisca {

namespace {

struct Actual {
    std::shared_ptr<ServiciosNativos> servicios;
    std::shared_ptr<Plataforma> plataforma;
};

Actual& actual()
{
    static Actual valor;
    return valor;
}

} // namespace

void establecerPlataforma(std::shared_ptr<ServiciosNativos> servicios, std::shared_ptr<Plataforma> plataforma)
{
    // The platform refers to the services: keep both alive together.
    actual() = {std::move(servicios), std::move(plataforma)};
}

Plataforma& plataforma()
{
    if (!actual().plataforma)
        throw Error(QStringLiteral("Las operaciones del sistema no están disponibles."));
    return *actual().plataforma;
}

bool hayPlataforma()
{
    return static_cast<bool>(actual().plataforma);
}

AlmacenArchivos almacenArchivos()
{
    // A new store is built on each call from the platform's data folder; it throws like
    // plataforma() when none is set.
    return AlmacenArchivos(plataforma().carpetaDatos());
}

} // namespace vellisca
