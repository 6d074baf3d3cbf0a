/*
 * Edits one stored relationship matrix: its rooms, the rating of each room pair, the relation
 * levels and the linked project, alongside a live radial diagram and a ranking by weight. A
 * DocumentoEnlazado ties the editor to the record. Each edit goes through cambiar(), which mutates
 * matriz_, writes it back as JSON together with the originally read document, optionally rebuilds
 * the room rows, and calls refrescar() to update the table model, diagram and ranking. The editing
 * page is built only when the record was read; otherwise the stacked widget shows only the "not
 * found" page. Exports and "edit as diagram" first force a save of pending edits, while delete
 * discards them, and navigation leaves through irA().
 */
#include "modules/ponderados/editor_matriz.h"

#include "base/color.h"
#include "base/enrutador.h"
#include "base/nombre_archivo.h"
#include "files/pdf_panel.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "models/repositorio_diagramas.h"
#include "models/repositorio_matrices.h"
#include "modules/ponderados/modelo_tabla_matriz.h"
#include "render/vista_diagrama.h"
#include "shell/aviso_flotante.h"
#include "shell/iconos.h"
#include "shell/indicador_guardado.h"
#include "shell/intentar.h"
#include "shell/paleta_colores.h"
#include "shell/preguntar.h"
#include "shell/selector_proyecto.h"
#include "shell/tarjeta.h"
#include "store/documento_enlazado.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace vellisca {

namespace {

// These button texts are also the keys of acciones_, so accion() finds a button by the text it
// shows.
const QString textoCsv = QStringLiteral("Matriz a Excel (CSV)");
const QString textoPng = QStringLiteral("Diagrama PNG");
const QString textoPdf = QStringLiteral("Diagrama PDF");
const QString textoDiagrama = QStringLiteral("Editar como diagrama");
const QString textoEliminar = QStringLiteral("Eliminar");

// Column headers written bottom to top, so that long room names fit narrow columns.
class CabeceraVertical : public QHeaderView {
public:
    // Fixed section sizes keep the 40 px default width the editor sets on this header.
    CabeceraVertical() : QHeaderView(Qt::Horizontal) { setSectionResizeMode(QHeaderView::Fixed); }

    QSize sizeHint() const override { return QSize(QHeaderView::sizeHint().width(), 120); }

protected:
    void paintSection(QPainter* pintor, const QRect& rect, int seccion) const override
    {
        pintor->save();
        pintor->setClipRect(rect);
        // The origin moves to the bottom of the section, 5 px right of its centre and 6 px above
        // its bottom edge. After the −90° rotation, text drawn at (0,0) runs upward from that
        // point.
        pintor->translate(rect.left() + rect.width() / 2 + 5, rect.bottom() - 6);
        pintor->rotate(-90);
        pintor->setPen(palette().color(QPalette::WindowText));
        const QString texto = model()->headerData(seccion, Qt::Horizontal, Qt::DisplayRole).toString();
        // Rotated text runs along the section's height, so it is elided to the height minus 12 px.
        // With the 120 px height hint, that leaves 108 px.
        pintor->drawText(QPointF(0, 0), fontMetrics().elidedText(texto, Qt::ElideRight, rect.height() - 12));
        pintor->restore();
    }
};

// The radial diagram, fitted into its card.
class VistaPonderada : public QWidget {
public:
    VistaPonderada() { setMinimumHeight(320); }
    void setDiagrama(const Diagrama& d)
    {
        escena_ = vistaDiagrama(d);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Nothing is painted until setDiagrama() has supplied a scene.
        if (!escena_)
            return;
        QPainter pintor(this);
        pintor.setRenderHint(QPainter::Antialiasing);
        // The scene is scaled uniformly by the smaller fit ratio and then centred. Example: a
        // 600×400 widget with a 300×300 scene gives escala 400/300 ≈ 1.33, an x offset of (600 −
        // 400)/2 = 100 and a y offset of 0.
        const double escala = std::min(width() / escena_->ancho(), height() / escena_->alto());
        pintor.translate((width() - escena_->ancho() * escala) / 2, (height() - escena_->alto() * escala) / 2);
        pintor.scale(escala, escala);
        escena_->pintar(pintor, true);
    }

private:
    std::optional<Escena> escena_;
};

// Empties a layout, recursing into nested layouts. Widgets are hidden and detached at once but
// deleted later, so a widget whose own signal triggered the rebuild, such as a palette or a remove
// button, is not freed while its handler is still running.
void vaciar(QLayout* disposicion)
{
    while (QLayoutItem* item = disposicion->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        } else if (QLayout* l = item->layout()) {
            vaciar(l);
        }
        // After takeAt the item belongs to the caller. For a nested layout the item is the layout
        // itself, which is deleted here once it has been emptied.
        delete item;
    }
}

} // namespace

