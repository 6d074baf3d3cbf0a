#include "host/captura.h"

#include "base/error.h"
#include "files/escritura_atomica.h"
#include "shell/miniaturas_archivos.h"

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace vellisca {

namespace {

// Opening screens and dialogs start short timers (a dialog takes the focus after 30 ms): those fire first.
constexpr int esperaMinimaMs = 150;
// A screen that never settles (an animation) is drawn as it is by then.
constexpr int esperaMaximaMs = 3000;
constexpr int pasoMs = 15;
constexpr int pasosQuietos = 3;

// The windows the student sees over the main one: its dialogs, open lists and tooltips.
std::vector<QWidget*> ventanasEncima(const QWidget& ventana)
{
    std::vector<QWidget*> encima;
    for (QWidget* otra : QApplication::topLevelWidgets()) {
        if (otra == &ventana || !otra->isVisible() || otra->isMinimized() || otra->size().isEmpty())
            continue;
        switch (otra->windowType()) {
        case Qt::Dialog:
        case Qt::Sheet:
        case Qt::Tool:
        case Qt::Popup:
        case Qt::ToolTip:
            encima.push_back(otra);
            break;
        default:
            break;
        }
    }
    // Dialogs under the popups and tooltips they open.
    std::stable_sort(encima.begin(), encima.end(), [](const QWidget* a, const QWidget* b) {
        const auto nivel = [](const QWidget* w) {
            return w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip ? 1 : 0;
        };
        return nivel(a) < nivel(b);
    });
    return encima;
}

// Where every widget of the window and of the windows over it sits; the same twice in a row means the layouts
// have settled.
QByteArray disposicion(const QWidget& ventana)
{
    QCryptographicHash huella(QCryptographicHash::Sha1);
    const auto agregar = [&huella](const QWidget& raiz) {
        std::vector<const QWidget*> pendientes{&raiz};
        while (!pendientes.empty()) {
            const QWidget* w = pendientes.back();
            pendientes.pop_back();
            const QRect g = w->isVisible() ? w->geometry() : QRect();
            const int datos[] = {g.x(), g.y(), g.width(), g.height()};
            huella.addData(QByteArrayView(reinterpret_cast<const char*>(datos), sizeof datos));
            for (const QObject* hijo : w->children())
                if (const auto* widget = qobject_cast<const QWidget*>(hijo); widget && !widget->isWindow())
                    pendientes.push_back(widget);
        }
    };
    agregar(ventana);
    for (const QWidget* otra : ventanasEncima(ventana))
        agregar(*otra);
    return huella.result();
}

void esperarQueSeAsiente(const QWidget& ventana)
{
    QElapsedTimer reloj;
    reloj.start();
    QByteArray anterior;
    int quietos = 0;
    // Layouts settle in rounds: a child's new size is a posted request to its parent, which may ask its own parent
    // in turn. On a busy machine one wait may cover only the first round, so the window is watched until it stops
    // moving, whatever the time that takes.
    while (reloj.elapsed() < esperaMaximaMs) {
        QEventLoop espera;
        QTimer::singleShot(pasoMs, &espera, &QEventLoop::quit);
        espera.exec();
        QCoreApplication::sendPostedEvents();
        const QByteArray actual = disposicion(ventana);
        quietos = actual == anterior ? quietos + 1 : 0;
        anterior = actual;
        // A picture being decoded in the background will still change what shows.
        const bool trabajando =
            QThreadPool::globalInstance()->activeThreadCount() > 0 || MiniaturasArchivos::pendientes() > 0;
        if (quietos >= pasosQuietos && reloj.elapsed() >= esperaMinimaMs && !trabajando)
            return;
    }
}

// The window as the screen shows it: its own picture with the separate windows over it (dialogs, lists, tooltips)
// drawn where they are.
QImage componer(QWidget& ventana)
{
    QImage imagen = ventana.grab().toImage();
    if (imagen.isNull())
        return imagen;
    const QPoint origen = ventana.mapToGlobal(QPoint(0, 0));
    QPainter pintor(&imagen);
    for (QWidget* otra : ventanasEncima(ventana))
        pintor.drawPixmap(otra->mapToGlobal(QPoint(0, 0)) - origen, otra->grab());
    pintor.end();
    return imagen;
}

} // namespace

void capturarVentana(QWidget& ventana, const QSize& tamano, const QString& archivo)
{
    ventana.resize(tamano);
    ventana.show();
    esperarQueSeAsiente(ventana);

    const QImage imagen = componer(ventana);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (imagen.isNull() || !imagen.save(&buffer, "PNG"))
        throw Error(QStringLiteral("No se pudo dibujar la ventana."));
    escribirArchivoAtomico(archivo, png);
}

} // namespace vellisca
