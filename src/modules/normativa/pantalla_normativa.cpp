/*
 * Builds the regulation screen as one stack of pages and shows one of them according to the
 * requested sub-page and whether a library is loaded. The pages are a loading label, an
 * empty-library card, the search tab, the library table, the import tab and the single-norm page.
 * recargar reads the store on a QtConcurrent worker into an immutable shared BibliotecaNormativa.
 * It then hands that library to the search, import, norm-page and filter widgets and redraws the
 * table. Stars, new norms and the built-in index merge write to the store and then call recargar.
 * Tab clicks and links go through irA, while mostrar(sub, id) sets the tab and the visible page.
 */
#include "modules/normativa/pantalla_normativa.h"

#include "base/enrutador.h"
#include "base/fechas.h"
#include "models/biblioteca_normativa.h"
#include "modules/normativa/barra_filtros_norma.h"
#include "modules/normativa/dialogo_datos_norma.h"
#include "modules/normativa/modelo/edicion_norma.h"
#include "modules/normativa/pagina_norma.h"
#include "modules/normativa/piezas_norma.h"
#include "modules/normativa/pestana_buscar_normas.h"
#include "modules/normativa/pestana_importar_normas.h"
#include "shell/aviso.h"
#include "shell/aviso_flotante.h"
#include "shell/cabecera.h"
#include "shell/intentar.h"
#include "shell/pestanas.h"
#include "shell/tarjeta.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/colecciones.h"
#include "store/identificadores.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <variant>