// The "not found" page is added first and stays current unless construir() adds the editor page
// and selects it.
EditorMatriz::EditorMatriz(const QString& id, QWidget* padre) : QWidget(padre), id_(id)
{
    setObjectName(QStringLiteral("editor-matriz"));
    documento_ = new DocumentoEnlazado(matrices(), id, this);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    estados_ = new QStackedWidget;
    columna->addWidget(estados_);
    auto* falta = new QWidget;
    auto* columnaFalta = new QVBoxLayout(falta);
    // The store's read error is shown if there is one. Otherwise the message says the matrix may
    // have been deleted and points to the trash.
    auto* mensaje = new QLabel(documento_->errorLectura().isEmpty()
                                   ? QStringLiteral("No se encontró esta matriz. Puede haberse eliminado (revisa la "
                                                    "papelera en Configuración).")
                                   : documento_->errorLectura());
    mensaje->setWordWrap(true);
    columnaFalta->addWidget(mensaje);
    auto* volver = new QPushButton(QStringLiteral("Volver"));
    connect(volver, &QPushButton::clicked, this, [] { irA(QStringLiteral("ponderados")); });
    columnaFalta->addWidget(volver, 0, Qt::AlignLeft);
    columnaFalta->addStretch(1);
    estados_->addWidget(falta);
    if (!documento_->leido() || !documento_->doc())
        return;
    // leido_ keeps the JSON exactly as read. Every write in cambiar() passes it to matrizAJson
    // along with the edited matrix.
    leido_ = *documento_->doc();
    matriz_ = normalizarMatriz(*documento_->doc());
    construir();
}

// Leaving is allowed when nothing is pending or an immediate save succeeds. Only if that save
// fails is the user asked, and leaving then drops the unsaved changes.
bool EditorMatriz::puedeDejarse()
{
    return !documento_->hayPendiente() || documento_->guardarYa() ||
           preguntar(QStringLiteral("No se pudieron guardar los últimos cambios. ¿Salir de todos modos?"), this);
}

// Returns null for an unknown text, or when construir() never ran because the record could not be
// read.
QPushButton* EditorMatriz::accion(const QString& texto) const
{
    const auto it = acciones_.find(texto);
    return it == acciones_.end() ? nullptr : it->second;
}

