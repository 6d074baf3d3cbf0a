/*
 * Edits one stored diagram, which is loaded and saved through a DocumentoEnlazado. A "not found"
 * page is added first, and the editor is built on top of it only when the document reads.
 * `diagrama_` is the normalized working copy; `leido_` keeps the raw JSON as read and is passed
 * along with every save. Edits go through `cambiar`, which may push an undo step, then mutates,
 * saves, redraws the canvas and optionally rebuilds the side panel. The panel is rebuilt whenever
 * the canvas selection changes, and it shows the card for the selected node or connection, or the
 * diagram card. Undo and redo are two stacks of whole diagram copies.
 */
#include "modules/organigramas/editor_diagrama.h"

#include "base/enrutador.h"
#include "base/nombre_archivo.h"
#include "base/numeros.h"
#include "files/pdf_panel.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "models/repositorio_diagramas.h"
#include "render/vista_diagrama.h"
#include "shell/aviso_flotante.h"
#include "shell/campo_seleccion.h"
#include "shell/etiqueta_campo.h"
#include "shell/iconos.h"
#include "shell/indicador_guardado.h"
#include "shell/intentar.h"
#include "shell/paleta_colores.h"
#include "shell/preguntar.h"
#include "shell/selector_proyecto.h"
#include "shell/tarjeta.h"
#include "store/documento_enlazado.h"
#include "store/identificadores.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace vellisca {

namespace {

using Herramienta = LienzoDiagrama::Herramienta;

// One toolbar button per entry. `tecla` only appears in the tooltip; the keys themselves are
// mapped in `keyPressEvent`.
struct DatosHerramienta {
    Herramienta herramienta;
    const char* titulo;
    const char* tecla;
    const char* icono;
};

// Array order is button order. The selection tool starts checked, matching the canvas's first
// tool.
const DatosHerramienta datosHerramientas[] = {
    {Herramienta::seleccionar, "Seleccionar y mover", "V", "mouse-pointer-2"},
    {Herramienta::nodo, "Añadir elemento (clic en el lienzo)", "N", "square-plus"},
    {Herramienta::conectar, "Conectar (arrastra de un elemento a otro)", "C", "spline"},
    {Herramienta::mano, "Desplazar", "H", "hand"},
};

// One static list serves both the toolbar combo for new nodes and the shape field in the node
// panel.
const std::vector<OpcionSeleccion>& formas()
{
    static const std::vector<OpcionSeleccion> lista = {{QStringLiteral("redondeado"), QStringLiteral("Rectángulo redondeado")},
                                                       {QStringLiteral("rect"), QStringLiteral("Rectángulo")},
                                                       {QStringLiteral("circulo"), QStringLiteral("Círculo")},
                                                       {QStringLiteral("elipse"), QStringLiteral("Elipse")}};
    return lista;
}

// A slider with its label showing the value to one decimal.
QWidget* deslizador(const QString& etiqueta, double minimo, double maximo, double valor,
                    std::function<void(double)> alCambiar)
{
    auto* caja = new QWidget;
    auto* columna = new QVBoxLayout(caja);
    columna->setContentsMargins(0, 0, 0, 0);
    auto* texto = new QLabel;
    auto mostrar = [texto, etiqueta](double v) { texto->setText(etiqueta + QStringLiteral(": ") + formatearNumero(v, 1)); };
    mostrar(valor);
    auto* barra = new QSlider(Qt::Horizontal);
    barra->setAccessibleName(etiqueta);
    // The slider works in whole numbers. The start value is clamped and rounded, so 512.7 with a
    // maximum of 500 starts at 500, and `alCambiar` only ever receives integers even though the
    // label shows one decimal.
    barra->setRange(int(minimo), int(maximo));
    barra->setValue(int(std::lround(std::clamp(valor, minimo, maximo))));
    // The connection's context is `caja`, so it ends when the slider's container is deleted in a
    // panel rebuild.
    QObject::connect(barra, &QSlider::valueChanged, caja, [mostrar, alCambiar](int v) {
        mostrar(v);
        alCambiar(v);
    });
    columna->addWidget(texto);
    columna->addWidget(barra);
    return caja;
}

} // namespace

