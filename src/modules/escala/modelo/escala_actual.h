#pragma once

#include "models/escalas.h"

#include <QObject>

namespace vellisca {

// The one scale the calculator, graphic scale and sheet tabs share while the module screen is open.
class EscalaActual : public QObject {
    Q_OBJECT

public:
    explicit EscalaActual(const Scale& inicial, QObject* padre = nullptr) : QObject(padre), escala_(inicial) {}

    const Scale& escala() const { return escala_; }
    void fijar(const Scale& escala)
    {
        if (escala == escala_ || !isValidScale(escala))
            return;
        escala_ = escala;
        emit cambiada();
    }

signals:
    void cambiada();

private:
    Scale escala_;
};

// 1:N from the preferred denominator of the settings; 1:100 when it is empty, zero or not usable.
Scale escalaInicial(double escalaPreferida);

} // namespace vellisca