void EditorMatriz::construir()
{
    auto* pagina = new QWidget;
    auto* columna = new QVBoxLayout(pagina);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(14);
    auto* arriba = new QHBoxLayout;
    auto* atras = new QPushButton(icono(QStringLiteral("arrow-left")), QStringLiteral("Matrices"));
    connect(atras, &QPushButton::clicked, this, [] { irA(QStringLiteral("ponderados")); });
    arriba->addWidget(atras);
    arriba->addStretch(1);
    arriba->addWidget(new IndicadorGuardado(documento_));
    columna->addLayout(arriba);
    auto* nombre = new QLineEdit(matriz_.nombre);
    nombre->setObjectName(QStringLiteral("nombre-matriz"));
    nombre->setProperty("clase", "titulo-editable");
    nombre->setAccessibleName(QStringLiteral("Nombre de la matriz"));
    nombre->setMaxLength(120);
    // Typed text, here and in the room and level names, is passed with inmediato false. Discrete
    // choices such as cells, colours, project, added or removed rooms, and level styles pass true.
    connect(nombre, &QLineEdit::textEdited, this,
            [this](const QString& t) { cambiar([&](Matriz& m) { m.nombre = t; }, false); });
    columna->addWidget(nombre);
    auto* filaAcciones = new QHBoxLayout;
    // The order of this array is the order of the buttons in the row.
    const std::pair<QString, QString> botones[] = {{textoCsv, QStringLiteral("file-spreadsheet")},
                                                   {textoPng, QStringLiteral("image")},
                                                   {textoPdf, QStringLiteral("file-text")},
                                                   {textoDiagrama, QStringLiteral("network")},
                                                   {textoEliminar, QStringLiteral("trash-2")}};
    for (const auto& [texto, nombreIcono] : botones) {
        auto* boton = new QPushButton(icono(nombreIcono), texto);
        acciones_[texto] = boton;
        filaAcciones->addWidget(boton);
    }
    filaAcciones->addStretch(1);
    connect(acciones_[textoCsv], &QPushButton::clicked, this, &EditorMatriz::exportarCsv);
    connect(acciones_[textoPng], &QPushButton::clicked, this, [this] { exportarDiagrama(QStringLiteral("png")); });
    connect(acciones_[textoPdf], &QPushButton::clicked, this, [this] { exportarDiagrama(QStringLiteral("pdf")); });
    connect(acciones_[textoDiagrama], &QPushButton::clicked, this, &EditorMatriz::editarComoDiagrama);
    connect(acciones_[textoEliminar], &QPushButton::clicked, this, &EditorMatriz::eliminar);
    columna->addLayout(filaAcciones);

    auto* cuerpo = new QHBoxLayout;
    cuerpo->setSpacing(18);
    auto* izquierda = new QVBoxLayout;
    auto* derecha = new QVBoxLayout;
    cuerpo->addLayout(izquierda, 3);
    cuerpo->addLayout(derecha, 2);
    columna->addLayout(cuerpo);

    auto* tarjetaMatriz = new Tarjeta(QStringLiteral("Matriz de relaciones"), QStringLiteral("grid-3x3"));
    sinTabla_ = new QLabel(QStringLiteral("Agrega al menos dos ambientes para calificar sus relaciones."));
    sinTabla_->setProperty("clase", "tenue");
    tarjetaMatriz->contenido()->addWidget(sinTabla_);
    modelo_ = new ModeloTablaMatriz(this);
    tabla_ = new QTableView;
    tabla_->setObjectName(QStringLiteral("tabla-matriz"));
    tabla_->setModel(modelo_);
    tabla_->setItemDelegate(new DelegadoCeldaMatriz(tabla_));
    // The view takes the rotated header. Its 120 px height hint leaves room for room names written
    // upward.
    tabla_->setHorizontalHeader(new CabeceraVertical);
    tabla_->horizontalHeader()->setDefaultSectionSize(40);
    tabla_->verticalHeader()->setDefaultSectionSize(34);
    tabla_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tabla_->setSelectionMode(QAbstractItemView::NoSelection);
    // With no edit triggers, cells never open an editor; values change only through the clicks
    // handled by pulsarCelda.
    tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla_->setShowGrid(false);
    tabla_->setMinimumHeight(260);
    tabla_->setContextMenuPolicy(Qt::CustomContextMenu);
    // A left click advances the pair's level. A right click arrives as customContextMenuRequested,
    // because of the CustomContextMenu policy, and clears the cell if the point hits one.
    connect(tabla_, &QTableView::clicked, this,
            [this](const QModelIndex& i) { pulsarCelda(i.row(), i.column(), false); });
    connect(tabla_, &QTableView::customContextMenuRequested, this, [this](const QPoint& punto) {
        const QModelIndex i = tabla_->indexAt(punto);
        if (i.isValid())
            pulsarCelda(i.row(), i.column(), true);
    });
    tarjetaMatriz->contenido()->addWidget(tabla_);
    ayudaTabla_ = new QLabel;
    ayudaTabla_->setWordWrap(true);
    ayudaTabla_->setProperty("clase", "tenue");
    tarjetaMatriz->contenido()->addWidget(ayudaTabla_);
    izquierda->addWidget(tarjetaMatriz);

    auto* tarjetaAmbientes = new Tarjeta(QStringLiteral("Ambientes"), QStringLiteral("list"));
    ambientes_ = new QVBoxLayout;
    tarjetaAmbientes->contenido()->addLayout(ambientes_);
    auto* filaNuevo = new QHBoxLayout;
    auto* nuevo = new QLineEdit;
    nuevo->setObjectName(QStringLiteral("nuevo-ambiente"));
    nuevo->setPlaceholderText(QStringLiteral("Nuevo ambiente"));
    nuevo->setAccessibleName(QStringLiteral("Nuevo ambiente"));
    auto* anadir = new QPushButton(icono(QStringLiteral("plus")), QStringLiteral("Añadir"));
    anadir->setEnabled(false);
    // The button is enabled only while the trimmed text is non-empty. agregar repeats the check
    // because pressing Return does not go through the button.
    connect(nuevo, &QLineEdit::textChanged, anadir, [anadir](const QString& t) { anadir->setEnabled(!t.trimmed().isEmpty()); });
    auto agregar = [this, nuevo] {
        if (nuevo->text().trimmed().isEmpty())
            return;
        agregarAmbiente(nuevo->text().trimmed());
        nuevo->clear();
    };
    connect(anadir, &QPushButton::clicked, this, agregar);
    connect(nuevo, &QLineEdit::returnPressed, this, agregar);
    filaNuevo->addWidget(nuevo, 1);
    filaNuevo->addWidget(anadir);
    tarjetaAmbientes->contenido()->addLayout(filaNuevo);
    izquierda->addWidget(tarjetaAmbientes);

    auto* tarjetaNiveles = new Tarjeta(QStringLiteral("Niveles de relación"), QStringLiteral("sliders-horizontal"));
    niveles_ = new QVBoxLayout;
    tarjetaNiveles->contenido()->addLayout(niveles_);
    auto* nota = new QLabel(QStringLiteral("Nombre, tipo de línea y grosor (px) de cada nivel. Es una convención de "
                                           "taller: ajústala a la de tu curso."));
    nota->setWordWrap(true);
    nota->setProperty("clase", "tenue");
    tarjetaNiveles->contenido()->addWidget(nota);
    izquierda->addWidget(tarjetaNiveles);

    // An empty proyectoId becomes nullopt so the selector starts with no project. Clearing the
    // selector writes an empty string back.
    auto* proyecto = new SelectorProyecto(matriz_.proyectoId.isEmpty() ? std::nullopt : std::optional(matriz_.proyectoId));
    connect(proyecto, &SelectorProyecto::valorCambiado, this, [this](std::optional<QString> v) {
        cambiar([&](Matriz& m) { m.proyectoId = v.value_or(QString()); }, true);
    });
    izquierda->addWidget(proyecto);
    izquierda->addStretch(1);

    auto* tarjetaDiagrama = new Tarjeta(QStringLiteral("Diagrama ponderado"), QStringLiteral("share-2"));
    sinDiagrama_ = new QLabel(QStringLiteral("El diagrama aparecerá al agregar ambientes."));
    sinDiagrama_->setProperty("clase", "tenue");
    tarjetaDiagrama->contenido()->addWidget(sinDiagrama_);
    diagrama_ = new VistaPonderada;
    diagrama_->setObjectName(QStringLiteral("diagrama-ponderado"));
    tarjetaDiagrama->contenido()->addWidget(diagrama_);
    derecha->addWidget(tarjetaDiagrama);

    auto* tarjetaJerarquia = new Tarjeta(QStringLiteral("Jerarquía (ponderación)"), QStringLiteral("list-ordered"));
    jerarquia_ = new QTableWidget(0, 4);
    jerarquia_->setObjectName(QStringLiteral("jerarquia"));
    jerarquia_->setHorizontalHeaderLabels({QStringLiteral("#"), QStringLiteral("Ambiente"), QStringLiteral("Relaciones"),
                                           QStringLiteral("Σ")});
    jerarquia_->verticalHeader()->hide();
    jerarquia_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    jerarquia_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    jerarquia_->setSelectionMode(QAbstractItemView::NoSelection);
    jerarquia_->setMinimumHeight(200);
    tarjetaJerarquia->contenido()->addWidget(jerarquia_);
    auto* notaJerarquia = new QLabel(QStringLiteral("Σ = suma de los valores de todas sus relaciones. Los ambientes con "
                                                    "mayor ponderación suelen ubicarse en posición central."));
    notaJerarquia->setWordWrap(true);
    notaJerarquia->setProperty("clase", "tenue");
    tarjetaJerarquia->contenido()->addWidget(notaJerarquia);
    derecha->addWidget(tarjetaJerarquia);
    derecha->addStretch(1);

    estados_->addWidget(pagina);
    estados_->setCurrentWidget(pagina);
    // Room and level rows are built once here. Afterwards, room rows are rebuilt only when
    // cambiar() is asked to, and in this file only construir() rebuilds the level rows.
    reconstruirAmbientes();
    reconstruirNiveles();
    refrescar();
}