EditorDiagrama::EditorDiagrama(const QString& id, QWidget* padre) : QWidget(padre), id_(id)
{
    setObjectName(QStringLiteral("editor-diagrama"));
    setFocusPolicy(Qt::StrongFocus);
    // The document reads in its constructor, so `leido()`, `doc()` and `errorLectura()` can be
    // checked right away.
    documento_ = new DocumentoEnlazado(diagramas(), id, this);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(16, 12, 16, 12);
    estados_ = new QStackedWidget;
    columna->addWidget(estados_);
    auto* falta = new QWidget;
    auto* columnaFalta = new QVBoxLayout(falta);
    // Shows the read error when there is one; otherwise it assumes the record is missing.
    auto* mensaje = new QLabel(documento_->errorLectura().isEmpty()
                                   ? QStringLiteral("No se encontró este diagrama. Puede haberse eliminado (revisa la "
                                                    "papelera en Configuración).")
                                   : documento_->errorLectura());
    mensaje->setWordWrap(true);
    columnaFalta->addWidget(mensaje);
    auto* volver = new QPushButton(QStringLiteral("Volver"));
    connect(volver, &QPushButton::clicked, this, [] { irA(QStringLiteral("organigramas")); });
    columnaFalta->addWidget(volver, 0, Qt::AlignLeft);
    columnaFalta->addStretch(1);
    estados_->addWidget(falta);
    // Without a readable document, the "not found" page stays current and no editor widgets exist.
    if (!documento_->leido() || !documento_->doc())
        return;
    // The raw JSON is kept as read so that each save can pass it to `diagramaAJson` together with
    // the working copy.
    leido_ = *documento_->doc();
    diagrama_ = normalizarDiagrama(*documento_->doc());
    construir();
}

bool EditorDiagrama::puedeDejarse()
{
    // Short-circuits: the user is asked only when there are pending changes and the immediate save
    // fails.
    return !documento_->hayPendiente() || documento_->guardarYa() ||
           preguntar(QStringLiteral("No se pudieron guardar los últimos cambios. ¿Salir de todos modos?"), this);
}

QToolButton* EditorDiagrama::herramienta(Herramienta h) const
{
    const auto it = herramientas_.find(h);
    // Returns null before `construir`, because the map is filled when the toolbar is built.
    return it == herramientas_.end() ? nullptr : it->second;
}

void EditorDiagrama::construir()
{
    auto* pagina = new QWidget;
    auto* columna = new QVBoxLayout(pagina);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(10);
    // The toolbar is built before `lienzo_` exists; its buttons only use `lienzo_` when clicked.
    columna->addWidget(crearBarra());
    auto* cuerpo = new QHBoxLayout;
    lienzo_ = new LienzoDiagrama;
    cuerpo->addWidget(lienzo_, 1);
    auto* lateral = new QScrollArea;
    lateral->setWidgetResizable(true);
    lateral->setFrameShape(QFrame::NoFrame);
    lateral->setFixedWidth(300);
    auto* contenido = new QWidget;
    panel_ = new QVBoxLayout(contenido);
    panel_->setContentsMargins(0, 0, 6, 0);
    lateral->setWidget(contenido);
    cuerpo->addWidget(lateral);
    columna->addLayout(cuerpo, 1);
    pista_ = new QLabel(QStringLiteral("Diagrama vacío: usa «Añadir elemento» (N) y haz clic en el lienzo; luego "
                                       "«Conectar» (C) y arrastra de un elemento a otro."));
    pista_->setProperty("clase", "tenue");
    pista_->setWordWrap(true);
    columna->addWidget(pista_);
    estados_->addWidget(pagina);
    estados_->setCurrentWidget(pagina);

    connect(lienzo_, &LienzoDiagrama::seleccionCambiada, this, [this] {
        reconstruirPanel();
        actualizarBotones();
    });
    connect(lienzo_, &LienzoDiagrama::nodoPedido, this, &EditorDiagrama::agregarNodo);
    // A drag pushes one undo step when it starts, so a whole move undoes at once.
    connect(lienzo_, &LienzoDiagrama::arrastreEmpezado, this, &EditorDiagrama::guardarPaso);
    // During a drag, positions change only in the working copy and on the canvas; saving waits for
    // `arrastreTerminado`.
    connect(lienzo_, &LienzoDiagrama::nodoMovido, this, [this](const QString& id, QPointF centro) {
        for (NodoDiagrama& n : diagrama_.nodos)
            if (n.id == id) {
                n.x = centro.x();
                n.y = centro.y();
            }
        lienzo_->setDiagrama(diagrama_);
    });
    connect(lienzo_, &LienzoDiagrama::arrastreTerminado, this,
            [this] { intentar([&] { documento_->cambiar(diagramaAJson(diagrama_, leido_)); }); });
    connect(lienzo_, &LienzoDiagrama::conexionPedida, this, &EditorDiagrama::conectar);
    connect(lienzo_, &LienzoDiagrama::textoPedido, this, [this](const QString&) {
        // `texto_` exists only while the node card is shown; for anything else the request is
        // ignored.
        if (texto_)
            texto_->setFocus();
    });
    connect(lienzo_, &LienzoDiagrama::vistaCambiada, this,
            [this] { zoomTexto_->setText(QStringLiteral("%1 %").arg(std::lround(lienzo_->zoom() * 100))); });
    mostrarDiagrama();
    reconstruirPanel();
}

