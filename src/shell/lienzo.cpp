/*
 * Hosts an editor's page on a surface the user can zoom and pan. Drawing goes through
 * PinturaLienzo and then the host's Dibujar callback, both with the current Vista. A press either
 * starts a pan, which moves the view by the offset from the view saved at the press, or reaches
 * the host's callbacks in page units. A held space bar is caught by an application-wide event
 * filter. Pans and the space state are cleared when the surface hides, loses focus or its window
 * deactivates, since no release will arrive then.
 */
#include "shell/lienzo.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWheelEvent>

namespace vellisca {

bool esCampoDeTexto(const QWidget* widget)
{
    if (!widget)
        return false;
    if (const auto* linea = qobject_cast<const QLineEdit*>(widget))
        return !linea->isReadOnly();
    if (const auto* texto = qobject_cast<const QTextEdit*>(widget))
        return !texto->isReadOnly();
    if (const auto* plano = qobject_cast<const QPlainTextEdit*>(widget))
        return !plano->isReadOnly();
    // Spin boxes count as text fields whether or not they are read-only.
    if (qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    // A combo that is not editable takes no typing, so the space bar can pan over it.
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return false;
}

Lienzo::Lienzo(QWidget* padre) : QWidget(padre)
{
    // Tells Qt the paint covers the whole widget, so it does not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true); // hover moves reach the host too
    setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setCursor(cursorHost_);
    // The space bar is heard wherever the focus is in this window, as long as the surface shows.
    qApp->installEventFilter(this);
}

Lienzo::~Lienzo()
{
    qApp->removeEventFilter(this);
}

void Lienzo::setTamanoPagina(double ancho, double alto)
{
    // The same size again keeps the user's zoom and pan.
    if (ancho == ancho_ && alto == alto_)
        return;
    ancho_ = ancho;
    alto_ = alto;
    // Fitting needs a real surface size, so a hidden surface leaves it for the next show or
    // resize.
    ajustePendiente_ = true;
    if (isVisible())
        ajustar();
    update();
}

void Lienzo::setImagen(const QImage& imagen)
{
    pintura_.setImagen(imagen);
    update();
}

void Lienzo::setDibujar(Dibujar dibujar)
{
    dibujar_ = std::move(dibujar);
    update();
}

void Lienzo::setCursorHost(const QCursor& cursor)
{
    cursorHost_ = cursor;
    actualizarCursor();
}

void Lienzo::setModoMano(bool activo)
{
    if (modoMano_ == activo)
        return;
    modoMano_ = activo;
    actualizarCursor();
}

void Lienzo::setSuavizarSiempre(bool activo)
{
    suavizarSiempre_ = activo;
    update();
}

void Lienzo::ajustar()
{
    const auto ajustada = ajustarVista(size(), ancho_, alto_);
    // ajustarVista gives nothing when there is nothing to fit; the fit then stays pending.
    if (!ajustada)
        return;
    ajustePendiente_ = false;
    setVista(*ajustada);
}

void Lienzo::zoomRelativo(double factor)
{
    // Zooms about the centre; an 800×600 surface zooms about (400, 300).
    setVista(zoomSobrePunto(vista_, QPointF(width() / 2.0, height() / 2.0), factor));
}

void Lienzo::setVista(const Vista& vista)
{
    vista_ = vista;
    if (onVista_)
        onVista_(vista_);
    update();
}

void Lienzo::redibujar()
{
    update();
}

QImage Lienzo::canvas()
{
    const qreal r = devicePixelRatioF();
    // Sized in device pixels: a 400×300 widget at ratio 2 gives 800×600.
    QImage imagen((QSizeF(size()) * r).toSize(), QImage::Format_ARGB32_Premultiplied);
    imagen.setDevicePixelRatio(r);
    QPainter pintor(&imagen);
    pintarEn(pintor);
    return imagen;
}

void Lienzo::pintarEn(QPainter& pintor)
{
    pintura_.pintar(pintor, size(), vista_, ancho_, alto_, suavizarSiempre_);
    if (dibujar_)
        dibujar_(pintor, vista_);
}

void Lienzo::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintarEn(pintor);
}

void Lienzo::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    if (ajustePendiente_ && isVisible())
        ajustar();
}

void Lienzo::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (ajustePendiente_)
        ajustar();
}

void Lienzo::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    terminarPaneo();
    fijarEspacio(false);
    // The zoomed picture can be a few surfaces of pixels: not kept for a surface no one sees.
    pintura_.liberar();
}

PunteroLienzo Lienzo::puntero(QMouseEvent* evento) const
{
    return {pantallaAPagina(vista_, evento->position()), evento->position(), evento};
}