// The steps run in order: apply the edit, save it, then rebuild the room rows if asked, then
// refresh every derived view. A failed save is reported by intentar, but matriz_ keeps the edit.
// Name edits pass reconstruir false because a rebuild would replace the line edit being typed
// into.
void EditorMatriz::cambiar(const std::function<void(Matriz&)>& edicion, bool inmediato, bool reconstruir)
{
    edicion(matriz_);
    intentar([&] { documento_->cambiar(matrizAJson(matriz_, leido_), inmediato); });
    if (reconstruir)
        reconstruirAmbientes();
    refrescar();
}

void EditorMatriz::refrescar()
{
    // The model is updated first, then visibility is set: the table needs at least two rooms,
    // while the diagram needs at least one.
    modelo_->setMatriz(matriz_);
    const bool conTabla = matriz_.ambientes.size() >= 2;
    sinTabla_->setVisible(!conTabla);
    tabla_->setVisible(conTabla);
    ayudaTabla_->setVisible(conTabla);
    // The top level in the help text comes from nivelMaximo. For example, with levels up to 3 it
    // reads "0 → 3 → 0".
    ayudaTabla_->setText(QStringLiteral("Clic en una celda: siguiente nivel (0 → %1 → 0). Clic derecho: borrar. La "
                                        "matriz es simétrica.")
                             .arg(nivelMaximo(matriz_)));
    tabla_->setMinimumWidth(0);
    const bool conDiagrama = !matriz_.ambientes.empty();
    sinDiagrama_->setVisible(!conDiagrama);
    diagrama_->setVisible(conDiagrama);
    if (conDiagrama)
        static_cast<VistaPonderada*>(diagrama_)->setDiagrama(diagramaPonderado(matriz_));
    // ponderacion returns the rows already ranked, with their puesto. Only first place is
    // highlighted, and only if its total is above zero, so a matrix with no ratings shows no
    // highlighted row. Its cells also carry true under Qt::UserRole.
    const auto filas = ponderacion(matriz_);
    jerarquia_->setRowCount(int(filas.size()));
    for (int i = 0; i < int(filas.size()); ++i) {
        const FilaPonderacion& f = filas[std::size_t(i)];
        const QString celdas[] = {QString::number(f.puesto), f.ambiente.nombre, QString::number(f.relaciones),
                                  QString::number(f.total)};
        const bool destacada = f.puesto == 1 && f.total > 0;
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(celdas[c]);
            if (destacada) {
                item->setBackground(QColor(0xff, 0xf3, 0xbf));
                item->setForeground(QColor(0x11, 0x11, 0x11));
                item->setData(Qt::UserRole, true);
            }
            jerarquia_->setItem(i, c, item);
        }
    }
}

