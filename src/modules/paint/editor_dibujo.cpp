/*
 * Edits a drawing. It builds a top bar, a tool strip, a stroke bar, a canvas and a side panel,
 * then loads the drawing through a DocumentoEnlazado binding. Mouse, tablet, touch and key input
 * become operations held in op_. Every change goes through aplicar, which records the previous
 * state in the undo history, shows the new drawing and hands its JSON to the binding; during a
 * drag that hand-off waits for the release. The canvas calls back into pintarHoja for the cached
 * sheet and into pintarEncima for previews, guides, selection, the measure label and rulers.
 * construir must run before cargar, which fills the widgets construir creates.
 */
#include "modules/paint/editor_dibujo.h"

#include "base/enrutador.h"
#include "base/error.h"
#include "base/numeros.h"
#include "files/almacen_archivos.h"
#include "files/decodificar_imagen.h"
#include "files/plataforma_actual.h"
#include "models/catalogo_simbolos.h"
#include "models/geometria.h"
#include "models/repositorio_dibujos.h"
#include "modules/paint/barra_trazo_dibujo.h"
#include "modules/paint/lienzo_dibujo.h"
#include "modules/paint/panel_lateral_dibujo.h"
#include "modules/paint/dialogo_calibrar_referencia.h"
#include "modules/paint/modelo/referencia_dibujo.h"
#include "shell/intentar.h"
#include "shell/preguntar.h"
#include "modules/paint/modelo/longitud_tecleada.h"
#include "modules/paint/modelo/teclado_dibujo.h"
#include "render/hoja_dibujo.h"
#include "render/muro_unido.h"
#include "render/pintor_trazo.h"
#include "render/raster_hoja.h"
#include "shell/aviso_flotante.h"
#include "shell/iconos.h"
#include "shell/indicador_guardado.h"
#include "store/documento_enlazado.h"
#include "store/recientes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabletEvent>
#include <QToolButton>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace vellisca {

using namespace Qt::StringLiterals;

namespace {

// Angles here are in radians; pi turns them into degrees for labels and sets the 15° and 90°
// snapping steps.
constexpr double pi = std::numbers::pi;
// Width in pixels of the top and left rulers. pintarReglas paints both strips this wide, and
// pulsar and mover use the same figure to tell whether the pointer is on a ruler, which starts,
// keeps or deletes a guide.
constexpr double regla = 22;

// Shown on the loading page when the binding reads without error but holds no document for this
// id.
const QString noEncontrado =
    u"No se encontró el dibujo. Puede haberse eliminado (revisa la papelera en Configuración)."_s;

// Maps a tool id to its icon name. An id missing from the table gets an empty string from
// QMap::value, so its button gets an empty icon name.
QString iconoHerramienta(const QString& id)
{
    static const QMap<QString, QString> iconos = {
        {u"seleccion"_s, u"mouse-pointer-2"_s}, {u"mano"_s, u"hand"_s},         {u"muro"_s, u"brick-wall"_s},
        {u"habitacion"_s, u"square"_s},         {u"puerta"_s, u"door-open"_s},  {u"ventana"_s, u"app-window"_s},
        {u"simbolo"_s, u"sofa"_s},              {u"ambiente"_s, u"land-plot"_s}, {u"cota"_s, u"ruler-dimension-line"_s},
        {u"medir"_s, u"ruler"_s},               {u"lapiz"_s, u"pencil"_s},      {u"pluma"_s, u"pen-tool"_s},
        {u"marcador"_s, u"highlighter"_s},      {u"pincel"_s, u"brush"_s},      {u"borrador"_s, u"eraser"_s},
        {u"linea"_s, u"slash"_s},               {u"polilinea"_s, u"waypoints"_s}, {u"rect"_s, u"square"_s},
        {u"circulo"_s, u"circle"_s},            {u"arco"_s, u"rainbow"_s},      {u"flecha"_s, u"arrow-up-right"_s},
        {u"texto"_s, u"type"_s}};
    return iconos.value(id);
}

// Rounds x to the nearest multiple of paso. For example, x = 0.237 with paso = 0.01 gives
// round(23.7) = 24, so 0.24. Halfway values go away from zero, as std::round does.
double redondearPaso(double x, double paso)
{
    return std::round(x / paso) * paso;
}

// Gives the direction of d in whole degrees, counterclockwise from +x. atan2 is negated because y
// grows downward on the sheet. For d = (0, −1): atan2 gives −90°, negated 90 → "90°". For a tiny
// positive y, fmod gives 359.99…, lround gives 360, and the final % 360 folds it back to "0°".
QString angulo(const QPointF& d)
{
    const double grados = -std::atan2(d.y(), d.x()) * 180 / pi;
    return QString::number(std::lround(std::fmod(grados + 360, 360.0)) % 360) + u"°"_s;
}

// True for widgets that take typed text themselves: line edits, plain text edits and item views.
// keyPressEvent uses it to pass keys on instead of reading letters as tool shortcuts.
bool campoDeTexto(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
        || qobject_cast<const QAbstractItemView*>(w);
}

} // namespace

// reloj_ starts first because its elapsed time goes into history keys and into double-click
// timing. construir has to build the widgets before cargar writes into them.
EditorDibujo::EditorDibujo(const QString& id, QWidget* padre)
    : VistaEditor(padre)
    , id_(id)
{
    reloj_.start();
    construir();
    cargar();
}

EditorDibujo::~EditorDibujo() = default;

// Builds a stacked layout with two pages: a loading label and the editor page. The editor page is
// added but the loading label stays current until cargar succeeds. On failure, cargar writes its
// error message into that same label.
void EditorDibujo::construir()
{
    pila_ = new QStackedLayout(this);
    cargando_ = new QLabel(u"Cargando…"_s);
    cargando_->setAlignment(Qt::AlignCenter);
    cargando_->setWordWrap(true);
    pila_->addWidget(cargando_);

    pagina_ = new QWidget;
    auto* columna = new QVBoxLayout(pagina_);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    auto* barra = new QWidget;
    barra->setObjectName(u"barraDibujo"_s);
    auto* fila = new QHBoxLayout(barra);
    fila->setContentsMargins(4, 6, 4, 6);
    fila->setSpacing(2);
    // Makes an auto-raised button and adds it to the top row. The style follows which of icon and
    // text are given: text only when there is no icon, icon only when there is no text, both
    // otherwise. Tab focus only, so a click does not take focus from the canvas.
    auto boton = [&](const QString& icono_, const QString& texto, const QString& ayuda) {
        auto* b = new QToolButton;
        if (!icono_.isEmpty())
            b->setIcon(icono(icono_));
        if (!texto.isEmpty())
            b->setText(texto);
        b->setToolButtonStyle(icono_.isEmpty() ? Qt::ToolButtonTextOnly
                                               : (texto.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon));
        b->setToolTip(ayuda);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::TabFocus);
        fila->addWidget(b);
        return b;
    };
    auto* volver = boton(u"arrow-left"_s, {}, u"Volver a Vellisca Paint"_s);
    volver->setAccessibleName(u"Volver a Vellisca Paint"_s);
    connect(volver, &QToolButton::clicked, this, [] { irA(u"paint"_s); });
    nombre_ = new QLineEdit;
    nombre_->setMinimumWidth(70);
    nombre_->setMaximumWidth(240);
    nombre_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    fila->addWidget(nombre_);
    // textEdited fires only for the user's typing, not for setText, so mostrarDibujo writing the
    // name back does not loop into another change. Each keystroke goes to the history with the
    // same key, "nombre", together with its time.
    connect(nombre_, &QLineEdit::textEdited, this, [this](const QString& texto) {
        Dibujo nuevo = dibujo_;
        nuevo.nombre = texto;
        aplicar(nuevo, u"nombre"_s);
    });
    arquitectura_ = boton({}, u"Arquitectura"_s, u"Muros, aberturas, cotas y dibujo técnico"_s);
    interiorismoBoton_ = boton({}, u"Interiorismo"_s, u"Ambientes, pisos, mobiliario, colores y decoración"_s);
    arquitectura_->setCheckable(true);
    interiorismoBoton_->setCheckable(true);
    // Each mode button gets a minimum width from its size hint, so the top row cannot squeeze its
    // text.
    for (QAbstractButton* b : {arquitectura_, interiorismoBoton_})
        b->setMinimumWidth(b->sizeHint().width());
    // The button group makes the two mode buttons exclusive. setInteriorismo also sets both check
    // states directly, so the mode can change from code as well as from a click.
    auto* modos = new QButtonGroup(this);
    modos->addButton(arquitectura_);
    modos->addButton(interiorismoBoton_);
    arquitectura_->setChecked(true);
    connect(arquitectura_, &QAbstractButton::clicked, this, [this] { setInteriorismo(false); });
    connect(interiorismoBoton_, &QAbstractButton::clicked, this, [this] { setInteriorismo(true); });
    deshacer_ = boton(u"undo-2"_s, {}, u"Deshacer (Ctrl+Z)"_s);
    rehacer_ = boton(u"redo-2"_s, {}, u"Rehacer (Ctrl+Y)"_s);
    connect(deshacer_, &QAbstractButton::clicked, this, &EditorDibujo::deshacer);
    connect(rehacer_, &QAbstractButton::clicked, this, &EditorDibujo::rehacer);
    auto* alejar = boton(u"zoom-out"_s, {}, u"Alejar (−)"_s);
    connect(alejar, &QAbstractButton::clicked, this, [this] { zoomCentro(0.8); });
    porcentaje_ = new QLabel;
    porcentaje_->setToolTip(u"Tamaño en pantalla respecto a la lámina impresa"_s);
    porcentaje_->setMinimumWidth(44);
    porcentaje_->setAlignment(Qt::AlignCenter);
    fila->addWidget(porcentaje_);
    auto* acercar = boton(u"zoom-in"_s, {}, u"Acercar (+)"_s);
    connect(acercar, &QAbstractButton::clicked, this, [this] { zoomCentro(1.25); });
    auto* ajustar = boton(u"maximize"_s, {}, u"Ver la hoja completa (Ctrl+0)"_s);
    connect(ajustar, &QAbstractButton::clicked, this, &EditorDibujo::ajustarHoja);
    cuadricula_ = boton(u"grid-3x3"_s, {}, u"Ver cuadrícula"_s);
    cuadricula_->setCheckable(true);
    cuadricula_->setChecked(true);
    // toggled also fires on programmatic changes. pintarHoja reads verCuadricula_ into the cached
    // sheet, so the cache is invalidated rather than just repainted.
    connect(cuadricula_, &QAbstractButton::toggled, this, [this](bool activo) {
        verCuadricula_ = activo;
        invalidarHoja();
    });
    imanBoton_ = boton(u"magnet"_s, {}, u"Imán: cuadrícula, extremos, guías y ángulos de 15° (Alt lo desactiva al dibujar)"_s);
    imanBoton_->setCheckable(true);
    // The magnet flag is stored in the drawing, so toggling it goes through aplicar: it becomes an
    // undo step and is saved. actualizarBarra then sets the button's checked state from
    // dibujo_.iman, which keeps the button right after undo as well.
    connect(imanBoton_, &QAbstractButton::clicked, this, [this] {
        Dibujo nuevo = dibujo_;
        nuevo.iman = !nuevo.iman;
        aplicar(nuevo);
    });
    escala_ = new QLabel;
    fila->addWidget(escala_);
    fila->addStretch(1);
    // Empty holder in the top row. cargar puts the save indicator in it only once a binding
    // exists, so a failed load shows none.
    guardado_ = new QWidget;
    new QHBoxLayout(guardado_);
    guardado_->layout()->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(guardado_);
    auto* paneles = boton(u"send"_s, u"Enviar a Paneles"_s, u"Enviar a Paneles"_s);
    auto* exportarBoton = boton(u"download"_s, u"Exportar"_s, u"Exportar"_s);
    paneles_ = paneles;
    exportar_ = exportarBoton;
    // Both buttons write any pending change at once before emitting, so the stored document
    // matches the screen when the signal goes out. Without a binding the signal is still emitted.
    connect(paneles, &QAbstractButton::clicked, this, [this] {
        if (enlace_)
            enlace_->guardarYa();
        emit enviarAPaneles();
    });
    connect(exportarBoton, &QAbstractButton::clicked, this, [this] {
        if (enlace_)
            enlace_->guardarYa();
        emit exportar();
    });
    columna->addWidget(barra);

    auto* herramientas = new QWidget;
    herramientas->setObjectName(u"herramientasDibujo"_s);
    auto* filaH = new QHBoxLayout(herramientas);
    filaH->setContentsMargins(8, 2, 8, 2);
    filaH->setSpacing(2);
    QString grupo;
    QWidget* caja = nullptr;
    // A new group box starts whenever a tool's group differs from the one before it. Tools of one
    // group must therefore be next to each other in herramientasDibujo(), or that group gets a
    // second box. Buttons live inside their box; actualizarHerramientas reaches the box through
    // parentWidget.
    for (const Herramienta& h : herramientasDibujo()) {
        if (h.grupo != grupo) {
            grupo = h.grupo;
            caja = new QWidget;
            caja->setAccessibleName(grupo);
            caja->setToolTip(grupo);
            auto* filaGrupo = new QHBoxLayout(caja);
            filaGrupo->setContentsMargins(0, 0, 10, 0);
            filaGrupo->setSpacing(1);
            filaH->addWidget(caja);
            grupos_.insert(grupo, nullptr);
            caja->setObjectName(grupo);
        }
        auto* b = new QToolButton;
        b->setIcon(icono(iconoHerramienta(h.id)));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setToolTip(ayudaHerramienta(h));
        b->setAccessibleName(h.titulo);
        // Tool buttons never take focus, so after a click the keyboard shortcuts still reach the
        // canvas.
        b->setFocusPolicy(Qt::NoFocus);
        caja->layout()->addWidget(b);
        botones_.insert(h.id, b);
        connect(b, &QToolButton::clicked, this, [this, id = h.id] { elegirHerramienta(id); });
    }
    filaH->addStretch(1);
    columna->addWidget(herramientas);
    barraTrazo_ = new BarraTrazoDibujo(opciones_);
    columna->addWidget(barraTrazo_);

    auto* zona = new QWidget;
    auto* pilaZona = new QVBoxLayout(zona);
    pilaZona->setContentsMargins(0, 0, 0, 0);
    pilaZona->setSpacing(0);
    lienzo_ = new LienzoDibujo;
    // The canvas owns the widget but hands its work back through three callbacks: pintarHoja
    // paints the sheet it caches, pintarEncima paints the overlay on every repaint, and alEvento
    // receives its input events.
    lienzo_->setPintarHoja([this](QPainter& p, const VistaDibujo& v) { pintarHoja(p, v); });
    lienzo_->setPintarEncima([this](QPainter& p) { pintarEncima(p); });
    lienzo_->setAlEvento([this](QEvent* e) { return alEvento(e); });
    pilaZona->addWidget(lienzo_, 1);
    estadoLinea_ = new QLabel;
    estadoLinea_->setObjectName(u"estadoDibujo"_s);
    estadoLinea_->setContentsMargins(10, 4, 10, 4);
    // A long help text is cut at the edge instead of widening the screen.
    estadoLinea_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    pilaZona->addWidget(estadoLinea_);
    auto* cuerpo = new QHBoxLayout;
    cuerpo->setContentsMargins(0, 0, 0, 0);
    cuerpo->setSpacing(0);
    cuerpo->addWidget(zona, 1);
    panelLateral_ = new PanelLateralDibujo(this);
    cuerpo->addWidget(panelLateral_);
    connect(this, &EditorDibujo::dibujoCambiado, panelLateral_, &PanelLateralDibujo::actualizar);
    columna->addLayout(cuerpo, 1);

    // The hint is a child of the canvas and passes mouse events through, so it never blocks a
    // first click. actualizarBarra shows it only while the drawing has no elements and no
    // reference, and places it each time.
    pista_ = new QLabel(u"Empieza con Muro (W), Habitación (Q), Puerta (O), Ventana (N), la biblioteca de mobiliario (S) "
                        "o el lápiz a mano alzada (B)."_s,
                        lienzo_);
    pista_->setWordWrap(true);
    pista_->setAlignment(Qt::AlignCenter);
    pista_->setAttribute(Qt::WA_TransparentForMouseEvents);
    pista_->setStyleSheet(u"background: rgba(255,255,255,0.92); color: #4a4a4a; border-radius: 8px; padding: 10px;"_s);
    pista_->hide();

    pila_->addWidget(pagina_);
    pila_->setCurrentWidget(cargando_);
    // The editor filters its own events here. abrirTexto installs the same filter on the text box,
    // and eventFilter picks out that box's keys and focus loss.
    installEventFilter(this);
}

