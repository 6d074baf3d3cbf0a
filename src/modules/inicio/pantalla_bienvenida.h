#pragma once

#include "shell/pantalla_modulo.h"

namespace vellisca {

// The brand and the version, shown on the home route until the dashboard exists.
class PantallaBienvenida : public PantallaModulo {
    Q_OBJECT

public:
    explicit PantallaBienvenida(QWidget* padre = nullptr);
    void mostrar(const QString&, const QString&) override {}
    bool dependeDe(const QString&) const override { return false; }
};

} // namespace vellisca
