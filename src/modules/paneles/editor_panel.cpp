/*
 * Hosts the panel editor: a toolbar, the Lienzo canvas, the side panel and a loading page, held in
 * a stacked layout. The constructor builds the widgets, then cargar opens the panel through a
 * DocumentoEnlazado and creates the SesionPanel that owns the panel JSON, tool, selection, drag
 * and history. Until that succeeds sesion_ is null and every handler returns early. Canvas events
 * become PunteroPanel values passed to the session. refrescar then resyncs fonts, linked drawings,
 * cached images, review warnings, toolbar and side panel, and redraws. Keys reach the session
 * through an application-wide event filter.
 */
#include "modules/paneles/editor_panel.h"

#include "base/campos_json.h"
#include "base/enrutador.h"
#include "base/error.h"
#include "models/estilos_texto.h"
#include "models/panel.h"
#include "models/repositorio_dibujos.h"
#include "models/repositorio_paneles.h"
#include "modules/paneles/dialogo_exportar_panel.h"
#include "modules/paneles/lateral_panel.h"
#include "modules/paneles/modelo/geometria_panel.h"
#include "modules/paneles/modelo/iman_panel.h"
#include "modules/paneles/modelo/insercion_panel.h"
#include "render/disposicion_texto.h"
#include "render/fuentes_panel.h"
#include "render/imagenes_panel.h"
#include "shell/aviso_flotante.h"
#include "shell/iconos.h"
#include "shell/indicador_guardado.h"
#include "shell/lienzo.h"
#include "store/documento_enlazado.h"
#include "store/recientes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace vellisca {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using Tipo = ArrastrePanel::Tipo;
namespace g = geometria_panel;

namespace {

// Shown when the document was read but has no content.
const QString noEncontrado =
    u"No se encontró este panel. Puede haberse eliminado (revisa la papelera en Configuración)."_s;

// Falls back to porDefecto whenever numeroCampo yields no value for the key.
double num(const Json& e, const char* clave, double porDefecto = 0)
{
    return numeroCampo(e, clave).value_or(porDefecto);
}

// Maps the cursor names returned by the session to Qt shapes. Any name not in the table gives the
// plain arrow.
Qt::CursorShape forma(const QString& cursor)
{
    static const QHash<QString, Qt::CursorShape> formas = {
        {u"row-resize"_s, Qt::SplitVCursor},    {u"col-resize"_s, Qt::SplitHCursor},
        {u"grab"_s, Qt::OpenHandCursor},        {u"nwse-resize"_s, Qt::SizeFDiagCursor},
        {u"nesw-resize"_s, Qt::SizeBDiagCursor}, {u"ns-resize"_s, Qt::SizeVerCursor},
        {u"ew-resize"_s, Qt::SizeHorCursor},    {u"text"_s, Qt::IBeamCursor},
        {u"move"_s, Qt::SizeAllCursor},         {u"crosshair"_s, Qt::CrossCursor}};
    return formas.value(cursor, Qt::ArrowCursor);
}

// Item views count as text fields here too, so keys typed in a list are not taken as editor
// shortcuts.
bool campoDeTexto(const QWidget* w)
{
    return esCampoDeTexto(w) || (w && w->inherits("QAbstractItemView"));
}

} // namespace

EditorPanel::EditorPanel(const QString& id, QWidget* padre)
    : QWidget(padre)
    , id_(id)
{
    reloj_.start();
    // construir must run before cargar, because cargar writes into widgets it creates:
    // textoCargando_, nombre_, lienzo_ and guardado_.
    construir();
    cargar();
}

EditorPanel::~EditorPanel() = default;

