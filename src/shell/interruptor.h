#pragma once

#include <QCheckBox>

namespace vellisca {

// An on/off setting with its label, for the side panels of the editors. `cambiado` fires only when the student
// flips it, not when the screen sets it.
class Interruptor : public QCheckBox {
    Q_OBJECT

public:
    explicit Interruptor(const QString& etiqueta, bool activo = false, QWidget* padre = nullptr);

    // Shows the state without telling anyone.
    void setActivo(bool activo);

signals:
    void cambiado(bool activo);
};

} // namespace vellisca
