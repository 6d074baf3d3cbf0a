#pragma once

#include "shell/iconos.h"

#include <QAbstractButton>

#include <optional>

namespace vellisca {

// A button that shows one icon, for the window's own bars: it paints itself, so it looks the same before and
// after the style sheet is applied, and costs nothing to style. Pointing at it highlights it; keyboard focus
// draws a ring.
class BotonIcono : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int ladoIcono = 19;

    explicit BotonIcono(QWidget* padre = nullptr);

    void setIcono(const QString& nombre, const EstiloIcono& estilo = {});

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;

    // The rounded highlight, in `relleno` or, while pointed at or pressed, the hover colour; then the focus ring.
    void pintarFondo(QPainter& pintor, std::optional<Rol> relleno = std::nullopt) const;
    void pintarIcono(QPainter& pintor, QPoint esquina, const EstiloIcono& estilo) const;
    // The ring that shows keyboard focus (focus from a click is not drawn).
    void pintarAnilloFoco(QPainter& pintor) const;
    bool apuntado() const { return underMouse() || isDown(); }
    const EstiloIcono& estiloIcono() const { return estilo_; }

private:
    QString icono_;
    EstiloIcono estilo_;
    bool focoPorTeclado_ = false;
};

} // namespace vellisca
