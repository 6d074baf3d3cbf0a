/*
 * Shows the library: a tab bar switches between the local page and a web page built on demand.
 * cargar reads every resource into recursos_, rebuilds the type combo and calls mostrarLista.
 * mostrarLista applies filtro_ to get mostrados_, redraws the side list and the card model, picks
 * the centre page, opens or hides the detail for abierto_, sizes the grid and asks for thumbnails.
 * Tab changes and card clicks only call irA, while abierto_ is set only in mostrar. Thumbnails are
 * cached in miniaturas_ by content id, and pedidas_ keeps each content id from being requested
 * twice.
 */
#include "modules/biblioteca/pantalla_biblioteca.h"

#include "base/enrutador.h"
#include "files/almacen_archivos.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "models/biblioteca_recursos.h"
#include "modules/biblioteca/delegado_tarjeta_recurso.h"
#include "modules/biblioteca/detalle_recurso.h"
#include "modules/biblioteca/dialogo_agregar_recursos.h"
#include "modules/biblioteca/pestana_web.h"
#include "shell/miniaturas_archivos.h"
#include "shell/aviso_flotante.h"
#include "shell/cabecera.h"
#include "shell/intentar.h"
#include "shell/pestanas.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/colecciones.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

#include <set>

namespace vellisca {

namespace {

// Side length in pixels passed with every thumbnail lookup and request.
constexpr int ladoMiniatura = 256;
const QString entradaTodo = QString();
const QString entradaFavoritos = QStringLiteral("*");
// Custom item role on side-list items that holds each entry's key.
constexpr int rolEntrada = Qt::UserRole + 1;

} // namespace

PantallaBiblioteca::PantallaBiblioteca(QWidget* padre) : PantallaModulo(padre)
{
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(new Cabecera(
        QStringLiteral("Biblioteca Vellisca"),
        QStringLiteral("Tus recursos de arquitectura en un solo lugar, sin conexión, y los recursos de la web de Vellisca."),
        this));
    pestanas_ = new Pestanas({{QStringLiteral("local"), QStringLiteral("Mi biblioteca")},
                              {QStringLiteral("web"), QStringLiteral("Recursos de Vellisca en la web")}},
                             QStringLiteral("local"), this);
    // The tab bar only navigates; the page itself changes when the route reaches mostrar.
    connect(pestanas_, &Pestanas::cambiada, this, [](const QString& id) {
        id == QLatin1String("web") ? irA(QStringLiteral("biblioteca"), QStringLiteral("web"))
                                   : irA(QStringLiteral("biblioteca"));
    });
    columna->addWidget(pestanas_);

    cuerpo_ = new QStackedWidget(this);
    columna->addWidget(cuerpo_, 1);
    local_ = new QWidget(cuerpo_);
    cuerpo_->addWidget(local_);

    auto* columnaLocal = new QVBoxLayout(local_);
    columnaLocal->setContentsMargins(0, 0, 0, 0);
    // The tools span the whole width, above the side list: beside it they would not fit a small window.
    auto* herramientas = new QHBoxLayout;
    columnaLocal->addLayout(herramientas);
    auto* fila = new QHBoxLayout;
    columnaLocal->addLayout(fila, 1);
    lado_ = new QListWidget(local_);
    lado_->setObjectName(QStringLiteral("ladoBiblioteca"));
    lado_->setFixedWidth(210);
    lado_->setProperty("clase", "lista-lateral");
    lado_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list is rebuilt by the choice: that waits until the view is done with the click on the old item.
    connect(lado_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The key is copied out now, because the clicked item itself is destroyed when pintarLado
        // clears the list.
        QTimer::singleShot(0, this, [this, clave = item->data(rolEntrada).toString()] { elegirLado(clave); });
    });
    fila->addWidget(lado_, 0, Qt::AlignTop);