// Any of three failures leaves the loading page up with a message and no binding: an Error thrown
// while building the binding, a read error, or a document that does not exist. Only success sets
// cargado_, which most handlers check before touching dibujo_ or enlace_.
void EditorDibujo::cargar()
{
    try {
        enlace_ = std::make_unique<DocumentoEnlazado>(repositorioDibujos(), id_);
    } catch (const Error& error) {
        cargando_->setText(error.mensaje());
        return;
    }
    if (!enlace_->leido()) {
        cargando_->setText(enlace_->errorLectura());
        enlace_.reset();
        return;
    }
    if (!enlace_->doc()) {
        cargando_->setText(noEncontrado);
        enlace_.reset();
        return;
    }
    // The stored JSON goes through normalizarDibujo before anything reads it.
    dibujo_ = normalizarDibujo(*enlace_->doc());
    cargado_ = true;
    auto* indicador = new IndicadorGuardado(enlace_.get());
    guardado_->layout()->addWidget(indicador);
    // Each time the binding's save state changes, the bar is refreshed.
    connect(enlace_.get(), &DocumentoEnlazado::estadoCambiado, this, [this] { actualizarBarra(); });
    pila_->setCurrentWidget(pagina_);
    registrarReciente({dibujo_.nombre, u"paint"_s, u"dibujo"_s, id_, u"plano"_s});
    // The reference image loads before the sheet is first invalidated, so the first full paint
    // already includes it.
    cargarReferencia();
    nombre_->setText(dibujo_.nombre);
    nombre_->setCursorPosition(0);
    actualizarHerramientas();
    actualizarBarra();
    invalidarHoja();
    emit dibujoCambiado();
}

// Switching mode, including back to none, drops a half-done calibration and any reference drag. It
// also replaces the status message with the new mode's instruction, or clears it.
void EditorDibujo::setModoReferencia(ModoReferencia modo)
{
    modoReferencia_ = modo;
    calibracionA_.reset();
    arrastreReferencia_.reset();
    if (modo == ModoReferencia::calibrar)
        mensaje(u"Calibrar: haz clic en dos puntos de la imagen cuya distancia real conozcas."_s);
    else if (modo == ModoReferencia::mover)
        mensaje(u"Arrastra la imagen de referencia para colocarla."_s);
    else
        mensaje({});
}

// Returns true when a reference mode used the press, so pulsar stops there. In move mode the press
// starts a drag, unless the image is locked or hidden. In calibrate mode the first press stores
// the point in metres and in pixels; the second opens the dialog with the measured length.
bool EditorDibujo::pulsarReferencia(const QPointF& pantalla, qint64 ms)
{
    if (modoReferencia_ == ModoReferencia::ninguno || !dibujo_.referencia)
        return false;
    // Points are taken in metres without snapping. The image's own points are what count, and
    // snapping would move them off.
    const QPointF p = aMetros(pantalla); // never snapped: the picture's own points are what count
    if (modoReferencia_ == ModoReferencia::mover) {
        if (dibujo_.referencia->bloqueada || !dibujo_.referencia->visible)
            return false;
        arrastreReferencia_ = p;
        // The key carries the press time, so each drag is one history key while every move inside
        // it shares that key.
        claveArrastreReferencia_ = u"referencia-mover-%1"_s.arg(ms);
        return true;
    }
    if (!calibracionA_) {
        calibracionA_ = p;
        calibracionAPantalla_ = pantalla;
        lienzo_->redibujar();
        return true;
    }
    const QPointF a = *calibracionA_;
    calibracionA_.reset();
    // A second click on the first point would give a zero length to divide by: it cancels instead.
    if (QLineF(calibracionAPantalla_, pantalla).length() < 1) {
        mensaje(u"Calibrar: haz clic en dos puntos de la imagen cuya distancia real conozcas."_s);
        lienzo_->redibujar();
        return true;
    }
    // The dialog gets the distance measured in drawing metres and the drawing's unit. On
    // acceptance it reports the real distance. The lambda copies a and p, since the dialog
    // outlives this call.
    auto* dialogo = new DialogoCalibrarReferencia(QLineF(a, p).length(), dibujo_.unidad, window());
    connect(dialogo, &DialogoCalibrarReferencia::aceptado, this, [this, a, p](double real) {
        // The reference may be gone by the time the dialog is accepted, for example after an undo,
        // so it is checked again.
        if (!dibujo_.referencia)
            return;
        Dibujo nuevo = dibujo_;
        // If intentar reports failure, nothing is applied and the calibrate mode stays on.
        if (!intentar([&] { nuevo.referencia = calibrarReferencia(*dibujo_.referencia, a, p, real); }))
            return;
        aplicar(nuevo);
        setModoReferencia(ModoReferencia::ninguno);
        avisar(u"Imagen calibrada: ahora sus medidas coinciden con las del dibujo."_s);
    });
    dialogo->abrir();
    return true;
}

void EditorDibujo::guardarYa()
{
    if (enlace_)
        enlace_->guardarYa();
}

// Works only on a loaded drawing, and only after the student confirms. descartar on the binding
// comes before the repository delete. If the delete fails, the editor stays loaded and nothing
// else changes.
void EditorDibujo::eliminarDibujo()
{
    if (!cargado_ || !enlace_)
        return;
    if (!preguntar(u"¿Eliminar «%1»? Irá a la papelera (Configuración) y podrás restaurarlo."_s.arg(dibujo_.nombre), this))
        return;
    enlace_->descartar();
    if (!intentar([&] { repositorioDibujos().eliminar(id_); }))
        return;
    // Nothing is left to save on the way out.
    cargado_ = false;
    avisar(u"Dibujo enviado a la papelera."_s);
    irA(u"paint"_s);
}

// Below 1100 px of editor width, the two export buttons show icons only. The check runs on each
// resize before the base handler.
void EditorDibujo::resizeEvent(QResizeEvent* evento)
{
    // In a narrow window the two export buttons keep only their icons, so the top bar still fits.
    const Qt::ToolButtonStyle estilo = width() < 1100 ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon;
    for (QToolButton* b : {paneles_, exportar_})
        if (b)
            b->setToolButtonStyle(estilo);
    VistaEditor::resizeEvent(evento);
}

// Returns at once when nothing is loaded. Otherwise it hands over a drag result still waiting for
// its release, commits an open text box, refreshes the thumbnail and forces an immediate save. It
// always returns true, so leaving is never blocked.
bool EditorDibujo::antesDeSalir()
{
    if (!cargado_ || !enlace_)
        return true;
    if (std::exchange(pendienteArrastre_, false))
        enlace_->cambiar(dibujoAJson(dibujo_));
    if (cajaTexto_)
        cerrarTexto(true);
    // Whichever way the student leaves (back, the sidebar, a route, closing the window) the thumbnail is made
    // fresh, so the home never shows a stale picture; it is no undo step.
    try {
        // The thumbnail is written only when it differs from the stored one, so leaving without
        // changes adds no write.
        const QString miniatura = miniaturaDibujo(dibujo_, referencia_.isNull() ? nullptr : &referencia_);
        if (miniatura != dibujo_.miniatura) {
            dibujo_.miniatura = miniatura;
            enlace_->cambiar(dibujoAJson(dibujo_), true);
        }
    } catch (const std::exception&) {
        // A thumbnail that cannot be made leaves the old one: the drawing itself matters more.
    }
    enlace_->guardarYa();
    return true;
}

QString EditorDibujo::tituloDocumento() const
{
    return cargado_ ? dibujo_.nombre : QString();
}

// The one path for user edits. It is ignored before loading. The state before the edit goes to the
// history with its key and time, so deshacer can return to it. The new state is then shown and
// handed to the binding.
void EditorDibujo::aplicar(const Dibujo& dibujo, const QString& clave)
{
    if (!cargado_)
        return;
    historial_.registrar(dibujo_, clave, reloj_.elapsed());
    mostrarDibujo(dibujo, false);
    // A drag hands its result to the binding once, on release, instead of writing the document out per move.
    if (ocultosArrastre_.isEmpty())
        enlace_->cambiar(dibujoAJson(dibujo_));
    else
        pendienteArrastre_ = true;
}

// The history returns the previous state given the current one. mostrarDibujo gets desdeHistorial
// = true, which forces a full cache rebuild. aplicar is bypassed, so no new undo step is recorded.
// With nothing to undo, the call does nothing.
void EditorDibujo::deshacer()
{
    if (const auto previo = historial_.deshacer(dibujo_)) {
        mostrarDibujo(*previo, true);
        enlace_->cambiar(dibujoAJson(dibujo_), true);
    }
}

void EditorDibujo::rehacer()
{
    if (const auto siguiente = historial_.rehacer(dibujo_)) {
        mostrarDibujo(*siguiente, true);
        enlace_->cambiar(dibujoAJson(dibujo_), true);
    }
}

// Swaps in the new drawing, drops selected ids that no longer exist, and marks the snap-point and
// bounds caches stale. The reference image is reloaded only when its file id changed. Then it
// chooses between rebuilding the cached sheet and a plain repaint.
void EditorDibujo::mostrarDibujo(const Dibujo& dibujo, bool desdeHistorial)
{
    const QString referenciaAntes = dibujo_.referencia ? dibujo_.referencia->archivoId() : QString();
    // Compares element count and layers only. A drag moves elements but keeps their count, so the
    // cached still part stays valid. Adding or removing an element, or changing layers, forces a
    // rebuild.
    const bool mismaHoja = dibujo.elementos.size() == dibujo_.elementos.size() && dibujo.capas == dibujo_.capas;
    dibujo_ = dibujo;
    seleccion_.depurar(dibujo_);
    puntosValidos_ = false;
    limitesValidos_ = false;
    const QString referenciaAhora = dibujo_.referencia ? dibujo_.referencia->archivoId() : QString();
    if (referenciaAhora != referenciaAntes)
        cargarReferencia();
    // While a drag is under way the cache holds everything but the moving elements, which are painted on top.
    if (ocultosArrastre_.isEmpty() || desdeHistorial || !mismaHoja)
        invalidarHoja();
    else
        lienzo_->redibujar();
    // The name field is not overwritten while it has focus, so typing is not disturbed; it catches
    // up after undo or redo while unfocused.
    if (nombre_->text() != dibujo_.nombre && !nombre_->hasFocus())
        nombre_->setText(dibujo_.nombre);
    actualizarBarra();
    emit dibujoCambiado();
}

