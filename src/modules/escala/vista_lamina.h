#pragma once

#include "models/laminas.h"

#include <QWidget>

#include <optional>

namespace vellisca {

// What the sheet preview shows: the sheet, its usable area and title block, and the drawing when it is known.
struct EsquemaLamina {
    TamanoMm lamina;
    Margenes margenes;
    Cajetin cajetin;
    TamanoMm util;
    std::optional<AjusteDibujo> ajuste;
};

// The sheet drawn 300 pixels on its longer side.
class VistaLamina : public QWidget {
    Q_OBJECT

public:
    static constexpr double ladoMayor = 300;

    explicit VistaLamina(const EsquemaLamina& esquema, QWidget* padre = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    EsquemaLamina esquema_;
};

} // namespace vellisca