void EditorMatriz::reconstruirAmbientes()
{
    vaciar(ambientes_);
    for (const AmbienteMatriz& a : matriz_.ambientes) {
        const QString id = a.id;
        auto* fila = new QHBoxLayout;
        auto* color = new QToolButton;
        // A colour that leerColor cannot read falls back to white for the swatch.
        color->setIcon(QIcon(discoColor(leerColor(a.color).value_or(Qt::white), 16)));
        color->setAccessibleName(QStringLiteral("Color de %1").arg(a.nombre));
        color->setToolTip(QStringLiteral("Color de %1").arg(a.nombre));
        color->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(color);
        std::vector<QString> paleta(zonePalette().begin(), zonePalette().end());
        auto* muestras = new PaletaColores(paleta, a.color);
        auto* accion = new QWidgetAction(menu);
        accion->setDefaultWidget(muestras);
        menu->addAction(accion);
        color->setMenu(menu);
        // The room is found by its id, captured by value rather than by row position, so the
        // handler still targets the right room after others are removed. Choosing a colour closes
        // the menu, then saves and rebuilds the rows so the swatch shows the new colour.
        connect(muestras, &PaletaColores::colorElegido, this, [this, id, menu](const QString& v) {
            menu->close();
            cambiar(
                [&](Matriz& m) {
                    for (AmbienteMatriz& x : m.ambientes)
                        if (x.id == id)
                            x.color = v;
                },
                true, true);
        });
        fila->addWidget(color);
        auto* nombre = new QLineEdit(a.nombre);
        nombre->setObjectName(QStringLiteral("nombre-ambiente"));
        connect(nombre, &QLineEdit::textEdited, this, [this, id](const QString& t) {
            cambiar(
                [&](Matriz& m) {
                    for (AmbienteMatriz& x : m.ambientes)
                        if (x.id == id)
                            x.nombre = t;
                },
                false);
        });
        fila->addWidget(nombre, 1);
        auto* quitar = new QToolButton;
        quitar->setIcon(icono(QStringLiteral("x")));
        quitar->setAccessibleName(QStringLiteral("Quitar %1").arg(a.nombre));
        quitar->setToolTip(QStringLiteral("Quitar (se borran sus relaciones)"));
        // The room is replaced by the matrix quitarAmbiente returns. The tooltip says its
        // relations are deleted too. The rows are rebuilt so the removed room's row disappears.
        connect(quitar, &QToolButton::clicked, this,
                [this, id] { cambiar([&](Matriz& m) { m = quitarAmbiente(m, id); }, true, true); });
        fila->addWidget(quitar);
        ambientes_->addLayout(fila);
    }
}