void EditorPanel::construir()
{
    // The loading page stays current until cargar succeeds and switches to pagina_.
    pila_ = new QStackedLayout(this);
    cargando_ = new QWidget;
    auto* columnaCarga = new QVBoxLayout(cargando_);
    columnaCarga->addStretch(1);
    textoCargando_ = new QLabel(u"Cargando…"_s);
    textoCargando_->setAlignment(Qt::AlignCenter);
    textoCargando_->setWordWrap(true);
    columnaCarga->addWidget(textoCargando_);
    auto* volverCarga = new QPushButton(u"Volver"_s);
    volverCarga->setObjectName(u"volverPaneles"_s);
    // This button is shown only when the read failed or the panel is missing. When
    // DocumentoEnlazado throws an Error, only the message is shown.
    volverCarga->hide();
    connect(volverCarga, &QPushButton::clicked, this, [] { irA(u"paneles"_s); });
    columnaCarga->addWidget(volverCarga, 0, Qt::AlignCenter);
    columnaCarga->addStretch(1);
    pila_->addWidget(cargando_);

    pagina_ = new QWidget;
    auto* columna = new QVBoxLayout(pagina_);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    auto* barra = new QWidget;
    barra->setObjectName(u"barraPanel"_s);
    auto* fila = new QHBoxLayout(barra);
    fila->setContentsMargins(4, 6, 4, 6);
    fila->setSpacing(2);
    // Every button is registered by object name in botones_, which actualizarBarra and boton() use
    // to find it. NoFocus keeps button clicks from taking keyboard focus.
    auto boton = [&](const QString& nombre, const QString& icono_, const QString& texto, const QString& ayuda) {
        auto* b = new QToolButton;
        b->setObjectName(nombre);
        if (!icono_.isEmpty())
            b->setIcon(icono(icono_));
        b->setText(texto);
        b->setToolButtonStyle(texto.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        b->setToolTip(ayuda);
        b->setAccessibleName(ayuda);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        fila->addWidget(b);
        botones_.insert(nombre, b);
        return b;
    };
    auto* volver = boton(u"volver"_s, u"arrow-left"_s, {}, u"Volver a Paneles"_s);
    // antesDeSalir ends any drag and forces the pending save before navigating away.
    connect(volver, &QToolButton::clicked, this, [this] {
        antesDeSalir();
        irA(u"paneles"_s);
    });
    nombre_ = new QLineEdit;
    nombre_->setObjectName(u"nombrePanel"_s);
    nombre_->setMinimumWidth(80);
    nombre_->setMaximumWidth(220);
    fila->addWidget(nombre_);
    // textEdited fires only for user edits, not for setText, so refrescar updating the field does
    // not feed back into cambiar.
    connect(nombre_, &QLineEdit::textEdited, this, [this](const QString& texto) {
        Json p = sesion_->panel();
        p["nombre"] = texto.toStdString();
        cambiar(p, u"nombre"_s);
    });
    const struct {
        const char* id;
        const char* icono;
        QString ayuda;
    } herramientas[] = {
        {"seleccionar", "mouse-pointer-2", u"Seleccionar, mover, redimensionar y girar (V)"_s},
        {"texto", "type", u"Texto (clic en el panel) (T)"_s},
        {"rect", "square", u"Rectángulo (arrastra) (R)"_s},
        {"elipse", "circle", u"Elipse o círculo (arrastra; Mayús = círculo) (E)"_s},
        {"linea", "slash", u"Línea (arrastra) (L)"_s},
        {"flecha", "arrow-up-right", u"Flecha (arrastra) (A)"_s},
        {"mano", "hand", u"Desplazar la vista (o barra espaciadora) (H)"_s},
    };
    for (const auto& h : herramientas) {
        auto* b = boton(QString::fromLatin1(h.id), QString::fromLatin1(h.icono), {}, h.ayuda);
        b->setCheckable(true);
        // Each tool id is also the session's tool name. actualizarBarra checks a button by
        // comparing herramienta() with this id.
        connect(b, &QToolButton::clicked, this, [this, id = QString::fromLatin1(h.id)] {
            sesion_->setHerramienta(id);
            refrescar();
        });
    }
    auto* imagen = boton(u"imagen"_s, u"image"_s, u"Imagen"_s, u"Insertar imágenes desde el equipo, un proyecto o la Biblioteca"_s);
    imagen->setEnabled(false);
    auto* plano = boton(u"plano"_s, u"map"_s, u"Plano"_s, u"Insertar un plano de Vellisca Paint, vinculado y a escala"_s);
    plano->setEnabled(false);
    auto* lamina = boton(u"lamina"_s, u"compass"_s, u"Lámina"_s, u"Escala gráfica, norte y rótulo"_s);
    lamina->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(lamina);
    const std::pair<const char*, QString> graficos[] = {{"escala", u"Escala gráfica"_s},
                                                        {"norte", u"Norte"_s},
                                                        {"rotulo", u"Rótulo (cajetín)"_s},
                                                        {"leyenda", u"Leyenda"_s}};
    // Each menu entry inserts one graphic, identified by the id passed to insertarGrafico.
    for (const auto& [id, titulo] : graficos)
        menu->addAction(titulo, this, [this, id = QString::fromLatin1(id)] { insertarGrafico(id); });
    lamina->setMenu(menu);
    auto* deshacer = boton(u"deshacer"_s, u"undo-2"_s, {}, u"Deshacer (Ctrl+Z)"_s);
    connect(deshacer, &QToolButton::clicked, this, [this] {
        sesion_->deshacer();
        refrescar();
    });
    auto* rehacer = boton(u"rehacer"_s, u"redo-2"_s, {}, u"Rehacer (Ctrl+Y)"_s);
    connect(rehacer, &QToolButton::clicked, this, [this] {
        sesion_->rehacer();
        refrescar();
    });
    auto* alejar = boton(u"alejar"_s, u"zoom-out"_s, {}, u"Alejar"_s);
    // Zooming out divides by the same 1.25 that zooming in multiplies by, so one step each way
    // returns to the same zoom.
    connect(alejar, &QToolButton::clicked, this, [this] { lienzo_->zoomRelativo(1 / 1.25); });
    zoom_ = new QLabel;
    zoom_->setObjectName(u"zoomPanel"_s);
    zoom_->setMinimumWidth(44);
    zoom_->setAlignment(Qt::AlignCenter);
    fila->addWidget(zoom_);
    auto* acercar = boton(u"acercar"_s, u"zoom-in"_s, {}, u"Acercar"_s);
    connect(acercar, &QToolButton::clicked, this, [this] { lienzo_->zoomRelativo(1.25); });
    auto* ajustar = boton(u"ajustar"_s, u"maximize"_s, {}, u"Ver el panel completo"_s);
    connect(ajustar, &QToolButton::clicked, this, [this] { lienzo_->ajustar(); });
    const std::pair<const char*, std::pair<const char*, QString>> ayudas[] = {
        {"verReglas", {"ruler", u"Reglas (arrastra desde ellas para crear guías)"_s}},
        {"verCuadricula", {"grid-3x3", u"Cuadrícula"_s}},
        {"iman", {"magnet", u"Imán (Alt mientras arrastras lo desactiva)"_s}}};
    for (const auto& ayuda : ayudas) {
        const char* clave = ayuda.first;
        auto* b = boton(QString::fromLatin1(clave), QString::fromLatin1(ayuda.second.first), {}, ayuda.second.second);
        b->setCheckable(true);
        // clave points to a string literal, which has static storage, so the captured raw pointer
        // stays valid after the loop.
        connect(b, &QToolButton::clicked, this, [this, clave] {
            sesion_->alternarAyuda(clave, ahora());
            refrescar();
        });
    }
    fila->addStretch(1);
    // Empty until cargar adds the save indicator, which needs enlace_ to exist.
    guardado_ = new QWidget;
    new QHBoxLayout(guardado_);
    guardado_->layout()->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(guardado_);
    auto* exportarBoton = boton(u"exportar"_s, u"download"_s, u"Exportar"_s, u"Exportar"_s);
    connect(exportarBoton, &QToolButton::clicked, this, &EditorPanel::exportar);
    columna->addWidget(barra);

    auto* cuerpo = new QHBoxLayout;
    cuerpo->setContentsMargins(0, 0, 0, 0);
    cuerpo->setSpacing(0);
    lienzo_ = new Lienzo;
    lienzo_->setObjectName(u"lienzoPanel"_s);
    lienzo_->setFocusPolicy(Qt::StrongFocus);
    lienzo_->setCursorHost(Qt::ArrowCursor);
    // The canvas calls back for painting and for each pointer event. Every callback goes through
    // the session and returns early while sesion_ is null.
    lienzo_->setDibujar([this](QPainter& p, const Vista& v) { pintar(p, v); });
    lienzo_->setOnAbajo([this](const PunteroLienzo& p) { alPulsar(p); });
    lienzo_->setOnMover([this](const PunteroLienzo& p) { alMover(p); });
    lienzo_->setOnArriba([this](const PunteroLienzo& p) { alSoltar(p); });
    lienzo_->setOnDobleClic([this](const PunteroLienzo& p) { alDobleClic(p); });
    // A pan or zoom only updates the toolbar (zoom label, hint position, session zoom), not a full
    // refresh.
    lienzo_->setOnVista([this](const Vista&) { actualizarBarra(); });
    lienzo_->setMouseTracking(true);
    cuerpo->addWidget(lienzo_, 1);
    lateral_ = new LateralPanel(this);
    cuerpo->addWidget(lateral_);
    columna->addLayout(cuerpo, 1);

    // The hint is a child of the canvas and ignores the mouse, so clicks reach the sheet.
    // actualizarBarra shows it only while the panel has no elements.
    pista_ = new QLabel(u"Inserta una <b>imagen</b>, escribe un <b>texto</b> (T) o dibuja <b>formas</b> (R, E, L, A). "
                        "Arrastra desde las reglas para crear guías."_s,
                        lienzo_);
    pista_->setObjectName(u"pistaPanel"_s);
    pista_->setTextFormat(Qt::RichText);
    pista_->setWordWrap(true);
    pista_->setAlignment(Qt::AlignCenter);
    pista_->setAttribute(Qt::WA_TransparentForMouseEvents);
    pista_->setStyleSheet(u"background: rgba(255,255,255,0.92); color: #4a4a4a; border-radius: 8px; padding: 10px;"_s);
    pista_->hide();

    pila_->addWidget(pagina_);
    pila_->setCurrentWidget(cargando_);
    // An application-wide filter lets keys reach the editor wherever focus sits inside it, and
    // also catches ApplicationActivate.
    qApp->installEventFilter(this);
}

void EditorPanel::cargar()
{
    // If the link constructor throws an Error, the message replaces "Cargando…" and enlace_ stays
    // null.
    try {
        enlace_ = std::make_unique<DocumentoEnlazado>(paneles(), id_);
    } catch (const Error& error) {
        textoCargando_->setText(error.mensaje());
        return;
    }
    // Read failure shows errorLectura, and a successful read with no document shows noEncontrado.
    // Either way enlace_ is dropped, so sesion_ is never created.
    if (!enlace_->leido() || !enlace_->doc()) {
        textoCargando_->setText(enlace_->leido() ? noEncontrado : enlace_->errorLectura());
        cargando_->findChild<QPushButton*>(u"volverPaneles"_s)->show();
        enlace_.reset();
        return;
    }
    sesion_ = std::make_unique<SesionPanel>(*enlace_->doc());
    // The session receives the text-height fitter and a save callback that forwards every change,
    // with its immediate flag, to the linked document.
    sesion_->setAjustarTexto([](const Json& e) { return fitTextHeight(e); });
    sesion_->setAlGuardar([this](const Json& panel, bool inmediato) { enlace_->cambiar(panel, inmediato); });
    loadPanelFonts(sesion_->panel());
    opciones_.marcadores = true;
    opciones_.cache = true;
    // The save indicator is attached to the link only now that enlace_ exists.
    guardado_->layout()->addWidget(new IndicadorGuardado(enlace_.get()));
    const Json& panel = sesion_->panel();
    registrarReciente({textoCampo(panel, "nombre"), u"paneles"_s, u"p"_s, id_, u"panel"_s});
    nombre_->setText(textoCampo(panel, "nombre"));
    // Cursor at 0 so a long name shows from its start.
    nombre_->setCursorPosition(0);
    lienzo_->setTamanoPagina(num(panel, "ancho"), num(panel, "alto"));
    // The page is shown before the drawings load and the first refresh runs.
    pila_->setCurrentWidget(pagina_);
    cargarPlanos();
    refrescar();
}

void EditorPanel::cargarPlanos()
{
    if (!sesion_)
        return;
    // The ids are kept so refrescar can tell when the set of linked drawings changes.
    idsPlanos_ = panelDrawingIds(sesion_->panel());
    QHash<QString, EntradaPlano> mapa;
    for (const QString& id : idsPlanos_) {
        try {
            const auto registro = repositorioDibujos().leer(id);
            if (!registro)
                continue;
            // The reference image is looked up only when the drawing has a reference with a
            // non-empty file id.
            EntradaPlano entrada{normalizarDibujo(registro->datos), registro->actualizado, std::nullopt};
            if (entrada.dibujo.referencia && !entrada.dibujo.referencia->archivoId().isEmpty())
                entrada.referencia = imagenesPanel()->referencia(entrada.dibujo.referencia->archivoId());
            mapa.insert(id, entrada);
        } catch (const std::exception&) {
            // A drawing that cannot be read is left out, like a missing one.
        }
    }
    // The map replaces planos_ whole. Drawings that are missing or unreadable are simply absent
    // from it.
    planos_ = mapa;
}

bool EditorPanel::antesDeSalir()
{
    // perderCaptura is called only during a drag. Its effect is left to the session.
    if (sesion_ && sesion_->arrastre().tipo != Tipo::ninguno) {
        // Leaving in the middle of a drag keeps the panel as it was at the press.
        sesion_->perderCaptura();
    }
    if (enlace_)
        enlace_->guardarYa();
    // Always returns true.
    return true;
}

QString EditorPanel::tituloDocumento() const
{
    return sesion_ ? textoCampo(sesion_->panel(), "nombre") : QString();
}

QToolButton* EditorPanel::boton(const QString& nombre) const
{
    return botones_.value(nombre);
}

void EditorPanel::cambiar(const Json& panel, const QString& clave)
{
    if (!sesion_)
        return;
    // The session gets the new panel together with the change key and the current time.
    sesion_->cambiar(panel, clave, ahora());
    refrescar();
}

void EditorPanel::refrescar()
{
    if (!sesion_)
        return;
    const Json& panel = sesion_->panel();
    // Fonts are reloaded only when the element count changes, for example from 3 to 4 after an
    // insert. An edit that keeps the count does not trigger it here.
    if (panel.at("elementos").size() != elementosPrevios_) {
        elementosPrevios_ = panel.at("elementos").size();
        loadPanelFonts(panel);
    }
    // Drawings are reread only when the list of linked drawing ids differs from the last load.
    if (panelDrawingIds(panel) != idsPlanos_)
        cargarPlanos();
    // Pictures are decoded once per file and kept in the bounded screen cache.
    for (const Json& archivo : panelImageFiles(panel)) {
        const QString id = textoCampo(archivo, "id");
        // Only files not yet in the cache are requested. If no screen image is returned, the file
        // is tried again on the next refresh.
        if (!opciones_.imagenes.contains(id))
            if (const auto imagen = imagenesPanel()->pantalla(id))
                opciones_.imagenes.insert(id, *imagen);
    }
    opciones_.planos = planos_;
    // The canvas page size is reset only when the panel size actually differs.
    if (lienzo_->ancho() != num(panel, "ancho") || lienzo_->alto() != num(panel, "alto"))
        lienzo_->setTamanoPagina(num(panel, "ancho"), num(panel, "alto"));
    OpcionesRevision opciones;
    // When planos_ is set, the review receives the ids of drawings that could be read. Otherwise
    // opciones.dibujos stays unset.
    if (planos_) {
        QSet<QString> ids;
        for (auto it = planos_->begin(); it != planos_->end(); ++it)
            ids.insert(it.key());
        opciones.dibujos = ids;
    }
    avisos_ = reviewPanel(panel, opciones);
    // The name is not overwritten while the field has focus, so typing is not interrupted.
    if (!nombre_->hasFocus() && nombre_->text() != textoCampo(panel, "nombre"))
        nombre_->setText(textoCampo(panel, "nombre"));
    mostrarAvisos();
    actualizarBarra();
    lateral_->actualizar();
    // Deferred by 60 ms with lateral_ as context, so the side panel refreshed just above takes
    // focus after the current event. The call is dropped if lateral_ is gone.
    if (sesion_->tomarFocoTexto())
        QTimer::singleShot(60, lateral_, [this] { lateral_->enfocarTexto(); });
    lienzo_->redibujar();
}

void EditorPanel::actualizarBarra()
{
    if (!sesion_)
        return;
    const Json& panel = sesion_->panel();
    for (const char* h : {"seleccionar", "texto", "rect", "elipse", "linea", "flecha", "mano"})
        botones_.value(QString::fromLatin1(h))->setChecked(sesion_->herramienta() == QLatin1String(h));
    lienzo_->setModoMano(sesion_->herramienta() == u"mano"_s);
    botones_.value(u"deshacer"_s)->setEnabled(sesion_->historial().puedeDeshacer());
    botones_.value(u"rehacer"_s)->setEnabled(sesion_->historial().puedeRehacer());
    for (const char* a : {"verReglas", "verCuadricula", "iman"})
        botones_.value(QString::fromLatin1(a))->setChecked(marcaCampo(panel.at("ayudas"), a));
    // Zoom is in screen pixels per mm, and 96/25.4 (about 3.78) counts as 100 %. For example, zoom
    // 1.89 gives floor(50.0 + 0.5) = 50, shown as "50 %".
    const double porcentaje = std::floor(lienzo_->vista().zoom / (96 / 25.4) * 100 + 0.5);
    zoom_->setText(QString::number(static_cast<long long>(porcentaje)) + u" %"_s);
    sesion_->setZoom(lienzo_->vista().zoom);
    const bool vacio = panel.at("elementos").empty();
    pista_->setVisible(vacio);
    if (vacio) {
        // The hint width is the canvas width minus 80, clamped to 200..440. A 1000 px canvas gives
        // 440, 400 gives 320 and 250 gives 200. The hint is centred and sits 40 px above the
        // bottom, but never less than 40 px from the top.
        pista_->setFixedWidth(std::min(440, std::max(200, lienzo_->width() - 80)));
        pista_->adjustSize();
        pista_->move((lienzo_->width() - pista_->width()) / 2, std::max(40, lienzo_->height() - pista_->height() - 40));
    }
}

void EditorPanel::mostrarAvisos()
{
    for (const AvisoSesion& a : sesion_->tomarAvisos())
        avisar(a.texto, a.error ? TipoMensaje::error : TipoMensaje::ok);
}

PunteroPanel EditorPanel::puntero(const PunteroLienzo& p) const
{
    // Without an original event, the current keyboard modifiers stand in for Shift and Alt.
    const Qt::KeyboardModifiers m = p.original ? p.original->modifiers() : QApplication::keyboardModifiers();
    return {p.p, p.pantalla, m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::AltModifier)};
}

