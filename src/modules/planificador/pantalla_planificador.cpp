/*
 * Screen listing every task, both those tied to projects and loose ones. It has a header with a
 * new-task button, a row of filters, a stacked pair of views (a board with one column per state,
 * and a table) and a per-project progress card. recargar reads the tasks and projects collections
 * into tareas_ and proyectos_, refills the project filter and redraws everything. mostrarFiltradas
 * applies filtro_ and the sort to that same list for both views, so filtering never reads the
 * store. Every change (drop, move, state combo, delete or save) writes to the store, then recargar
 * rebuilds the widgets, which is why card and row signals arrive queued.
 */
#include "modules/planificador/pantalla_planificador.h"

#include "base/enrutador.h"
#include "base/fechas.h"
#include "base/listas_por_id.h"
#include "models/proyecto.h"
#include "models/tarea.h"
#include "modules/planificador/columna_tareas.h"
#include "modules/planificador/dialogo_tarea.h"
#include "modules/planificador/tarjeta_tarea.h"
#include "shell/apariencia.h"
#include "shell/aviso_flotante.h"
#include "shell/cabecera.h"
#include "shell/campo_seleccion.h"
#include "shell/dialogo.h"
#include "shell/disposicion_flujo.h"
#include "shell/iconos.h"
#include "shell/intentar.h"
#include "shell/pestanas.h"
#include "shell/preguntar.h"
#include "shell/tarjeta.h"
#include "shell/vaciar_disposicion.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/colecciones.h"
#include "store/identificadores.h"

#include <algorithm>

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vellisca {

namespace {

using Json = nlohmann::ordered_json;

// Gives a state's position in tarea::estados(). An unknown or empty state yields 0, so such a task
// lands in the first column and shows the first state in the table.
int indiceEstado(const QString& estado)
{
    const auto& estados = tarea::estados();
    for (size_t i = 0; i < estados.size(); ++i)
        if (estados[i].valor == estado)
            return static_cast<int>(i);
    return 0;
}

QDate hoyLocal()
{
    // Each redraw reads today's date afresh, so overdue marks follow the local clock.
    return QDate::currentDate();
}

} // namespace

PantallaPlanificador::PantallaPlanificador(QWidget* padre) : PantallaModulo(padre)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(16);

    auto* cabecera = new Cabecera(QStringLiteral("Planificador"),
                                  QStringLiteral("Todas tus tareas: las de cada proyecto y las sueltas. Mueve cada "
                                                 "tarea de columna según avances."));
    auto* nueva = new QPushButton(iconoPrimario(QStringLiteral("plus")), QStringLiteral("Nueva tarea"));
    nueva->setProperty("primario", true);
    // An empty id opens the dialog for a new task.
    connect(nueva, &QPushButton::clicked, this, [this] { abrirDialogo({}); });
    cabecera->agregarAccion(nueva);
    columna->addWidget(cabecera);
    columna->addWidget(crearFiltros());

    vacio_ = new QLabel(QStringLiteral("Todavía no tienes tareas. Crea una aquí o desde la ficha de un proyecto."));
    vacio_->setProperty("clase", "tenue");
    columna->addWidget(vacio_);

    vistas_ = new QStackedWidget;
    auto* tablero = new QWidget;
    auto* filaColumnas = new QHBoxLayout(tablero);
    filaColumnas->setContentsMargins(0, 0, 0, 0);
    filaColumnas->setSpacing(12);
    // Columns are created in the order of tarea::estados(), so columnas_[i] matches the index that
    // indiceEstado returns.
    for (const tarea::Opcion& estado : tarea::estados()) {
        auto* col = new ColumnaTareas(estado.valor, estado.etiqueta);
        // Queued: the drop comes from a card that the reload replaces.
        connect(col, &ColumnaTareas::tareaSoltada, this, &PantallaPlanificador::cambiarEstado, Qt::QueuedConnection);
        filaColumnas->addWidget(col, 1);
        columnas_.push_back(col);
    }
    vistas_->addWidget(tablero);

    auto* lista = new QWidget;
    auto* columnaLista = new QVBoxLayout(lista);
    columnaLista->setContentsMargins(0, 0, 0, 0);
    // Seven columns: five data columns, plus two for the edit and delete buttons, whose headers
    // stay blank.
    tabla_ = new QTableWidget(0, 7);
    tabla_->setHorizontalHeaderLabels({QStringLiteral("Tarea"), QStringLiteral("Estado"), QStringLiteral("Proyecto"),
                                       QStringLiteral("Fecha límite"), QStringLiteral("Prioridad"), QString(), QString()});
    tabla_->verticalHeader()->hide();
    // No editing and no selection: every change goes through the state combo or the buttons.
    tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla_->setSelectionMode(QAbstractItemView::NoSelection);
    tabla_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The title column takes the spare width, while the others fit their content.
    tabla_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    columnaLista->addWidget(tabla_);
    sinCoincidencias_ = new QLabel(QStringLiteral("Ninguna tarea coincide con los filtros."));
    sinCoincidencias_->setProperty("clase", "tenue");
    columnaLista->addWidget(sinCoincidencias_);
    vistas_->addWidget(lista);
    columna->addWidget(vistas_);

    avance_ = new Tarjeta(QStringLiteral("Avance por proyecto"), QStringLiteral("list-checks"));
    columna->addWidget(avance_);
    // The first fill happens at construction, before any route shows the screen.
    recargar();
}