void EditorMatriz::reconstruirNiveles()
{
    vaciar(niveles_);
    for (const NivelMatriz& nivel : matriz_.niveles) {
        // Levels with a value of 0 or less get no row, so only positive levels can be named and
        // styled here.
        if (nivel.valor <= 0)
            continue;
        const int v = nivel.valor;
        // editar matches levels by the value captured when the row was built. Every level whose
        // valor equals v receives the change.
        auto editar = [this, v](const std::function<void(NivelMatriz&)>& f) {
            cambiar(
                [&](Matriz& m) {
                    for (NivelMatriz& n : m.niveles)
                        if (n.valor == v)
                            f(n);
                },
                false);
        };
        auto* fila = new QHBoxLayout;
        fila->addWidget(new QLabel(QString::number(v)));
        auto* nombre = new QLineEdit(nivel.nombre);
        nombre->setAccessibleName(QStringLiteral("Nombre del nivel %1").arg(v));
        connect(nombre, &QLineEdit::textEdited, this,
                [editar](const QString& t) { editar([&](NivelMatriz& n) { n.nombre = t; }); });
        fila->addWidget(nombre, 1);
        auto* estilo = new QComboBox;
        estilo->setAccessibleName(QStringLiteral("Línea del nivel %1").arg(v));
        estilo->addItem(QStringLiteral("Continua"), QStringLiteral("continua"));
        estilo->addItem(QStringLiteral("Discontinua"), QStringLiteral("discontinua"));
        estilo->addItem(QStringLiteral("Punteada"), QStringLiteral("punteada"));
        // findData returns -1 for an unknown style, and std::max turns that into index 0,
        // "Continua", for display. The stored style changes only when the user picks one. The
        // connection is made after this line, so setting the index here saves nothing.
        estilo->setCurrentIndex(std::max(0, estilo->findData(nivel.estilo)));
        connect(estilo, &QComboBox::currentIndexChanged, this, [editar, estilo] {
            const QString e = estilo->currentData().toString();
            editar([&](NivelMatriz& n) { n.estilo = e; });
        });
        fila->addWidget(estilo);
        auto* grosor = new QDoubleSpinBox;
        grosor->setAccessibleName(QStringLiteral("Grosor del nivel %1").arg(v));
        grosor->setRange(0.5, 20);
        grosor->setSingleStep(0.5);
        grosor->setDecimals(1);
        // The stored thickness is clamped into the 0.5 to 20 range for display only. The handler
        // is connected afterwards, so this initial setValue saves nothing.
        grosor->setValue(std::clamp(nivel.grosor, 0.5, 20.0));
        connect(grosor, &QDoubleSpinBox::valueChanged, this, [editar](double t) {
            if (t > 0 && t <= 20)
                editar([&](NivelMatriz& n) { n.grosor = t; });
        });
        fila->addWidget(grosor);
        niveles_->addLayout(fila);
    }
}