void Lienzo::pulsar(QMouseEvent* evento)
{
    evento->accept();
    // Any press while a pan runs is ignored until the pan ends.
    if (paneo_)
        return;
    const bool principal = evento->button() == Qt::LeftButton;
    if (evento->button() == Qt::MiddleButton || espacio_ || (modoMano_ && principal)) {
        // Keeps the global start point and the view. Moves add their offset to that saved view, so
        // small steps do not build up error.
        paneo_ = Paneo{evento->globalPosition(), vista_};
        actualizarCursor();
        return;
    }
    if (principal && onAbajo_)
        onAbajo_(puntero(evento));
}

void Lienzo::mousePressEvent(QMouseEvent* evento)
{
    dobleClic_ = false;
    pulsar(evento);
}

void Lienzo::mouseDoubleClickEvent(QMouseEvent* evento)
{
    // The second press of a double click is a press like the first; the double click follows its release.
    pulsar(evento);
    // Set after pulsar because the first press cleared it. The release then calls onDobleClic
    // after onArriba.
    dobleClic_ = evento->button() == Qt::LeftButton;
}

void Lienzo::mouseMoveEvent(QMouseEvent* evento)
{
    evento->accept();
    if (paneo_) {
        // Global positions are measured from where the pan began, so the offset does not depend on
        // the view being changed.
        const QPointF d = evento->globalPosition() - paneo_->inicio;
        setVista(Vista{paneo_->vista.zoom, paneo_->vista.x + d.x(), paneo_->vista.y + d.y()});
        return;
    }
    if (onMover_)
        onMover_(puntero(evento));
}

void Lienzo::mouseReleaseEvent(QMouseEvent* evento)
{
    evento->accept();
    // The double-click flag is used up only by a left-button release.
    const bool doble = dobleClic_ && evento->button() == Qt::LeftButton;
    if (doble)
        dobleClic_ = false;
    if (paneo_) {
        terminarPaneo();
    } else if (evento->button() == Qt::LeftButton && onArriba_) {
        onArriba_(puntero(evento));
    }
    if (doble && onDobleClic_)
        onDobleClic_(puntero(evento));
}

void Lienzo::wheelEvent(QWheelEvent* evento)
{
    evento->accept(); // the page around never scrolls under the canvas
    const double desplazamiento = desplazamientoRueda(evento->angleDelta().y());
    // A wheel event with no vertical turn changes nothing.
    if (desplazamiento == 0)
        return;
    setVista(zoomSobrePunto(vista_, evento->position(), factorRueda(desplazamiento)));
}

void Lienzo::focusOutEvent(QFocusEvent* evento)
{
    QWidget::focusOutEvent(evento);
    // A dialog opened in the middle of a drag takes the pointer with the focus: no release will come.
    terminarPaneo();
}

bool Lienzo::mismaVentana(QObject* objeto) const
{
    const auto* widget = qobject_cast<const QWidget*>(objeto);
    return widget && widget->window() == window();
}

bool Lienzo::eventFilter(QObject* objeto, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    // Only the deactivation of this surface's own window matters.
    if (tipo == QEvent::WindowDeactivate && objeto == window()) {
        // The key-up of a space held while switching windows goes to the other window, and so does the release
        // of a drag.
        fijarEspacio(false);
        terminarPaneo();
        return false;
    }
    if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease)
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->key() != Qt::Key_Space)
        return false;
    if (tipo == QEvent::KeyRelease) {
        // While the key is held, auto-repeat sends release events too; only the real release ends
        // the space state.
        if (!tecla->isAutoRepeat())
            fijarEspacio(false);
        return false;
    }
    // Space presses go on unchanged when the surface is hidden, come from another window, or are
    // typed into a text field.
    if (!isVisible() || !mismaVentana(objeto) || esCampoDeTexto(QApplication::focusWidget()))
        return false;
    fijarEspacio(true);
    return true; // a focused button is not pressed by it either
}

void Lienzo::terminarPaneo()
{
    if (!paneo_)
        return;
    paneo_.reset();
    actualizarCursor();
}

void Lienzo::fijarEspacio(bool pulsado)
{
    if (espacio_ == pulsado)
        return;
    espacio_ = pulsado;
    actualizarCursor();
}

void Lienzo::actualizarCursor()
{
    // The hand is closed while a pan runs and open while a pan is only possible.
    if (espacio_ || modoMano_)
        setCursor(paneo_ ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
    else
        setCursor(cursorHost_);
}

} // namespace vellisca
