/*
 * Interactive canvas that paints a diagram and turns mouse and wheel input into view changes and
 * edit requests. Points map between screen and diagram coordinates through zoom_ and
 * desplazamiento_, with screen = diagram * zoom + offset. A press picks a gesture (pan, drag or
 * connect), which the following moves and the release carry out. Edits are not applied here: they
 * are emitted as signals such as nodoMovido, conexionPedida, nodoPedido and textoPedido, and the
 * owner sends the result back through setDiagrama. The view fits the whole diagram on its own only
 * until the first successful fit sets encuadrado_.
 */
#include "modules/organigramas/lienzo_diagrama.h"

#include "render/vista_diagrama.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace vellisca {

namespace {

const QColor amarilloSeleccion(0xe5, 0xb8, 0x00);

} // namespace

LienzoDiagrama::LienzoDiagrama(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("lienzo-diagrama"));
    setAccessibleName(QStringLiteral("Lienzo del diagrama"));
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    setMinimumSize(320, 240);
    actualizarCursor();
}

void LienzoDiagrama::setDiagrama(const Diagrama& diagrama)
{
    // The scene painted by paintEvent and its bounds are rebuilt on every diagram. The automatic
    // fit runs only before the first fit, so later edits keep the user's zoom and pan.
    diagrama_ = diagrama;
    escena_ = vistaDiagrama(diagrama_);
    limites_ = limitesConLeyenda(diagrama_);
    if (!encuadrado_ && width() > 0 && isVisible())
        verTodo();
    update();
}

void LienzoDiagrama::setSeleccion(const QString& id)
{
    // A repeated id returns early, so seleccionCambiada is emitted only on a real change.
    if (seleccion_ == id)
        return;
    seleccion_ = id;
    update();
    emit seleccionCambiada(id);
}

void LienzoDiagrama::setHerramienta(Herramienta herramienta)
{
    herramienta_ = herramienta;
    actualizarCursor();
}

void LienzoDiagrama::actualizarCursor()
{
    switch (herramienta_) {
    case Herramienta::mano: setCursor(Qt::OpenHandCursor); break;
    case Herramienta::nodo: setCursor(Qt::CrossCursor); break;
    case Herramienta::conectar: setCursor(Qt::DragLinkCursor); break;
    default: setCursor(Qt::ArrowCursor); break;
    }
}

void LienzoDiagrama::verTodo()
{
    const QRectF r = limitesConLeyenda(diagrama_);
    if (width() <= 0 || height() <= 0 || !(r.width() > 0) || !(r.height() > 0))
        return;
    // Fit with an 8% margin, capped at 2x and never below zoomMinimo. For example, an 800x600
    // widget showing 400x200 bounds gives min(2, 3) = 2, times 0.92 = 1.84. The next line then
    // centres the bounds in the widget.
    zoom_ = std::min(2.0, std::max(zoomMinimo, 0.92 * std::min(width() / r.width(), height() / r.height())));
    desplazamiento_ = QPointF(width() / 2.0, height() / 2.0) - r.center() * zoom_;
    encuadrado_ = true;
    update();
    emit vistaCambiada();
}

void LienzoDiagrama::zoomPor(double factor, std::optional<QPointF> centro)
{
    const QPointF c = centro.value_or(QPointF(width() / 2.0, height() / 2.0));
    // The diagram point under c is taken before the zoom changes, and the offset is recomputed so
    // that this point stays under c on screen.
    const QPointF fijo = aDiagrama(c);
    zoom_ = std::clamp(zoom_ * factor, zoomMinimo, zoomMaximo);
    desplazamiento_ = c - fijo * zoom_;
    update();
    emit vistaCambiada();
}

QPointF LienzoDiagrama::aDiagrama(QPointF pantalla) const
{
    // Inverse of aPantalla: both must use the same zoom_ and desplazamiento_, so a point mapped
    // one way and back is unchanged.
    return (pantalla - desplazamiento_) / zoom_;
}