void EditorMatriz::pulsarCelda(int fila, int columna, bool derecho)
{
    // Cells that esPar rejects are ignored. Row and column then index matriz_.ambientes directly,
    // so the model's rows and columns must follow the room order.
    if (!modelo_->esPar(modelo_->index(fila, columna)))
        return;
    const QString a = matriz_.ambientes[std::size_t(fila)].id, b = matriz_.ambientes[std::size_t(columna)].id;
    // A right click sets 0. A left click asks siguienteNivel for the level after the pair's
    // current value, which the help text describes as wrapping from the top level back to 0.
    const int valor = derecho ? 0 : siguienteNivel(matriz_, valorPar(matriz_, a, b));
    cambiar([&](Matriz& m) { m = fijarValor(m, a, b, valor); }, true);
}

void EditorMatriz::agregarAmbiente(const QString& nombre)
{
    cambiar(
        [&](Matriz& m) {
            // A new room gets a fresh id and the zone colour for its position. For example, the
            // third room takes colorDeZona(2).
            m.ambientes.push_back({nuevoIdAmbienteMatriz(), nombre, colorDeZona(m.ambientes.size())});
        },
        true, true);
}

void EditorMatriz::exportarCsv()
{
    intentar([&] {
        // Pending edits are flushed first so the stored record matches the export. The result of
        // that save is not checked, and the file is built from matriz_ in memory.
        documento_->guardarYa();
        if (plataforma().guardarArchivo(safeFileName(matriz_.nombre) + QStringLiteral(".csv"), matrizCsv(matriz_),
                                        {{QStringLiteral("CSV (Excel)"), {QStringLiteral("csv")}}}))
            avisar(QStringLiteral("Exportado en CSV."));
    });
}

void EditorMatriz::exportarDiagrama(const QString& formato)
{
    if (matriz_.ambientes.empty()) {
        avisar(QStringLiteral("Agrega ambientes primero."), TipoMensaje::error);
        return;
    }
    intentar([&] {
        const Diagrama d = diagramaPonderado(matriz_);
        const QByteArray png = pngDeDiagrama(d);
        const QString nombre = safeFileName(matriz_.nombre) + u'.' + formato;
        // Both formats render the same PNG. For PDF it is placed on a page titled with the
        // diagram's name. A notice appears only when guardarArchivo yields a value.
        const bool guardado =
            formato == QLatin1String("png")
                ? plataforma().guardarArchivo(nombre, png, {{QStringLiteral("Imagen PNG"), {QStringLiteral("png")}}}).has_value()
                : plataforma()
                      .guardarArchivo(nombre, pngToPagePdf(png, d.nombre),
                                      {{QStringLiteral("Documento PDF"), {QStringLiteral("pdf")}}})
                      .has_value();
        if (guardado)
            avisar(QStringLiteral("Exportado en %1.").arg(formato.toUpper()));
    });
}

void EditorMatriz::editarComoDiagrama()
{
    if (matriz_.ambientes.empty()) {
        avisar(QStringLiteral("Agrega ambientes primero."), TipoMensaje::error);
        return;
    }
    QString nuevo;
    const bool hecho = intentar([&] {
        documento_->guardarYa();
        // An empty id creates a separate diagram record. The matrix keeps no reference to it,
        // which matches the notice shown below.
        nuevo = diagramas().guardar(QString(), diagramaAJson(diagramaPonderado(matriz_)));
    });
    if (!hecho)
        return;
    avisar(QStringLiteral("Se creó una copia editable del diagrama. Los cambios que hagas ahí no modifican la matriz."));
    irA(QStringLiteral("organigramas"), QStringLiteral("d"), nuevo);
}

void EditorMatriz::eliminar()
{
    if (!preguntar(QStringLiteral("¿Eliminar «%1»? Irá a la papelera (Configuración) y podrás restaurarla.")
                       .arg(matriz_.nombre),
                   this))
        return;
    // Pending edits are dropped, not saved, before the record is moved to the trash.
    documento_->descartar();
    // If deletion fails, intentar reports the error and the editor stays open without a notice.
    if (!intentar([&] { matrices().eliminar(id_); }))
        return;
    avisar(QStringLiteral("Matriz enviada a la papelera."));
    irA(QStringLiteral("ponderados"));
}

} // namespace vellisca
