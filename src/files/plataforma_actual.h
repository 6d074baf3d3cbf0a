#pragma once

#include <memory>

namespace vellisca {

class AlmacenArchivos;
class Plataforma;
class ServiciosNativos;

// The platform operations of this run, set once the window exists (tests set theirs with scripted services).
void establecerPlataforma(std::shared_ptr<ServiciosNativos> servicios, std::shared_ptr<Plataforma> plataforma);
// Throws Error when none has been set.
Plataforma& plataforma();
bool hayPlataforma();
// The stored files of the same data folder.
AlmacenArchivos almacenArchivos();

} // namespace vellisca