    auto* principal = new QVBoxLayout;
    fila->addLayout(principal, 1);
    busqueda_ = new QLineEdit(local_);
    busqueda_->setAccessibleName(QStringLiteral("Buscar en la biblioteca"));
    busqueda_->setPlaceholderText(QStringLiteral("Buscar por nombre, etiqueta o categoría"));
    busqueda_->setClearButtonEnabled(true);
    busqueda_->setMinimumWidth(150);
    // Every keystroke refilters and redraws the grid and the side list.
    connect(busqueda_, &QLineEdit::textChanged, this, [this](const QString& texto) {
        filtro_.texto = texto;
        mostrarLista();
    });
    tipos_ = new QComboBox(local_);
    tipos_->setAccessibleName(QStringLiteral("Tipo de archivo"));
    // activated fires only on a user's choice, so pintarTipos can rebuild and reselect the combo
    // without filtering again.
    connect(tipos_, &QComboBox::activated, this, [this] {
        filtro_.extension = tipos_->currentData().toString();
        mostrarLista();
    });
    auto* anadir = new QPushButton(QStringLiteral("Añadir archivos"), local_);
    anadir->setProperty("primario", true);
    // Queued, so anadirArchivos and its file picker run from the event loop after the click
    // handling has returned.
    connect(anadir, &QPushButton::clicked, this, &PantallaBiblioteca::anadirArchivos, Qt::QueuedConnection);
    herramientas->addWidget(busqueda_, 1);
    herramientas->addWidget(new QLabel(QStringLiteral("Tipo de archivo"), local_));
    herramientas->addWidget(tipos_);
    herramientas->addWidget(anadir);

    auto* zona = new QHBoxLayout;
    principal->addLayout(zona, 1);
    centro_ = new QStackedWidget(local_);
    centro_->setMinimumHeight(300);
    // Narrower than its widest page (the empty state's two buttons): that page never shares the row with the
    // detail, and the grid reflows its cards to the width it gets.
    centro_->setMinimumWidth(240);
    zona->addWidget(centro_, 1);
    estado_ = new QLabel(QStringLiteral("Cargando…"), centro_);
    estado_->setAlignment(Qt::AlignCenter);
    estado_->setWordWrap(true);
    centro_->addWidget(estado_);

    vacio_ = new QWidget(centro_);
    auto* columnaVacio = new QVBoxLayout(vacio_);
    columnaVacio->setContentsMargins(24, 48, 24, 24);
    auto* textoVacio = new QLabel(
        QStringLiteral("Tu biblioteca está vacía. Añade bloques CAD, texturas, plantillas, detalles o documentos: se "
                       "guarda una copia en tu computadora y tus archivos originales no se tocan."),
        vacio_);
    textoVacio->setWordWrap(true);
    textoVacio->setAlignment(Qt::AlignCenter);
    columnaVacio->addWidget(textoVacio);
    auto* botonesVacio = new QHBoxLayout;
    botonesVacio->addStretch();
    auto* anadirVacio = new QPushButton(QStringLiteral("Añadir archivos"), vacio_);
    anadirVacio->setProperty("primario", true);
    connect(anadirVacio, &QPushButton::clicked, this, &PantallaBiblioteca::anadirArchivos, Qt::QueuedConnection);
    auto* verWeb = new QPushButton(QStringLiteral("Ver recursos de Vellisca"), vacio_);
    connect(verWeb, &QPushButton::clicked, this, [] { irA(QStringLiteral("biblioteca"), QStringLiteral("web")); });
    botonesVacio->addWidget(anadirVacio);
    botonesVacio->addWidget(verWeb);
    botonesVacio->addStretch();
    columnaVacio->addLayout(botonesVacio);
    columnaVacio->addStretch();
    centro_->addWidget(vacio_);