QWidget* EditorDiagrama::crearBarra()
{
    auto* barra = new QWidget;
    auto* fila = new QHBoxLayout(barra);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(6);
    auto* volver = new QToolButton;
    volver->setIcon(icono(QStringLiteral("arrow-left")));
    volver->setToolTip(QStringLiteral("Volver a la lista"));
    volver->setAccessibleName(QStringLiteral("Volver a la lista"));
    connect(volver, &QToolButton::clicked, this, [] { irA(QStringLiteral("organigramas")); });
    fila->addWidget(volver);
    nombre_ = new QLineEdit(diagrama_.nombre);
    nombre_->setObjectName(QStringLiteral("nombre-diagrama"));
    nombre_->setAccessibleName(QStringLiteral("Nombre del diagrama"));
    nombre_->setMaxLength(120);
    nombre_->setMinimumWidth(160);
    connect(nombre_, &QLineEdit::textEdited, this,
            [this](const QString& t) { cambiar([&](Diagrama& d) { d.nombre = t; }, false, false); });
    fila->addWidget(nombre_, 1);
    // The group is exclusive by default, so exactly one tool button stays checked.
    auto* grupo = new QButtonGroup(this);
    for (const DatosHerramienta& datos : datosHerramientas) {
        auto* boton = new QToolButton;
        const QString titulo = QString::fromUtf8(datos.titulo);
        boton->setIcon(icono(QString::fromLatin1(datos.icono)));
        boton->setToolTip(QStringLiteral("%1 (%2)").arg(titulo, QLatin1String(datos.tecla)));
        boton->setAccessibleName(titulo);
        boton->setCheckable(true);
        boton->setChecked(datos.herramienta == Herramienta::seleccionar);
        grupo->addButton(boton);
        const Herramienta h = datos.herramienta;
        connect(boton, &QToolButton::clicked, this, [this, h] { elegirHerramienta(h); });
        herramientas_[h] = boton;
        fila->addWidget(boton);
    }
    auto* forma = new QComboBox;
    forma->setAccessibleName(QStringLiteral("Forma de los elementos nuevos"));
    forma->setToolTip(QStringLiteral("Forma de los elementos nuevos"));
    for (const OpcionSeleccion& o : formas())
        forma->addItem(o.texto, o.valor);
    // Only new nodes take this shape; existing nodes change shape from their own panel.
    connect(forma, &QComboBox::currentIndexChanged, this, [this, forma] { forma_ = forma->currentData().toString(); });
    fila->addWidget(forma);
    // `destino` is taken by reference, so the helper fills the member button pointers that
    // `actualizarBotones` uses.
    auto accion = [&](QPushButton*& destino, const QString& nombreIcono, const QString& texto, auto alPulsar) {
        destino = new QPushButton(icono(nombreIcono), QString());
        destino->setToolTip(texto);
        destino->setAccessibleName(texto);
        connect(destino, &QPushButton::clicked, this, alPulsar);
        fila->addWidget(destino);
    };
    accion(deshacer_, QStringLiteral("undo-2"), QStringLiteral("Deshacer (Ctrl+Z)"), [this] { deshacer(); });
    accion(rehacer_, QStringLiteral("redo-2"), QStringLiteral("Rehacer (Ctrl+Y)"), [this] { rehacer(); });
    accion(quitar_, QStringLiteral("trash-2"), QStringLiteral("Eliminar selección (Supr)"), [this] { eliminarSeleccion(); });
    // These two buttons are not kept; the locals exist only because the helper writes into a
    // pointer.
    QPushButton* alejar = nullptr;
    QPushButton* acercar = nullptr;
    // The factors 1/1.2 and 1.2 are inverses, so zooming out and back in returns to the same zoom.
    accion(alejar, QStringLiteral("zoom-out"), QStringLiteral("Alejar"), [this] { lienzo_->zoomPor(1 / 1.2); });
    zoomTexto_ = new QLabel(QStringLiteral("100 %"));
    zoomTexto_->setObjectName(QStringLiteral("zoom"));
    fila->addWidget(zoomTexto_);
    accion(acercar, QStringLiteral("zoom-in"), QStringLiteral("Acercar"), [this] { lienzo_->zoomPor(1.2); });
    auto* todo = new QPushButton(QStringLiteral("Ver todo"));
    connect(todo, &QPushButton::clicked, this, [this] { lienzo_->verTodo(); });
    fila->addWidget(todo);
    fila->addWidget(new IndicadorGuardado(documento_));
    auto* botonExportar = new QToolButton;
    botonExportar->setText(QStringLiteral("Exportar"));
    botonExportar->setObjectName(QStringLiteral("exportar"));
    botonExportar->setPopupMode(QToolButton::InstantPopup);
    botonExportar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    botonExportar->setIcon(icono(QStringLiteral("download")));
    auto* menu = new QMenu(botonExportar);
    menu->addAction(QStringLiteral("Imagen PNG"), this, [this] { exportar(QStringLiteral("png")); });
    menu->addAction(QStringLiteral("Documento PDF"), this, [this] { exportar(QStringLiteral("pdf")); });
    menu->addAction(QStringLiteral("Vector SVG (editable en Illustrator)"), this, [this] { exportar(QStringLiteral("svg")); });
    botonExportar->setMenu(menu);
    fila->addWidget(botonExportar);
    return barra;
}