// The image is cleared first, so any failure leaves referencia_ null, which painting and the
// thumbnail treat as no picture. A reference with an empty file id loads nothing and shows no
// warning. A missing file or one that cannot be decoded shows the error toast but keeps the
// reference in the drawing.
void EditorDibujo::cargarReferencia()
{
    referencia_ = QImage();
    referenciaId_.clear();
    if (!dibujo_.referencia)
        return;
    referenciaId_ = dibujo_.referencia->archivoId();
    if (referenciaId_.isEmpty())
        return;
    try {
        const auto bytes = almacenArchivos().leerContenido(referenciaId_);
        if (bytes)
            referencia_ = decodificarImagen(*bytes);
    } catch (const std::exception&) {
        referencia_ = QImage();
    }
    if (referencia_.isNull())
        avisar(u"Falta la copia de la imagen de referencia. El dibujo se conserva; vuelve a importarla."_s,
               TipoMensaje::error);
    invalidarHoja();
}

// Refreshes undo and redo availability, zoom percent, magnet state, scale label, the empty-drawing
// hint and the status line. Before loading it returns at once, since the widgets would describe no
// drawing.
void EditorDibujo::actualizarBarra()
{
    if (!cargado_)
        return;
    deshacer_->setEnabled(historial_.puedeDeshacer());
    rehacer_->setEnabled(historial_.puedeRehacer());
    porcentaje_->setText(QString::number(vista().porcentaje(dibujo_.escala)) + u" %"_s);
    imanBoton_->setChecked(dibujo_.iman);
    escala_->setText(u"1:"_s + numeroComoTexto(dibujo_.escala));
    const bool vacio = dibujo_.elementos.empty() && !dibujo_.referencia;
    pista_->setVisible(vacio);
    if (vacio) {
        // The hint is 80 px narrower than the canvas, between 200 and 420 px. A 1000 px canvas
        // gives min(420, 920) = 420; a 250 px canvas gives max(200, 170) = 200. It is centred
        // vertically but never above 40 px from the top.
        pista_->setFixedWidth(std::min(420, std::max(200, lienzo_->width() - 80)));
        pista_->adjustSize();
        pista_->move((lienzo_->width() - pista_->width()) / 2, std::max(40, lienzo_->height() / 2 - pista_->height() / 2));
    }
    estadoLinea_->setText(textoEstado());
}

// Interior mode shows only tools for which enInteriorismo is true; architecture mode shows them
// all. Only the current tool's button is checked.
void EditorDibujo::actualizarHerramientas()
{
    for (auto it = botones_.begin(); it != botones_.end(); ++it) {
        it.value()->setVisible(!interiorismo_ || enInteriorismo(it.key()));
        it.value()->setChecked(it.key() == herramienta_);
    }
    // A group whose tools are all hidden disappears.
    for (QToolButton* b : botones_) {
        QWidget* caja = b->parentWidget();
        bool alguno = false;
        for (QToolButton* otro : caja->findChildren<QToolButton*>())
            alguno |= !otro->isHidden();
        caja->setVisible(alguno);
    }
    fijarCursor();
}

void EditorDibujo::invalidarHoja()
{
    if (lienzo_)
        lienzo_->invalidar();
}

const VistaDibujo& EditorDibujo::vista() const
{
    return lienzo_->vista();
}

// The zoom label is updated only when a drawing is loaded, since the percent depends on its scale.
// The gesto flag goes to the canvas unchanged.
void EditorDibujo::setVista(const VistaDibujo& vista, bool gesto)
{
    lienzo_->setVista(vista, gesto);
    if (cargado_)
        porcentaje_->setText(QString::number(vista.porcentaje(dibujo_.escala)) + u" %"_s);
}

// Fits the drawing's real sheet size into the canvas.
void EditorDibujo::ajustarHoja()
{
    const QSizeF real = tamanoReal(dibujo_);
    setVista(VistaDibujo::ajustada(lienzo_->size(), real));
}

// Zooms about the canvas centre. Before the canvas has a width, a fixed point (400, 300) stands
// in.
void EditorDibujo::zoomCentro(double factor)
{
    const QPointF centro = lienzo_->width() > 0 ? QPointF(lienzo_->width() / 2.0, lienzo_->height() / 2.0)
                                                : QPointF(400, 300);
    setVista(vista().zoomSobre(centro, factor));
}

// Priority: a length being typed, then an explicit message, then the current tool's help. A tool
// id with no entry gives an empty line.
QString EditorDibujo::textoEstado() const
{
    if (!buffer_.isEmpty())
        return u"Longitud: %1 (Intro para aplicar)"_s.arg(buffer_);
    if (!estado_.isEmpty())
        return estado_;
    const Herramienta* h = buscarHerramienta(herramienta_);
    return h ? h->ayuda : QString();
}

void EditorDibujo::mensaje(const QString& texto)
{
    estado_ = texto;
    estadoLinea_->setText(textoEstado());
}

// Only two-point and multi-point operations count. These are the ones that take a typed length
// with Enter.
bool EditorDibujo::enOperacion() const
{
    return op_.tipo == Op::dosPuntos || op_.tipo == Op::multiPunto;
}

// Entering interior mode with a tool it does not list switches to selection first, so the student
// is never left on a hidden tool.
void EditorDibujo::setInteriorismo(bool activo)
{
    interiorismo_ = activo;
    arquitectura_->setChecked(!activo);
    interiorismoBoton_->setChecked(activo);
    if (activo && !enInteriorismo(herramienta_))
        elegirHerramienta(u"seleccion"_s);
    actualizarHerramientas();
}

// An unknown id is ignored. A polyline in progress is finished as an open shape instead of being
// lost; any other operation is cancelled. Typed length, status message and snap marker are all
// cleared. The symbol rotation resets only when the symbol tool is picked.
void EditorDibujo::elegirHerramienta(const QString& id)
{
    if (!buscarHerramienta(id))
        return;
    if (op_.tipo == Op::multiPunto)
        completarMulti(false);
    else if (op_.tipo != Op::ninguna)
        cancelar();
    buffer_.clear();
    herramienta_ = id;
    estado_.clear();
    if (id == u"simbolo"_s)
        rotacionPendiente_ = 0;
    iman_.reset();
    barraTrazo_->mostrarPara(id);
    actualizarHerramientas();
    estadoLinea_->setText(textoEstado());
    lienzo_->redibujar();
}

// The hand tool, an ongoing pan or a held space bar give a hand cursor: closed while panning, open
// otherwise. Selection gets an arrow, text an I-beam, and every other tool a cross.
void EditorDibujo::fijarCursor()
{
    Qt::CursorShape forma = Qt::CrossCursor;
    if (herramienta_ == u"mano"_s || op_.tipo == Op::paneo || espacio_)
        forma = op_.tipo == Op::paneo ? Qt::ClosedHandCursor : Qt::OpenHandCursor;
    else if (herramienta_ == u"seleccion"_s)
        forma = Qt::ArrowCursor;
    else if (herramienta_ == u"texto"_s)
        forma = Qt::IBeamCursor;
    lienzo_->setCursor(forma);
}

QPointF EditorDibujo::aMetros(const QPointF& pantalla) const
{
    return vista().aMetros(pantalla);
}

// Snap points are worked out from the drawing, with walls merged at their joints, only when stale.
// mostrarDibujo marks them stale on every change.
const std::vector<QPointF>& EditorDibujo::puntosImanActuales()
{
    if (!puntosValidos_) {
        puntosIman_ = puntosIman(dibujo_, [](const ElementoDibujo& m, const std::vector<ElementoDibujo>& muros) {
            return contornoMuroUnido(m, muros);
        });
        puntosValidos_ = true;
    }
    return puntosIman_;
}

// Shift and Alt go to imantar as its two modifier flags, with an optional earlier point to measure
// angles from. The result is kept in iman_ for the marker pintarEncima draws.
ResultadoIman EditorDibujo::imantarEn(const QPointF& pantalla, Qt::KeyboardModifiers mods,
                                      const std::optional<QPointF>& ref)
{
    const ResultadoIman r = imantar(dibujo_, aMetros(pantalla), {bool(mods & Qt::ShiftModifier), bool(mods & Qt::AltModifier)},
                                    ref, vista().zoom, puntosImanActuales());
    iman_ = r;
    return r;
}

// ---- events ---------------------------------------------------------------------------------------------------

bool EditorDibujo::alEvento(QEvent* evento)
{
    // Returns true for events it consumes; Leave, Resize and anything unlisted return false so the
    // canvas still handles them.
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(evento);
        // Mouse events synthesized from touch or pen are swallowed. tableta and tactil already
        // handle those inputs, and letting the copies through would act twice on one touch.
        if (e->source() != Qt::MouseEventNotSynthesized)
            return true;
        lienzo_->setFocus(Qt::MouseFocusReason);
        // A left double click with the selection tool, outside reference modes, edits text or
        // selects the element under it. Every other double click falls through as an ordinary
        // press; multi-point tools detect double clicks themselves by timing.
        if (evento->type() == QEvent::MouseButtonDblClick && herramienta_ == u"seleccion"_s && modoReferencia_ == ModoReferencia::ninguno && e->button() == Qt::LeftButton) {
            dobleClic(e->position());
            return true;
        }
        // A mouse has no pressure, so a fixed 0.5 is used; the press time goes in for double-click
        // timing.
        pulsar(e->position(), e->button(), e->modifiers(), TipoPuntero::raton, 0.5, reloj_.elapsed());
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(evento);
        if (e->source() != Qt::MouseEventNotSynthesized)
            return true;
        mover(e->position(), e->modifiers(), presionMuestra(TipoPuntero::raton, 0, e->buttons() != Qt::NoButton),
              e->buttons() != Qt::NoButton);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(evento);
        if (e->source() != Qt::MouseEventNotSynthesized)
            return true;
        soltar(e->position(), e->modifiers());
        return true;
    }
    case QEvent::Wheel:
        rueda(static_cast<QWheelEvent*>(evento));
        return true;
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return tableta(static_cast<QTabletEvent*>(evento));
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return tactil(static_cast<QTouchEvent*>(evento));
    // Leaving the canvas hides the snap marker and the hover previews, which need cursorDentro_.
    case QEvent::Leave:
        iman_.reset();
        cursorDentro_ = false;
        lienzo_->redibujar();
        return false;
    case QEvent::Resize:
        // The first resize past 100 px wide fits the sheet once. The call is queued so the layout
        // has settled first. ajustado_ stays set, so later resizes keep the student's view.
        if (cargado_ && !ajustado_ && lienzo_->width() > 100) {
            ajustado_ = true;
            QMetaObject::invokeMethod(this, [this] { ajustarHoja(); }, Qt::QueuedConnection);
        }
        actualizarBarra();
        return false;
    default:
        return false;
    }
}

// interpretarRueda turns Ctrl, the deltas and whether the event belongs to a scroll phase into
// either a zoom factor about the pointer or a pan.
void EditorDibujo::rueda(QWheelEvent* evento)
{
    const GiroRueda giro = interpretarRueda(evento->angleDelta(), evento->pixelDelta(),
                                            evento->modifiers() & Qt::ControlModifier,
                                            evento->phase() != Qt::NoScrollPhase);
    if (giro.factor)
        setVista(vista().zoomSobre(evento->position(), *giro.factor), true);
    else
        setVista(vista().desplazada(giro.paneo), true);
    evento->accept();
}

// Every pen event is accepted and recorded with palma_, which tactil asks before accepting a
// finger. A press with the eraser end, a sketch tool or the eraser tool starts a stroke directly
// with the pen's pressure; any other tool gets a left press.
bool EditorDibujo::tableta(QTabletEvent* evento)
{
    evento->accept();
    const qint64 ms = reloj_.elapsed();
    palma_.registrar(TipoPuntero::lapiz, ms);
    const double presion = presionMuestra(TipoPuntero::lapiz, evento->pressure(), evento->buttons() != Qt::NoButton);
    const bool borrador = evento->pointerType() == QPointingDevice::PointerType::Eraser;
    if (evento->type() == QEvent::TabletPress) {
        lienzo_->setFocus(Qt::MouseFocusReason);
        if (borrador || esBoceto(herramienta_) || herramienta_ == u"borrador"_s) {
            empezarTrazo(evento->position(), TipoPuntero::lapiz, presion, borrador);
            lienzo_->redibujar();
        } else {
            pulsar(evento->position(), Qt::LeftButton, evento->modifiers(), TipoPuntero::lapiz, presion, ms);
        }
    } else if (evento->type() == QEvent::TabletMove) {
        mover(evento->position(), evento->modifiers(), presion, evento->buttons() != Qt::NoButton);
    } else {
        soltar(evento->position(), evento->modifiers());
    }
    return true;
}