    rejilla_ = new QListView(centro_);
    rejilla_->setObjectName(QStringLiteral("rejillaBiblioteca"));
    rejilla_->setProperty("clase", "rejilla-tarjetas");
    rejilla_->setViewMode(QListView::IconMode);
    rejilla_->setResizeMode(QListView::Adjust);
    rejilla_->setMovement(QListView::Static);
    rejilla_->setUniformItemSizes(true);
    rejilla_->setSpacing(0);
    rejilla_->setSelectionMode(QAbstractItemView::SingleSelection);
    rejilla_->setFrameShape(QFrame::NoFrame);
    // The grid is as tall as its cards: the page scrolls, never a box inside it.
    rejilla_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The filter lets each resize of the grid recompute the card width and the grid height.
    rejilla_->installEventFilter(this);
    rejilla_->setMouseTracking(true);
    modelo_ = new QStandardItemModel(rejilla_);
    rejilla_->setModel(modelo_);
    delegado_ = new DelegadoTarjetaRecurso(rejilla_);
    rejilla_->setItemDelegate(delegado_);
    // Queued because alternarFavorito reloads and clears the model, which must not happen while
    // the delegate is still handling the press on that card.
    connect(delegado_, &DelegadoTarjetaRecurso::estrellaPulsada, this, &PantallaBiblioteca::alternarFavorito,
            Qt::QueuedConnection);
    connect(rejilla_, &QListView::activated, this, [](const QModelIndex& indice) {
        irA(QStringLiteral("biblioteca"), QStringLiteral("r"), indice.data(DelegadoTarjetaRecurso::id).toString());
    });
    // When tomarPulsacionEstrella returns true the press belongs to the star, so the card is not
    // opened.
    connect(rejilla_, &QListView::clicked, this, [this](const QModelIndex& indice) {
        if (delegado_->tomarPulsacionEstrella())
            return;
        irA(QStringLiteral("biblioteca"), QStringLiteral("r"), indice.data(DelegadoTarjetaRecurso::id).toString());
    });
    centro_->addWidget(rejilla_);

    // The detail sits to the right of the centre stack in the same row and stays hidden until
    // abrirDetalle finds a resource to show.
    detalle_ = new DetalleRecurso(local_);
    detalle_->hide();
    connect(detalle_, &DetalleRecurso::cerrado, this, [] { irA(QStringLiteral("biblioteca")); });
    // An edit or a removal in the detail reloads the whole list from the store.
    connect(detalle_, &DetalleRecurso::cambiado, this, &PantallaBiblioteca::cargar);
    zona->addWidget(detalle_, 0, Qt::AlignTop);
}

PantallaBiblioteca::~PantallaBiblioteca()
{
    // This flag is shared with every pending thumbnail request through pedir, so results that
    // finish after the screen is gone are not applied.
    cerrada_->store(true);
}

void PantallaBiblioteca::mostrar(const QString& sub, const QString& id)
{
    // Any sub-route other than "web" shows the local page.
    const bool web = sub == QLatin1String("web");
    pestanas_->setSeleccionada(web ? QStringLiteral("web") : QStringLiteral("local"));
    // The web tab is built the first time it is shown: most visits never open it.
    if (web && !web_) {
        web_ = new PestanaWeb(cuerpo_);
        cuerpo_->addWidget(web_);
    }
    cuerpo_->setCurrentWidget(web ? web_ : local_);
    if (web)
        return;
    // Only the "r" route opens a detail; every other local route closes it.
    abierto_ = sub == QLatin1String("r") ? id : QString();
    // The first visit reads the store; later visits only redraw from the resources already held.
    if (!cargado_)
        cargar();
    else
        mostrarLista();
}

bool PantallaBiblioteca::dependeDe(const QString& coleccion) const
{
    return coleccion == colecciones::biblioteca;
}

// Reports that it caught up after reloading from the store.
bool PantallaBiblioteca::ponerseAlDia()
{
    cargar();
    return true;
}

// The loading label shows while the store is read on this thread.
void PantallaBiblioteca::cargar()
{
    centro_->setCurrentWidget(estado_);
    estado_->setText(QStringLiteral("Cargando…"));
    // The resources are read into a local, so a failed read leaves recursos_ and cargado_ as they
    // were.
    std::vector<Recurso> leidos;
    if (!intentar([&] { leidos = BibliotecaRecursos(almacen(), almacenArchivos()).listar(); }))
        return;
    recursos_ = std::move(leidos);
    cargado_ = true;
    pintarTipos();
    mostrarLista();
}

