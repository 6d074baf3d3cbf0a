/*
 * Hosts the annotation editor over a background page. It opens a linked stored document, parses it
 * into a `PlanoAnotado`, loads the background on a worker thread and only then builds the toolbar,
 * tool buttons, canvas and side panel. Pointer and key input go to `sesion_`, and `tratar()` turns
 * the session's responses into notices, text or calibration dialogs and a refresh. Each session
 * change runs `alCambiar()`, which invalidates the painted surface, hands the JSON to `enlace_`
 * for a delayed save and schedules one `refrescar()` per event turn. Any pending save is written
 * on leaving, on hiding and on destruction.
 */
#include "modules/paint/editor_anotacion.h"

#include "base/color.h"
#include "base/enrutador.h"
#include "base/error.h"
#include "files/almacen_archivos.h"
#include "files/plataforma_actual.h"
#include "models/repositorio_paint.h"
#include "modules/paint/dialogo_texto_anotacion.h"
#include "modules/paint/exportar_anotacion.h"
#include "modules/paint/modelo/fondo_anotacion.h"
#include "modules/paint/panel_anotacion.h"
#include "render/pintor_anotacion.h"
#include "render/pintura_lienzo.h"
#include "render/vista.h"
#include "shell/aviso_flotante.h"
#include "shell/boton_icono.h"
#include "shell/dialogo_medida_conocida.h"
#include "shell/disposicion_flujo.h"
#include "shell/iconos.h"
#include "shell/lienzo.h"
#include "shell/vacio.h"
#include "store/documento_enlazado.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace vellisca {

using namespace Qt::StringLiterals;
using H = HerramientaAnotacion;
using Json = nlohmann::ordered_json;

namespace {

// The blue used for the selection frame, for calibration lines and for measuring points while
// calibrating.
const QColor azul(0x25, 0x63, 0xc9);

// Maps each tool to its icon name. The return after the switch covers a value outside the listed
// tools.
QString iconoHerramienta(H herramienta)
{
    switch (herramienta) {
    case H::seleccionar: return u"mouse-pointer-2"_s;
    case H::mano: return u"hand"_s;
    case H::lapiz: return u"pencil"_s;
    case H::resaltador: return u"highlighter"_s;
    case H::borrador: return u"eraser"_s;
    case H::linea: return u"minus"_s;
    case H::flecha: return u"arrow-up-right"_s;
    case H::rect: return u"square"_s;
    case H::elipse: return u"circle"_s;
    case H::nube: return u"cloud"_s;
    case H::texto: return u"type"_s;
    case H::nota: return u"sticky-note"_s;
    case H::comentario: return u"message-circle"_s;
    case H::cota: return u"ruler-dimension-line"_s;
    case H::longitud: return u"ruler"_s;
    case H::area: return u"pentagon"_s;
    case H::calibrar: return u"crosshair"_s;
    }
    return u"crosshair"_s;
}

// The eraser's pointer: a thick white cross outlined in black, as the system's "cell" pointer looks elsewhere.
QCursor cursorCelda()
{
    const int lado = 24;
    QPixmap pixmap(lado, lado);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath cruz;
    // Two 6-by-18 bars cross at the centre of the 24-pixel square. WindingFill plus `simplified()`
    // merge them into one outline, so the overlap gets no inner stroke.
    cruz.addRect(9, 3, 6, 18);
    cruz.addRect(3, 9, 18, 6);
    cruz.setFillRule(Qt::WindingFill);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawPath(cruz.simplified());
    p.end();
    // The hot spot is the centre, (12, 12).
    return QCursor(pixmap, lado / 2, lado / 2);
}

// Walks up the parent chain and gives true when the widget or any ancestor is a `Dialogo`. This
// keeps keys typed inside dialogs from being taken as editor shortcuts.
bool dentroDeDialogo(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<const Dialogo*>(w))
            return true;
    return false;
}

// What the background worker hands back: the prepared image, the raw file bytes kept for project
// export, and an error message if loading threw.
struct Cargado {
    QImage imagen;
    QByteArray bytes;
    QString error;
};

} // namespace

