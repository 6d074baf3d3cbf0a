#pragma once

#include <QAbstractButton>

namespace vellisca {

// An on/off switch with its label on the right: a checkable button drawn as a sliding knob in a track.
// `cambiado` fires only when the student flips it, not when the screen sets it with setActivo.
class Interruptor : public QAbstractButton {
    Q_OBJECT

public:
    explicit Interruptor(const QString& texto, bool activo = false, QWidget* padre = nullptr);

    // Shows the state without telling anyone.
    void setActivo(bool activo);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;

signals:
    void cambiado(bool activo);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QRect rectTexto(int ancho) const;
};

} // namespace vellisca