QWidget* PantallaPlanificador::crearFiltros()
{
    auto* fila = new QWidget;
    // The filters wrap to a second line in a narrow window.
    auto* disposicion = new DisposicionFlujo(fila, 10, 8);

    texto_ = new QLineEdit;
    texto_->setPlaceholderText(QStringLiteral("Buscar tareas"));
    texto_->setAccessibleName(QStringLiteral("Buscar tareas"));
    texto_->addAction(icono(QStringLiteral("search"), Rol::texto3), QLineEdit::LeadingPosition);
    connect(texto_, &QLineEdit::textEdited, this, [this](const QString& valor) {
        // Each filter updates only its own field in filtro_ and redraws from tareas_ without
        // touching the store.
        filtro_.texto = valor;
        mostrarFiltradas();
    });
    texto_->setMinimumWidth(Apariencia::instancia().rem(14));
    disposicion->addWidget(texto_);

    // The project options start empty; recargar fills them from the projects collection.
    proyecto_ = new CampoSeleccion({}, std::vector<OpcionSeleccion>{}, QStringLiteral("Proyecto"));
    connect(proyecto_, &CampoSeleccion::valorCambiado, this, [this](const QString& valor) {
        filtro_.proyectoId = valor;
        mostrarFiltradas();
    });
    disposicion->addWidget(proyecto_);

    // These values go into filtro_.vencimiento unchanged, and filtrarTareas gives them their
    // meaning.
    auto* vencimiento = new CampoSeleccion(QStringLiteral("todas"),
                                           std::vector<OpcionSeleccion>{
                                               {QStringLiteral("todas"), QStringLiteral("Cualquier fecha")},
                                               {QStringLiteral("vencidas"), QStringLiteral("Vencidas")},
                                               {QStringLiteral("hoy"), QStringLiteral("Vencen hoy")},
                                               {QStringLiteral("semana"), QStringLiteral("Próximos 7 días")},
                                               {QStringLiteral("sin-fecha"), QStringLiteral("Sin fecha")},
                                           },
                                           QStringLiteral("Vencimiento"));
    connect(vencimiento, &CampoSeleccion::valorCambiado, this, [this](const QString& valor) {
        filtro_.vencimiento = valor;
        mostrarFiltradas();
    });
    disposicion->addWidget(vencimiento);

    // The empty value stands for any priority and sits ahead of the task priorities.
    std::vector<OpcionSeleccion> prioridades{{QString(), QStringLiteral("Cualquier prioridad")}};
    for (const tarea::Opcion& opcion : tarea::prioridades())
        prioridades.push_back({opcion.valor, opcion.etiqueta});
    auto* prioridad = new CampoSeleccion({}, prioridades, QStringLiteral("Prioridad"));
    connect(prioridad, &CampoSeleccion::valorCambiado, this, [this](const QString& valor) {
        filtro_.prioridad = valor;
        mostrarFiltradas();
    });
    disposicion->addWidget(prioridad);

    pestanas_ = new Pestanas({{QStringLiteral("tablero"), QStringLiteral("Tablero"), QStringLiteral("layout-grid")},
                              {QStringLiteral("lista"), QStringLiteral("Lista"), QStringLiteral("list-checks")}},
                             QStringLiteral("tablero"));
    connect(pestanas_, &Pestanas::cambiada, this,
            [this](const QString& id) { vistas_->setCurrentIndex(id == QLatin1String("lista") ? 1 : 0); });
    disposicion->addWidget(pestanas_);
    return fila;
}

