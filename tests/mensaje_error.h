#pragma once

#include "base/error.h"

#include <QString>

#include <functional>

// The Spanish message of the Error an operation throws, or `sinError` when it throws none, so that "no error" can
// never pass for an error with an empty message.
inline const QString sinError = QStringLiteral("<sin error>");

inline QString mensajeDe(const std::function<void()>& operacion)
{
    try {
        operacion();
    } catch (const vellisca::Error& error) {
        return error.mensaje();
    }
    return sinError;
}