void EditorPanel::alPulsar(const PunteroLienzo& p)
{
    if (!sesion_)
        return;
    // A press focuses the canvas so following key presses target the sheet.
    lienzo_->setFocus(Qt::MouseFocusReason);
    // The session gets the current zoom before handling the press.
    sesion_->setZoom(lienzo_->vista().zoom);
    sesion_->pulsar(puntero(p), ahora());
    refrescar();
}

void EditorPanel::alMover(const PunteroLienzo& p)
{
    if (!sesion_)
        return;
    // Without a drag only the cursor shape changes. During a drag only the canvas is redrawn, and
    // the full refresh waits for the release.
    if (sesion_->arrastre().tipo == Tipo::ninguno) {
        lienzo_->setCursorHost(QCursor(forma(sesion_->cursor(puntero(p)))));
        return;
    }
    sesion_->mover(puntero(p));
    lienzo_->redibujar();
}

void EditorPanel::alSoltar(const PunteroLienzo& p)
{
    if (!sesion_)
        return;
    sesion_->soltar(puntero(p), ahora());
    refrescar();
}

void EditorPanel::alDobleClic(const PunteroLienzo& p)
{
    if (!sesion_)
        return;
    sesion_->dobleClic(puntero(p));
    refrescar();
}

void EditorPanel::insertarGrafico(const QString& grafico)
{
    if (!sesion_)
        return;
    // The graphic is built from the current panel and selection and added as a one-element list.
    sesion_->anadir({insercion_panel::grafico(sesion_->panel(), grafico, sesion_->seleccion())}, ahora());
    refrescar();
}