void PantallaPlanificador::mostrar(const QString& sub, const QString&)
{
    // Route `nueva` opens a new-task dialog unless one is already open; other subroutes and the id
    // are ignored.
    if (sub == QLatin1String("nueva") && !dialogo_)
        abrirDialogo({});
}

bool PantallaPlanificador::dependeDe(const QString& coleccion) const
{
    // Projects count too, because their names appear on the cards, in the project filter and in
    // the progress card.
    return coleccion == colecciones::tareas || coleccion == colecciones::proyectos;
}

bool PantallaPlanificador::ponerseAlDia()
{
    recargar();
    // Always reports true, whatever happened inside intentar during the read.
    return true;
}

void PantallaPlanificador::recargar()
{
    // Both lists are cleared and refilled inside intentar. The code after it runs whatever
    // intentar reports, and redraws from whatever was read.
    intentar([this] {
        tareas_.clear();
        for (RegistroAlmacenado& registro : almacen().listar(colecciones::tareas)) {
            // Each stored task is passed through Tarea and back to JSON, so later code sees only
            // the fields Tarea writes.
            registro.datos = Tarea::desdeJson(registro.datos).aJson();
            tareas_.push_back(std::move(registro));
        }
        proyectos_.clear();
        for (const RegistroAlmacenado& proyecto : almacen().listar(colecciones::proyectos))
            proyectos_.push_back({proyecto.id, nombreVisibleProyecto(proyecto.datos)});
    });

    std::vector<OpcionSeleccion> opciones{{QString(), QStringLiteral("Todos los proyectos")},
                                          {QStringLiteral("-"), QStringLiteral("Sin proyecto")}};
    for (const auto& [id, nombre] : proyectos_)
        opciones.push_back({id, nombre});
    QComboBox* combo = proyecto_->combo();
    combo->clear();
    for (const OpcionSeleccion& opcion : opciones)
        combo->addItem(opcion.texto, opcion.valor);
    // Refilling the combo discards its selection, so the value held in filtro_ is set back on it.
    proyecto_->setValor(filtro_.proyectoId);

    // With no tasks at all, the empty-state message replaces both views. When there are tasks but
    // none match, the table's own message shows instead.
    vacio_->setVisible(tareas_.empty());
    vistas_->setVisible(!tareas_.empty());
    mostrarFiltradas();
    mostrarAvance();
}

void PantallaPlanificador::mostrarFiltradas()
{
    // The board and the table get the same filtered, sorted list.
    const auto mostradas = ordenarTareas(filtrarTareas(tareas_, filtro_, hoyLocal()));
    mostrarTablero(mostradas);
    mostrarLista(mostradas);
}

QString PantallaPlanificador::nombreProyecto(const QString& id) const
{
    for (const auto& [proyecto, nombre] : proyectos_)
        if (proyecto == id)
            return nombre;
    // An empty name means the id is not among the loaded projects, which callers show as a deleted
    // project.
    return {};
}

const RegistroAlmacenado* PantallaPlanificador::buscar(const QString& id) const
{
    // The pointer points into tareas_, so it is only valid until the next recargar clears that
    // list.
    return buscarPorId(tareas_, id);
}