// Starts on a loading page. Each failed step below puts an error page in the stack and returns
// before the session is opened and before the application filter is installed.
EditorAnotacion::EditorAnotacion(const QString& id, QWidget* padre)
    : VistaEditor(padre)
    , id_(id)
{
    setObjectName(u"editorAnotacion"_s);
    pila_ = new QStackedLayout(this);
    pila_->addWidget(crearCargando());
    sesion_.alCambiar = [this] { alCambiar(); };

    enlace_ = std::make_unique<DocumentoEnlazado>(repositorioPaint(), id);
    enlace_->setEsperaMs(esperaGuardadoMs);
    if (!enlace_->leido()) {
        mostrarError(enlace_->errorLectura());
        return;
    }
    if (!enlace_->doc()) {
        mostrarError(u"No se encontró el documento. Puede haberse eliminado (revisa la papelera en Configuración)."_s);
        return;
    }
    PlanoAnotado plano;
    try {
        // A document that does not parse throws `Error`, and its message becomes the error page.
        plano = PlanoAnotado::desdeJson(*enlace_->doc());
    } catch (const Error& error) {
        mostrarError(error.mensaje());
        return;
    }
    sesion_.abrir(plano);
    connect(enlace_.get(), &DocumentoEnlazado::estadoCambiado, this, &EditorAnotacion::actualizarEstado);
    // Installed on the whole application, so key presses reach `eventFilter` whatever widget has
    // the focus; the filter then decides which ones the editor takes.
    qApp->installEventFilter(this);
    // With no background, the editor is built at once over an empty image.
    if (!plano.fondo) {
        alCargarFondo({}, {}, {});
        return;
    }
    // The store and the plano are captured by value in the worker lambda, so the worker only reads
    // its own copies.
    AlmacenArchivos almacen = almacenArchivos();
    auto* vigilante = new QFutureWatcher<Cargado>(this);
    // Runs on the editor's thread once the worker ends. The watcher is deleted later, after its
    // result has been read.
    connect(vigilante, &QFutureWatcherBase::finished, this, [this, vigilante] {
        vigilante->deleteLater();
        const Cargado cargado = vigilante->result();
        alCargarFondo(cargado.imagen, cargado.bytes, cargado.error);
    });
    vigilante->setFuture(QtConcurrent::run([plano, almacen] {
        // Exceptions are caught inside the worker and carried back as text. A failed background
        // still opens the editor, with an error notice.
        Cargado cargado;
        try {
            if (auto fondo = cargarFondo(plano, almacen)) {
                cargado.imagen = PinturaLienzo::prepararImagen(fondo->imagen);
                cargado.bytes = std::move(fondo->bytes);
            }
        } catch (const Error& error) {
            cargado.error = error.mensaje();
        } catch (const std::exception& error) {
            cargado.error = QString::fromUtf8(error.what());
        }
        return cargado;
    }));
}

EditorAnotacion::~EditorAnotacion()
{
    // Any pending save is written before the editor goes away.
    qApp->removeEventFilter(this);
    if (enlace_)
        enlace_->guardarYa();
}

QWidget* EditorAnotacion::crearCargando()
{
    auto* cargando = new Vacio(u"pen-tool"_s, u"Abriendo documento…"_s);
    cargando->setObjectName(u"abriendoDocumento"_s);
    return cargando;
}

// Replaces the visible page with a message and a button back to the document list.
void EditorAnotacion::mostrarError(const QString& mensaje)
{
    auto* vacio = new Vacio(u"pen-tool"_s, mensaje);
    vacio->setObjectName(u"errorDocumento"_s);
    auto* volver = new QPushButton(u"Volver a mis documentos"_s);
    volver->setObjectName(u"volverDocumentos"_s);
    volver->setProperty("primario", true);
    connect(volver, &QPushButton::clicked, this, [] { irA(u"paint"_s); });
    vacio->contenido()->addWidget(volver, 0, Qt::AlignHCenter);
    pila_->addWidget(vacio);
    pila_->setCurrentWidget(vacio);
    // The flag is also set on the error page. Either way, `alCambiar()` only pushes changes to
    // `enlace_` once it is true.
    abierto_ = true;
}