void EditorPanel::eliminarPanel()
{
    if (!enlace_)
        return;
    // The link is discarded before the repository delete.
    enlace_->descartar();
    try {
        paneles().eliminar(id_);
    } catch (const Error& error) {
        avisar(error.mensaje(), TipoMensaje::error);
        return;
    }
    avisar(u"Panel enviado a la papelera."_s);
    irA(u"paneles"_s);
}

void EditorPanel::exportar()
{
    if (!sesion_)
        return;
    // Pending changes are written before the export dialog opens on the session's panel.
    enlace_->guardarYa();
    auto* dialogo = new DialogoExportarPanel(sesion_->panel(), window());
    dialogo->abrir();
}

void EditorPanel::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // A plan edited in the drawing editor shows its new state when the student comes back.
    if (sesion_) {
        cargarPlanos();
        refrescar();
    }
}

bool EditorPanel::eventFilter(QObject* objeto, QEvent* evento)
{
    // Coming back to the application rereads linked drawings, as showEvent does.
    if (evento->type() == QEvent::ApplicationActivate && sesion_ && isVisible()) {
        cargarPlanos();
        refrescar();
    }
    if (evento->type() == QEvent::KeyPress && sesion_ && isVisible()) {
        auto* w = qobject_cast<QWidget*>(objeto);
        // Only keys aimed at the canvas, or at the focused widget inside this editor, are handled.
        if (w && (w == lienzo_ || (w == QApplication::focusWidget() && isAncestorOf(w))))
            return alTecla(static_cast<QKeyEvent*>(evento), w);
    }
    return QWidget::eventFilter(objeto, evento);
}

