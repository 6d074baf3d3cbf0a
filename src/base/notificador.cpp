/*
 * Holds the single Notificador, created on first call and never deleted.
 */
#include "base/notificador.h"

namespace vellisca {

Notificador& Notificador::instancia()
{
    static Notificador* unico = new Notificador;
    return *unico;
}

} // namespace vellisca