QPointF LienzoDiagrama::aPantalla(QPointF diagrama) const
{
    return diagrama * zoom_ + desplazamiento_;
}

void LienzoDiagrama::cancelarConexion()
{
    // Only a connect gesture is dropped; a pan or drag in progress goes on. The repaint clears the
    // rubber line.
    if (gesto_ == Gesto::conectar)
        gesto_ = Gesto::ninguno;
    update();
}

const NodoDiagrama* LienzoDiagrama::nodo(const QString& id) const
{
    for (const NodoDiagrama& n : diagrama_.nodos)
        if (n.id == id)
            return &n;
    return nullptr;
}

void LienzoDiagrama::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.fillRect(rect(), palette().color(QPalette::Window).darker(104));
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.translate(desplazamiento_);
    pintor.scale(zoom_, zoom_);
    if (escena_) {
        pintor.save();
        // The scene is drawn relative to the top-left corner of its bounds, so it is shifted there
        // within diagram coordinates.
        pintor.translate(limites_.topLeft());
        escena_->pintar(pintor, false);
        pintor.restore();
    }
    if (!seleccion_.isEmpty()) {
        if (const NodoDiagrama* n = nodo(seleccion_)) {
            // Dividing by zoom_ keeps the outline 2 pixels wide on screen at any zoom.
            QPen pluma(amarilloSeleccion, 2 / zoom_, Qt::CustomDashLine);
            pluma.setDashPattern({6 * zoom_ / 2, 4 * zoom_ / 2});
            pintor.setPen(pluma);
            pintor.setBrush(Qt::NoBrush);
            // Rectangle 6 units outside the node's box, which is centred on x, y.
            pintor.drawRoundedRect(QRectF(n->x - n->ancho / 2 - 6, n->y - n->alto / 2 - 6, n->ancho + 12, n->alto + 12),
                                   8, 8);
        } else {
            // A selected id that matches no node is looked up among the connections. A connection
            // whose end node is missing gets no highlight band.
            for (const ConexionDiagrama& c : diagrama_.conexiones) {
                if (c.id != seleccion_)
                    continue;
                const NodoDiagrama *de = nodo(c.de), *a = nodo(c.a);
                if (!de || !a)
                    break;
                QColor banda(0xfa, 0xd0, 0x2c);
                banda.setAlphaF(0.7f);
                pintor.setPen(QPen(banda, c.grosor + 8, Qt::SolidLine, Qt::RoundCap));
                pintor.drawLine(QPointF(de->x, de->y), QPointF(a->x, a->y));
            }
        }
    }
    if (gesto_ == Gesto::conectar) {
        // Rubber line from the source node's centre to the last pointer position, converted into
        // diagram coordinates.
        if (const NodoDiagrama* de = nodo(nodoGesto_)) {
            QPen pluma(amarilloSeleccion, 2 / zoom_, Qt::DashLine);
            pintor.setPen(pluma);
            pintor.drawLine(QPointF(de->x, de->y), aDiagrama(ultimoPantalla_));
        }
    }
}