// Tracks at most two fingers. One finger draws when dedoDibuja is set and pans otherwise. A second
// finger turns everything into a pinch. Fingers rejected by palma_ and any third finger are
// ignored for the rest of their touch.
bool EditorDibujo::tactil(QTouchEvent* evento)
{
    evento->accept();
    const qint64 ms = reloj_.elapsed();
    for (const QEventPoint& punto : evento->points()) {
        const int id = punto.id();
        if (punto.state() == QEventPoint::State::Pressed) {
            if (!palma_.aceptar(TipoPuntero::dedo, ms, punto.ellipseDiameters()) || dedos_.size() >= 2)
                continue;
            dedos_.insert(id, punto.position());
            if (dedos_.size() == 1) {
                if (opciones_.dedoDibuja)
                    pulsar(punto.position(), Qt::LeftButton, evento->modifiers(), TipoPuntero::dedo, 0.5, ms);
                else
                    op_ = Operacion{Op::paneo, {}, {}, true, punto.position(), {}, {}, -1000, {}, vista()};
            } else {
                // A second finger: whatever one finger was doing is dropped for a pinch.
                lapiz_.cancelar();
                op_ = Operacion{};
                op_.tipo = Op::pellizco;
                op_.vistaInicio = vista();
                pellizcoA_ = dedos_.first();
                pellizcoB_ = dedos_.last();
            }
        } else if (punto.state() == QEventPoint::State::Updated && dedos_.contains(id)) {
            dedos_[id] = punto.position();
            if (op_.tipo == Op::pellizco && dedos_.size() == 2) {
                // The metre point under the starting centre is kept under the current centre. For
                // example, zoom 100 px/m, x = 0 and a starting centre at 200 px give m = 2 m. A
                // factor of 1.5 gives zoom 150, and a centre now at 210 px gives x = 210 − 300 =
                // −90, so 2 m maps back to 210 px.
                const Pellizco p = pellizco(pellizcoA_, pellizcoB_, dedos_.first(), dedos_.last());
                VistaDibujo v = op_.vistaInicio;
                const QPointF m = v.aMetros(p.centro0);
                // The zoom is clamped, and x and y are worked out with the clamped value, so the
                // pinch centre stays in place at the limits too.
                v.zoom = std::clamp(v.zoom * p.factor, VistaDibujo::zoomMinimo, VistaDibujo::zoomMaximo);
                v.x = p.centro1.x() - m.x() * v.zoom;
                v.y = p.centro1.y() - m.y() * v.zoom;
                setVista(v, true);
            } else if (dedos_.size() == 1) {
                mover(punto.position(), evento->modifiers(), 0.5, true);
            }
        } else if (punto.state() == QEventPoint::State::Released && dedos_.contains(id)) {
            dedos_.remove(id);
            // Lifting either pinch finger ends the pinch. The remaining finger does nothing until
            // it is lifted and pressed again.
            if (op_.tipo == Op::pellizco)
                op_ = Operacion{};
            else
                soltar(punto.position(), evento->modifiers());
        }
    }
    // A cancelled touch drops the fingers, any stroke and the operation, without applying
    // anything.
    if (evento->type() == QEvent::TouchCancel) {
        dedos_.clear();
        lapiz_.cancelar();
        op_ = Operacion{};
    }
    return true;
}

// Order of precedence: reference modes, then panning (middle button, or left with space held or
// the hand tool), then the ruler strips, then the current tool. Right clicks do nothing once past
// the pan check.
void EditorDibujo::pulsar(const QPointF& pantalla, Qt::MouseButton boton, Qt::KeyboardModifiers mods,
                          TipoPuntero tipo, double presion, qint64 ms)
{
    if (!cargado_)
        return;
    palma_.registrar(tipo, ms);
    cursorPantalla_ = pantalla;
    if (boton == Qt::LeftButton && pulsarReferencia(pantalla, ms))
        return;
    if (boton == Qt::MiddleButton || (boton == Qt::LeftButton && (espacio_ || herramienta_ == u"mano"_s))) {
        op_ = Operacion{};
        op_.tipo = Op::paneo;
        op_.pulsacion = pantalla;
        op_.vistaInicio = vista();
        fijarCursor();
        return;
    }
    if (boton != Qt::LeftButton)
        return;
    // Only with no operation under way. A press in the top strip starts a horizontal guide and one
    // in the left strip a vertical guide. The corner square, where both coordinates are under
    // regla, falls through to the tool.
    if (op_.tipo == Op::ninguna && ((pantalla.y() < regla && pantalla.x() >= regla) || (pantalla.x() < regla && pantalla.y() >= regla))) {
        op_ = Operacion{};
        op_.tipo = Op::guia;
        op_.orientacion = pantalla.y() < regla ? u"h"_s : u"v"_s;
        op_.clave = u"guia-%1"_s.arg(ms);
        op_.pulsacion = pantalla;
        return;
    }
    if (herramienta_ == u"seleccion"_s)
        pulsarSeleccion(pantalla, mods);
    else if (herramienta_ == u"borrador"_s || esBoceto(herramienta_))
        empezarTrazo(pantalla, tipo, presion, false);
    else
        pulsarHerramienta(pantalla, mods, ms);
    lienzo_->redibujar();
}

// Tried in order: the handles of a lone selected element (edit points, rotate handle, dimension
// offset handle), then the element under the pointer, then a guide line, and finally a window
// selection on empty sheet. Each drag gets one history key from the press time.
void EditorDibujo::pulsarSeleccion(const QPointF& pantalla, Qt::KeyboardModifiers mods)
{
    const QPointF p = aMetros(pantalla);
    const bool mayus = mods & Qt::ShiftModifier;
    const QString clave = u"arrastre-%1"_s.arg(reloj_.elapsed());
    if (seleccion_.ids().size() == 1) {
        if (const ElementoDibujo* e = dibujo_.elemento(seleccion_.ids().front())) {
            const auto puntos = puntosEditables(*e);
            for (int i = 0; i < static_cast<int>(puntos.size()); ++i) {
                // A grip within 8 screen pixels starts a point edit. op_.base keeps the drawing as
                // it was at the press, and each move recomputes from it.
                if (distance(vista().aPantalla(puntos[i]), pantalla) <= 8) {
                    op_ = Operacion{};
                    op_.tipo = Op::punto;
                    op_.id = e->id;
                    op_.indice = i;
                    op_.base = dibujo_;
                    op_.a = puntos[i];
                    op_.clave = clave;
                    // The dragged element, and for a wall the walls joined at that point, are left
                    // out of the snap candidates, so the point cannot snap onto itself or onto the
                    // joint it drags along.
                    QSet<QString> fuera{e->id};
                    if (e->tipo == TipoElemento::muro)
                        fuera += murosUnidosEn(dibujo_, e->id, puntos[i]);
                    op_.puntos = puntosIman(dibujo_, [](const ElementoDibujo& m, const std::vector<ElementoDibujo>& ms) {
                        return contornoMuroUnido(m, ms);
                    }, fuera);
                    return;
                }
            }
            if (e->tipo == TipoElemento::simbolo || e->tipo == TipoElemento::texto) {
                const QPointF centro = vista().aPantalla(e->p);
                // The rotate handle sits 28 px out from the centre: for a symbol, beyond half its
                // length; for text, from the anchor. At rot = 0 both lie straight above. The
                // symbol handle uses +sin and the text handle −sin for x, so they turn in opposite
                // directions around the centre.
                const QPointF asa = e->tipo == TipoElemento::simbolo
                    ? centro + QPointF(std::sin(e->rot), -std::cos(e->rot)) * (e->largo / 2 * vista().zoom + 28)
                    : centro + QPointF(-std::sin(e->rot), -std::cos(e->rot)) * 28;
                if (distance(asa, pantalla) <= 8) {
                    op_ = Operacion{};
                    op_.tipo = Op::giro;
                    op_.id = e->id;
                    op_.base = dibujo_;
                    op_.clave = clave;
                    return;
                }
            }
            if (e->tipo == TipoElemento::cota) {
                const double l = largo(e->b - e->a);
                const QPointF u = l > 0 ? (e->b - e->a) / l : QPointF(1, 0);
                // The dimension handle is the midpoint pushed along the left normal (−u.y, u.x) by
                // desplazamiento. The Op::cota drag in mover measures along that same normal, so
                // the handle follows the pointer. A zero-length dimension falls back to u = (1,
                // 0).
                const QPointF medio = (e->a + e->b) / 2 + QPointF(-u.y(), u.x()) * e->desplazamiento;
                if (distance(vista().aPantalla(medio), pantalla) <= 8) {
                    op_ = Operacion{};
                    op_.tipo = Op::cota;
                    op_.id = e->id;
                    op_.base = dibujo_;
                    op_.clave = clave;
                    return;
                }
            }
        }
    }
    // The 6 px hit tolerance is converted to metres, so it stays the same on screen at any zoom.
    const ElementoDibujo* tocado = elementoEn(dibujo_, p, 6 / vista().zoom);
    if (!tocado) {
        for (const GuiaDibujo& g : dibujo_.guias) {
            const bool vertical = g.orientacion == u"v"_s;
            const double enPantalla = vertical ? g.pos * vista().zoom + vista().x : g.pos * vista().zoom + vista().y;
            if (std::abs((vertical ? pantalla.x() : pantalla.y()) - enPantalla) <= 5) {
                op_ = Operacion{};
                op_.tipo = Op::guia;
                op_.guia = g.id;
                op_.orientacion = g.orientacion;
                op_.clave = clave;
                op_.fuera = true;
                return;
            }
        }
        // Without Shift, a press on empty sheet clears the selection first; with Shift the window
        // adds to it.
        if (!mayus)
            seleccion_.limpiar();
        op_ = Operacion{};
        op_.tipo = Op::ventana;
        op_.a = op_.b = p;
        op_.pulsacion = pantalla;
        op_.mayus = mayus;
        return;
    }
    const QString id = tocado->id;
    // Pressing an already selected element without Shift keeps the whole selection and drags it.
    // Otherwise the selection changes, and the element is dragged along with its group.
    const bool estaba = seleccion_.contiene(id);
    if (!estaba || mayus)
        seleccion_.elegir(dibujo_, id, mayus);
    std::vector<QString> moviendo = estaba && !mayus ? seleccion_.ids() : SeleccionDibujo::conGrupo(dibujo_, id);
    op_ = Operacion{};
    op_.base = dibujo_;
    op_.a = p;
    op_.clave = clave;
    op_.pulsacion = pantalla;
    op_.mayus = mayus;
    // A lone opening slides along its wall instead of moving freely.
    if (moviendo.size() == 1 && tocado->tipo == TipoElemento::abertura) {
        op_.tipo = Op::deslizar;
        op_.id = id;
    } else {
        op_.tipo = Op::mover;
        seleccionMovil_ = moviendo;
    }
}

void EditorDibujo::pulsarHerramienta(const QPointF& pantalla, Qt::KeyboardModifiers mods, qint64 ms)
{
    const QString& h = herramienta_;
    // Line, arrow and dimension snap with their first point as reference, which gives angle
    // snapping relative to it.
    const bool conReferencia = h == u"linea"_s || h == u"flecha"_s || h == u"cota"_s;
    if (esDosPuntos(h)) {
        // Two-point tools take both press-drag-release and click-click. soltar clears pulsado
        // after a short release, so the next press lands here and completes with the second point.
        if (op_.tipo == Op::dosPuntos && !op_.pulsado) {
            op_.b = imantarEn(pantalla, mods, conReferencia ? std::optional(op_.a) : std::nullopt).punto;
            completarDos();
            return;
        }
        op_ = Operacion{};
        op_.tipo = Op::dosPuntos;
        op_.a = op_.b = imantarEn(pantalla, mods, std::nullopt).punto;
        op_.pulsado = true;
        op_.pulsacion = pantalla;
        return;
    }
    if (esMultiPunto(h)) {
        if (op_.tipo != Op::multiPunto) {
            op_ = Operacion{};
            op_.tipo = Op::multiPunto;
            op_.puntos = {imantarEn(pantalla, mods, std::nullopt).punto};
            op_.cursor = op_.puntos.back();
            op_.ultimaMs = ms;
            op_.ultimaPantalla = pantalla;
            return;
        }
        const bool ambiente = h == u"ambiente"_s;
        // A second press within 380 ms and 8 px counts as a double click and finishes the shape.
        // An ambiente is closed; other tools stay open.
        if (ms - op_.ultimaMs <= 380 && distance(pantalla, op_.ultimaPantalla) <= 8) {
            completarMulti(ambiente);
            return;
        }
        // A press within 10 px of the first point closes the shape once it has enough points: 3
        // for an ambiente, 2 otherwise.
        if (op_.puntos.size() >= (ambiente ? 3u : 2u) && distance(pantalla, vista().aPantalla(op_.puntos.front())) <= 10) {
            completarMulti(true);
            return;
        }
        op_.puntos.push_back(imantarEn(pantalla, mods, op_.puntos.back()).punto);
        op_.cursor = op_.puntos.back();
        op_.ultimaMs = ms;
        op_.ultimaPantalla = pantalla;
        return;
    }
    // An arc takes three presses: centre, then a point on the radius, then the end. An arc whose
    // radius is not over 1 mm is dropped without an undo step.
    if (h == u"arco"_s) {
        if (op_.tipo != Op::arco) {
            op_ = Operacion{};
            op_.tipo = Op::arco;
            op_.a = imantarEn(pantalla, mods, std::nullopt).punto;
            op_.cursor = op_.a;
        } else if (op_.puntos.empty()) {
            op_.puntos.push_back(imantarEn(pantalla, mods, op_.a).punto);
        } else {
            const QPointF fin = imantarEn(pantalla, mods, op_.a).punto;
            const ElementoDibujo arco = elementoArco(dibujo_, op_.a, op_.puntos.front(), fin, opciones_);
            op_ = Operacion{};
            if (arco.r > 0.001) {
                Dibujo nuevo = dibujo_;
                nuevo.elementos.push_back(arco);
                aplicar(nuevo);
            }
        }
        return;
    }
    // Measuring only collects points for the overlay and its label. It never changes the drawing,
    // and it goes on until another tool or Escape.
    if (h == u"medir"_s) {
        if (op_.tipo != Op::medir) {
            op_ = Operacion{};
            op_.tipo = Op::medir;
        }
        op_.puntos.push_back(imantarEn(pantalla, mods, op_.puntos.empty() ? std::nullopt : std::optional(op_.puntos.back())).punto);
        op_.cursor = op_.puntos.back();
        return;
    }
    if (h == u"texto"_s) {
        abrirTexto(imantarEn(pantalla, mods, std::nullopt).punto, {});
        return;
    }
    // Openings use the raw pointer position, not a snapped one. colocarAbertura finds the wall
    // from it, using the zoom and the pending flip and mirror.
    if (h == u"puerta"_s || h == u"ventana"_s) {
        aplicarResultado(colocarAbertura(dibujo_, h, aMetros(pantalla), vista().zoom, opciones_, invertirPendiente_,
                                         espejoPendiente_));
        return;
    }
    if (h == u"simbolo"_s) {
        if (const auto simbolo = elementoSimbolo(dibujo_, imantarEn(pantalla, mods, std::nullopt).punto,
                                                 rotacionPendiente_, opciones_)) {
            Dibujo nuevo = dibujo_;
            nuevo.elementos.push_back(*simbolo);
            aplicar(nuevo);
        }
    }
}