namespace vellisca {

namespace {

using Carga = std::variant<std::shared_ptr<const BibliotecaNormativa>, QString>;
using Mezcla = std::variant<ResultadoMezcla, QString>;

// Builds the plain-text explanation for the empty-library card from rneIndex(): the size of its
// "normas" array, the "organismo" field and the formatted "fechaConsulta" field. A missing field
// falls back to an empty std::string through value().
QString textoIndice()
{
    const auto& indice = rneIndex();
    // The two-argument arg call fills %2 and %3 in one pass, after the first arg has filled %1
    // with the count.
    return QStringLiteral("Puedes cargar el índice del RNE (%1 normas: código, título, dispositivo legal y enlace "
                          "oficial), transcrito de la página del %2 el %3. Todas quedarán como «pendientes de "
                          "verificación» y sin texto hasta que importes sus PDF oficiales.")
        .arg(indice["normas"].size())
        .arg(QString::fromStdString(indice.value("organismo", std::string())),
             formatearFecha(QString::fromStdString(indice.value("fechaConsulta", std::string()))));
}

// Merges the built-in index on a worker and writes it in one step; the answer comes back on the GUI thread.
void mezclarIndice(QObject* dueno, std::vector<Norma> normas, std::function<void(const Mezcla&)> listo)
{
    // The watcher is a child of dueno, and dueno is also the connection context, so the callback
    // is dropped if the owner is destroyed before the worker ends.
    auto* vigilante = new QFutureWatcher<Mezcla>(dueno);
    QObject::connect(vigilante, &QFutureWatcherBase::finished, dueno, [vigilante, listo] {
        // deleteLater rather than delete, because this runs inside the watcher's own finished
        // signal; result() is still read just below.
        vigilante->deleteLater();
        listo(vigilante->result());
    });
    // The norms are moved into the worker by value, so the merge compares against the list as it
    // was when the button was pressed, not against later reloads.
    vigilante->setFuture(QtConcurrent::run([normas = std::move(normas)]() -> Mezcla {
        try {
            // Both the merge and the store write run off the GUI thread; any exception from either
            // becomes the QString alternative of Mezcla instead of escaping the worker.
            ResultadoMezcla m = mergePackage(normas, rneIndex(), ahora(), QStringLiteral("catalogo"));
            applyMerge(almacen(), m);
            return m;
        } catch (...) {
            return mensajeDe(std::current_exception());
        }
    }));
}

} // namespace

// Pages are added to the stack in a fixed order. mostrarCuerpo later chooses among them by
// pointer, so the order only decides which page shows before the first choice, which is the
// loading label.
PantallaNormativa::PantallaNormativa(QWidget* padre) : PantallaModulo(padre)
{
    auto* columna = new QVBoxLayout(this);
    auto* cabecera = new Cabecera(QStringLiteral("Normativa"), QStringLiteral("-"), this);
    // The header is created with "-" as its description. Then the child label whose "clase"
    // property is "descripcion" is switched to rich text, so the bold warning in this text
    // renders.
    for (QLabel* l : cabecera->findChildren<QLabel*>())
        if (l->property("clase").toString() == QLatin1String("descripcion")) {
            l->setTextFormat(Qt::RichText);
            l->setText(QStringLiteral("Biblioteca local del Reglamento Nacional de Edificaciones (Perú) y de los "
                                      "documentos que importes. Funciona sin conexión. <b>La aplicación no incluye "
                                      "el texto de las normas</b>: buscas en los PDF oficiales que tú incorporas."));
        }
    columna->addWidget(cabecera);
    // pestana_ still holds its initial "buscar" here, so that tab is the one passed in when the
    // bar is built.
    pestanas_ = new Pestanas({{QStringLiteral("buscar"), QStringLiteral("Buscar")},
                              {QStringLiteral("biblioteca"), QStringLiteral("Biblioteca")},
                              {QStringLiteral("importar"), QStringLiteral("Importar y actualizar")}},
                             pestana_, this);
    // A tab click does not switch the stack here; it only asks irA for the route normativa/<tab
    // id>.
    connect(pestanas_, &Pestanas::cambiada, this, [](const QString& id) { irA(QStringLiteral("normativa"), id); });
    columna->addWidget(pestanas_);

    cuerpo_ = new QStackedWidget(this);
    columna->addWidget(cuerpo_, 1);
    // The loading label is added first, so it is the current page until the first mostrarCuerpo
    // call.
    cargandoEtiqueta_ = new QLabel(QStringLiteral("Cargando biblioteca…"), cuerpo_);
    cargandoEtiqueta_->setAlignment(Qt::AlignCenter);
    cuerpo_->addWidget(cargandoEtiqueta_);
    vacia_ = construirVacia();
    cuerpo_->addWidget(vacia_);
    buscar_ = new PestanaBuscarNormas(cuerpo_);
    // Star clicks from the search tab come back to this screen, so every favorite toggle is
    // written and reloaded in one place.
    connect(buscar_, &PestanaBuscarNormas::alternarFavorita, this, &PantallaNormativa::alternarFavorita);
    connect(buscar_, &PestanaBuscarNormas::irAImportar, this,
            [] { irA(QStringLiteral("normativa"), QStringLiteral("importar")); });
    cuerpo_->addWidget(buscar_);
    bibliotecaPagina_ = construirBiblioteca();
    cuerpo_->addWidget(bibliotecaPagina_);
    importar_ = construirImportar();
    cuerpo_->addWidget(importar_);
    normaPagina_ = construirNorma();
    cuerpo_->addWidget(normaPagina_);
}

PantallaNormativa::~PantallaNormativa() { *viva_ = false; }

QWidget* PantallaNormativa::construirVacia()
{
    auto* tarjeta = new Tarjeta(QStringLiteral("Tu biblioteca de normativa está vacía."), QStringLiteral("book-open"));
    auto* texto = new QLabel(textoIndice(), tarjeta);
    // Plain text, so the index description built by textoIndice is never parsed as markup.
    texto->setTextFormat(Qt::PlainText);
    texto->setWordWrap(true);
    tarjeta->contenido()->addWidget(texto);
    auto* botones = new QHBoxLayout;
    // Kept as a member so cargarIndice can disable it while a merge is running.
    cargarIndice_ = new QPushButton(QStringLiteral("Cargar índice del RNE"), tarjeta);
    cargarIndice_->setProperty("primario", true);
    connect(cargarIndice_, &QPushButton::clicked, this, &PantallaNormativa::cargarIndice);
    auto* importar = new QPushButton(QStringLiteral("Importar PDF o paquete"), tarjeta);
    connect(importar, &QPushButton::clicked, this, [] { irA(QStringLiteral("normativa"), QStringLiteral("importar")); });
    botones->addWidget(cargarIndice_);
    botones->addWidget(importar);
    botones->addStretch();
    tarjeta->contenido()->addLayout(botones);
    // The card goes into a margin-free page with a trailing stretch, so it stays at the top of the
    // stack instead of being stretched to its height.
    auto* pagina = new QWidget;
    auto* columna = new QVBoxLayout(pagina);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->addWidget(tarjeta);
    columna->addStretch();
    return pagina;
}

QWidget* PantallaNormativa::construirBiblioteca()
{
    auto* pagina = new QWidget;
    auto* columna = new QVBoxLayout(pagina);
    columna->setContentsMargins(0, 0, 0, 0);
    filtrosBiblioteca_ = new BarraFiltrosNorma(pagina);
    connect(filtrosBiblioteca_, &BarraFiltrosNorma::cambiados, this, &PantallaNormativa::mostrarBiblioteca);
    columna->addWidget(filtrosBiblioteca_);
    auto* nueva = new QPushButton(QStringLiteral("Nueva norma o documento"), pagina);
    connect(nueva, &QPushButton::clicked, this, &PantallaNormativa::nuevaNorma);
    columna->addWidget(nueva, 0, Qt::AlignLeft);
    sinRevisar_ = new Aviso(TipoAviso::advertencia, QString(), pagina);
    columna->addWidget(sinRevisar_);
    tarjetaNormas_ = new Tarjeta(QStringLiteral("Normas"), QStringLiteral("book-open"), pagina);
    // The nine columns are: 0 the star widget, 1 the code (whose item also carries the norm id),
    // then title, legal device, categories, document badge, state badge, revision date and
    // incorporation date.
    tabla_ = new QTableWidget(0, 9, tarjetaNormas_);
    tabla_->setHorizontalHeaderLabels({QString(), QStringLiteral("Código"), QStringLiteral("Título"),
                                       QStringLiteral("Dispositivo"), QStringLiteral("Categorías"),
                                       QStringLiteral("Documento"), QStringLiteral("Estado"),
                                       QStringLiteral("Revisión"), QStringLiteral("Incorporada")});
    tabla_->setAccessibleName(QStringLiteral("Normas"));
    tabla_->verticalHeader()->hide();
    tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabla_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabla_->setWordWrap(true);
    // Nine columns do not fit a small window: the table scrolls sideways inside its card, never the page, and
    // the long texts keep a readable width.
    tabla_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tabla_->setMinimumHeight(420);
    tabla_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Title and categories start at 240 and 170 pixels and the user can resize them. The other
    // columns fit their contents, and the last one takes the remaining width.
    tabla_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Interactive);
    tabla_->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Interactive);
    tabla_->horizontalHeader()->setStretchLastSection(true);
    tabla_->setColumnWidth(2, 240);
    tabla_->setColumnWidth(4, 170);
    // Column 0 holds the star button, so a click there must not also open the norm. Every other
    // cell reads the id from the UserRole of column 1, which mostrarBiblioteca sets.
    connect(tabla_, &QTableWidget::cellClicked, this, [this](int fila, int columnaTabla) {
        if (columnaTabla == 0)
            return;
        if (QTableWidgetItem* item = tabla_->item(fila, 1))
            irA(QStringLiteral("normativa"), QStringLiteral("norma"), item->data(Qt::UserRole).toString());
    });
    tarjetaNormas_->contenido()->addWidget(tabla_);
    columna->addWidget(tarjetaNormas_, 1);
    columna->addStretch();
    return pagina;
}