bool EditorPanel::alTecla(QKeyEvent* evento, QWidget* destino)
{
    // A key sent to the sheet is the sheet's, wherever the window believes the focus is.
    QWidget* foco = destino == lienzo_ ? destino : QApplication::focusWidget();
    // Text fields, open modal dialogs and popups keep their keys.
    if (campoDeTexto(foco) || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    // A dialog of the window (image picker, export) takes the keys while it is open.
    for (QWidget* w : window()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->inherits("vellisca::Dialogo") && w->isVisible())
            return false;
    const Qt::KeyboardModifiers m = evento->modifiers();
    // Meta counts as Ctrl, so the same shortcuts work with either key.
    const bool ctrl = m.testFlag(Qt::ControlModifier) || m.testFlag(Qt::MetaModifier);
    // Space is left unhandled so the canvas can pan with it.
    if (evento->key() == Qt::Key_Space)
        return false; // the canvas pans with it
    const bool usado = sesion_->tecla(evento->key(), ctrl, m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::AltModifier),
                                      ahora());
    // Returning true consumes the key. A refresh runs only when the session used it.
    if (usado)
        refrescar();
    return usado;
}

void EditorPanel::pintar(QPainter& pintor, const Vista& vista)
{
    if (!sesion_)
        return;
    pintor.save();
    // Translating and then scaling maps page millimetres to screen pixels, with zoom as pixels per
    // mm.
    pintor.translate(vista.x, vista.y);
    pintor.scale(vista.zoom, vista.zoom);
    // Includes the device pixel ratio, so renderPanel gets physical pixels per mm.
    opciones_.pxPorMm = vista.zoom * lienzo_->devicePixelRatioF();
    // Nothing drawn by renderPanel spills outside the page rectangle.
    pintor.setClipRect(QRectF(0, 0, num(sesion_->panel(), "ancho"), num(sesion_->panel(), "alto")));
    renderPanel(pintor, sesion_->panel(), opciones_);
    pintor.restore();
    // The helpers are drawn after restore, in screen coordinates through paginaAPantalla, so their
    // lines do not scale with zoom.
    pintarAyudas(pintor, vista);
    if (marcaCampo(sesion_->panel().at("ayudas"), "verReglas"))
        pintarReglas(pintor, vista);
}