void LienzoDiagrama::mousePressEvent(QMouseEvent* evento)
{
    setFocus();
    const QPointF pantalla = evento->position();
    const QPointF punto = aDiagrama(pantalla);
    inicioPantalla_ = ultimoPantalla_ = pantalla;
    moviendo_ = false;
    // The middle button pans like the hand tool, whatever tool is chosen.
    const bool mano = herramienta_ == Herramienta::mano || evento->button() == Qt::MiddleButton;
    // Nodes are tested before connections, so a node drawn over a line wins.
    if (const auto id = nodoEn(diagrama_, punto)) {
        if (mano) {
            gesto_ = Gesto::desplazar;
            return;
        }
        setSeleccion(*id);
        nodoGesto_ = *id;
        if (herramienta_ == Herramienta::conectar) {
            gesto_ = Gesto::conectar;
            update();
            return;
        }
        const NodoDiagrama* n = nodo(*id);
        // agarre_ keeps the offset from the pointer to the node centre, so the node does not jump
        // to the pointer while dragged.
        agarre_ = QPointF(n->x, n->y) - punto;
        gesto_ = Gesto::arrastrar;
        return;
    }
    // A click on a connection selects it but then pans; connections are never dragged.
    if (const auto id = conexionEn(diagrama_, punto)) {
        if (!mano)
            setSeleccion(*id);
        gesto_ = Gesto::desplazar;
        return;
    }
    if (herramienta_ == Herramienta::nodo && evento->button() == Qt::LeftButton) {
        gesto_ = Gesto::ninguno;
        // The requested position is rounded to whole diagram units.
        emit nodoPedido(QPointF(std::round(punto.x()), std::round(punto.y())));
        return;
    }
    setSeleccion(QString());
    gesto_ = Gesto::desplazar;
    if (herramienta_ == Herramienta::mano)
        setCursor(Qt::ClosedHandCursor);
}

void LienzoDiagrama::mouseMoveEvent(QMouseEvent* evento)
{
    const QPointF pantalla = evento->position();
    switch (gesto_) {
    case Gesto::desplazar:
        // Panning shifts the view by the pointer's pixel movement since the last event.
        desplazamiento_ += pantalla - ultimoPantalla_;
        update();
        emit vistaCambiada();
        break;
    case Gesto::arrastrar: {
        // A drag starts only after the pointer moves 2 pixels from the press. A plain click on a
        // node therefore emits no move and no arrastreEmpezado.
        if (!moviendo_ && QLineF(pantalla, inicioPantalla_).length() < 2)
            break;
        if (!moviendo_) {
            moviendo_ = true;
            emit arrastreEmpezado();
        }
        const QPointF centro = aDiagrama(pantalla) + agarre_;
        // The node is not moved here; it moves only once the owner applies nodoMovido and calls
        // setDiagrama.
        emit nodoMovido(nodoGesto_, QPointF(std::round(centro.x()), std::round(centro.y())));
        break;
    }
    case Gesto::conectar: update(); break;
    default: break;
    }
    ultimoPantalla_ = pantalla;
}

void LienzoDiagrama::mouseReleaseEvent(QMouseEvent* evento)
{
    // The gesture is reset before any signal is emitted, so handlers see an idle canvas.
    const Gesto gesto = gesto_;
    gesto_ = Gesto::ninguno;
    actualizarCursor();
    if (gesto == Gesto::arrastrar && moviendo_)
        emit arrastreTerminado();
    if (gesto == Gesto::conectar) {
        update();
        const auto destino = nodoEn(diagrama_, aDiagrama(evento->position()));
        // A connection is requested only when the release lands on a different node; a release on
        // the source node or on empty space does nothing.
        if (destino && *destino != nodoGesto_)
            emit conexionPedida(nodoGesto_, *destino);
    }
    moviendo_ = false;
}

void LienzoDiagrama::mouseDoubleClickEvent(QMouseEvent* evento)
{
    if (const auto id = nodoEn(diagrama_, aDiagrama(evento->position())))
        emit textoPedido(*id);
}

void LienzoDiagrama::wheelEvent(QWheelEvent* evento)
{
    // 120 angle units make one wheel notch, and each notch zooms by 12%: two notches give 1.12^2,
    // about 1.254, and scrolling back divides by the same amount.
    const double pasos = evento->angleDelta().y() / 120.0;
    if (pasos != 0)
        zoomPor(std::pow(1.12, pasos), evento->position());
    evento->accept();
}

void LienzoDiagrama::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // The view is refitted on each resize until the first fit succeeds, for example once the
    // widget has a nonzero size.
    if (!encuadrado_)
        verTodo();
}

} // namespace vellisca
