/*
 * Keeps this run's store in one function-local shared pointer: establecerAlmacen replaces it,
 * almacen() returns it or throws Error when unset, and hayAlmacen tests it.
 */
#include "store/almacen_actual.h"

#include "base/error.h"
#include "store/almacen.h"

namespace vellisca {

namespace {

std::shared_ptr<Almacen>& actual()
{
    static std::shared_ptr<Almacen> almacen;
    return almacen;
}

} // namespace

void establecerAlmacen(std::shared_ptr<Almacen> almacen)
{
    // Passing null clears the store; almacen() then throws again.
    actual() = std::move(almacen);
}

Almacen& almacen()
{
    if (!actual())
        throw Error(QStringLiteral("La base de datos no está abierta."));
    return *actual();
}

bool hayAlmacen()
{
    return static_cast<bool>(actual());
}

} // namespace vellisca
