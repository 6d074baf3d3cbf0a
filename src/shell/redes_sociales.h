#pragma once

#include <QWidget>

namespace vellisca {

// The maker's social networks as a row of round buttons, each with our own glyph of the network at half the size.
class RedesSociales : public QWidget {
    Q_OBJECT

public:
    enum class Fondo { claro, oscuro };

    explicit RedesSociales(int lado = 36, Fondo fondo = Fondo::claro, QWidget* padre = nullptr);
};

} // namespace vellisca