void EditorPanel::pintarAyudas(QPainter& pintor, const Vista& v)
{
    const Json& panel = sesion_->panel();
    const Json& ayudas = panel.at("ayudas");
    const double ancho = num(panel, "ancho"), alto = num(panel, "alto");
    auto P = [&](QPointF mm) { return paginaAPantalla(v, mm); };
    // Cosmetic pens keep their width in screen pixels whatever the transform.
    auto lapiz = [](QColor color, double grosor = 1, QList<qreal> trazos = {}) {
        QPen l(color, grosor);
        l.setCosmetic(true);
        if (!trazos.isEmpty())
            l.setDashPattern(trazos);
        return l;
    };
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing, false);
    const double paso = num(ayudas, "cuadricula");
    // The grid is drawn only when a cell is at least 4 px wide. A 5 mm step at zoom 0.5 is 2.5 px,
    // so it is hidden.
    if (marcaCampo(ayudas, "verCuadricula") && paso * v.zoom >= 4) {
        pintor.setPen(lapiz(QColor(17, 17, 17, 23)));
        for (double x = paso; x < ancho; x += paso)
            pintor.drawLine(P({x, 0}), P({x, alto}));
        for (double y = paso; y < alto; y += paso)
            pintor.drawLine(P({0, y}), P({ancho, y}));
    }
    const QRectF util = g::zonaUtil(panel);
    if (marcaCampo(ayudas, "verReticula")) {
        pintor.setPen(lapiz(QColor(229, 184, 0, 153), 1, {2, 3}));
        const auto columnas = columnasReticula(panel);
        // Column lines need at least two columns. Row lines are drawn for any rows.
        if (columnas.size() >= 2)
            for (const auto& [a, b] : columnas)
                for (double x : {a, b})
                    pintor.drawLine(P({x, util.top()}), P({x, util.bottom()}));
        for (const auto& [a, b] : filasReticula(panel))
            for (double y : {a, b})
                pintor.drawLine(P({util.left(), y}), P({util.right(), y}));
    }
    if (marcaCampo(ayudas, "verMargenes")) {
        pintor.setPen(lapiz(QColor(0xe5, 0xb8, 0x00), 1, {6, 4}));
        pintor.setBrush(Qt::NoBrush);
        pintor.drawRect(QRectF(P(util.topLeft()), P(util.bottomRight())));
    }
    const QColor rosa(0xe0, 0x36, 0x8a);
    if (marcaCampo(ayudas, "verGuias")) {
        pintor.setPen(lapiz(rosa));
        for (const Json& guia : panel.at("guias")) {
            const double pos = num(guia, "pos");
            // Guides cross the whole canvas, not only the page.
            if (textoCampo(guia, "orientacion") == u"v"_s)
                pintor.drawLine(QPointF(P({pos, 0}).x(), 0), QPointF(P({pos, 0}).x(), lienzo_->height()));
            else
                pintor.drawLine(QPointF(0, P({0, pos}).y()), QPointF(lienzo_->width(), P({0, pos}).y()));
        }
    }
    const ArrastrePanel& a = sesion_->arrastre();
    // A guide being dragged out of a ruler is previewed dashed.
    if (a.tipo == Tipo::guiaNueva) {
        pintor.setPen(lapiz(rosa, 1, {4, 3}));
        if (a.orientacion == u"v"_s)
            pintor.drawLine(QPointF(P({a.pos, 0}).x(), 0), QPointF(P({a.pos, 0}).x(), lienzo_->height()));
        else
            pintor.drawLine(QPointF(0, P({0, a.pos}).y()), QPointF(lienzo_->width(), P({0, a.pos}).y()));
    }
    // The snapping lines the session currently reports are drawn across the page.
    const AjusteIman& lineas = sesion_->lineasMostradas();
    pintor.setPen(lapiz(rosa));
    if (lineas.lineaV)
        pintor.drawLine(P({*lineas.lineaV, 0}), P({*lineas.lineaV, alto}));
    if (lineas.lineaH)
        pintor.drawLine(P({0, *lineas.lineaH}), P({ancho, *lineas.lineaH}));

    pintor.setRenderHint(QPainter::Antialiasing, true);
    const QStringList sel = sesion_->seleccion();
    std::vector<QRectF> cajas;
    for (const QString& id : sel) {
        const auto e = sesion_->elemento(id);
        if (!e)
            continue;
        const auto esquinas = g::esquinas(*e);
        QPolygonF contorno;
        for (const QPointF& q : esquinas)
            contorno << P(q);
        // Locked elements get a grey outline.
        pintor.setPen(lapiz(marcaCampo(*e, "bloqueado") ? QColor(0x8e, 0x8e, 0x8e) : QColor(0x11, 0x11, 0x11), 1.5));
        pintor.setBrush(Qt::NoBrush);
        pintor.drawPolygon(contorno);
        cajas.push_back(g::cajaEnvolvente(*e));
    }
    // With more than one element selected, a dashed box encloses them all.
    if (cajas.size() > 1) {
        const QRectF u = *g::cajaUnion(cajas);
        pintor.setPen(lapiz(QColor(0xe5, 0xb8, 0x00), 1, {5, 3}));
        pintor.drawRect(QRectF(P(u.topLeft()), P(u.bottomRight())));
    }
    // Handles and the rotation arm appear only for a single unlocked element. The arm length is
    // divided by zoom, so it stays brazoGiro pixels on screen.
    if (sel.size() == 1)
        if (const auto e = sesion_->elemento(sel.first()); e && !marcaCampo(*e, "bloqueado")) {
            const QPointF arriba = P(g::posicionAsa(*e, 0, -1));
            const QPointF giro = P(g::posicionGiro(*e, SesionPanel::brazoGiro / v.zoom));
            pintor.setPen(lapiz(QColor(0x11, 0x11, 0x11)));
            pintor.drawLine(arriba, giro);
            pintor.setBrush(QColor(0xfa, 0xd0, 0x2c));
            pintor.drawEllipse(giro, 6, 6);
            pintor.setPen(lapiz(QColor(0x11, 0x11, 0x11), 1.5));
            pintor.setBrush(Qt::white);
            for (const g::Asa& asa : g::asasDe(*e)) {
                const QPointF q = P(g::posicionAsa(*e, asa.hx, asa.hy));
                // Each handle is a 9 px square centred on its point.
                pintor.drawRect(QRectF(q.x() - 4.5, q.y() - 4.5, 9, 9));
            }
        }
    if (a.tipo == Tipo::marco) {
        pintor.setPen(lapiz(QColor(0xe5, 0xb8, 0x00)));
        pintor.setBrush(QColor(250, 208, 44, 31));
        // normalized lets the marquee be dragged in any direction.
        pintor.drawRect(QRectF(P(a.inicio), P(a.fin)).normalized());
    }
    if (a.tipo == Tipo::crear) {
        pintor.setPen(lapiz(QColor(0x11, 0x11, 0x11), 1, {5, 3}));
        pintor.setBrush(Qt::NoBrush);
        // The preview is a line for "linea" and "flecha", an ellipse for "elipse", and a rectangle
        // for anything else.
        if (a.forma == u"linea"_s || a.forma == u"flecha"_s)
            pintor.drawLine(P(a.inicio), P(a.fin));
        else if (a.forma == u"elipse"_s)
            pintor.drawEllipse(QRectF(P(a.inicio), P(a.fin)).normalized());
        else
            pintor.drawRect(QRectF(P(a.inicio), P(a.fin)).normalized());
    }
    pintor.restore();
}