void EditorDibujo::mover(const QPointF& pantalla, Qt::KeyboardModifiers mods, double presion, bool botones)
{
    Q_UNUSED(botones);
    if (!cargado_)
        return;
    cursorPantalla_ = pantalla;
    cursorDentro_ = true;
    const QPointF p = aMetros(pantalla);
    const bool alt = mods & Qt::AltModifier;
    const bool mayus = mods & Qt::ShiftModifier;
    const QString& h = herramienta_;
    // A reference drag moves the image by the change since the last move. Every move is applied
    // under the same key.
    if (arrastreReferencia_ && dibujo_.referencia) {
        Dibujo nuevo = dibujo_;
        nuevo.referencia->x += p.x() - arrastreReferencia_->x();
        nuevo.referencia->y += p.y() - arrastreReferencia_->y();
        arrastreReferencia_ = p;
        aplicar(nuevo, claveArrastreReferencia_);
        return;
    }
    switch (op_.tipo) {
    case Op::paneo:
        setVista(op_.vistaInicio.desplazada(pantalla - op_.pulsacion));
        break;
    case Op::dosPuntos: {
        const bool conReferencia = h == u"linea"_s || h == u"flecha"_s || h == u"cota"_s;
        op_.b = imantarEn(pantalla, mods, conReferencia ? std::optional(op_.a) : std::nullopt).punto;
        break;
    }
    case Op::multiPunto:
        op_.cursor = imantarEn(pantalla, mods, op_.puntos.back()).punto;
        break;
    case Op::arco:
        op_.cursor = imantarEn(pantalla, mods, op_.a).punto;
        break;
    case Op::medir:
        op_.cursor = imantarEn(pantalla, mods, op_.puntos.back()).punto;
        break;
    case Op::ventana:
        op_.b = p;
        break;
    case Op::guia: {
        const bool vertical = op_.orientacion == u"v"_s;
        // Until the pointer leaves its ruler, the guide does not exist. Once it leaves, it gets a
        // new id, and each move rewrites the guide's position under that id.
        if (!op_.fuera) {
            // A guide is born only once the pointer leaves its ruler.
            if ((vertical ? pantalla.x() : pantalla.y()) < regla)
                break;
            op_.fuera = true;
            op_.guia = nuevoId(u"gu"_s);
        }
        Dibujo nuevo = dibujo_;
        auto guia = std::find_if(nuevo.guias.begin(), nuevo.guias.end(), [&](const GuiaDibujo& g) { return g.id == op_.guia; });
        if (guia == nuevo.guias.end()) {
            GuiaDibujo g;
            g.id = op_.guia;
            g.orientacion = op_.orientacion;
            nuevo.guias.push_back(g);
            guia = std::prev(nuevo.guias.end());
        }
        // Guide positions are rounded to 1 cm.
        guia->pos = redondearPaso(vertical ? p.x() : p.y(), 0.01);
        aplicar(nuevo, op_.clave);
        break;
    }
    case Op::mover: {
        // The offset is measured from the press, and the move is applied to op_.base each time, so
        // rounding and snapping never add up over many moves. An empty offset moves nothing.
        const auto d = desplazamientoArrastre(p - op_.a, dibujo_.iman, alt, mayus);
        if (!d)
            break;
        // On the first real move the moving set is fixed: the selection, the walls joined at
        // either end of each moving wall, and any opening in one of them. These are hidden from
        // the cached sheet and painted as previews until the release.
        if (ocultosArrastre_.isEmpty()) {
            // From here to the release the cache holds the still part of the drawing.
            QSet<QString> moviles(seleccionMovil_.begin(), seleccionMovil_.end());
            for (const QString& id : seleccionMovil_)
                if (const ElementoDibujo* e = op_.base.elemento(id); e && e->tipo == TipoElemento::muro) {
                    moviles += murosUnidosEn(op_.base, id, e->a);
                    moviles += murosUnidosEn(op_.base, id, e->b);
                }
            for (const ElementoDibujo& e : op_.base.elementos)
                if (e.tipo == TipoElemento::abertura && moviles.contains(e.muro))
                    moviles.insert(e.id);
            ocultosArrastre_ = moviles;
            invalidarHoja();
        }
        SeleccionDibujo moviendo;
        moviendo.fijar(seleccionMovil_);
        aplicar(moviendo.mover(op_.base, *d), op_.clave);
        break;
    }
    case Op::deslizar:
        aplicar(deslizarAbertura(op_.base, op_.id, p, dibujo_.iman && !alt), op_.clave);
        break;
    case Op::punto: {
        const ElementoDibujo* e = op_.base.elemento(op_.id);
        if (!e)
            break;
        // With the magnet on, the grid and the candidate points are used. The radius is always 10
        // px. The angle reference is the other end for two-point elements, the centre for a
        // circle, and the previous point for longer shapes; rectangles get none. Shift forces 90°
        // steps, the magnet alone 15°.
        ReglaIman r;
        const bool iman = dibujo_.iman && !alt;
        if (iman) {
            r.cuadricula = dibujo_.cuadricula;
            r.candidatos = op_.puntos;
        }
        r.radio = 10 / vista().zoom;
        if (e->tipo != TipoElemento::rect) {
            const auto puntos = puntosEditables(*e);
            if (puntos.size() == 2 && e->tipo != TipoElemento::circulo)
                r.referencia = puntos[1 - op_.indice];
            else if (e->tipo == TipoElemento::circulo)
                r.referencia = e->c;
            else if (op_.indice > 0)
                r.referencia = puntos[op_.indice - 1];
        }
        if (mayus)
            r.paso = pi / 2;
        else if (iman)
            r.paso = pi / 12;
        r.tolerancia = mayus ? std::nullopt : std::optional(4 * pi / 180);
        if (mayus)
            r.tolerancia = std::nullopt;
        // Alt skips snapping entirely and takes the raw point, shown as a free snap with no
        // marker.
        const ResultadoIman destino = alt ? ResultadoIman{p, TipoIman::libre} : imanPunto(p, r);
        iman_ = destino;
        if (ocultosArrastre_.isEmpty()) {
            ocultosArrastre_ = {op_.id};
            if (e->tipo == TipoElemento::muro)
                ocultosArrastre_ += murosUnidosEn(op_.base, op_.id, op_.a);
            for (const ElementoDibujo& o : op_.base.elementos)
                if (o.tipo == TipoElemento::abertura && ocultosArrastre_.contains(o.muro))
                    ocultosArrastre_.insert(o.id);
            invalidarHoja();
        }
        aplicar(moverPunto(op_.base, op_.id, op_.indice, destino.punto, alt), op_.clave);
        break;
    }
    case Op::giro: {
        Dibujo nuevo = op_.base;
        for (ElementoDibujo& e : nuevo.elementos)
            if (e.id == op_.id) {
                // The rotation is the angle from the element's centre to the pointer plus 90°,
                // because the handle sits above at rot = 0. A pointer straight above gives
                // atan2(−1, 0) = −90°, plus 90 = 0. Without Alt it is rounded to 15°.
                double rot = std::atan2(p.y() - e.p.y(), p.x() - e.p.x()) + pi / 2;
                if (!alt)
                    rot = redondearPaso(rot, pi / 12);
                e.rot = rot;
            }
        aplicar(nuevo, op_.clave);
        break;
    }
    case Op::cota: {
        Dibujo nuevo = op_.base;
        for (ElementoDibujo& e : nuevo.elementos)
            if (e.id == op_.id) {
                const double l = largo(e.b - e.a);
                const QPointF u = l > 0 ? (e.b - e.a) / l : QPointF(1, 0);
                // The offset is the signed distance from the pointer to the dimension line along
                // its left normal. With the magnet on and no Alt it is rounded to 5 cm.
                double d = QPointF::dotProduct(p - e.a, QPointF(-u.y(), u.x()));
                if (dibujo_.iman && !alt)
                    d = redondearPaso(d, 0.05);
                e.desplazamiento = d;
            }
        aplicar(nuevo, op_.clave);
        break;
    }
    case Op::borrar:
        borrarEn(p);
        break;
    case Op::trazo:
        lapiz_.agregar(p, presion, vista().zoom, opciones_.suavizado);
        break;
    case Op::pellizco:
        break;
    case Op::ninguna:
        // With no operation, drawing tools show where a press would snap. Selection, hand, eraser
        // and sketch tools clear the marker.
        if (h != u"seleccion"_s && h != u"mano"_s && h != u"borrador"_s && !esBoceto(h))
            imantarEn(pantalla, mods, std::nullopt);
        else
            iman_.reset();
        break;
    }
    lienzo_->redibujar();
}

void EditorDibujo::soltar(const QPointF& pantalla, Qt::KeyboardModifiers mods)
{
    Q_UNUSED(mods);
    // Releasing a reference drag only ends it. Its moves were already applied.
    if (arrastreReferencia_) {
        arrastreReferencia_.reset();
        return;
    }
    switch (op_.tipo) {
    case Op::paneo:
        op_ = Operacion{};
        fijarCursor();
        break;
    case Op::dosPuntos:
        if (op_.pulsado) {
            op_.pulsado = false;
            // A drag of more than 6 px completes the shape on release. A shorter press is a click
            // and leaves the operation open for a second click.
            if (distance(pantalla, op_.pulsacion) > 6)
                completarDos();
        }
        break;
    case Op::ventana: {
        const QPointF a = vista().aPantalla(op_.a);
        // A release within 4 px of the start is a click: the selection stays as the press left it.
        if (std::abs(pantalla.x() - a.x()) > 4 || std::abs(pantalla.y() - a.y()) > 4)
            seleccion_.ventana(dibujo_, op_.a, aMetros(pantalla), op_.mayus);
        op_ = Operacion{};
        break;
    }
    case Op::guia: {
        const bool vertical = op_.orientacion == u"v"_s;
        // A guide dropped back onto its ruler is deleted, under the same key as its moves.
        if (op_.fuera && !op_.guia.isEmpty() && (vertical ? pantalla.x() : pantalla.y()) < regla) {
            Dibujo nuevo = dibujo_;
            std::erase_if(nuevo.guias, [&](const GuiaDibujo& g) { return g.id == op_.guia; });
            aplicar(nuevo, op_.clave);
        }
        op_ = Operacion{};
        break;
    }
    case Op::mover:
    case Op::deslizar:
    case Op::punto:
    case Op::giro:
    case Op::cota:
    case Op::borrar:
        op_ = Operacion{};
        break;
    case Op::trazo:
        terminarTrazo();
        break;
    default:
        break;
    }
    if (!ocultosArrastre_.isEmpty()) {
        // The frame after a drag is a whole render, walls merged again.
        ocultosArrastre_.clear();
        invalidarHoja();
    }
    // A drag's result reaches the binding once, here, after the cache has been cleared.
    if (std::exchange(pendienteArrastre_, false) && enlace_)
        enlace_->cambiar(dibujoAJson(dibujo_));
    lienzo_->redibujar();
}

void EditorDibujo::dobleClic(const QPointF& pantalla)
{
    // Double click on text opens it for editing; on anything else it selects that element alone.
    // Empty sheet does nothing.
    const ElementoDibujo* e = elementoEn(dibujo_, aMetros(pantalla), 6 / vista().zoom);
    if (!e)
        return;
    if (e->tipo == TipoElemento::texto) {
        abrirTexto(e->p, e->id);
        return;
    }
    seleccion_.elegir(dibujo_, e->id, false);
    lienzo_->redibujar();
}

// op_ is copied out and cleared before the result is applied, so the following repaint shows no
// leftover preview. The typed length is dropped as well.
void EditorDibujo::completarDos()
{
    const QPointF a = op_.a;
    const QPointF b = op_.b;
    op_ = Operacion{};
    buffer_.clear();
    aplicarResultado(completarDosPuntos(dibujo_, herramienta_, a, b, opciones_));
}

