#pragma once

#include <QPushButton>

namespace vellisca {

class TemporizadorEstudio;

// The top bar's reminder that the study timer runs: "Trabajo · 24:59". Shown only while it runs; a click opens
// the timer.
class ChipTemporizador : public QPushButton {
    Q_OBJECT

public:
    explicit ChipTemporizador(TemporizadorEstudio& temporizador, QWidget* padre = nullptr);
    // Follows the program's own timer.
    explicit ChipTemporizador(QWidget* padre = nullptr);

    // The text for a phase and the seconds left.
    static QString textoPara(bool trabajo, double restante);

protected:
    bool event(QEvent* evento) override;

private:
    void actualizar();

    TemporizadorEstudio& temporizador_;
};

} // namespace vellisca
