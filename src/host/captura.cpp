#include "host/captura.h"

#include "base/error.h"
#include "files/escritura_atomica.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace vellisca {

void capturarVentana(QWidget& ventana, const QSize& tamano, const QString& archivo)
{
    ventana.resize(tamano);
    ventana.show();
    // Let layouts settle, screens load and the short timers of opening dialogs fire before drawing.
    QEventLoop espera;
    QTimer::singleShot(150, &espera, &QEventLoop::quit);
    espera.exec();
    QCoreApplication::sendPostedEvents();

    const QImage imagen = ventana.grab().toImage();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (imagen.isNull() || !imagen.save(&buffer, "PNG"))
        throw Error(QStringLiteral("No se pudo dibujar la ventana."));
    escribirArchivoAtomico(archivo, png);
}

} // namespace vellisca