void EditorDibujo::completarMulti(bool cerrada)
{
    const auto puntos = op_.puntos;
    op_ = Operacion{};
    buffer_.clear();
    aplicarResultado(completarMultiPunto(dibujo_, herramienta_, puntos, cerrada, opciones_));
}

// An error shows as a toast and in the status line. Otherwise a status text, when given, goes to
// the status line. A drawing, when given, is applied. The selection is replaced only by a
// non-empty list.
void EditorDibujo::aplicarResultado(const ResultadoHerramienta& r)
{
    if (!r.error.isEmpty()) {
        avisar(r.error, TipoMensaje::error);
        mensaje(r.error);
    } else if (!r.estado.isEmpty()) {
        mensaje(r.estado);
    }
    if (r.dibujo)
        aplicar(*r.dibujo);
    if (!r.seleccion.empty())
        seleccion_.fijar(r.seleccion);
    estadoLinea_->setText(textoEstado());
    lienzo_->redibujar();
}

void EditorDibujo::cancelar()
{
    op_ = Operacion{};
    buffer_.clear();
    lapiz_.cancelar();
    estadoLinea_->setText(textoEstado());
    lienzo_->redibujar();
}

void EditorDibujo::escape()
{
    // Escape keeps a polyline of two or more points as an open shape. An ambiente, which needs
    // closing, is cancelled instead, as is any shorter polyline. With no operation, Escape clears
    // the selection.
    if (op_.tipo == Op::multiPunto) {
        if (op_.puntos.size() >= 2 && herramienta_ != u"ambiente"_s)
            completarMulti(false);
        else
            cancelar();
    } else if (op_.tipo != Op::ninguna) {
        cancelar();
    } else {
        seleccion_.limpiar();
        lienzo_->redibujar();
    }
}

void EditorDibujo::intro()
{
    if (enOperacion() && !buffer_.isEmpty()) {
        const auto largoTecleado = leerLongitud(buffer_, dibujo_.unidad);
        // Enter with a typed length adds a point at that distance toward the cursor. ultimaMs is
        // set far in the past, so the next press is not read as a double click with that point.
        if (op_.tipo == Op::multiPunto && largoTecleado && *largoTecleado > 0) {
            const QPointF nuevo = LongitudTecleada::hacia(op_.puntos.back(), op_.cursor, *largoTecleado);
            op_.puntos.push_back(nuevo);
            op_.cursor = nuevo;
            op_.ultimaMs = -1000;
            buffer_.clear();
            estadoLinea_->setText(textoEstado());
            lienzo_->redibujar();
            return;
        }
        // For rectangles and rooms, LongitudTecleada::esquina reads the buffer into a corner. If
        // it gives none, nothing happens and the buffer stays for correction.
        if (op_.tipo == Op::dosPuntos && (herramienta_ == u"rect"_s || herramienta_ == u"habitacion"_s)) {
            if (const auto esquina = LongitudTecleada::esquina(buffer_, dibujo_.unidad, op_.a, op_.b)) {
                op_.b = *esquina;
                completarDos();
                return;
            }
        } else if (op_.tipo == Op::dosPuntos && largoTecleado && *largoTecleado > 0) {
            op_.b = LongitudTecleada::hacia(op_.a, op_.b, *largoTecleado);
            completarDos();
            return;
        }
    }
    // Enter with nothing usable typed finishes a polyline: an ambiente closes, other tools stay
    // open.
    if (op_.tipo == Op::multiPunto)
        completarMulti(herramienta_ == u"ambiente"_s);
}

// ---- keys -------------------------------------------------------------------------------------------------------

bool EditorDibujo::eventFilter(QObject* objeto, QEvent* evento)
{
    // In the text box, Enter commits and Escape discards. Shift+Enter passes through and adds a
    // new line.
    if (objeto == cajaTexto_ && evento->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(evento);
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & Qt::ShiftModifier)) {
            cerrarTexto(true);
            return true;
        }
        if (e->key() == Qt::Key_Escape) {
            cerrarTexto(false);
            return true;
        }
    }
    if (objeto == cajaTexto_ && evento->type() == QEvent::FocusOut) {
        // Losing focus commits, but queued. By the time it runs, an Enter or Escape may already
        // have closed the box, hence the check on cajaTexto_.
        QMetaObject::invokeMethod(this, [this] { if (cajaTexto_) cerrarTexto(true); }, Qt::QueuedConnection);
    }
    return VistaEditor::eventFilter(objeto, evento);
}

void EditorDibujo::keyReleaseEvent(QKeyEvent* evento)
{
    // The temporary pan ends only on the real space release, not on the repeats sent while the key
    // is held.
    if (evento->key() == Qt::Key_Space && !evento->isAutoRepeat()) {
        espacio_ = false;
        fijarCursor();
    }
    VistaEditor::keyReleaseEvent(evento);
}

void EditorDibujo::keyPressEvent(QKeyEvent* evento)
{
    // Before loading, or while a text widget has focus, keys go to the base class, so typing in
    // the name field or a list is never read as a shortcut.
    if (!cargado_ || campoDeTexto(QApplication::focusWidget())) {
        VistaEditor::keyPressEvent(evento);
        return;
    }
    const int k = evento->key();
    const auto mods = evento->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool mayus = mods & Qt::ShiftModifier;
    if (ctrl) {
        switch (k) {
        case Qt::Key_Z:
            // Ctrl+Shift+Z redoes, like Ctrl+Y.
            mayus ? rehacer() : deshacer();
            return;
        case Qt::Key_Y:
            rehacer();
            return;
        case Qt::Key_C:
            if (!seleccion_.vacia())
                mensaje(u"%1 elemento(s) copiados."_s.arg(seleccion_.copiar(dibujo_)));
            return;
        case Qt::Key_X:
            if (!seleccion_.vacia()) {
                // The count is taken from the copy before the elements are removed, then reported.
                const int n = seleccion_.copiar(dibujo_);
                aplicar(seleccion_.eliminar(dibujo_));
                mensaje(u"%1 elemento(s) copiados."_s.arg(n));
            }
            return;
        case Qt::Key_V:
            if (!seleccion_.portapapeles().empty())
                aplicar(seleccion_.pegar(dibujo_));
            return;
        case Qt::Key_D:
            if (!seleccion_.vacia())
                aplicar(seleccion_.duplicar(dibujo_));
            return;
        case Qt::Key_A:
            seleccion_.todo(dibujo_);
            lienzo_->redibujar();
            return;
        case Qt::Key_G:
            // Grouping needs at least two selected elements; ungrouping is always attempted.
            if (mayus)
                aplicar(seleccion_.desagrupar(dibujo_));
            else if (seleccion_.ids().size() >= 2)
                aplicar(seleccion_.agrupar(dibujo_));
            return;
        case Qt::Key_0:
            ajustarHoja();
            return;
        default:
            break;
        }
    }
    if (k == Qt::Key_Space) {
        // Holding space pans with the left button. The repeats the key sends while held are
        // ignored.
        if (!evento->isAutoRepeat()) {
            espacio_ = true;
            fijarCursor();
        }
        return;
    }
    if (k == Qt::Key_Escape) {
        escape();
        return;
    }
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        intro();
        return;
    }
    // interpretarTecla reads the context: tool, whether an operation takes typed lengths, whether
    // the buffer is empty, whether anything is selected, and the mode. From these it decides
    // between typing a digit, a transform of the selection, a pending-placement toggle or a tool
    // shortcut.
    const Tecla tecla = interpretarTecla({herramienta_, enOperacion(), buffer_.isEmpty(), !seleccion_.vacia(), interiorismo_},
                                        k, mods, evento->text());
    switch (tecla.accion) {
    case AccionTecla::escribir:
        buffer_ += tecla.valor;
        estadoLinea_->setText(textoEstado());
        lienzo_->redibujar();
        return;
    case AccionTecla::borrarCaracter:
        buffer_.chop(1);
        estadoLinea_->setText(textoEstado());
        lienzo_->redibujar();
        return;
    case AccionTecla::girar:
        aplicar(seleccion_.girar(dibujo_, pi / 2));
        return;
    case AccionTecla::girarAtras:
        aplicar(seleccion_.girar(dibujo_, -pi / 2));
        return;
    case AccionTecla::espejar:
        aplicar(seleccion_.espejar(dibujo_));
        return;
    case AccionTecla::invertir:
        aplicar(seleccion_.invertirAberturas(dibujo_));
        return;
    case AccionTecla::girarSimbolo:
        // Each press adds 90° to the next symbol's rotation. The preview shows it before placing.
        rotacionPendiente_ += pi / 2;
        lienzo_->redibujar();
        return;
    case AccionTecla::invertirAbertura:
        invertirPendiente_ = !invertirPendiente_;
        lienzo_->redibujar();
        return;
    case AccionTecla::bisagraAbertura:
        espejoPendiente_ = !espejoPendiente_;
        lienzo_->redibujar();
        return;
    case AccionTecla::herramienta:
        elegirHerramienta(tecla.valor);
        return;
    case AccionTecla::ninguna:
        break;
    }
    if (k == Qt::Key_Backspace || k == Qt::Key_Delete) {
        // Backspace during a polyline removes its last point; removing the only point cancels the
        // operation. Otherwise Backspace and Delete remove the selection.
        if (k == Qt::Key_Backspace && op_.tipo == Op::multiPunto) {
            op_.puntos.pop_back();
            if (op_.puntos.empty())
                cancelar();
            lienzo_->redibujar();
            return;
        }
        if (!seleccion_.vacia())
            aplicar(seleccion_.eliminar(dibujo_));
        return;
    }
    if (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down) {
        if (seleccion_.vacia())
            return;
        // Arrows nudge the selection 1 cm, or 10 cm with Shift. All nudges share the key
        // "flechas".
        const double paso = mayus ? 0.1 : 0.01;
        const QPointF d = k == Qt::Key_Left ? QPointF(-paso, 0) : k == Qt::Key_Right ? QPointF(paso, 0)
            : k == Qt::Key_Up ? QPointF(0, -paso) : QPointF(0, paso);
        aplicar(seleccion_.mover(dibujo_, d), u"flechas"_s);
        return;
    }
    // Equal counts as plus, so zooming in needs no Shift.
    if (k == Qt::Key_Plus || k == Qt::Key_Equal) {
        zoomCentro(1.25);
        return;
    }
    if (k == Qt::Key_Minus) {
        zoomCentro(0.8);
        return;
    }
    VistaEditor::keyPressEvent(evento);
}

// ---- pen, eraser, text ----------------------------------------------------------------------------------------

void EditorDibujo::empezarTrazo(const QPointF& pantalla, TipoPuntero tipo, double presion, bool borrador)
{
    Q_UNUSED(tipo);
    op_ = Operacion{};
    // Erasing is continuous: this press and every move call borrarEn under the same key.
    if (borrador || herramienta_ == u"borrador"_s) {
        op_.tipo = Op::borrar;
        op_.clave = u"borrador-%1"_s.arg(reloj_.elapsed());
        borrarEn(aMetros(pantalla));
        return;
    }
    op_.tipo = Op::trazo;
    // pincel_ keeps the tool that started the stroke, so its kind and width stay set even if the
    // tool changes before the release.
    pincel_ = herramienta_;
    lapiz_.empezar(aMetros(pantalla), presion);
}

void EditorDibujo::terminarTrazo()
{
    op_ = Operacion{};
    if (!lapiz_.activa())
        return;
    // The pen's samples are finished at the current zoom. A stroke with no samples adds nothing.
    const auto muestras = lapiz_.terminar(vista().zoom);
    if (muestras.empty())
        return;
    ElementoDibujo e;
    e.id = nuevoId(u"tr"_s);
    e.tipo = TipoElemento::trazo;
    e.capa = capaNueva(dibujo_, TipoElemento::trazo, opciones_.capa);
    e.color = opciones_.color;
    const auto propio = opciones_.grosorTrazo.find(pincel_);
    // A width set for this brush in the options takes precedence over the brush's own default.
    e.grosor = propio != opciones_.grosorTrazo.end() ? propio->second : pincelDe(pincel_).grosor;
    e.opacidad = 1;
    e.herramienta = pincel_;
    e.puntos = muestras;
    Dibujo nuevo = dibujo_;
    nuevo.elementos.push_back(e);
    aplicar(nuevo);
}

void EditorDibujo::borrarEn(const QPointF& p)
{
    // The eraser radius is turned from pixels into metres. A stroke's hit area also grows by half
    // its paper width: at 1:50 one paper millimetre is 0.05 m, so a 2 mm stroke adds 0.05 m. Other
    // elements are erased only with borrarTodo. Hidden or locked layers are skipped.
    const double rho = opciones_.radioBorrador / vista().zoom;
    const double metrosPorMm = dibujo_.escala / 1000;
    std::vector<ElementoDibujo> muros;
    for (const ElementoDibujo& e : dibujo_.elementos)
        if (e.tipo == TipoElemento::muro)
            muros.push_back(e);
    QSet<QString> tocados;
    for (const ElementoDibujo& e : dibujo_.elementos) {
        const CapaDibujo* capa = dibujo_.capa(e.capa);
        if (!capa || !capa->visible || capa->bloqueada)
            continue;
        const bool toca = e.tipo == TipoElemento::trazo
            ? tocaTrazo(e.puntos, p, rho + e.grosor * metrosPorMm / 2)
            : opciones_.borrarTodo && tocaElemento(e, p, rho, muros, papelAMetros(e.tamano, dibujo_.escala));
        if (toca)
            tocados.insert(e.id);
    }
    if (tocados.isEmpty())
        return;
    Dibujo nuevo = dibujo_;
    std::erase_if(nuevo.elementos, [&](const ElementoDibujo& e) { return tocados.contains(e.id); });
    nuevo.elementos = ajustarAberturas(std::move(nuevo.elementos));
    aplicar(nuevo, op_.clave);
}