void EditorDiagrama::elegirHerramienta(Herramienta h)
{
    lienzo_->setHerramienta(h);
    // Also checks the button, so that tools picked from the keyboard show in the toolbar.
    herramientas_[h]->setChecked(true);
}

void EditorDiagrama::mostrarDiagrama()
{
    lienzo_->setDiagrama(diagrama_);
    pista_->setVisible(diagrama_.nodos.empty());
    actualizarBotones();
}

void EditorDiagrama::actualizarBotones()
{
    deshacer_->setEnabled(!atras_.empty());
    rehacer_->setEnabled(!adelante_.empty());
    // Delete is enabled only while something is selected on the canvas.
    quitar_->setEnabled(!lienzo_->seleccion().isEmpty());
}

void EditorDiagrama::guardarPaso()
{
    // Stores a full copy of the diagram as it was before the edit. Past `pasosHistorial` steps the
    // oldest one is dropped, and any new step empties the redo stack.
    atras_.push_back(diagrama_);
    if (atras_.size() > pasosHistorial)
        atras_.pop_front();
    adelante_.clear();
}

void EditorDiagrama::cambiar(const std::function<void(Diagrama&)>& edicion, bool paso, bool inmediato, bool panel)
{
    // The step has to be taken before `edicion` runs, so that it holds the state before the
    // change.
    if (paso)
        guardarPaso();
    edicion(diagrama_);
    // `inmediato` is handed to the document; `false` leaves the timing of the write to
    // DocumentoEnlazado.
    intentar([&] { documento_->cambiar(diagramaAJson(diagrama_, leido_), inmediato); });
    mostrarDiagrama();
    // The panel is rebuilt only when asked, because rebuilding deletes its widgets, including a
    // field the user may be typing in.
    if (panel)
        reconstruirPanel();
}

void EditorDiagrama::deshacer()
{
    if (atras_.empty())
        return;
    // The current state goes onto the redo stack before the previous one is restored.
    adelante_.push_back(diagrama_);
    diagrama_ = atras_.back();
    atras_.pop_back();
    // The selection is cleared because the selected item may not exist in the restored state.
    lienzo_->setSeleccion(QString());
    intentar([&] { documento_->cambiar(diagramaAJson(diagrama_, leido_), true); });
    mostrarDiagrama();
    reconstruirPanel();
}

void EditorDiagrama::rehacer()
{
    if (adelante_.empty())
        return;
    atras_.push_back(diagrama_);
    diagrama_ = adelante_.back();
    adelante_.pop_back();
    lienzo_->setSeleccion(QString());
    intentar([&] { documento_->cambiar(diagramaAJson(diagrama_, leido_), true); });
    mostrarDiagrama();
    reconstruirPanel();
}

void EditorDiagrama::agregarNodo(QPointF centro)
{
    // In a bubble diagram new nodes get a yellow fill; in other types they get white. The shape
    // comes from the toolbar combo.
    const NodoDiagrama nodo =
        nuevoNodo(centro.x(), centro.y(), QStringLiteral("Ambiente"), forma_,
                  diagrama_.tipo == QLatin1String("burbujas") ? QStringLiteral("#fff3bf") : QStringLiteral("#ffffff"));
    cambiar([&](Diagrama& d) { d.nodos.push_back(nodo); }, true, true);
    lienzo_->setSeleccion(nodo.id);
}

void EditorDiagrama::conectar(const QString& de, const QString& a)
{
    // Refuses a second connection between the same two nodes and leaves the diagram unchanged.
    if (conectados(diagrama_, de, a)) {
        avisar(QStringLiteral("Esos dos elementos ya están conectados."), TipoMensaje::error);
        return;
    }
    // A new connection copies the style last used in the connection panel, with a fresh id and its
    // own ends, and no label.
    ConexionDiagrama c = estiloConexion_;
    c.id = idElemento(QStringLiteral("c"));
    c.de = de;
    c.a = a;
    c.etiqueta.clear();
    cambiar([&](Diagrama& d) { d.conexiones.push_back(c); }, true, true);
    lienzo_->setSeleccion(c.id);
}