void PantallaPlanificador::mostrarTablero(const std::vector<RegistroAlmacenado>& tareas)
{
    // Holds one count per column, indexed like columnas_.
    std::vector<int> cantidades(columnas_.size(), 0);
    for (ColumnaTareas* col : columnas_)
        col->vaciar();
    for (const RegistroAlmacenado& registro : tareas) {
        const Tarea t = Tarea::desdeJson(registro.datos);
        const int indice = indiceEstado(t.estado);
        auto* tarjeta = new TarjetaTarea(registro, indice, nombreProyecto(t.proyectoId), hoyLocal());
        tarjeta->setObjectName(QStringLiteral("tarea-") + registro.id);
        // indice is captured when the card is built; a card in column 1 asking to move by +1
        // targets the state at index 2.
        connect(tarjeta, &TarjetaTarea::moverPedido, this, [this, indice](const QString& id, int desplazamiento) {
            const QString destino = tarea::estados()[indice + desplazamiento].valor;
            // The write and reload are deferred, so the card that emitted the signal is not
            // rebuilt while its handler is still running.
            QMetaObject::invokeMethod(this, [this, id, destino] { cambiarEstado(id, destino); }, Qt::QueuedConnection);
        });
        // Edit and delete are queued for the same reason.
        connect(tarjeta, &TarjetaTarea::editarPedido, this, &PantallaPlanificador::abrirDialogo, Qt::QueuedConnection);
        connect(tarjeta, &TarjetaTarea::eliminarPedido, this, &PantallaPlanificador::eliminar, Qt::QueuedConnection);
        columnas_[indice]->agregar(tarjeta);
        ++cantidades[indice];
    }
    for (size_t i = 0; i < columnas_.size(); ++i)
        columnas_[i]->terminar(cantidades[i]);
}

void PantallaPlanificador::mostrarLista(const std::vector<RegistroAlmacenado>& tareas)
{
    const QDate hoy = hoyLocal();
    // Setting the row count resizes the table; every cell in each row is then replaced with a new
    // item or widget.
    tabla_->setRowCount(static_cast<int>(tareas.size()));
    for (int fila = 0; fila < static_cast<int>(tareas.size()); ++fila) {
        const RegistroAlmacenado& registro = tareas[fila];
        const Tarea t = Tarea::desdeJson(registro.datos);
        const QString& titulo = t.titulo;
        auto* celdaTitulo = new QTableWidgetItem(titulo);
        // Tasks that are done show struck through.
        if (t.estaHecha()) {
            QFont tachada = celdaTitulo->font();
            tachada.setStrikeOut(true);
            celdaTitulo->setFont(tachada);
        }
        tabla_->setItem(fila, 0, celdaTitulo);

        auto* estado = new QComboBox;
        for (const tarea::Opcion& opcion : tarea::estados())
            estado->addItem(opcion.etiqueta, opcion.valor);
        estado->setCurrentIndex(indiceEstado(t.estado));
        estado->setAccessibleName(QStringLiteral("Estado de %1").arg(titulo));
        // activated fires only on a user's choice, not on the setCurrentIndex above, so filling
        // the row never writes to the store.
        connect(estado, &QComboBox::activated, this, [this, estado, id = registro.id](int indice) {
            const QString valor = estado->itemData(indice).toString();
            // Queued, because the reload replaces this combo along with its row.
            QMetaObject::invokeMethod(this, [this, id, valor] { cambiarEstado(id, valor); }, Qt::QueuedConnection);
        });
        tabla_->setCellWidget(fila, 1, estado);

        const QString& proyecto = t.proyectoId;
        // Three cases: no project shows a dash, an id with no loaded project shows as deleted, and
        // any other id shows the project name.
        const QString nombre = proyecto.isEmpty() ? QStringLiteral("—")
                               : nombreProyecto(proyecto).isEmpty() ? QStringLiteral("(proyecto eliminado)")
                                                                    : nombreProyecto(proyecto);
        tabla_->setItem(fila, 2, new QTableWidgetItem(nombre));
        const QString limite = t.fechaLimite();
        auto* celdaFecha = new QTableWidgetItem(limite.isEmpty() ? QStringLiteral("—") : formatearFecha(limite));
        // Overdue dates are drawn in a red tone.
        if (t.vencida(hoy))
            celdaFecha->setForeground(QColor(0xc4, 0x31, 0x2a));
        tabla_->setItem(fila, 3, celdaFecha);
        const QString prioridad = tarea::etiquetaPrioridad(t.prioridad);
        tabla_->setItem(fila, 4, new QTableWidgetItem(prioridad.isEmpty() ? QStringLiteral("—") : prioridad));

        auto* editar = new QToolButton;
        editar->setIcon(icono(QStringLiteral("pencil"), Rol::texto2));
        editar->setAccessibleName(QStringLiteral("Editar tarea"));
        editar->setToolTip(QStringLiteral("Editar tarea"));
        connect(editar, &QToolButton::clicked, this,
                [this, id = registro.id] { QMetaObject::invokeMethod(this, [this, id] { abrirDialogo(id); }, Qt::QueuedConnection); });
        tabla_->setCellWidget(fila, 5, editar);
        auto* borrar = new QToolButton;
        borrar->setIcon(icono(QStringLiteral("trash-2"), Rol::texto2));
        borrar->setAccessibleName(QStringLiteral("Eliminar tarea"));
        borrar->setToolTip(QStringLiteral("Eliminar tarea"));
        connect(borrar, &QToolButton::clicked, this,
                [this, id = registro.id] { QMetaObject::invokeMethod(this, [this, id] { eliminar(id); }, Qt::QueuedConnection); });
        tabla_->setCellWidget(fila, 6, borrar);
    }
    tabla_->setVisible(!tareas.empty());
    sinCoincidencias_->setVisible(tareas.empty());
    tabla_->resizeRowsToContents();
    // The height is the header plus every row plus 4 pixels, capped at 2000; a 30-pixel header and
    // three 36-pixel rows give 142.
    int alto = tabla_->horizontalHeader()->height() + 4;
    for (int fila = 0; fila < tabla_->rowCount(); ++fila)
        alto += tabla_->rowHeight(fila);
    tabla_->setFixedHeight(std::min(alto, 2000));
}

