// The smallest Qt Widgets program that opens a window and paints a frame: the floor the real program's
// start-up is measured against. Prints "primer-cuadro" once the first frame is painted, then leaves.
#include <QApplication>
#include <QMetaObject>
#include <QPainter>
#include <QWidget>

#include <cstdio>

namespace {

class Ventana : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), QColor(0xf4, 0xf4, 0xf4));
        if (!pintada_) {
            pintada_ = true;
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    std::puts("primer-cuadro");
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
    }

private:
    bool pintada_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    Ventana ventana;
    ventana.resize(1440, 900);
    ventana.show();
    return aplicacion.exec();
}
