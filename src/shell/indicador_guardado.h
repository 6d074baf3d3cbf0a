#pragma once

#include <QLabel>

namespace vellisca {

class DocumentoEnlazado;

// The small badge that tells the state of the last write of a bound document.
class IndicadorGuardado : public QLabel {
    Q_OBJECT

public:
    explicit IndicadorGuardado(DocumentoEnlazado* documento, QWidget* padre = nullptr);

private:
    void actualizar();

    DocumentoEnlazado* documento_;
};

} // namespace vellisca
