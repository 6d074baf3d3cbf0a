#pragma once

#include <memory>

namespace vellisca {

class Almacen;

// The store of this run, set once at start (tests set their own on a temporary folder).
void establecerAlmacen(std::shared_ptr<Almacen> almacen);
// Throws Error when no store has been set.
Almacen& almacen();
bool hayAlmacen();

} // namespace vellisca