void EditorAnotacion::alCargarFondo(const QImage& imagen, const QByteArray& bytes, const QString& error)
{
    // `bytesFondo_` feeds `exportarProyecto()`, while the image goes to the surface that paints
    // the page.
    bytesFondo_ = bytes;
    editor_ = crearEditor();
    pila_->addWidget(editor_);
    pila_->setCurrentWidget(editor_);
    // The canvas gets the page size from the plano, not from the image, so an empty background
    // still gives a page of the right size.
    superficie_.setFondo(imagen);
    lienzo_->setTamanoPagina(sesion_.plano().ancho, sesion_.plano().alto);
    // Any `alCambiar()` that ran before this point did not write to `enlace_`.
    abierto_ = true;
    refrescar();
    // The editor is already shown, so the error appears as a notice over an empty page.
    if (!error.isEmpty())
        avisar(error, TipoMensaje::error);
}

// Builds the editing screen: the top bar, the tools, the canvas and its help line on the left, and
// the fixed-width scrolling panel on the right.
QWidget* EditorAnotacion::crearEditor()
{
    auto* editor = new QWidget;
    auto* columna = new QVBoxLayout(editor);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(8);
    columna->addWidget(crearBarraSuperior());

    auto* fila = new QHBoxLayout;
    fila->setSpacing(12);
    auto* izquierda = new QVBoxLayout;
    izquierda->setSpacing(6);
    izquierda->addWidget(crearHerramientas());
    lienzo_ = new Lienzo;
    lienzo_->setObjectName(u"lienzoAnotacion"_s);
    lienzo_->setMinimumSize(200, 200);
    lienzo_->setDibujar([this](QPainter& pintor, const Vista& vista) { pintar(pintor, vista); });
    // True when the original event held Shift. A pointer with no original event counts as no
    // Shift.
    auto mayus = [](const PunteroLienzo& p) {
        return p.original && p.original->modifiers().testFlag(Qt::ShiftModifier);
    };
    lienzo_->setOnAbajo([this, mayus](const PunteroLienzo& p) {
        // Only the left button starts an action. A press with no original event is taken as a left
        // press.
        if (p.original && p.original->button() != Qt::LeftButton)
            return;
        // Press, release and double click go through `tratar()`, which ends in a full
        // `refrescar()`.
        tratar(sesion_.presionar(p.p, mayus(p), lienzo_->vista().zoom));
        lienzo_->redibujar();
    });
    // A move returns no response, so it only redraws the canvas; the panel and buttons are not
    // rebuilt.
    lienzo_->setOnMover([this, mayus](const PunteroLienzo& p) {
        sesion_.mover(p.p, mayus(p), lienzo_->vista().zoom);
        lienzo_->redibujar();
    });
    lienzo_->setOnArriba([this, mayus](const PunteroLienzo& p) {
        tratar(sesion_.soltar(p.p, mayus(p), lienzo_->vista().zoom));
        lienzo_->redibujar();
    });
    lienzo_->setOnDobleClic([this](const PunteroLienzo& p) {
        tratar(sesion_.dobleClic(p.p, lienzo_->vista().zoom));
        lienzo_->redibujar();
    });
    izquierda->addWidget(lienzo_, 1);
    ayuda_ = new QLabel;
    ayuda_->setObjectName(u"ayudaHerramienta"_s);
    ayuda_->setProperty("clase", "tenue");
    ayuda_->setWordWrap(true);
    izquierda->addWidget(ayuda_);
    fila->addLayout(izquierda, 1);

    auto* desplazable = new QScrollArea;
    desplazable->setObjectName(u"panelAnotacion"_s);
    desplazable->setFixedWidth(anchoPanel);
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panel_ = new PanelAnotacion(*this);
    desplazable->setWidget(panel_);
    fila->addWidget(desplazable);
    columna->addLayout(fila, 1);
    return editor;
}

