#pragma once

#include "shell/iconos.h"

#include <QAbstractButton>

namespace vellisca {

// A square button that shows one icon, for the window's own bars: it paints itself, so it looks the same before
// and after the style sheet is applied, and costs nothing to style.
class BotonIcono : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int ladoIcono = 19;

    explicit BotonIcono(QWidget* padre = nullptr);

    void setIcono(const QString& nombre, const EstiloIcono& estilo = {});
    QString nombreIcono() const { return icono_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;

private:
    QString icono_;
    EstiloIcono estilo_;
    bool focoPorTeclado_ = false;
};

} // namespace vellisca
