#pragma once

#include <QString>

namespace vellisca {

struct Reciente {
    QString nombre;
    QString modulo;
    QString sub;
    QString id;
    QString tipo; // proyecto, plano, imagen, pdf, esquema, norma, panel
};

inline constexpr int maximoRecientes = 30;

// modulo-sub-id (or the name when there is no id): visiting the same document again replaces its entry.
QString idReciente(const Reciente& reciente);

// Records a visit now and keeps only the newest 30. A failure is ignored: it must never stop the screen.
void registrarReciente(const Reciente& reciente);

} // namespace vellisca