void PantallaPlanificador::mostrarAvance()
{
    QVBoxLayout* contenido = avance_->contenido();
    vaciarDisposicion(contenido);
    // Progress counts every loaded task, not only those passing the filters.
    auto grupos = avancePorProyecto(tareas_, hoyLocal());
    if (grupos.empty()) {
        auto* sin = new QLabel(QStringLiteral("Sin tareas."));
        sin->setProperty("clase", "tenue");
        contenido->addWidget(sin);
        return;
    }
    // Loose tasks come last.
    std::stable_partition(grupos.begin(), grupos.end(), [](const AvanceProyecto& g) { return !g.proyectoId.isEmpty(); });
    for (const AvanceProyecto& grupo : grupos) {
        auto* fila = new QWidget;
        fila->setObjectName(QStringLiteral("avance-") + (grupo.proyectoId.isEmpty() ? QStringLiteral("sueltas") : grupo.proyectoId));
        auto* disposicion = new QHBoxLayout(fila);
        disposicion->setContentsMargins(0, 0, 0, 0);
        disposicion->setSpacing(12);
        if (grupo.proyectoId.isEmpty()) {
            disposicion->addWidget(new QLabel(QStringLiteral("Tareas sueltas")), 2);
        } else {
            const QString nombre = nombreProyecto(grupo.proyectoId);
            auto* enlace = new QPushButton(nombre.isEmpty() ? QStringLiteral("(proyecto eliminado)") : nombre);
            enlace->setProperty("clase", "enlace");
            enlace->setCursor(Qt::PointingHandCursor);
            connect(enlace, &QPushButton::clicked, this,
                    [id = grupo.proyectoId] { irA(QStringLiteral("proyectos"), QStringLiteral("p"), id); });
            disposicion->addWidget(enlace, 2, Qt::AlignLeft);
        }
        // With 3 of 4 tasks done and porcentaje at 75, this reads "3/4 · 75 %".
        auto* cifras = new QLabel(QStringLiteral("%1/%2 · %3 %").arg(grupo.hechas).arg(grupo.total).arg(grupo.porcentaje));
        cifras->setObjectName(QStringLiteral("cifras"));
        disposicion->addWidget(cifras);
        auto* barra = new QProgressBar;
        barra->setProperty("clase", "barra-avance");
        // The range 0 to 100 lets porcentaje be used directly as the bar's value.
        barra->setRange(0, 100);
        barra->setValue(grupo.porcentaje);
        barra->setTextVisible(false);
        barra->setFixedHeight(8);
        disposicion->addWidget(barra, 3);
        if (grupo.vencidas > 0) {
            // One overdue task reads singular; two or more read plural with the count.
            auto* vencidas = new QLabel(grupo.vencidas == 1 ? QStringLiteral("1 vencida")
                                                            : QStringLiteral("%1 vencidas").arg(grupo.vencidas));
            vencidas->setProperty("clase", "texto-error");
            disposicion->addWidget(vencidas);
        }
        contenido->addWidget(fila);
    }
}

