#pragma once

#include <QWidget>

class QGridLayout;

namespace vellisca {

class BotonWeb;

// The maker's main web pages as a grid of buttons (three columns, two in a window of 1100 px or less), with the
// social row and the offline note when asked.
class EnlacesWeb : public QWidget {
    Q_OBJECT

public:
    static constexpr int anchoDosColumnas = 1100;
    static constexpr int anchoUnaColumna = 600;

    explicit EnlacesWeb(int columnas = 3, bool conRedes = true, bool conNota = true, QWidget* padre = nullptr);

    const QList<BotonWeb*>& botones() const { return botones_; }
    int columnasMostradas() const { return columnasMostradas_; }

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void colocar();

    QGridLayout* rejilla_;
    QList<BotonWeb*> botones_;
    int columnas_;
    int columnasMostradas_ = 0;
};

} // namespace vellisca