void EditorDiagrama::eliminarSeleccion()
{
    const QString id = lienzo_->seleccion();
    if (id.isEmpty())
        return;
    // The selection is cleared before the item is removed, so the canvas never keeps a selected id
    // that is gone.
    lienzo_->setSeleccion(QString());
    cambiar([&](Diagrama& d) { d = quitarDelDiagrama(d, {id}); }, true, true, true);
}

void EditorDiagrama::keyPressEvent(QKeyEvent* evento)
{
    const auto mods = evento->modifiers();
    const bool control = mods.testFlag(Qt::ControlModifier);
    const bool mayus = mods.testFlag(Qt::ShiftModifier);
    switch (evento->key()) {
    case Qt::Key_Z:
        if (control) {
            // Ctrl+Z undoes and Ctrl+Shift+Z redoes; Ctrl+Y also redoes.
            mayus ? rehacer() : deshacer();
            return;
        }
        break;
    case Qt::Key_Y:
        if (control) {
            rehacer();
            return;
        }
        break;
    case Qt::Key_Delete:
    // Delete and Backspace remove the selection whatever modifiers are held.
    case Qt::Key_Backspace: eliminarSeleccion(); return;
    case Qt::Key_Escape:
        // Escape drops a connection being drawn and also the selection.
        lienzo_->cancelarConexion();
        lienzo_->setSeleccion(QString());
        return;
    default: break;
    }
    // Tool letters act without Ctrl or Alt (Shift is allowed), so Ctrl+C and Ctrl+V still reach
    // the base handler.
    if (!control && !mods.testFlag(Qt::AltModifier)) {
        const std::pair<int, Herramienta> teclas[] = {{Qt::Key_V, Herramienta::seleccionar},
                                                      {Qt::Key_N, Herramienta::nodo},
                                                      {Qt::Key_C, Herramienta::conectar},
                                                      {Qt::Key_H, Herramienta::mano}};
        for (const auto& [tecla, h] : teclas)
            if (evento->key() == tecla) {
                elegirHerramienta(h);
                return;
            }
    }
    QWidget::keyPressEvent(evento);
}

void EditorDiagrama::reconstruirPanel()
{
    // Cleared first, because the widget it points to is deleted below.
    texto_ = nullptr;
    while (QLayoutItem* item = panel_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            // Widgets are hidden and detached at once but deleted later. A rebuild can start from
            // a signal of a widget in this same panel, such as a legend remove button, and that
            // widget must outlive its own signal.
            w->deleteLater();
        }
        delete item;
    }
    const QString id = lienzo_->seleccion();
    QWidget* pagina = nullptr;
    for (const NodoDiagrama& n : diagrama_.nodos)
        if (n.id == id)
            pagina = panelNodo(n);
    for (const ConexionDiagrama& c : diagrama_.conexiones)
        if (c.id == id)
            pagina = panelConexion(c);
    // When the selection matches neither a node nor a connection, including an empty selection,
    // the diagram card is shown.
    panel_->addWidget(pagina ? pagina : panelDiagrama());
    panel_->addStretch(1);
}