ColumnaTareas* PantallaPlanificador::columna(const QString& estado) const
{
    for (ColumnaTareas* col : columnas_)
        if (col->estado() == estado)
            return col;
    return nullptr;
}

TarjetaTarea* PantallaPlanificador::tarjeta(const QString& id) const
{
    // Finds the card by the object name set in mostrarTablero, and returns null when the task is
    // filtered out or absent.
    return findChild<TarjetaTarea*>(QStringLiteral("tarea-") + id);
}

void PantallaPlanificador::cambiarEstado(const QString& id, const QString& estado)
{
    const RegistroAlmacenado* registro = buscar(id);
    // Unknown ids and moves to the current state do nothing, so dropping a card back on its own
    // column writes nothing.
    if (!registro || Tarea::desdeJson(registro->datos).estado == estado)
        return;
    intentar([&] { almacen().guardar(colecciones::tareas, id, cambiarEstadoTarea(registro->datos, estado, ahora())); });
    // The reload runs after the write attempt whatever its outcome, redrawing from the store.
    recargar();
}

void PantallaPlanificador::eliminar(const QString& id)
{
    const RegistroAlmacenado* registro = buscar(id);
    if (!registro)
        return;
    // Deletion asks first; if the user declines, nothing is written and nothing is redrawn.
    if (!preguntar(QStringLiteral("¿Eliminar la tarea «%1»? Irá a la papelera.").arg(Tarea::desdeJson(registro->datos).titulo), this))
        return;
    intentar([&] {
        almacen().eliminar(colecciones::tareas, id);
        // The notice sits inside the same intentar call, after the deletion.
        avisar(QStringLiteral("Tarea enviada a la papelera."));
    });
    recargar();
}

void PantallaPlanificador::abrirDialogo(const QString& id)
{
    // A second request while a dialog is open is dropped.
    if (dialogo_)
        return;
    Tarea tarea;
    // A known id loads that task; otherwise the dialog starts from a default Tarea.
    if (const RegistroAlmacenado* registro = id.isEmpty() ? nullptr : buscar(id))
        tarea = Tarea::desdeJson(registro->datos);
    auto alGuardar = [this](const QString&) {
        // Queued, because this runs inside the dialog's own save.
        QMetaObject::invokeMethod(this, &PantallaPlanificador::recargar, Qt::QueuedConnection);
        // Leaving the `nueva` route after saving or cancelling means a later mostrar does not
        // reopen the dialog.
        if (Enrutador::instancia().ruta().sub == QLatin1String("nueva"))
            irA(QStringLiteral("planificador"));
    };
    auto alCerrarSinGuardar = [] {
        if (Enrutador::instancia().ruta().sub == QLatin1String("nueva"))
            irA(QStringLiteral("planificador"));
    };
    dialogo_ = DialogoTarea::abrirTarea(this, id, tarea, alGuardar, alCerrarSinGuardar);
}

} // namespace vellisca
