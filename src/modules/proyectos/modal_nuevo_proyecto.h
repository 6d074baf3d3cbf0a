#pragma once

#include <QStringList>

#include <functional>

class QWidget;

namespace vellisca {

class Dialogo;

// The new-project dialog. `alCrear` receives the new project's id once it is saved; `alCerrar` runs whenever the
// dialog goes away.
struct ModalNuevoProyecto {
    QStringList categorias;
    std::function<void()> alCerrar;
    std::function<void(const QString& id)> alCrear;

    Dialogo* abrir(QWidget* ventana) const;
};

} // namespace vellisca
