#pragma once

#include "shell/pantalla_modulo.h"

class QVBoxLayout;

namespace vellisca {

class EscalaActual;
class Pestanas;

// "Escala Fácil": the tabs of the scale tools, bound to the route's sub-screen. The current scale lives here so
// that it survives tab changes; each tab starts afresh whenever it is shown anew.
class PantallaEscala : public PantallaModulo {
    Q_OBJECT

public:
    explicit PantallaEscala(double escalaPreferida = 100, QWidget* padre = nullptr);

    void mostrar(const QString& sub, const QString& id) override;
    bool dependeDe(const QString& coleccion) const override;

    const QString& sub() const { return sub_; }
    QWidget* pestanaActual() const { return actual_; }
    EscalaActual* escala() const { return escala_; }

    // The sub-screens in tab order; anything else shows the calculator.
    static const QStringList& subpantallas();

private:
    QWidget* crearPestana(const QString& sub, const QString& id);

    EscalaActual* escala_;
    Pestanas* pestanas_;
    QVBoxLayout* cuerpo_;
    QWidget* actual_ = nullptr;
    QString sub_;
};

} // namespace vellisca