void EditorDibujo::abrirTexto(const QPointF& metros, const QString& id)
{
    // An open box is committed before a new one opens. The font size is the text height in metres
    // times the zoom, at least 10 px, and the box sits 1.1 heights above the anchor. Editing an
    // existing text hides it from the sheet while the box is open, hence the invalidation.
    if (cajaTexto_)
        cerrarTexto(true);
    anclaTexto_ = metros;
    textoEditado_ = id;
    const ElementoDibujo* existente = id.isEmpty() ? nullptr : dibujo_.elemento(id);
    const double altura = papelAMetros(existente ? existente->tamano : opciones_.tamanoTexto, dibujo_.escala);
    auto* caja = new QPlainTextEdit(lienzo_);
    caja->setPlaceholderText(u"Escribe…"_s);
    QFont fuente = caja->font();
    fuente.setPixelSize(std::max(10, static_cast<int>(std::lround(altura * vista().zoom))));
    caja->setFont(fuente);
    if (existente)
        caja->setPlainText(existente->texto);
    const QPointF sitio = vista().aPantalla(metros) - QPointF(0, 1.1 * altura * vista().zoom);
    caja->setGeometry(QRect(sitio.toPoint(), QSize(260, std::max(40, fuente.pixelSize() * 3))));
    caja->installEventFilter(this);
    caja->show();
    caja->setFocus();
    cajaTexto_ = caja;
    if (!id.isEmpty())
        invalidarHoja();
}

void EditorDibujo::cerrarTexto(bool guardar)
{
    if (!cajaTexto_)
        return;
    // The pointer is cleared before anything else, so the queued focus-out commit and any
    // re-entrant call find no box. The widget is deleted later, once its events are done.
    QPointer<QPlainTextEdit> caja = cajaTexto_;
    cajaTexto_.clear();
    const QString texto = caja->toPlainText();
    caja->removeEventFilter(this);
    caja->hide();
    caja->deleteLater();
    const QString id = std::exchange(textoEditado_, {});
    if (!id.isEmpty())
        invalidarHoja();
    lienzo_->setFocus();
    if (!guardar)
        return;
    QString limpio = texto;
    // Trailing whitespace is trimmed. New empty text adds nothing; existing text emptied is
    // deleted; unchanged text records no step.
    while (!limpio.isEmpty() && limpio.back().isSpace())
        limpio.chop(1);
    Dibujo nuevo = dibujo_;
    if (id.isEmpty()) {
        if (limpio.isEmpty())
            return;
        ElementoDibujo e;
        e.id = nuevoId(u"tx"_s);
        e.tipo = TipoElemento::texto;
        e.capa = capaNueva(dibujo_, TipoElemento::texto, opciones_.capa);
        e.color = opciones_.color;
        e.grosor = opciones_.grosor;
        e.p = anclaTexto_;
        e.texto = limpio;
        e.tamano = opciones_.tamanoTexto;
        e.rot = 0;
        nuevo.elementos.push_back(e);
        aplicar(nuevo);
        seleccion_.fijar({e.id});
        return;
    }
    const ElementoDibujo* e = dibujo_.elemento(id);
    if (!e || e->texto == limpio)
        return;
    if (limpio.isEmpty())
        std::erase_if(nuevo.elementos, [&](const ElementoDibujo& o) { return o.id == id; });
    else
        for (ElementoDibujo& o : nuevo.elementos)
            if (o.id == id)
                o.texto = limpio;
    aplicar(nuevo);
}

// ---- painting -----------------------------------------------------------------------------------------------------

void EditorDibujo::pintarHoja(QPainter& pintor, const VistaDibujo& v)
{
    // Paints the grey background, a shadow offset 4 px, and for a transparent background a 10 px
    // checkerboard over the sheet. Then it switches to metre coordinates and draws the sheet,
    // leaving out whatever is being dragged or edited.
    pintor.fillRect(QRectF(0, 0, lienzo_->width(), lienzo_->height()), QColor(0xe4, 0xe4, 0xe4));
    if (!cargado_)
        return;
    const QSizeF real = tamanoReal(dibujo_);
    const QRectF hoja(v.x, v.y, real.width() * v.zoom, real.height() * v.zoom);
    pintor.fillRect(hoja.translated(4, 4), QColor(0, 0, 0, 31));
    if (dibujo_.fondo == u"transparente"_s) {
        pintor.save();
        pintor.setClipRect(hoja, Qt::IntersectClip);
        pintor.fillRect(hoja, Qt::white);
        const QRectF zona = hoja.intersected(QRectF(0, 0, lienzo_->width(), lienzo_->height()));
        // The checker squares start from the visible part of the sheet, so a large sheet zoomed in
        // does not paint its off-screen squares.
        const int i0 = static_cast<int>(std::floor((zona.left() - hoja.left()) / 10));
        const int j0 = static_cast<int>(std::floor((zona.top() - hoja.top()) / 10));
        for (int j = j0; hoja.top() + j * 10 < zona.bottom(); ++j)
            for (int i = i0; hoja.left() + i * 10 < zona.right(); ++i)
                if ((i + j) % 2)
                    pintor.fillRect(QRectF(hoja.left() + i * 10, hoja.top() + j * 10, 10, 10), QColor(0xec, 0xec, 0xec));
        pintor.restore();
    }
    pintor.save();
    pintor.translate(v.x, v.y);
    pintor.scale(v.zoom, v.zoom);
    OpcionesHoja o;
    o.pxPorM = v.zoom;
    o.cuadricula = verCuadricula_;
    o.bordeHoja = true;
    o.referencia = referencia_.isNull() ? nullptr : &referencia_;
    o.ocultos = ocultosArrastre_;
    if (!textoEditado_.isEmpty())
        o.ocultos.insert(textoEditado_);
    // Only what reaches the part being painted (a whole frame, or the strips a pan uncovers) is drawn. The margin
    // keeps a wall's neighbours, which shape its mitred corners, and line weights at the edge.
    const QRectF zona = pintor.hasClipping() ? pintor.clipBoundingRect() : QRectF(0, 0, lienzo_->width(), lienzo_->height());
    if (!limitesValidos_) {
        limites_.clear();
        limites_.reserve(dibujo_.elementos.size());
        // Bounds are kept per element index and rebuilt only when stale. Text bounds grow on each
        // side by an estimate of its width: 0.6 heights per character plus one height. Five
        // characters at 0.1 m give 0.4 m.
        for (const ElementoDibujo& e : dibujo_.elementos) {
            auto l = limitesElemento(e, dibujo_.elementos);
            if (l && e.tipo == TipoElemento::texto) {
                const double alto = papelAMetros(e.tamano, dibujo_.escala);
                const double ancho = std::max<qsizetype>(1, e.texto.size()) * alto * 0.6 + alto;
                *l = {l->x0 - ancho, l->y0 - ancho, l->x1 + ancho, l->y1 + ancho};
            }
            // A level line has no height, and an empty rectangle intersects nothing: each box gets a millimetre.
            limites_.push_back(l ? QRectF(QPointF(l->x0, l->y0), QPointF(l->x1, l->y1)).adjusted(-1e-3, -1e-3, 1e-3, 1e-3)
                                 : QRectF());
        }
        limitesValidos_ = true;
    }
    // The margin is 1 m plus 8 px, which keeps a wall's neighbours and thick lines near the edge.
    const double margen = 1 + 8 / v.zoom;
    const QRectF metros = QRectF(v.aMetros(zona.topLeft()), v.aMetros(zona.bottomRight())).adjusted(-margen, -margen, margen, margen);
    // Elements are drawn by default. Only those whose bounds miss the painted area are skipped;
    // elements without bounds are always drawn.
    std::vector<char> alcance(dibujo_.elementos.size(), 1);
    for (size_t i = 0; i < dibujo_.elementos.size() && i < limites_.size(); ++i)
        if (!limites_[i].isNull() && !limites_[i].intersects(metros))
            alcance[i] = 0;
    o.alcance = &alcance;
    dibujarHoja(pintor, dibujo_, o);
    pintor.restore();
}

// Gathers the transient elements painted over the sheet: the moving part of a drag, the stroke in
// progress, and the current tool's preview.
std::vector<ElementoDibujo> EditorDibujo::elementosPrevios()
{
    std::vector<ElementoDibujo> lista;
    const QString& h = herramienta_;
    // Renames preview ids to "previa-n" and points each opening's wall reference at the renamed
    // wall, so previews cannot clash with real ids and an opening still finds its wall.
    auto previas = [](std::vector<ElementoDibujo> elementos) {
        int n = 0;
        QHash<QString, QString> ids;
        for (ElementoDibujo& e : elementos) {
            const QString nuevo = u"previa-%1"_s.arg(n++);
            ids.insert(e.id, nuevo);
            e.id = nuevo;
        }
        for (ElementoDibujo& e : elementos)
            if (e.tipo == TipoElemento::abertura)
                e.muro = ids.value(e.muro, e.muro);
        return elementos;
    };
    // The moving part of a drag, left out of the cache.
    for (const ElementoDibujo& e : dibujo_.elementos)
        if (ocultosArrastre_.contains(e.id))
            lista.push_back(e);
    switch (op_.tipo) {
    case Op::trazo:
        if (lapiz_.activa()) {
            ElementoDibujo e;
            e.id = u"previa-trazo"_s;
            e.tipo = TipoElemento::trazo;
            e.capa = capaNueva(dibujo_, TipoElemento::trazo, opciones_.capa);
            e.color = opciones_.color;
            const auto propio = opciones_.grosorTrazo.find(pincel_);
            e.grosor = propio != opciones_.grosorTrazo.end() ? propio->second : pincelDe(pincel_).grosor;
            e.herramienta = pincel_;
            e.puntos = lapiz_.muestras();
            lista.push_back(e);
        }
        break;
    case Op::dosPuntos: {
        const auto nuevos = previas(elementosDosPuntos(dibujo_, h, op_.a, op_.b, opciones_));
        lista.insert(lista.end(), nuevos.begin(), nuevos.end());
        break;
    }
    case Op::multiPunto: {
        auto puntos = op_.puntos;
        puntos.push_back(op_.cursor);
        std::vector<ElementoDibujo> nuevos;
        // An ambiente previews as a closed shape once it has three points, with its name cleared
        // so no label shows. Before that it previews as a polyline.
        if (h == u"ambiente"_s && op_.puntos.size() >= 3) {
            nuevos = elementosMultiPunto(dibujo_, h, puntos, true, opciones_);
            for (ElementoDibujo& e : nuevos)
                e.nombre.clear();
        } else if (h == u"ambiente"_s) {
            nuevos = elementosMultiPunto(dibujo_, u"polilinea"_s, puntos, false, opciones_);
        } else {
            nuevos = elementosMultiPunto(dibujo_, h, puntos, false, opciones_);
        }
        nuevos = previas(nuevos);
        lista.insert(lista.end(), nuevos.begin(), nuevos.end());
        break;
    }
    case Op::arco: {
        ElementoDibujo e;
        if (op_.puntos.empty()) {
            const auto circulo = elementosDosPuntos(dibujo_, u"circulo"_s, op_.a, op_.cursor, opciones_);
            if (circulo.empty())
                break;
            e = circulo.front();
            e.relleno.reset();
        } else {
            e = elementoArco(dibujo_, op_.a, op_.puntos.front(), op_.cursor, opciones_);
        }
        e.id = u"previa-arco"_s;
        lista.push_back(e);
        break;
    }
    case Op::ninguna:
        if (!cursorDentro_)
            break;
        // While hovering, a door or window previews together with the wall it would go into.
        // Hovering never runs during a drag, so replacing the list drops nothing.
        if (h == u"puerta"_s || h == u"ventana"_s) {
            const auto candidato = candidatoAbertura(dibujo_, h, aMetros(cursorPantalla_), vista().zoom, opciones_,
                                                     invertirPendiente_, espejoPendiente_);
            if (candidato)
                if (const ElementoDibujo* muro = dibujo_.elemento(candidato->muro))
                    lista = previas({*muro, *candidato});
        } else if (h == u"simbolo"_s && iman_) {
            if (const auto s = elementoSimbolo(dibujo_, iman_->punto, rotacionPendiente_, opciones_)) {
                ElementoDibujo e = *s;
                e.id = u"previa-simbolo"_s;
                lista.push_back(e);
            }
        }
        break;
    default:
        break;
    }
    return lista;
}

void EditorDibujo::pintarPrevias(QPainter& pintor)
{
    auto elementos = elementosPrevios();
    if (elementos.empty())
        return;
    // Previews are painted from a copy with no reference, a transparent background and every layer
    // visible, so they show even on a hidden layer and never cover the sheet.
    Dibujo copia = dibujo_;
    copia.referencia.reset();
    copia.fondo = u"transparente"_s;
    for (CapaDibujo& c : copia.capas)
        c.visible = true;
    copia.elementos = std::move(elementos);
    pintor.save();
    pintor.translate(vista().x, vista().y);
    pintor.scale(vista().zoom, vista().zoom);
    OpcionesHoja o;
    o.pxPorM = vista().zoom;
    o.transparente = true;
    dibujarHoja(pintor, copia, o);
    pintor.restore();
}

