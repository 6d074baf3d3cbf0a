#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace vellisca {

// Runs what an event handler does; a failure becomes the error toast, with `prefijo` before its message, instead of
// leaving the handler. Returns whether the action finished without a failure.
bool intentar(const std::function<void()>& accion, const QString& prefijo = {});

// The text a failure shows the user: an Error's own Spanish message, another exception's text, or
// "Error desconocido" for anything that is not an exception.
QString mensajeDe(const std::exception_ptr& fallo);

} // namespace vellisca
