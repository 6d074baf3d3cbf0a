#include "shell/interruptor.h"

#include <QSignalBlocker>

namespace vellisca {

Interruptor::Interruptor(const QString& etiqueta, bool activo, QWidget* padre)
    : QCheckBox(etiqueta, padre)
{
    setChecked(activo);
    connect(this, &QCheckBox::clicked, this, [this](bool marcado) { emit cambiado(marcado); });
}

void Interruptor::setActivo(bool activo)
{
    const QSignalBlocker bloqueo(this);
    setChecked(activo);
}

} // namespace vellisca