void PantallaBiblioteca::pintarLado()
{
    // Counts come from the resources held; a category that no resource uses has no count and is
    // drawn with 0.
    const auto cuentas = contarPorCategoria(recursos_);
    const int favoritos =
        static_cast<int>(std::count_if(recursos_.begin(), recursos_.end(), [](const Recurso& r) { return r.favorito; }));
    lado_->clear();
    // Each entry is labelled "name (count)", carries its key, and becomes the current item when it
    // matches the active filter.
    const auto entrada = [&](const QString& texto, const QString& clave, int cuenta, bool activa) {
        auto* item = new QListWidgetItem(QStringLiteral("%1 (%2)").arg(texto).arg(cuenta), lado_);
        item->setData(rolEntrada, clave);
        item->setSelected(activa);
        if (activa)
            lado_->setCurrentItem(item);
    };
    entrada(QStringLiteral("Todo"), entradaTodo, static_cast<int>(recursos_.size()),
            filtro_.categoria.isEmpty() && !filtro_.favoritos);
    entrada(QStringLiteral("Favoritos"), entradaFavoritos, favoritos, filtro_.favoritos);
    // The spacer has no item flags, so it cannot be selected; its empty rolEntrada is never set
    // explicitly.
    auto* separador = new QListWidgetItem(lado_);
    separador->setFlags(Qt::NoItemFlags);
    separador->setSizeHint(QSize(0, 9));
    // Entries follow recurso::categorias(), not the data, so every listed category appears even
    // with a count of 0.
    for (const QString& categoria : recurso::categorias()) {
        const auto it = cuentas.find(categoria);
        entrada(categoria, categoria, it == cuentas.end() ? 0 : it->second, filtro_.categoria == categoria);
    }
    // The whole list shows at once: the screen scrolls, not the list.
    int alto = 2 * lado_->frameWidth();
    for (int fila = 0; fila < lado_->count(); ++fila)
        alto += lado_->sizeHintForRow(fila);
    lado_->setFixedHeight(alto + 8);
}

void PantallaBiblioteca::pintarTipos()
{
    // A std::set drops duplicates and sorts the extensions, so the combo lists each type once in
    // order.
    std::set<QString> extensiones;
    for (const Recurso& r : recursos_)
        if (!r.archivo.extension.isEmpty())
            extensiones.insert(r.archivo.extension);
    tipos_->clear();
    // The first item's empty data means that no type is filtered.
    tipos_->addItem(QStringLiteral("Todos los tipos"), QString());
    for (const QString& e : extensiones)
        tipos_->addItem(QLatin1Char('.') + e, e);
    // A type that left the library no longer filters.
    const int indice = tipos_->findData(filtro_.extension);
    if (indice < 0)
        filtro_.extension.clear();
    tipos_->setCurrentIndex(std::max(indice, 0));
}

void PantallaBiblioteca::elegirLado(const QString& entrada)
{
    // Clicking the active entry again undoes it: with categoria "X", a click on X clears it, and a
    // second click on Favoritos turns it off. Choosing favourites and choosing a category exclude
    // each other.
    if (entrada == entradaTodo) {
        filtro_.categoria.clear();
        filtro_.favoritos = false;
    } else if (entrada == entradaFavoritos) {
        filtro_.favoritos = !filtro_.favoritos;
        filtro_.categoria.clear();
    } else {
        filtro_.categoria = filtro_.categoria == entrada ? QString() : entrada;
        filtro_.favoritos = false;
    }
    mostrarLista();
}

void PantallaBiblioteca::mostrarLista()
{
    // The search field and type combo can fire before the first read; nothing is drawn until
    // cargar succeeds.
    if (!cargado_)
        return;
    pintarLado();
    mostrados_ = filtrarRecursos(recursos_, filtro_);
    // The model is rebuilt from scratch; any thumbnail already cached is set on its card at once.
    modelo_->clear();
    for (const Recurso& r : mostrados_) {
        auto* item = new QStandardItem(r.nombre);
        item->setEditable(false);
        item->setData(r.id, DelegadoTarjetaRecurso::id);
        item->setData(QStringLiteral("%1 · %2").arg(r.categoria, tamanoLegible(r.archivo.tamano)),
                      DelegadoTarjetaRecurso::linea);
        item->setData(QLatin1Char('.') + (r.archivo.extension.isEmpty() ? QStringLiteral("?") : r.archivo.extension),
                      DelegadoTarjetaRecurso::extension);
        item->setData(r.favorito, DelegadoTarjetaRecurso::favorito);
        // Marks the card whose resource is open in the detail.
        item->setData(r.id == abierto_, DelegadoTarjetaRecurso::abierta);
        item->setToolTip(r.nombre);
        if (const auto it = miniaturas_.constFind(r.archivo.id); it != miniaturas_.cend())
            item->setData(*it, Qt::DecorationRole);
        modelo_->appendRow(item);
    }
    // An empty library shows the empty state even when a filter is set; the no-match message shows
    // only when the library has resources.
    if (recursos_.empty())
        centro_->setCurrentWidget(vacio_);
    else if (mostrados_.empty()) {
        estado_->setText(QStringLiteral("Ningún recurso coincide con la búsqueda."));
        centro_->setCurrentWidget(estado_);
    } else
        centro_->setCurrentWidget(rejilla_);
    // These steps come after the model is rebuilt, because they read mostrados_ and modelo_.
    abrirDetalle();
    ajustarAltoRejilla();
    pedirMiniaturas();
}