void EditorPanel::pintarReglas(QPainter& pintor, const Vista& v)
{
    const double r = SesionPanel::regla;
    const Json& panel = sesion_->panel();
    const double ancho = num(panel, "ancho"), alto = num(panel, "alto");
    double mayor = 1000;
    // Picks the first step whose labels are at least 60 px apart. At zoom 3.78, 10 mm is 37.8 px
    // and 20 mm is 75.6 px, so the major step is 20. If no step reaches 60 px, it stays 1000.
    for (double paso : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000})
        if (paso * v.zoom >= 60) {
            mayor = paso;
            break;
        }
    // Minor ticks split multiples of 5 and the 1 mm step into fifths, and other steps into halves.
    // A major of 20 gives minor ticks every 4 mm, and 2 gives every 1 mm.
    const double menor = (mayor == 1 || std::fmod(mayor, 5) == 0) ? mayor / 5 : mayor / 2;
    const double w = lienzo_->width(), h = lienzo_->height();
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing, false);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(QColor(255, 255, 255, 245));
    pintor.drawRect(QRectF(0, 0, w, r));
    pintor.drawRect(QRectF(0, 0, r, h));
    pintor.setBrush(QColor(250, 208, 44, 89));
    pintor.drawRect(QRectF(QPointF(v.x, 0), QPointF(v.x + ancho * v.zoom, r)));
    pintor.drawRect(QRectF(QPointF(0, v.y), QPointF(r, v.y + alto * v.zoom)));
    QFont letra = pintor.font();
    letra.setPixelSize(10);
    pintor.setFont(letra);
    const QColor marca(0x8e, 0x8e, 0x8e), rotulo(0x4a, 0x4a, 0x4a);
    auto marcas = [&](bool horizontal) {
        const double largo = horizontal ? w : h;
        const double origen = horizontal ? v.x : v.y;
        // Starts at the last minor multiple at or before the ruler edge. Ticks that fall under the
        // ruler strip are skipped below.
        const double desde = std::floor((r - origen) / v.zoom / menor) * menor;
        const double hasta = (largo - origen) / v.zoom;
        for (double mm = desde; mm <= hasta; mm += menor) {
            const double px = origen + mm * v.zoom;
            if (px < r)
                continue;
            // The 1e-6 offset and 1e-3 tolerance absorb floating-point drift from the repeated
            // additions.
            const bool esMayor = std::abs(std::fmod(std::abs(mm) + 1e-6, mayor)) < 1e-3;
            pintor.setPen(marca);
            // Major ticks start at 6 px and minor at 15, and both run to the ruler's inner edge.
            const double inicio = esMayor ? 6 : 15;
            if (horizontal)
                pintor.drawLine(QPointF(px, inicio), QPointF(px, r));
            else
                pintor.drawLine(QPointF(inicio, px), QPointF(r, px));
            if (esMayor) {
                pintor.setPen(rotulo);
                const QString texto = QString::number(std::lround(mm));
                if (horizontal) {
                    pintor.drawText(QPointF(px + 2, 10), texto);
                } else {
                    pintor.save();
                    pintor.translate(10, px - 2);
                    // Vertical-ruler labels are rotated to read along the ruler.
                    pintor.rotate(-90);
                    pintor.drawText(QPointF(0, 0), texto);
                    pintor.restore();
                }
            }
        }
    };
    marcas(true);
    marcas(false);
    pintor.setPen(QColor(0xde, 0xde, 0xde));
    pintor.drawLine(QPointF(r, r), QPointF(w, r));
    pintor.drawLine(QPointF(r, r), QPointF(r, h));
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(QColor(0xf4, 0xf4, 0xf4));
    // The corner square covers the spot where both rulers overlap.
    pintor.drawRect(QRectF(0, 0, r, r));
    pintor.setPen(rotulo);
    pintor.drawText(QRectF(0, 0, r, r), Qt::AlignCenter, u"mm"_s);
    pintor.restore();
}

} // namespace vellisca