QWidget* EditorAnotacion::crearBarraSuperior()
{
    auto* barra = new QWidget;
    barra->setObjectName(u"barraAnotacion"_s);
    auto* flujo = new DisposicionFlujo(barra, 6, 6);
    flujo->setContentsMargins(0, 0, 0, 0);
    // Builds one bar button, records it in `barra_` under its object name for `botonBarra()`, and
    // connects it. Icon-only buttons keep their text as tooltip and accessible name.
    auto agregar = [&](const QString& nombre, const QString& texto, const QString& icono, const QString& ayuda,
                       std::function<void()> accion, bool soloIcono) {
        auto* b = new QPushButton(soloIcono ? QString() : texto);
        b->setObjectName(nombre);
        if (!icono.isEmpty())
            b->setIcon(vellisca::icono(icono));
        b->setToolTip(ayuda.isEmpty() ? texto : ayuda);
        b->setAccessibleName(texto);
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, std::move(accion));
        barra_[nombre] = b;
        flujo->addWidget(b);
        return b;
    };
    agregar(u"misDocumentos"_s, u"Mis documentos"_s, u"arrow-left"_s, {}, [this] {
        if (antesDeSalir())
            irA(u"paint"_s);
    }, false);
    nombre_ = new QLineEdit(sesion_.plano().nombre);
    nombre_->setObjectName(u"nombreDocumento"_s);
    nombre_->setAccessibleName(u"Nombre del documento"_s);
    nombre_->setMaxLength(200);
    nombre_->setMinimumWidth(160);
    // `textEdited` fires only for user edits, so the `setText` calls in `refrescar()` do not feed
    // back into the session.
    connect(nombre_, &QLineEdit::textEdited, this, [this](const QString& texto) { sesion_.setNombre(texto); });
    // When editing ends with a blank field, the field is refilled from the session's name.
    connect(nombre_, &QLineEdit::editingFinished, this, [this] {
        if (nombre_->text().trimmed().isEmpty())
            nombre_->setText(sesion_.plano().nombre);
    });
    flujo->addWidget(nombre_);
    estado_ = new QLabel(u"Guardado"_s);
    estado_->setObjectName(u"estadoGuardado"_s);
    estado_->setProperty("clase", "tenue");
    flujo->addWidget(estado_);
    agregar(u"deshacer"_s, u"Deshacer (Ctrl+Z)"_s, u"undo-2"_s, {}, [this] { sesion_.deshacer(); refrescar(); }, true);
    agregar(u"rehacer"_s, u"Rehacer (Ctrl+Y)"_s, u"redo-2"_s, {}, [this] { sesion_.rehacer(); refrescar(); }, true);
    // Zoom steps by a factor of 1.25 either way, so one step out followed by one step in returns
    // to the same zoom.
    agregar(u"alejar"_s, u"Alejar"_s, u"zoom-out"_s, {}, [this] { lienzo_->zoomRelativo(1 / 1.25); }, true);
    agregar(u"acercar"_s, u"Acercar"_s, u"zoom-in"_s, {}, [this] { lienzo_->zoomRelativo(1.25); }, true);
    agregar(u"ajustar"_s, u"Ajustar a la ventana"_s, u"scan"_s, {}, [this] { lienzo_->ajustar(); }, true);
    agregar(u"exportarPng"_s, u"PNG"_s, u"image-down"_s, {}, [this] { exportarPng(); }, false);
    agregar(u"exportarPdf"_s, u"PDF"_s, u"file-down"_s, {}, [this] { exportarPdf(); }, false);
    agregar(u"exportarProyecto"_s, u"Proyecto"_s, u"package"_s,
            u"Proyecto editable con el plano incluido, para respaldar o abrir en otra computadora"_s,
            [this] { exportarProyecto(); }, false);
    return barra;
}

// Lays out one checkable button per tool in `herramientasAnotacion()` order, with a divider
// wherever the group number changes.
QWidget* EditorAnotacion::crearHerramientas()
{
    auto* fila = new QWidget;
    fila->setObjectName(u"herramientasAnotacion"_s);
    auto* flujo = new DisposicionFlujo(fila, 3, 4);
    flujo->setContentsMargins(0, 0, 0, 0);
    // `grupo` starts at 0, so a divider goes before the first tool unless that tool is in group 0,
    // and then before each change of group.
    int grupo = 0;
    for (const DatosHerramientaAnotacion& datos : herramientasAnotacion()) {
        if (datos.grupo != grupo) {
            auto* divisor = new QFrame;
            divisor->setObjectName(u"divisorHerramientas"_s);
            divisor->setFrameShape(QFrame::VLine);
            divisor->setFrameShadow(QFrame::Plain);
            divisor->setFixedSize(9, 28);
            flujo->addWidget(divisor);
            grupo = datos.grupo;
        }
        auto* b = new QPushButton;
        b->setObjectName(u"herramienta-"_s + datos.id);
        b->setIcon(icono(iconoHerramienta(datos.herramienta)));
        b->setToolTip(u"%1 (%2)"_s.arg(datos.titulo, datos.tecla));
        b->setAccessibleName(datos.titulo);
        b->setProperty("clase", "herramienta");
        b->setCheckable(true);
        b->setFocusPolicy(Qt::TabFocus);
        const H herramienta = datos.herramienta;
        connect(b, &QPushButton::clicked, this, [this, herramienta] { elegirHerramienta(herramienta); });
        // Kept per tool so that `refrescar()` can check the active one and `botonHerramienta()`
        // can find it.
        herramientas_[herramienta] = b;
        flujo->addWidget(b);
    }
    return fila;
}