QWidget* EditorDiagrama::panelNodo(const NodoDiagrama& nodo)
{
    auto* tarjeta = new Tarjeta(QStringLiteral("Elemento"));
    auto* c = tarjeta->contenido();
    const QString id = nodo.id;
    // Each edit captures the node's id and finds the node again in `diagrama_`, which `cambiar`,
    // undo and redo may replace entirely.
    auto editar = [this, id](const std::function<void(NodoDiagrama&)>& f, bool paso, bool panel = false) {
        cambiar(
            [&](Diagrama& d) {
                for (NodoDiagrama& n : d.nodos)
                    if (n.id == id)
                        f(n);
            },
            paso, false, panel);
    };
    // Kept in `texto_` so that the canvas's text request can focus it.
    texto_ = new QPlainTextEdit(nodo.texto);
    texto_->setObjectName(QStringLiteral("texto-elemento"));
    texto_->setFixedHeight(60);
    c->addWidget(etiquetaCampo(QStringLiteral("Texto"), texto_));
    c->addWidget(texto_);
    connect(texto_, &QPlainTextEdit::textChanged, this, [this, editar] {
        const QString t = texto_->toPlainText();
        // Typing pushes no undo step and no panel rebuild, so the field keeps focus.
        editar([&](NodoDiagrama& n) { n.texto = t; }, false);
    });
    auto* detalle = new QLineEdit(nodo.detalle);
    c->addWidget(etiquetaCampo(QStringLiteral("Detalle (p. ej. área)"), detalle));
    c->addWidget(detalle);
    connect(detalle, &QLineEdit::textEdited, this,
            [editar](const QString& t) { editar([&](NodoDiagrama& n) { n.detalle = t.trimmed().isEmpty() ? QString() : t; }, false); });
    auto* forma = new CampoSeleccion(nodo.forma, formas(), QStringLiteral("Forma"));
    c->addWidget(forma);
    connect(forma, &CampoSeleccion::valorCambiado, this, [editar](const QString& v) {
        editar(
            [&](NodoDiagrama& n) {
                n.forma = v;
                // A circle takes its width as its height. The panel is rebuilt because a circle
                // has one diameter slider instead of separate width and height sliders.
                if (v == QLatin1String("circulo"))
                    n.alto = n.ancho;
            },
            true, true);
    });
    if (nodo.forma == QLatin1String("circulo")) {
        c->addWidget(deslizador(QStringLiteral("Diámetro"), 30, 400, nodo.ancho, [editar](double v) {
            editar([&](NodoDiagrama& n) { n.ancho = n.alto = v; }, false);
        }));
    } else {
        c->addWidget(deslizador(QStringLiteral("Ancho"), 40, 500, nodo.ancho,
                                [editar](double v) { editar([&](NodoDiagrama& n) { n.ancho = v; }, false); }));
        c->addWidget(deslizador(QStringLiteral("Alto"), 30, 400, nodo.alto,
                                [editar](double v) { editar([&](NodoDiagrama& n) { n.alto = v; }, false); }));
    }
    // The same palette block is built twice; `esRelleno` decides whether a chosen colour goes to
    // the fill or to the border.
    for (const auto& [titulo, actual, relleno] :
         {std::tuple{QStringLiteral("Relleno"), nodo.relleno, true}, std::tuple{QStringLiteral("Borde"), nodo.borde, false}}) {
        c->addWidget(new QLabel(titulo));
        auto* paleta = new PaletaColores(paletaDiagrama(), actual);
        const bool esRelleno = relleno;
        connect(paleta, &PaletaColores::colorElegido, this, [editar, esRelleno](const QString& color) {
            editar([&](NodoDiagrama& n) { (esRelleno ? n.relleno : n.borde) = color; }, true);
        });
        c->addWidget(paleta);
    }
    auto* eliminar = new QPushButton(icono(QStringLiteral("trash-2")), QStringLiteral("Eliminar elemento"));
    connect(eliminar, &QPushButton::clicked, this, &EditorDiagrama::eliminarSeleccion);
    c->addWidget(eliminar);
    return tarjeta;
}

QWidget* EditorDiagrama::panelConexion(const ConexionDiagrama& conexion)
{
    auto* tarjeta = new Tarjeta(QStringLiteral("Conexión"));
    auto* c = tarjeta->contenido();
    const QString id = conexion.id;
    // Every change here is also the style of the next connection.
    auto editar = [this, id](const std::function<void(ConexionDiagrama&)>& f, bool paso, bool panel = false) {
        f(estiloConexion_);
        cambiar(
            [&](Diagrama& d) {
                for (ConexionDiagrama& x : d.conexiones)
                    if (x.id == id)
                        f(x);
            },
            paso, false, panel);
    };
    // Every change below goes through `editar`, so it also sets the style of the next connection;
    // each one, slider steps included, pushes its own undo step.
    auto* estilo = new CampoSeleccion(conexion.estilo,
                                      std::vector<OpcionSeleccion>{{QStringLiteral("continua"), QStringLiteral("Continua")},
                                                                   {QStringLiteral("discontinua"), QStringLiteral("Discontinua")},
                                                                   {QStringLiteral("punteada"), QStringLiteral("Punteada")}},
                                      QStringLiteral("Tipo de línea"));
    connect(estilo, &CampoSeleccion::valorCambiado, this,
            [editar](const QString& v) { editar([&](ConexionDiagrama& x) { x.estilo = v; }, true); });
    c->addWidget(estilo);
    auto* flecha = new CampoSeleccion(conexion.flecha,
                                      std::vector<OpcionSeleccion>{{QStringLiteral("ninguna"), QStringLiteral("Sin flecha")},
                                                                   {QStringLiteral("fin"), QStringLiteral("Hacia el destino")},
                                                                   {QStringLiteral("ambas"), QStringLiteral("En ambos sentidos")}},
                                      QStringLiteral("Flechas"));
    connect(flecha, &CampoSeleccion::valorCambiado, this,
            [editar](const QString& v) { editar([&](ConexionDiagrama& x) { x.flecha = v; }, true); });
    c->addWidget(flecha);
    c->addWidget(deslizador(QStringLiteral("Grosor"), 1, 16, conexion.grosor,
                            [editar](double v) { editar([&](ConexionDiagrama& x) { x.grosor = v; }, true); }));
    c->addWidget(new QLabel(QStringLiteral("Color")));
    auto* paleta = new PaletaColores(paletaDiagrama(), conexion.color);
    connect(paleta, &PaletaColores::colorElegido, this,
            [editar](const QString& v) { editar([&](ConexionDiagrama& x) { x.color = v; }, true); });
    c->addWidget(paleta);
    auto* etiqueta = new QLineEdit(conexion.etiqueta);
    etiqueta->setMaxLength(20);
    c->addWidget(etiquetaCampo(QStringLiteral("Etiqueta (p. ej. intensidad)"), etiqueta));
    c->addWidget(etiqueta);
    // The label bypasses `editar`, so it never becomes part of the next connection's style, and a
    // whitespace-only label is stored as empty.
    connect(etiqueta, &QLineEdit::textEdited, this, [this, id](const QString& t) {
        cambiar(
            [&](Diagrama& d) {
                for (ConexionDiagrama& x : d.conexiones)
                    if (x.id == id)
                        x.etiqueta = t.trimmed().isEmpty() ? QString() : t;
            },
            true, false);
    });
    auto* invertir = new QPushButton(QStringLiteral("Invertir sentido"));
    // Swapping `de` and `a` reverses the direction, so a "fin" arrow then points at the former
    // origin.
    connect(invertir, &QPushButton::clicked, this, [this, id] {
        cambiar(
            [&](Diagrama& d) {
                for (ConexionDiagrama& x : d.conexiones)
                    if (x.id == id)
                        std::swap(x.de, x.a);
            },
            true, false);
    });
    c->addWidget(invertir);
    auto* eliminar = new QPushButton(icono(QStringLiteral("trash-2")), QStringLiteral("Eliminar conexión"));
    connect(eliminar, &QPushButton::clicked, this, &EditorDiagrama::eliminarSeleccion);
    c->addWidget(eliminar);
    return tarjeta;
}