QWidget* PantallaNormativa::construirImportar()
{
    importarPestana_ = new PestanaImportarNormas;
    // The pages of the stack share its minimum width: these wrap and scroll inside instead of widening the screen.
    importarPestana_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Any change reported by the import tab triggers a full reload of the library.
    connect(importarPestana_, &PestanaImportarNormas::cambiada, this, &PantallaNormativa::recargar);
    return importarPestana_;
}

QWidget* PantallaNormativa::construirNorma()
{
    paginaNorma_ = new PaginaNorma;
    paginaNorma_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Changes made on the norm page reload only when a library is already loaded. This matches
    // mostrar, which does not start the first load when the route opens a norm directly.
    connect(paginaNorma_, &PaginaNorma::cambiada, this, [this] {
        if (biblioteca_)
            recargar();
    });
    return paginaNorma_;
}

void PantallaNormativa::mostrar(const QString& sub, const QString& id)
{
    // elegir runs first so that pestana_ is up to date before the load check and before the page
    // is picked.
    elegir(sub, id);
    // The first load starts only once, not while a load is running, and never from the norm page.
    if (!biblioteca_ && !cargando_ && pestana_ != QLatin1String("norma"))
        recargar();
    mostrarCuerpo();
}

void PantallaNormativa::elegir(const QString& sub, const QString& id)
{
    // The norm route leaves the tab bar as it is and hands the id to PaginaNorma.
    if (sub == QLatin1String("norma")) {
        pestana_ = sub;
        normaAbierta_ = id;
        paginaNorma_->abrir(id);
        return;
    }
    // Any sub-page other than "biblioteca", "importar" or "norma" falls back to "buscar". For
    // example, ("otra", "x") shows the search tab and ignores "x".
    pestana_ = (sub == QLatin1String("biblioteca") || sub == QLatin1String("importar")) ? sub : QStringLiteral("buscar");
    pestanas_->setSeleccionada(pestana_);
    // The id becomes the search text only on an explicit "buscar" route. For example, ("buscar",
    // "A.120") fills the entry with A.120, and the entry's own textChanged then runs the search.
    if (pestana_ == QLatin1String("buscar") && sub == QLatin1String("buscar") && !id.isEmpty())
        buscar_->setConsulta(id);
}

