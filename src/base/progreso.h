#pragma once

#include "base/error.h"

#include <QtGlobal>

#include <functional>

namespace vellisca {

// Hears how far a long job has gone; answering false asks it to stop, which it does by throwing OperacionCancelada.
using Progreso = std::function<bool(qint64 hecho, qint64 total)>;

class OperacionCancelada : public Error {
public:
    OperacionCancelada() : Error(QStringLiteral("Operación cancelada.")) {}
};

// Tells `progreso` (when there is one) how far the job has gone, and stops the job when it answers false.
inline void avanzar(const Progreso& progreso, qint64 hecho, qint64 total)
{
    if (progreso && !progreso(hecho, total))
        throw OperacionCancelada();
}

} // namespace vellisca