QWidget* EditorDiagrama::panelDiagrama()
{
    auto* tarjeta = new Tarjeta(QStringLiteral("Diagrama"));
    auto* c = tarjeta->contenido();
    std::vector<OpcionSeleccion> tipos;
    for (const TipoDiagrama& t : tiposDiagrama())
        tipos.push_back({t.id, t.titulo});
    auto* tipo = new CampoSeleccion(diagrama_.tipo, tipos, QStringLiteral("Tipo"));
    // A type change pushes an undo step but saves without the immediate flag.
    connect(tipo, &CampoSeleccion::valorCambiado, this,
            [this](const QString& v) { cambiar([&](Diagrama& d) { d.tipo = v; }, true, false); });
    c->addWidget(tipo);
    auto* proyecto = new SelectorProyecto(diagrama_.proyectoId.isEmpty() ? std::nullopt : std::optional(diagrama_.proyectoId));
    connect(proyecto, &SelectorProyecto::valorCambiado, this, [this](std::optional<QString> v) {
        // Clearing the project stores an empty id. The change is saved at once and not added to
        // the undo history.
        cambiar([&](Diagrama& d) { d.proyectoId = v.value_or(QString()); }, false, true);
    });
    c->addWidget(proyecto);
    c->addWidget(new QLabel(QStringLiteral("Leyenda")));
    for (const ItemLeyenda& item : diagrama_.leyenda) {
        const QString id = item.id;
        // Legend entries are also edited by id, for the same reason as the node edits.
        auto editar = [this, id](const std::function<void(ItemLeyenda&)>& f, bool paso, bool panel) {
            cambiar(
                [&](Diagrama& d) {
                    for (ItemLeyenda& x : d.leyenda)
                        if (x.id == id)
                            f(x);
                },
                paso, false, panel);
        };
        auto* fila = new QHBoxLayout;
        auto* color = new QToolButton;
        color->setIcon(QIcon(discoColor(QColor(item.color), 16)));
        color->setAccessibleName(QStringLiteral("Color de %1").arg(item.texto));
        color->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(color);
        auto* paleta = new PaletaColores(paletaDiagrama(), item.color);
        auto* accion = new QWidgetAction(menu);
        accion->setDefaultWidget(paleta);
        menu->addAction(accion);
        color->setMenu(menu);
        // The menu is closed before the edit because the edit rebuilds the panel, which deletes
        // the button that owns the menu.
        connect(paleta, &PaletaColores::colorElegido, this, [editar, menu](const QString& v) {
            menu->close();
            editar([&](ItemLeyenda& x) { x.color = v; }, true, true);
        });
        fila->addWidget(color);
        auto* texto = new QLineEdit(item.texto);
        connect(texto, &QLineEdit::textEdited, this,
                [editar](const QString& t) { editar([&](ItemLeyenda& x) { x.texto = t; }, false, false); });
        fila->addWidget(texto, 1);
        auto* quitar = new QToolButton;
        quitar->setIcon(icono(QStringLiteral("x")));
        quitar->setToolTip(QStringLiteral("Quitar de la leyenda"));
        quitar->setAccessibleName(QStringLiteral("Quitar de la leyenda"));
        connect(quitar, &QToolButton::clicked, this, [this, id] {
            // Removes every legend entry with this id, then rebuilds the panel so the row
            // disappears.
            cambiar([&](Diagrama& d) { std::erase_if(d.leyenda, [&](const ItemLeyenda& x) { return x.id == id; }); },
                    true, false, true);
        });
        fila->addWidget(quitar);
        c->addLayout(fila);
    }
    auto* botones = new QHBoxLayout;
    auto* colorNuevo = new QPushButton(icono(QStringLiteral("plus")), QStringLiteral("Color"));
    // New legend entries get a fresh id from `idElemento`; one button adds a colour entry and the
    // other a dashed-line entry.
    connect(colorNuevo, &QPushButton::clicked, this, [this] {
        cambiar(
            [](Diagrama& d) {
                d.leyenda.push_back({idElemento(QStringLiteral("l")), QStringLiteral("#fad02c"), QStringLiteral("Zona"),
                                     QStringLiteral("relleno"), QString()});
            },
            true, false, true);
    });
    auto* lineaNueva = new QPushButton(icono(QStringLiteral("plus")), QStringLiteral("Línea"));
    connect(lineaNueva, &QPushButton::clicked, this, [this] {
        cambiar(
            [](Diagrama& d) {
                d.leyenda.push_back({idElemento(QStringLiteral("l")), QStringLiteral("#111111"),
                                     QStringLiteral("Circulación"), QStringLiteral("linea"), QStringLiteral("discontinua")});
            },
            true, false, true);
    });
    botones->addWidget(colorNuevo);
    botones->addWidget(lineaNueva);
    botones->addStretch(1);
    c->addLayout(botones);
    // Counts reflect the diagram when the card was built; it is rebuilt on every selection change
    // and on edits that ask for a panel.
    auto* cuenta = new QLabel(QStringLiteral("%1 elementos · %2 conexiones. Rueda del ratón: zoom. Arrastra el fondo "
                                             "para desplazarte.")
                                  .arg(diagrama_.nodos.size())
                                  .arg(diagrama_.conexiones.size()));
    cuenta->setObjectName(QStringLiteral("cuenta"));
    cuenta->setWordWrap(true);
    cuenta->setProperty("clase", "tenue");
    c->addWidget(cuenta);
    auto* eliminar = new QPushButton(icono(QStringLiteral("trash-2")), QStringLiteral("Eliminar diagrama"));
    connect(eliminar, &QPushButton::clicked, this, &EditorDiagrama::eliminarDiagrama);
    c->addWidget(eliminar);
    return tarjeta;
}