bool PantallaNormativa::dependeDe(const QString& coleccion) const
{
    // A store change in the norms, the norm texts or the settings collections marks this screen as
    // affected.
    return coleccion == colecciones::normas || coleccion == colecciones::normasTexto ||
           coleccion == colecciones::ajustes;
}

bool PantallaNormativa::ponerseAlDia()
{
    // Refreshes only a library that is already loaded; otherwise the next mostrar performs the
    // first load. The method returns true in both cases.
    if (biblioteca_)
        recargar();
    return true;
}

void PantallaNormativa::recargar()
{
    // Calls made during a load are collapsed into a single follow-up load. For example, three
    // stars toggled while one load runs lead to exactly one extra load once it ends.
    if (cargando_) {
        recargaPendiente_ = true;
        return;
    }
    cargando_ = true;
    auto* vigilante = new QFutureWatcher<Carga>(this);
    connect(vigilante, &QFutureWatcherBase::finished, this, [this, vigilante] {
        vigilante->deleteLater();
        cargando_ = false;
        const Carga carga = vigilante->result();
        // On failure biblioteca_ keeps its previous value, so a first load that fails leaves the
        // loading label showing after the error notice.
        if (const auto* fallo = std::get_if<QString>(&carga)) {
            avisar(*fallo, TipoMensaje::error);
        } else {
            // Children receive the new library before mostrarBiblioteca, because that method reads
            // the filter bar, which was just given the new categories.
            biblioteca_ = std::get<std::shared_ptr<const BibliotecaNormativa>>(carga);
            buscar_->setBiblioteca(biblioteca_);
            importarPestana_->setBiblioteca(biblioteca_);
            paginaNorma_->setCategorias(biblioteca_->categorias);
            filtrosBiblioteca_->setCategorias(biblioteca_->categoriasOfrecidas());
            mostrarBiblioteca();
        }
        mostrarCuerpo();
        // exchange clears the pending flag before chaining, so the next load starts clean.
        // bibliotecaCargada is emitted only when no reload is queued, which means once at the end
        // of a chain, and also after a failed load.
        if (std::exchange(recargaPendiente_, false))
            recargar();
        else
            emit bibliotecaCargada();
    });
    // The cache pointer is copied into the worker, so the cache stays alive for the worker's whole
    // run. The worker receives it as a raw pointer through get().
    vigilante->setFuture(QtConcurrent::run([cache = cache_]() -> Carga {
        try {
            return std::make_shared<const BibliotecaNormativa>(loadLibrary(almacen(), cache.get()));
        } catch (...) {
            return mensajeDe(std::current_exception());
        }
    }));
}

