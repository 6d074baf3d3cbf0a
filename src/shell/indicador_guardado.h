#pragma once

#include "store/documento_enlazado.h"

#include <QLabel>

#include <functional>

namespace vellisca {

// The small badge that tells the state of the last write of a bound document.
class IndicadorGuardado : public QLabel {
    Q_OBJECT

public:
    // The wording of each state; a screen with its own wording passes it.
    using Textos = std::function<QString(DocumentoEnlazado::Estado estado, const QString& actualizado)>;

    explicit IndicadorGuardado(DocumentoEnlazado* documento, Textos textos = &DocumentoEnlazado::textoEstado,
                               QWidget* padre = nullptr);

private:
    void actualizar();

    DocumentoEnlazado* documento_;
    Textos textos_;
};

} // namespace vellisca