QPushButton* EditorAnotacion::botonHerramienta(H herramienta) const
{
    const auto it = herramientas_.find(herramienta);
    return it == herramientas_.end() ? nullptr : it->second;
}

QPushButton* EditorAnotacion::botonBarra(const QString& nombre) const
{
    const auto it = barra_.find(nombre);
    return it == barra_.end() ? nullptr : it->second;
}

Dialogo* EditorAnotacion::dialogoAbierto() const
{
    return dialogo_;
}

// Always allows leaving, after writing any pending save.
bool EditorAnotacion::antesDeSalir()
{
    if (enlace_)
        enlace_->guardarYa();
    return true;
}

QString EditorAnotacion::tituloDocumento() const
{
    return sesion_.plano().nombre;
}

void EditorAnotacion::elegirHerramienta(H herramienta)
{
    sesion_.elegir(herramienta);
    refrescar();
}

void EditorAnotacion::redibujarTodo()
{
    superficie_.invalidar();
    if (lienzo_)
        lienzo_->redibujar();
}

void EditorAnotacion::alCambiar()
{
    // Every change invalidates the painted surface at once; the panel and controls catch up later.
    superficie_.invalidar();
    if (enlace_ && abierto_)
        enlace_->cambiar(sesion_.plano().aJson());
    // Many changes within one event (a drag) cost one rebuild of the panel.
    if (refrescoPendiente_)
        return;
    refrescoPendiente_ = true;
    // A zero-delay timer runs once the current event is done. Until then `refrescoPendiente_`
    // stays true and further changes add nothing.
    QTimer::singleShot(0, this, [this] {
        refrescoPendiente_ = false;
        refrescar();
    });
}

void EditorAnotacion::refrescar()
{
    // Nothing to refresh while loading or on the error page, since the widgets used below only
    // exist once `crearEditor()` has run.
    if (!editor_)
        return;
    for (const auto& [herramienta, b] : herramientas_)
        b->setChecked(herramienta == sesion_.herramienta());
    ayuda_->setText(lineaAyudaAnotacion(sesion_.herramienta()));
    botonBarra(u"deshacer"_s)->setEnabled(sesion_.historial().puedeDeshacer());
    botonBarra(u"rehacer"_s)->setEnabled(sesion_.historial().puedeRehacer());
    // The name field is overwritten only when it does not have the focus, so a refresh never
    // replaces text while the user is typing.
    if (!nombre_->hasFocus() && nombre_->text() != sesion_.plano().nombre)
        nombre_->setText(sesion_.plano().nombre);
    actualizarCursor();
    actualizarEstado();
    panel_->reconstruir();
    lienzo_->redibujar();
}

void EditorAnotacion::actualizarEstado()
{
    if (!estado_ || !enlace_)
        return;
    switch (enlace_->estado()) {
    case DocumentoEnlazado::Estado::guardado:
        estado_->setText(u"Guardado"_s);
        break;
    case DocumentoEnlazado::Estado::pendiente:
    // A save waiting for its delay and a save in progress both read as "Guardando…".
    case DocumentoEnlazado::Estado::guardando:
        estado_->setText(u"Guardando…"_s);
        break;
    case DocumentoEnlazado::Estado::error:
        estado_->setText(u"Error al guardar"_s);
        break;
    }
}