void PantallaNormativa::mostrarCuerpo()
{
    // The tab bar is hidden only on the norm page.
    pestanas_->setVisible(pestana_ != QLatin1String("norma"));
    // The order of checks decides the page. The norm page shows even before any library exists.
    // Without a library, the loading label shows. The import tab shows even when the library is
    // empty, so PDFs can be imported. The empty card replaces both the search tab and the library
    // tab.
    if (pestana_ == QLatin1String("norma")) {
        cuerpo_->setCurrentWidget(normaPagina_);
        return;
    }
    if (!biblioteca_) {
        cuerpo_->setCurrentWidget(cargandoEtiqueta_);
        return;
    }
    if (pestana_ == QLatin1String("importar")) {
        cuerpo_->setCurrentWidget(importar_);
        return;
    }
    if (biblioteca_->normas.empty()) {
        cuerpo_->setCurrentWidget(vacia_);
        return;
    }
    if (pestana_ == QLatin1String("biblioteca")) {
        cuerpo_->setCurrentWidget(bibliotecaPagina_);
        return;
    }
    cuerpo_->setCurrentWidget(buscar_);
    // Focus moves to the query entry each time the search tab is shown.
    buscar_->entrada()->setFocus();
}

void PantallaNormativa::mostrarBiblioteca()
{
    if (!biblioteca_)
        return;
    // Counts every norm whose state is not verificada. For example, 12 norms with 9 verified give
    // "3 de 12", and the notice is hidden when the count is 0.
    int sinRevisar = 0;
    for (const Norma& n : biblioteca_->normas)
        sinRevisar += n.estado == norma::verificada ? 0 : 1;
    sinRevisar_->setTexto(QStringLiteral("%1 de %2 normas no están marcadas como revisadas. Antes de aplicar una norma "
                                         "en un proyecto, comprueba en la fuente oficial que sea la versión vigente.")
                              .arg(sinRevisar)
                              .arg(biblioteca_->normas.size()));
    sinRevisar_->setVisible(sinRevisar > 0);

    // These pointers point into biblioteca_->normas. They stay valid because the library is
    // immutable and biblioteca_ keeps it alive while the table is being filled.
    std::vector<const Norma*> filas;
    for (const Norma& n : biblioteca_->normas)
        if (normFilter(n, filtrosBiblioteca_->filtros()))
            filas.push_back(&n);
    tarjetaNormas_->setTitulo(QStringLiteral("Normas (%1)").arg(filas.size()));
    // Setting the count to zero first discards the previous items and cell widgets before the new
    // rows are created.
    tabla_->setRowCount(0);
    tabla_->setRowCount(int(filas.size()));
    const auto celda = [](const QString& texto) {
        auto* item = new QTableWidgetItem(texto);
        item->setToolTip(texto);
        return item;
    };
    for (int i = 0; i < int(filas.size()); ++i) {
        const Norma& n = *filas[std::size_t(i)];
        auto* estrella = botonEstrella(n.favorita, tabla_);
        // The star captures the id by value, so its click still names the right norm after the
        // rows are rebuilt.
        connect(estrella, &QAbstractButton::clicked, this, [this, id = n.id] { alternarFavorita(id); });
        tabla_->setCellWidget(i, 0, estrella);
        auto* codigo = celda(n.codigo);
        codigo->setData(Qt::UserRole, n.id);
        tabla_->setItem(i, 1, codigo);
        tabla_->setItem(i, 2, celda(n.titulo));
        tabla_->setItem(i, 3, celda(n.dispositivo.isEmpty() ? QStringLiteral("—") : n.dispositivo));
        tabla_->setItem(i, 4, celda(n.categorias.isEmpty() ? QStringLiteral("—") : n.categorias.join(QStringLiteral(", "))));
        // A norm with a document gets a page badge, for example "48 pág. · sin texto" when its PDF
        // has no extracted text; a norm without a document shows a dash.
        if (n.archivo) {
            auto* documento = insignia(QStringLiteral("%1 pág.%2").arg(n.archivo->paginas).arg(
                                           n.archivo->conTexto ? QString() : QStringLiteral(" · sin texto")),
                                       QStringLiteral("info"), tabla_);
            documento->setToolTip(n.archivo->nombre);
            tabla_->setCellWidget(i, 5, documento);
        } else {
            tabla_->setItem(i, 5, celda(QStringLiteral("—")));
        }
        tabla_->setCellWidget(i, 6, insigniaEstado(n.estado, tabla_));
        // An empty revision date is passed to formatearFecha as nullopt.
        tabla_->setItem(i, 7, celda(formatearFecha(n.fechaRevision.isEmpty() ? std::nullopt
                                                                              : std::optional<QString>(n.fechaRevision))));
        tabla_->setItem(i, 8, celda(formatearFecha(n.incorporada)));
    }
}

