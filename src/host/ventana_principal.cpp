/*
 * The program's main window: it builds the frame, opens routes, restores and saves its placement,
 * and guards closing. Start-up is staged. The event filter catches the frame's first paint and
 * queues both primerCuadroPintado and the loading of the window icon. The queued handler of that
 * signal releases the style sheet and builds the pending screen. The placement is read from a JSON
 * file in the data folder when the window is shown. It is written on close, only after the open
 * screen agrees to leave and all linked documents are saved.
 */
#include "host/ventana_principal.h"
#include "host/pantallas.h"

#include "base/enrutador.h"
#include "base/error.h"
#include "base/identidad.h"
#include "files/escritura_atomica.h"
#include "shell/apariencia.h"
#include "shell/area_contenido.h"
#include "shell/aviso_flotante.h"
#include "shell/marco.h"
#include "store/documento_enlazado.h"

#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

namespace vellisca {

VentanaPrincipal::VentanaPrincipal(const QString& carpetaDatos, QWidget* padre)
    : QMainWindow(padre), carpetaDatos_(carpetaDatos)
{
    setObjectName(identidad::etiquetaVentana);
    setWindowTitle(identidad::nombreProducto);
    setMinimumSize(identidad::tamanoMinimo);
    resize(identidad::tamanoInicial);

    // The frame receives crearPantalla as the way to build module screens when they are needed.
    marco_ = new Marco(&crearPantalla, true);
    marco_->setAutoFillBackground(true);
    setCentralWidget(marco_);
    // The filter on the frame is what lets the window notice its first paint.
    marco_->installEventFilter(this);
    // The frame draws itself; the window's style sheet waits for the first frame, then the screen is built.
    connect(
        this, &VentanaPrincipal::primerCuadroPintado, this,
        [this] {
            Apariencia::instancia().soltarHoja();
            marco_->area()->mostrarPendiente();
        },
        Qt::QueuedConnection);
    AvisoFlotante::instalarEn(this);
    // The appearance learns the starting width here, and then on every resize.
    Apariencia::instancia().ajustarAnchoVentana(width());
}

AreaContenido* VentanaPrincipal::areaContenido() const
{
    return marco_->area();
}

QString VentanaPrincipal::rutaEstado() const
{
    return QDir(carpetaDatos_).filePath(QString::fromLatin1(archivoEstadoVentana));
}

void VentanaPrincipal::abrirRuta(const QString& ruta)
{
    Enrutador::instancia().reiniciar(ruta.isEmpty() ? QStringLiteral("#/inicio") : ruta);
}

void VentanaPrincipal::traerAlFrente()
{
    // Clears only the minimised bit, so a maximised or full-screen window comes back that way.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void VentanaPrincipal::colocarPorDefecto()
{
    resize(identidad::tamanoInicial);
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        QRect marco(QPoint(), identidad::tamanoInicial);
        // Centres on the available area of the primary screen; without a primary screen the size
        // is set and the position is left to the system.
        marco.moveCenter(pantalla->availableGeometry().center());
        move(marco.topLeft());
    }
}

void VentanaPrincipal::mostrarConEstadoGuardado()
{
    QList<QRect> pantallas;
    for (const QScreen* pantalla : QGuiApplication::screens())
        pantallas.append(pantalla->availableGeometry());

    QFile archivo(rutaEstado());
    std::optional<EstadoVentana> estado;
    if (archivo.open(QIODevice::ReadOnly))
        estado = leerEstadoVentana(archivo.read(64 * 1024));

    if (!estado || !estaEnPantalla(estado->geometria, pantallas)) {
        colocarPorDefecto();
        show();
        return;
    }
    // The saved geometry is the normal one, set before maximising or going full screen so that
    // restoring goes back to it.
    setGeometry(estado->geometria);
    if (estado->pantallaCompleta)
        showFullScreen();
    else if (estado->maximizada)
        showMaximized();
    else
        show();
}

EstadoVentana VentanaPrincipal::estadoActual() const
{
    EstadoVentana estado;
    // Maximised or full screen, geometry() covers the screen, so the normal geometry is stored, as
    // the header's field comment requires.
    const bool normal = !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    estado.geometria = normal ? geometry() : normalGeometry();
    // A window never shown in its normal state can have an invalid normal geometry; the initial
    // size at the current position is saved instead.
    if (!estado.geometria.isValid())
        estado.geometria = QRect(pos(), identidad::tamanoInicial);
    estado.maximizada = windowState() & Qt::WindowMaximized;
    estado.pantallaCompleta = windowState() & Qt::WindowFullScreen;
    return estado;
}

void VentanaPrincipal::guardarEstado() const
{
    try {
        // A failed write only logs a warning; closing goes on.
        escribirArchivoAtomico(rutaEstado(), escribirEstadoVentana(estadoActual()));
    } catch (const Error& error) {
        qWarning().noquote() << "No se pudo guardar la posición de la ventana:" << error.mensaje();
    }
}

void VentanaPrincipal::closeEvent(QCloseEvent* evento)
{
    // The open screen flushes its pending edits, or the user chooses to stay.
    if (!areaContenido()->puedeSalir()) {
        evento->ignore();
        return;
    }
    // Reached only after the screen agreed to leave; documents are saved before the placement.
    DocumentoEnlazado::guardarTodos();
    guardarEstado();
    QMainWindow::closeEvent(evento);
}

void VentanaPrincipal::resizeEvent(QResizeEvent* evento)
{
    QMainWindow::resizeEvent(evento);
    Apariencia::instancia().ajustarAnchoVentana(width());
}

bool VentanaPrincipal::eventFilter(QObject* objeto, QEvent* evento)
{
    // pintado_ makes this fire once, on the first paint of the frame.
    if (!pintado_ && objeto == centralWidget() && evento->type() == QEvent::Paint) {
        pintado_ = true;
        // Announced after the paint has been handled, when the frame exists.
        QMetaObject::invokeMethod(this, &VentanaPrincipal::primerCuadroPintado, Qt::QueuedConnection);
        // The icon loads the SVG icon plugin; nothing in the first frame needs it.
        QMetaObject::invokeMethod(
            this, [this] { setWindowIcon(QIcon(QStringLiteral(":/branding/icono-regla.svg"))); },
            Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(objeto, evento);
}

} // namespace vellisca