void PantallaBiblioteca::ajustarAltoRejilla()
{
    // The cards share the width evenly, so no strip is left at the right; the grid is as tall as its rows.
    const int ancho = rejilla_->contentsRect().width();
    // With a card width of 200 and 1000 pixels of content, columnas is 999/200 = 4, and celda is
    // 999/4 = 249, clamped between 199 and anchoMaximo.
    const int columnas = std::max(1, (ancho - 1) / DelegadoTarjetaRecurso::ancho);
    // One pixel to spare: the view wraps a row that fills its width exactly.
    const int celda =
        std::clamp((ancho - 1) / columnas, DelegadoTarjetaRecurso::ancho - 1, DelegadoTarjetaRecurso::anchoMaximo);
    // The grid is laid out again only when the cell width actually changes.
    if (celda != delegado_->anchoCelda()) {
        delegado_->setAnchoCelda(celda);
        rejilla_->doItemsLayout();
    }
    // Rounds up, so 7 cards in 3 columns need 3 rows.
    const int filas = (modelo_->rowCount() + columnas - 1) / columnas;
    // The frame is the widget height minus the content height, added back so the last row is not
    // clipped.
    const int marco = rejilla_->height() - rejilla_->contentsRect().height();
    rejilla_->setMinimumHeight(filas * DelegadoTarjetaRecurso::alto + marco);
}

bool PantallaBiblioteca::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == rejilla_ && evento->type() == QEvent::Resize)
        ajustarAltoRejilla();
    // The event is never consumed; it still goes on to the base filter.
    return PantallaModulo::eventFilter(objeto, evento);
}

void PantallaBiblioteca::abrirDetalle()
{
    // A search over all resources, not only shown ones, so a filtered-out resource can still be
    // open.
    const auto it = std::find_if(recursos_.begin(), recursos_.end(), [&](const Recurso& r) { return r.id == abierto_; });
    // An unknown id shows the list alone.
    if (abierto_.isEmpty() || it == recursos_.end()) {
        detalle_->hide();
        ajustarLado();
        return;
    }
    // The detail is redrawn unless it is visible, showing the same resource and editing it, so a
    // reload keeps unsaved changes in the edit form.
    if (!detalle_->isVisible() || detalle_->recurso().id != it->id || !detalle_->editando())
        detalle_->mostrar(*it, miniaturas_.value(it->archivo.id));
    detalle_->show();
    ajustarLado();
}

// In a narrow window an open detail takes the side list's place, so the page never scrolls sideways and the grid
// keeps room for its cards.
void PantallaBiblioteca::ajustarLado()
{
    constexpr int anchoConTodo = 900;
    // The side list hides only when the detail is open and the screen is narrower than 900 pixels.
    lado_->setVisible(detalle_->isHidden() || width() >= anchoConTodo);
}

void PantallaBiblioteca::resizeEvent(QResizeEvent* evento)
{
    // The base handler runs first, so width() already holds the new size.
    PantallaModulo::resizeEvent(evento);
    ajustarLado();
}