void EditorDiagrama::exportar(const QString& formato)
{
    // An empty diagram is refused before any file dialog opens.
    if (diagrama_.nodos.empty()) {
        avisar(QStringLiteral("El diagrama está vacío."), TipoMensaje::error);
        return;
    }
    intentar([&] {
        // Pending changes are written before exporting.
        documento_->guardarYa();
        const QString nombre = safeFileName(diagrama_.nombre) + u'.' + formato;
        std::optional<QString> ruta;
        if (formato == QLatin1String("svg")) {
            ruta = plataforma().guardarArchivo(nombre, svgDeDiagrama(diagrama_),
                                               {{QStringLiteral("Imagen SVG"), {QStringLiteral("svg")}}});
        } else {
            // PNG and PDF share one PNG render; the PDF wraps that image in a page titled with the
            // diagram name.
            const QByteArray png = pngDeDiagrama(diagrama_);
            if (formato == QLatin1String("png"))
                ruta = plataforma().guardarArchivo(nombre, png, {{QStringLiteral("Imagen PNG"), {QStringLiteral("png")}}});
            else
                ruta = plataforma().guardarArchivo(nombre, pngToPagePdf(png, diagrama_.nombre),
                                                   {{QStringLiteral("Documento PDF"), {QStringLiteral("pdf")}}});
        }
        // The confirmation appears only when `guardarArchivo` returns a path.
        if (ruta)
            avisar(QStringLiteral("Diagrama exportado en %1.").arg(formato.toUpper()));
    });
}

void EditorDiagrama::eliminarDiagrama()
{
    if (!preguntar(QStringLiteral("¿Eliminar «%1»? Irá a la papelera (Configuración) y podrás restaurarlo.")
                       .arg(diagrama_.nombre),
                   this))
        return;
    // The document is told to discard before the record is removed, so nothing pending is written
    // afterwards.
    documento_->descartar();
    // The editor leaves the diagram only if the removal succeeded; on failure `intentar` handles
    // it and the editor stays open.
    if (!intentar([&] { diagramas().eliminar(id_); }))
        return;
    avisar(QStringLiteral("Diagrama enviado a la papelera."));
    irA(QStringLiteral("organigramas"));
}

} // namespace vellisca