// The hand tool switches the canvas to panning. Every other tool only sets the pointer shape, with
// a crosshair for every tool not named here.
void EditorAnotacion::actualizarCursor()
{
    const H h = sesion_.herramienta();
    lienzo_->setModoMano(h == H::mano);
    if (h == H::seleccionar)
        lienzo_->setCursorHost(Qt::ArrowCursor);
    else if (h == H::texto)
        lienzo_->setCursorHost(Qt::IBeamCursor);
    else if (h == H::borrador)
        lienzo_->setCursorHost(cursorCelda());
    else
        lienzo_->setCursorHost(Qt::CrossCursor);
}

// Handles what a session step returns: first the error notice, then the plain one, then a text
// dialog and a calibration request when present, and always a refresh.
void EditorAnotacion::tratar(const RespuestaAnotacion& respuesta)
{
    if (!respuesta.error.isEmpty())
        avisar(respuesta.error, TipoMensaje::error);
    if (!respuesta.aviso.isEmpty())
        avisar(respuesta.aviso);
    if (respuesta.texto)
        abrirDialogoTexto(*respuesta.texto);
    if (respuesta.calibracion)
        pedirCalibracion(*respuesta.calibracion);
    refrescar();
}

void EditorAnotacion::abrirDialogoTexto(const PeticionTexto& peticion)
{
    auto* dialogo = new DialogoTextoAnotacion(peticion, window());
    // `dialogo_` is what `eventFilter` checks, so the editor takes no shortcut keys while this
    // dialog is visible.
    dialogo_ = dialogo;
    connect(dialogo, &DialogoTextoAnotacion::aceptado, this, [this, peticion](const QString& texto) {
        // The accepted text goes back to the session together with the request captured when the
        // dialog opened.
        sesion_.aceptarTexto(peticion, texto);
        refrescar();
    });
    dialogo->abrir();
}

void EditorAnotacion::pedirCalibracion(const PeticionCalibracion& peticion)
{
    // The dialog gets the measured length in page pixels. Its answer returns through `tratar()`,
    // like any other session response.
    auto* dialogo = referenceDialog(window(), TipoReferencia::referencia, peticion.pixeles);
    dialogo_ = dialogo;
    connect(dialogo, &DialogoMedidaConocida::aceptado, this,
            [this, peticion](double longitud, const QString& unidad) {
                tratar(sesion_.aceptarCalibracion(peticion, longitud, unidad));
            });
}