void PantallaBiblioteca::pedirMiniaturas()
{
    const AlmacenArchivos archivos = almacenArchivos();
    // Only the first miniaturasMaximas shown resources get thumbnails, in grid order.
    const int cuantos = std::min<int>(static_cast<int>(mostrados_.size()), recurso::miniaturasMaximas);
    for (int i = 0; i < cuantos; ++i) {
        const Recurso& r = mostrados_[i];
        // Non-images, files over tamanoMaximoMiniatura and content ids already cached or requested
        // are skipped.
        if (!esExtensionImagen(r.archivo.extension) || r.archivo.tamano > recurso::tamanoMaximoMiniatura
            || miniaturas_.contains(r.archivo.id) || pedidas_.contains(r.archivo.id))
            continue;
        // The id is marked before the stored lookup, so a stored null image is never looked up or
        // requested again.
        pedidas_.insert(r.archivo.id, true);
        const QString idContenido = r.archivo.id;
        if (const auto guardada = MiniaturasArchivos::instancia().guardada(idContenido, ladoMiniatura, recurso::pixelesMaximosMiniatura)) {
            // A null stored image is left out of the cache, and the card keeps no picture.
            if (!guardada->isNull())
                miniaturas_.insert(idContenido, QPixmap::fromImage(*guardada));
            continue;
        }
        // The callback captures this; cerrada_ is passed with the request and set by the
        // destructor.
        MiniaturasArchivos::instancia().pedir(
            idContenido, archivos.rutaContenido(idContenido), ladoMiniatura, this, cerrada_,
            [this, idContenido](const QImage& imagen) {
                if (imagen.isNull())
                    return;
                miniaturas_.insert(idContenido, QPixmap::fromImage(imagen));
                // The model may have been rebuilt since the request, so each row's id is matched
                // back to mostrados_. Every card whose file has this content id gets the picture,
                // because several resources can share one content id.
                for (int fila = 0; fila < modelo_->rowCount(); ++fila) {
                    QStandardItem* item = modelo_->item(fila);
                    const auto it = std::find_if(mostrados_.begin(), mostrados_.end(), [&](const Recurso& r) {
                        return r.id == item->data(DelegadoTarjetaRecurso::id).toString();
                    });
                    if (it != mostrados_.end() && it->archivo.id == idContenido)
                        item->setData(miniaturas_.value(idContenido), Qt::DecorationRole);
                }
                // The open detail picks up the thumbnail too, unless its edit form is showing.
                if (detalle_->isVisible() && detalle_->recurso().archivo.id == idContenido && !detalle_->editando())
                    detalle_->mostrar(detalle_->recurso(), miniaturas_.value(idContenido));
            },
            recurso::pixelesMaximosMiniatura);
    }
}

void PantallaBiblioteca::alternarFavorito(const QString& id)
{
    const auto it = std::find_if(recursos_.begin(), recursos_.end(), [&](const Recurso& r) { return r.id == id; });
    if (it == recursos_.end())
        return;
    // A copy with favorito flipped is saved, and a full reload brings recursos_ and the grid up to
    // date; nothing changes if saving fails.
    Recurso cambiado = *it;
    cambiado.favorito = !cambiado.favorito;
    if (intentar([&] { BibliotecaRecursos(almacen(), almacenArchivos()).guardar(cambiado); }))
        cargar();
}

void PantallaBiblioteca::anadirArchivos()
{
    QStringList rutas;
    // A failed or empty choice opens nothing.
    if (!intentar([&] { rutas = plataforma().elegirRutas({}, true); }) || rutas.isEmpty())
        return;
    // Paths over the size limit are named in a single error notice; the rest still go on to the
    // dialog.
    const RevisionTamanos revision = BibliotecaRecursos::revisarTamanos(rutas);
    if (!revision.omitidas.isEmpty())
        avisar(QStringLiteral("Se omitieron archivos de más de 200 MB: %1").arg(revision.omitidas.join(QStringLiteral(", "))),
               TipoMensaje::error);
    if (revision.aceptadas.empty())
        return;
    auto* dialogo = new DialogoAgregarRecursos(revision.aceptadas, window());
    // Files added through the dialog trigger a reload of the list.
    connect(dialogo, &DialogoAgregarRecursos::agregados, this, &PantallaBiblioteca::cargar);
    dialogo->abrir();
}

QStringList PantallaBiblioteca::nombresMostrados() const
{
    QStringList nombres;
    for (const Recurso& r : mostrados_)
        nombres.append(r.nombre);
    return nombres;
}

} // namespace vellisca
