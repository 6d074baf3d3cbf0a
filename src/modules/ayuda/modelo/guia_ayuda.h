#pragma once

#include <QString>

#include <vector>

namespace vellisca {

// What each module is for, in the help screen's words; a module without its own text shows its registry
// description.
QString textoGuia(const QString& modulo);

struct Atajo {
    QString teclas;
    QString significado;
};

// The keyboard shortcuts listed in the help screen, in order.
const std::vector<Atajo>& atajosTeclado();

// The help tab a route's sub-screen names; the tips for anything else.
QString pestanaAyuda(const QString& sub);

} // namespace vellisca