void EditorDibujo::pintarSeleccion(QPainter& pintor)
{
    const VistaDibujo& v = vista();
    const QColor oro(0xe0, 0xb1, 0x00);
    std::vector<ElementoDibujo> muros;
    for (const ElementoDibujo& e : dibujo_.elementos)
        if (e.tipo == TipoElemento::muro)
            muros.push_back(e);
    for (const QString& id : seleccion_.ids()) {
        const ElementoDibujo* e = dibujo_.elemento(id);
        if (!e)
            continue;
        // Walls are highlighted with a thick translucent band along their axis, openings with the
        // outline of their gap, and anything else with a dashed box 3 px outside its bounds.
        if (e->tipo == TipoElemento::muro) {
            pintor.setPen(QPen(QColor(250, 208, 44, 115), std::max(3.0, e->espesor * v.zoom + 4), Qt::SolidLine, Qt::FlatCap));
            pintor.drawLine(v.aPantalla(e->a), v.aPantalla(e->b));
        } else if (e->tipo == TipoElemento::abertura) {
            if (const auto marco = marcoAbertura(*e, muros)) {
                QPolygonF vano;
                for (const QPointF& q : marco->vano)
                    vano << v.aPantalla(q);
                pintor.setPen(QPen(oro, 1.5));
                pintor.setBrush(Qt::NoBrush);
                pintor.drawPolygon(vano);
            }
        } else if (const auto l = limitesElemento(*e, muros)) {
            QPen pluma(oro, 1);
            pluma.setDashPattern({5, 3});
            pintor.setPen(pluma);
            pintor.setBrush(Qt::NoBrush);
            pintor.drawRect(QRectF(v.aPantalla({l->x0, l->y0}), v.aPantalla({l->x1, l->y1})).adjusted(-3, -3, 3, 3));
        }
    }
    // Grips are drawn only for a lone selection, matching the handles pulsarSeleccion tests.
    if (seleccion_.ids().size() == 1)
        if (const ElementoDibujo* e = dibujo_.elemento(seleccion_.ids().front())) {
            pintor.setPen(QPen(QColor(0x11, 0x11, 0x11), 1));
            pintor.setBrush(QColor(0xFA, 0xD0, 0x2C));
            for (const QPointF& q : puntosEditables(*e))
                pintor.drawRect(QRectF(v.aPantalla(q) - QPointF(5, 5), QSizeF(10, 10)));
        }
}

void EditorDibujo::pintarEncima(QPainter& pintor)
{
    if (!cargado_)
        return;
    // Order of drawing: previews, guides, selection, window box, measure path, snap marker, label,
    // and the rulers last so they stay on top.
    pintarPrevias(pintor);
    const VistaDibujo& v = vista();
    const double w = lienzo_->width();
    const double hgt = lienzo_->height();
    QPen guia(QColor(0x16, 0xa3, 0xc4), 1);
    guia.setDashPattern({6, 4});
    pintor.setPen(guia);
    for (const GuiaDibujo& g : dibujo_.guias) {
        if (g.orientacion == u"v"_s) {
            // Flooring and adding half a pixel puts each guide on a pixel centre, so a 1 px line
            // stays sharp.
            const double x = std::floor(g.pos * v.zoom + v.x) + 0.5;
            pintor.drawLine(QPointF(x, 0), QPointF(x, hgt));
        } else {
            const double y = std::floor(g.pos * v.zoom + v.y) + 0.5;
            pintor.drawLine(QPointF(0, y), QPointF(w, y));
        }
    }
    pintarSeleccion(pintor);
    if (op_.tipo == Op::ventana) {
        const QRectF caja = QRectF(v.aPantalla(op_.a), v.aPantalla(op_.b)).normalized();
        // The window box has a solid style when dragged to the right and a dashed style when
        // dragged to the left.
        if (op_.b.x() >= op_.a.x()) {
            pintor.setPen(QPen(QColor(0xe0, 0xb1, 0x00), 1));
            pintor.setBrush(QColor(250, 208, 44, 31));
        } else {
            QPen pluma(QColor(0x16, 0xa3, 0xc4), 1);
            pluma.setDashPattern({5, 3});
            pintor.setPen(pluma);
            pintor.setBrush(QColor(22, 163, 196, 20));
        }
        pintor.drawRect(caja);
    }
    if (op_.tipo == Op::medir && !op_.puntos.empty()) {
        QPolygonF linea;
        for (const QPointF& q : op_.puntos)
            linea << v.aPantalla(q);
        linea << v.aPantalla(op_.cursor);
        QPen pluma(QColor(0xd9, 0x48, 0x0f), 2);
        pluma.setDashPattern({7.0 / 2, 4.0 / 2});
        pintor.setPen(pluma);
        pintor.setBrush(Qt::NoBrush);
        // With three or more points the measure path is drawn closed, matching the area and
        // perimeter in textoMedida.
        if (op_.puntos.size() >= 3)
            pintor.drawPolygon(linea);
        else
            pintor.drawPolyline(linea);
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(QColor(0xd9, 0x48, 0x0f));
        for (const QPointF& q : op_.puntos)
            pintor.drawEllipse(v.aPantalla(q), 3.5, 3.5);
    }
    // The marker shows only for drawing tools and real snaps: a square for a point snap, a cross
    // for any other kind.
    if (iman_ && herramienta_ != u"seleccion"_s && herramienta_ != u"mano"_s && iman_->tipo != TipoIman::libre) {
        const QPointF q = v.aPantalla(iman_->punto);
        pintor.setBrush(Qt::NoBrush);
        if (iman_->tipo == TipoIman::punto) {
            pintor.setPen(QPen(QColor(0xd9, 0x48, 0x0f), 1.5));
            pintor.drawRect(QRectF(q - QPointF(6, 6), QSizeF(12, 12)));
        } else {
            pintor.setPen(QPen(QColor(0x16, 0xa3, 0xc4), 1.5));
            pintor.drawLine(q - QPointF(7, 0), q + QPointF(7, 0));
            pintor.drawLine(q - QPointF(0, 7), q + QPointF(0, 7));
        }
    }
    pintarEtiqueta(pintor);
    pintarReglas(pintor);
}

QString EditorDibujo::textoMedida() const
{
    const QString& u = dibujo_.unidad;
    auto lon = [&](double m) { return formatoLongitud(m, u); };
    QString texto;
    const QString& h = herramienta_;
    switch (op_.tipo) {
    // Rectangles and rooms show width × height, circles their radius, and other tools length and
    // angle. Polylines add the running total including the cursor segment.
    case Op::dosPuntos: {
        const QPointF d = op_.b - op_.a;
        if (h == u"rect"_s || h == u"habitacion"_s)
            texto = lon(std::abs(d.x())) + u" × "_s + lon(std::abs(d.y()));
        else if (h == u"circulo"_s)
            texto = u"R "_s + lon(largo(d));
        else
            texto = lon(largo(d)) + u" · "_s + angulo(d);
        break;
    }
    case Op::multiPunto: {
        const QPointF d = op_.cursor - op_.puntos.back();
        texto = lon(largo(d)) + u" · "_s + angulo(d);
        if (op_.puntos.size() >= 2) {
            auto puntos = op_.puntos;
            puntos.push_back(op_.cursor);
            texto += u"  (total "_s + lon(polylineLength(puntos)) + u")"_s;
        }
        break;
    }
    case Op::medir: {
        auto puntos = op_.puntos;
        puntos.push_back(op_.cursor);
        texto = u"L "_s + lon(polylineLength(puntos));
        // Area and perimeter appear once the path, cursor included, has three points.
        if (puntos.size() >= 3)
            texto += u" · Área "_s + formatearNumero(areaAmbiente(puntos), 2) + u" m² · P "_s
                + lon(polylineLength(puntos, true));
        break;
    }
    case Op::arco:
        texto = u"R "_s + lon(distance(op_.a, op_.puntos.empty() ? op_.cursor : op_.puntos.front()));
        break;
    default:
        return {};
    }
    if (!buffer_.isEmpty())
        texto += u"  ⌨ "_s + buffer_;
    return texto;
}

void EditorDibujo::pintarEtiqueta(QPainter& pintor)
{
    const QString texto = textoMedida();
    if (texto.isEmpty())
        return;
    QFont fuente = pintor.font();
    fuente.setPixelSize(12);
    fuente.setWeight(QFont::DemiBold);
    pintor.setFont(fuente);
    const QFontMetricsF medidas(fuente);
    const QSizeF caja(medidas.horizontalAdvance(texto) + 12, medidas.height() + 6);
    // The label sits 16 px right of the cursor and above it. It is kept 4 px inside the right edge
    // and never above y = 38, clear of the top ruler.
    double x = std::min(cursorPantalla_.x() + 16, lienzo_->width() - caja.width() - 4);
    double y = std::max(38.0, cursorPantalla_.y() - 14 - caja.height());
    const QRectF marco(QPointF(x, y), caja);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(QColor(17, 17, 17, 217));
    pintor.drawRoundedRect(marco, 4, 4);
    pintor.setPen(Qt::white);
    pintor.drawText(marco, Qt::AlignCenter, texto);
}

void EditorDibujo::pintarReglas(QPainter& pintor)
{
    const VistaDibujo& v = vista();
    const double w = lienzo_->width();
    const double h = lienzo_->height();
    const QSizeF real = tamanoReal(dibujo_);
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing, false);
    pintor.setPen(Qt::NoPen);
    // The ruler strips go across the whole canvas. The sheet's extent on each ruler is then
    // tinted, starting past the ruler corner and never with negative width.
    pintor.setBrush(QColor(255, 255, 255, 247));
    pintor.drawRect(QRectF(0, 0, w, regla));
    pintor.drawRect(QRectF(0, regla, regla, h - regla));
    pintor.setBrush(QColor(250, 208, 44, 89));
    pintor.drawRect(QRectF(std::max(regla, v.x), 0, std::max(0.0, v.x + real.width() * v.zoom - std::max(regla, v.x)), regla));
    pintor.drawRect(QRectF(0, std::max(regla, v.y), regla, std::max(0.0, v.y + real.height() * v.zoom - std::max(regla, v.y))));
    // The step is the smallest one at least 60 px long on screen. At 100 px/m, 0.5 m gives 50 px
    // and 1 m gives 100 px, so the step is 1 m, with minor ticks every 0.2 m and labels with no
    // decimals. If none is long enough, 500 is used.
    static const double pasos[] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500};
    double paso = 500;
    for (double p : pasos)
        if (p * v.zoom >= 60) {
            paso = p;
            break;
        }
    const int decimales = paso < 0.1 ? 2 : paso < 1 ? 1 : 0;
    QFont fuente = pintor.font();
    fuente.setPixelSize(10);
    fuente.setWeight(QFont::Normal);
    pintor.setFont(fuente);
    const QColor marca(0x8e, 0x8e, 0x8e);
    const QColor etiqueta(0x4a, 0x4a, 0x4a);
    const double menor = paso / 5;
    // Top ruler: metres along x from the sheet's left edge.
    const long i0 = static_cast<long>(std::floor((regla - v.x) / v.zoom / menor));
    const long i1 = static_cast<long>(std::ceil((w - v.x) / v.zoom / menor));
    for (long i = i0; i <= i1 && i - i0 < 5000; ++i) {
        const double x = std::round(i * menor * v.zoom + v.x) + 0.5;
        if (x < regla)
            continue;
        // Every fifth minor tick is a major one, longer and labelled with its distance from the
        // sheet's edge.
        const bool mayor = i % 5 == 0;
        pintor.setPen(marca);
        pintor.drawLine(QPointF(x, regla), QPointF(x, mayor ? 6 : 16));
        if (mayor) {
            pintor.setPen(etiqueta);
            pintor.drawText(QPointF(x + 3, 14), formatearNumeroFijo(i * menor, decimales));
        }
    }
    const long j0 = static_cast<long>(std::floor((regla - v.y) / v.zoom / menor));
    const long j1 = static_cast<long>(std::ceil((h - v.y) / v.zoom / menor));
    for (long j = j0; j <= j1 && j - j0 < 5000; ++j) {
        const double y = std::round(j * menor * v.zoom + v.y) + 0.5;
        if (y < regla)
            continue;
        const bool mayor = j % 5 == 0;
        pintor.setPen(marca);
        pintor.drawLine(QPointF(regla, y), QPointF(mayor ? 6 : 16, y));
        if (mayor) {
            pintor.save();
            pintor.setPen(etiqueta);
            pintor.translate(14, y - 3);
            // Labels on the left ruler are rotated to read upward beside their tick.
            pintor.rotate(-90);
            pintor.drawText(QPointF(0, 0), formatearNumeroFijo(j * menor, decimales));
            pintor.restore();
        }
    }
    pintor.setPen(QColor(0xde, 0xde, 0xde));
    pintor.drawLine(QPointF(0, regla + 0.5), QPointF(w, regla + 0.5));
    pintor.drawLine(QPointF(regla + 0.5, 0), QPointF(regla + 0.5, h));
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(QColor(0xf4, 0xf4, 0xf4));
    pintor.drawRect(QRectF(0, 0, regla, regla));
    pintor.setPen(etiqueta);
    pintor.drawText(QRectF(0, 0, regla, regla), Qt::AlignCenter, u"m"_s);
    pintor.restore();
}

} // namespace vellisca