void EditorAnotacion::pintar(QPainter& pintor, const Vista& vista)
{
    const double zoom = vista.zoom;
    const PlanoAnotado& plano = sesion_.plano();
    const OpcionesEtiqueta opciones = sesion_.opcionesEtiqueta();
    pintor.save();
    // The visible part of the page, from the canvas's top-left and bottom-right corners, is what
    // the surface is given to paint.
    const QRectF visible(pantallaAPagina(vista, {0, 0}), pantallaAPagina(vista, QPointF(lienzo_->width(), lienzo_->height())));
    // The device pixel ratio, or 1 when the painter has no device.
    const qreal escala = pintor.device() ? pintor.device()->devicePixelRatioF() : 1;
    superficie_.pintar(pintor, plano, opciones, zoom, escala, visible);
    if (const auto& enCurso = sesion_.enCurso())
        dibujarAnotacion(pintor, *enCurso, opciones);
    pintor.setRenderHint(QPainter::Antialiasing);
    if (const Json* seleccion = sesion_.seleccion()) {
        // The margin is 6 screen pixels plus half the stroke width, which defaults to 3. At zoom 2
        // with `grosor` 3 that is 3 + 1.5 = 4.5 page units on each side.
        const double margen = 6 / zoom + seleccion->value("grosor", 3.0) / 2;
        // Dividing widths by zoom keeps lines the same on-screen thickness at every zoom. Dash
        // lengths are counted in pen widths, so 5/1.5 and 4/1.5 give dashes of 5 and gaps of 4
        // screen pixels.
        QPen pluma(azul, 1.5 / zoom, Qt::CustomDashLine);
        pluma.setDashPattern({5 / 1.5, 4 / 1.5});
        pintor.setPen(pluma);
        pintor.setBrush(Qt::NoBrush);
        pintor.drawRect(limitesAnotacion(*seleccion).adjusted(-margen, -margen, margen, margen));
    }
    const auto calibracion = sesion_.calibracion();
    // Reference and check lines are drawn only while calibrating, and only for a calibration whose
    // origin is not "escala-pdf".
    if (sesion_.herramienta() == H::calibrar && calibracion && calibracion->origen != u"escala-pdf"_s) {
        QPen pluma(azul, 2 / zoom, Qt::CustomDashLine);
        pluma.setDashPattern({3, 2});
        pintor.setPen(pluma);
        pintor.drawLine(calibracion->referencia.p1, calibracion->referencia.p2);
        if (calibracion->comprobacion)
            pintor.drawLine(calibracion->comprobacion->p1, calibracion->comprobacion->p2);
    }
    const auto& puntos = sesion_.puntosMedida();
    if (!puntos.empty()) {
        // Blue while calibrating. Otherwise the shown style's color, or red when that color cannot
        // be read.
        const QColor color = sesion_.herramienta() == H::calibrar
                                 ? azul
                                 : leerColor(sesion_.estiloMostrado().color).value_or(QColor(0xd6, 0x28, 0x28));
        QPen pluma(color, 2 / zoom, Qt::CustomDashLine);
        pluma.setDashPattern({3, 2});
        pintor.setPen(pluma);
        QPolygonF linea(puntos.begin(), puntos.end());
        // When the session has a floating point, the polyline is extended to it; the point gets no
        // dot, only the placed points do.
        if (const auto& flotante = sesion_.puntoFlotante())
            linea << *flotante;
        pintor.drawPolyline(linea);
        pintor.setPen(QPen(color, 1.5 / zoom));
        pintor.setBrush(Qt::white);
        for (const QPointF& p : puntos)
            pintor.drawEllipse(p, 4 / zoom, 4 / zoom);
    }
    pintor.restore();
}

// Each export uses the plano as it is now. PNG and PDF take the surface's background image; the
// project takes the original file bytes.
void EditorAnotacion::exportarPng()
{
    exportarPngAnotacion(this, sesion_.plano(), superficie_.fondo(), sesion_.opcionesEtiqueta());
}

void EditorAnotacion::exportarPdf()
{
    exportarPdfAnotacion(this, sesion_.plano(), superficie_.fondo(), sesion_.opcionesEtiqueta());
}

void EditorAnotacion::exportarProyecto()
{
    exportarProyectoAnotacion(this, sesion_.plano(), bytesFondo_);
}

bool EditorAnotacion::teclaEditor(QKeyEvent* evento)
{
    RespuestaAnotacion respuesta;
    // A key the session does not handle gives false, so the event goes on to its target.
    if (!sesion_.tecla(evento->key(), evento->modifiers(), respuesta))
        return false;
    tratar(respuesta);
    return true;
}

bool EditorAnotacion::eventFilter(QObject* objeto, QEvent* evento)
{
    // Keys are ignored before the editor exists, while it is hidden, and while its text or
    // calibration dialog is visible.
    if (evento->type() != QEvent::KeyPress || !editor_ || !isVisible() || (dialogo_ && dialogo_->isVisible()))
        return false;
    // Because the filter is on the application, the same press is seen for each object it passes
    // through; the checks below keep just one of them.
    auto* widget = qobject_cast<QWidget*>(objeto);
    QWidget* foco = QApplication::focusWidget();
    // Seen once, when the key reaches the widget with the focus (or the window, when nothing has it).
    if (!widget || widget->window() != window() || widget != (foco ? foco : window()))
        return false;
    // Text fields, anything inside a dialog and item views keep their own keys.
    if (esCampoDeTexto(foco) || dentroDeDialogo(foco) || qobject_cast<QAbstractItemView*>(foco))
        return false;
    return teclaEditor(static_cast<QKeyEvent*>(evento));
}

void EditorAnotacion::hideEvent(QHideEvent* evento)
{
    VistaEditor::hideEvent(evento);
    // The page drawn at the current zoom can be a few screens of pixels: not kept for an editor no one sees.
    superficie_.liberar();
    // A hidden editor counts as left: what waits is written now.
    if (enlace_)
        enlace_->guardarYa();
}

} // namespace vellisca
