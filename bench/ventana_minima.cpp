// The smallest Qt Widgets program that opens a window and paints a frame with a line of text (so the font system
// starts, as it must in any real window): the floor the real program's start-up is measured against.
// Prints "primer-cuadro" once the first frame is painted, then leaves.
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
        QPainter pintor(this);
        pintor.fillRect(rect(), QColor(0xf4, 0xf4, 0xf4));
        pintor.drawText(rect(), Qt::AlignCenter, QStringLiteral("Versión 0.4.1"));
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
