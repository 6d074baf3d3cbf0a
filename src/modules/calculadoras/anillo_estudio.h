#pragma once

#include <QWidget>

namespace vellisca {

class TemporizadorEstudio;

// The timer's dial: a track with the part of the phase already spent drawn over it from the top, the phase name
// and the time left in the middle.
class AnilloEstudio : public QWidget {
    Q_OBJECT

public:
    static constexpr int lado = 230;

    explicit AnilloEstudio(TemporizadorEstudio& temporizador, QWidget* padre = nullptr);

    // The part of the phase already spent, 0 to 1.
    double avance() const;
    QString nombreFase() const;
    QString reloj() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TemporizadorEstudio& temporizador_;
};

} // namespace vellisca