void PantallaNormativa::cargarIndice()
{
    // Repeated clicks while a merge runs are ignored, and the button stays disabled until the
    // answer arrives.
    if (trabajando_)
        return;
    trabajando_ = true;
    cargarIndice_->setEnabled(false);
    // When no library has been loaded yet, the index is merged against an empty list of norms.
    mezclarIndice(this, biblioteca_ ? biblioteca_->normas : std::vector<Norma>{}, [this](const Mezcla& m) {
        trabajando_ = false;
        cargarIndice_->setEnabled(true);
        if (const auto* fallo = std::get_if<QString>(&m)) {
            avisar(*fallo, TipoMensaje::error);
            return;
        }
        // Reports the merge's count of new norms, then reloads to show them.
        avisar(QStringLiteral("Índice cargado: %1 normas.").arg(std::get<ResultadoMezcla>(m).nuevas));
        recargar();
    });
}

void PantallaNormativa::nuevaNorma()
{
    // The dialog needs the loaded library, both for its category list and for the duplicate check
    // below.
    if (!biblioteca_)
        return;
    auto* d = new DialogoDatosNorma(QStringLiteral("Nueva norma o documento"), {}, biblioteca_->categoriasOfrecidas(),
                                    window());
    connect(d, &DialogoDatosNorma::guardados, this, [this, d](const DatosNorma& datos) {
        // A duplicate code shows an error and returns before closing, so the dialog stays open for
        // correction.
        if (const auto repetida = duplicateCodeError(biblioteca_->normas, datos.codigo)) {
            avisar(*repetida, TipoMensaje::error);
            return;
        }
        // The id is derived from the code. If a norm already has that id, a new store id with the
        // prefix "norma-" is used instead.
        QString id = normId(datos.codigo);
        if (biblioteca_->norma(id))
            id = nuevoIdAlmacen(QStringLiteral("norma-"));
        // If the save fails, intentar returns false; the dialog stays open and nothing reloads.
        if (!intentar([&] { saveNorm(almacen(), id, newUserNorm(datos, id, ahora())); }))
            return;
        d->cerrar();
        avisar(QStringLiteral("Datos guardados."));
        recargar();
        // Navigates to the new norm's page right away, while the reload started just above is
        // still running.
        irA(QStringLiteral("normativa"), QStringLiteral("norma"), id);
    });
    d->abrir();
}

void PantallaNormativa::alternarFavorita(const QString& id)
{
    // An unknown id, or no loaded library, does nothing.
    const Norma* actual = biblioteca_ ? biblioteca_->norma(id) : nullptr;
    if (!actual)
        return;
    // The library is const, so the norm is copied, its star flipped, and the whole norm saved back
    // under the same id; a reload follows only if the save succeeded.
    Norma n = *actual;
    n.favorita = !n.favorita;
    if (intentar([&] { saveNorm(almacen(), id, n); }))
        recargar();
}

} // namespace vellisca
