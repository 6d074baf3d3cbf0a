/*
 * Turns failures thrown from event handlers into an error toast, and gives the text to show for
 * any failure.
 */
#include "shell/intentar.h"

#include "base/error.h"
#include "shell/aviso_flotante.h"

namespace vellisca {

bool intentar(const std::function<void()>& accion, const QString& prefijo)
{
    try {
        accion();
        return true;
    } catch (...) {
        avisar(prefijo + mensajeDe(std::current_exception()), TipoMensaje::error);
        return false;
    }
}

QString mensajeDe(const std::exception_ptr& fallo)
{
    if (!fallo)
        return QStringLiteral("Error desconocido");
    try {
        // Rethrowing is the only way to learn the type behind an exception_ptr. Error is tried
        // first, so its own message wins.
        std::rethrow_exception(fallo);
    } catch (const Error& error) {
        return error.mensaje();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Error desconocido");
    }
}

} // namespace vellisca
