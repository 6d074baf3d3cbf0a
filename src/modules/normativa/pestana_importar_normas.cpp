/*
 * Builds the "Importar y actualizar" tab from four cards placed in a ColumnasAdaptables grid, in
 * this order: PDF import, the built-in index, update packages and categories. setBiblioteca hands
 * in the current library, which every card reads but never changes; each successful write
 * (category list, merged package or index, import from the review dialog) is announced with
 * cambiada instead. Slow work leaves the UI thread: merges run through QtConcurrent and come back
 * through a QFutureWatcher, PDF batches run through TrabajoConProgreso. The flags mezclando_ and
 * leyendo_ refuse a second merge or a second batch while one is running, and the buttons that
 * started the work stay disabled until it ends.
 */
#include "modules/normativa/pestana_importar_normas.h"

#include "base/campos_json.h"
#include "base/error.h"
#include "base/fechas.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "models/importacion_normativa.h"
#include "models/paquete_normativa.h"
#include "modules/normativa/dialogo_revisar_importacion.h"
#include "shell/aviso.h"
#include "shell/aviso_flotante.h"
#include "shell/columnas_adaptables.h"
#include "shell/disposicion_flujo.h"
#include "shell/enlace_con_aviso.h"
#include "shell/intentar.h"
#include "shell/preguntar.h"
#include "shell/tarjeta.h"
#include "shell/trabajo_con_progreso.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/identificadores.h"

#include <QFile>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <map>
#include <mutex>
#include <variant>

namespace vellisca {

namespace {

using json = nlohmann::ordered_json;
using Mezcla = std::variant<ResultadoMezcla, QString>;

// A package is a list of metadata: anything this large is not one, and is refused before it is read.
constexpr qint64 tamanoMaximoPaquete = 64LL * 1024 * 1024;

// The file filter shared by package import and export; a function-local static is built once, on
// first use, so the returned reference stays valid for every caller.
const std::vector<FiltroArchivo>& filtroPaquete()
{
    static const std::vector<FiltroArchivo> filtro{{QStringLiteral("Paquete de normativa"), {QStringLiteral("json")}}};
    return filtro;
}

// A wrapped label that is plain text by default, so text coming from data is never read as markup;
// callers that pass Qt::RichText escape every data value they insert.
QLabel* parrafo(const QString& texto, QWidget* padre, Qt::TextFormat formato = Qt::PlainText)
{
    auto* l = new QLabel(texto, padre);
    l->setTextFormat(formato);
    l->setWordWrap(true);
    return l;
}

// The official publication page, when the built-in index names one we may open.
QString paginaOficialRne()
{
    // An empty result hides the official-page button in construirPdf, so a "fuente" that
    // esEnlaceWeb rejects never becomes a clickable link.
    const QString fuente = textoCampo(rneIndex(), "fuente");
    return esEnlaceWeb(fuente) ? fuente.trimmed() : QString();
}

// What the batch read, handed from the worker to the window.
struct Lectura {
    // Files read successfully, in the order they were chosen; filled by the worker and turned into
    // review rows by the completion callback.
    std::vector<PdfLeido> leidos;
    // Pairs of file name and error message, one for each file that failed; a failure does not stop
    // the batch.
    std::vector<std::pair<QString, QString>> fallos;
    // The status line, written by the worker and shown by a timer of the window: no widget is touched from the
    // worker, and a 300-page file does not post 300 events.
    std::mutex mutex;
    // The latest progress text; only this field is read while the worker runs, so only this field
    // is guarded by the mutex.
    QString linea;
};

} // namespace

PestanaImportarNormas::PestanaImportarNormas(QWidget* padre) : QWidget(padre)
{
    // Zero margins so the tab's spacing comes from the page that holds it.
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    auto* rejilla = new ColumnasAdaptables(2, 16, this);
    rejilla->agregar(construirPdf());
    rejilla->agregar(construirIndice());
    rejilla->agregar(construirPaquetes());
    rejilla->agregar(construirCategorias());
    // The trailing stretch keeps the grid at the top when the window is taller than the cards.
    columna->addWidget(rejilla);
    columna->addStretch();
}

QWidget* PestanaImportarNormas::construirPdf()
{
    auto* tarjeta = new Tarjeta(QStringLiteral("Importar PDF oficiales"), QStringLiteral("upload"));
    tarjeta->contenido()->addWidget(parrafo(
        QStringLiteral("Descarga los PDF desde la fuente oficial y selecciónalos aquí (puedes elegir varios). Se guarda "
                       "una copia dentro de la aplicación y se extrae su texto para buscar sin conexión. El código de "
                       "la norma se reconoce por el nombre del archivo o su primera página; puedes corregirlo antes "
                       "de importar."),
        tarjeta));
    // The "enlace" property gives the button a link style through the style sheet.
    paginaOficial_ = new QPushButton(QStringLiteral("Página oficial del RNE (Ministerio de Vivienda)"), tarjeta);
    paginaOficial_->setProperty("enlace", true);
    paginaOficial_->setCursor(Qt::PointingHandCursor);
    const QString pagina = paginaOficialRne();
    // Without a transcribed address there is nothing to open: no address is made up.
    paginaOficial_->setVisible(!pagina.isEmpty());
    // The address is captured by value, so the click always opens what was read when the card was
    // built.
    connect(paginaOficial_, &QPushButton::clicked, this, [pagina] {
        if (!pagina.isEmpty())
            abrirEnlaceConAviso(plataforma(), pagina);
    });
    tarjeta->contenido()->addWidget(paginaOficial_, 0, Qt::AlignLeft);
    elegirPdf_ = new QPushButton(QStringLiteral("Elegir PDF…"), tarjeta);
    elegirPdf_->setProperty("primario", true);
    // The button is disabled while a batch is read and enabled again when it ends.
    connect(elegirPdf_, &QPushButton::clicked, this, &PestanaImportarNormas::elegirPdf);
    tarjeta->contenido()->addWidget(elegirPdf_, 0, Qt::AlignLeft);
    // Hidden until a batch starts; elegirPdf shows it and a 100 ms timer copies Lectura::linea
    // into it.
    estado_ = new QLabel(tarjeta);
    estado_->setTextFormat(Qt::PlainText);
    estado_->setWordWrap(true);
    estado_->setProperty("clase", "tenue");
    estado_->hide();
    tarjeta->contenido()->addWidget(estado_);
    tarjeta->contenido()->addWidget(new Aviso(
        TipoAviso::info,
        QStringLiteral("Los PDF escaneados (imágenes sin texto) se pueden abrir, pero no se puede buscar dentro de "
                       "ellos: la aplicación no hace reconocimiento de texto (OCR)."),
        tarjeta));
    // Cards of a row share its height: the extra space goes under the content, not between title and text.
    tarjeta->contenido()->addStretch();
    return tarjeta;
}

QWidget* PestanaImportarNormas::construirIndice()
{
    auto* tarjeta = new Tarjeta(QStringLiteral("Índice del RNE"), QStringLiteral("book-open"));
    // The count comes from the size of the index's "normas" array; organismo and the date are
    // escaped because this paragraph is rich text.
    const auto& indice = rneIndex();
    tarjeta->contenido()->addWidget(parrafo(
        QStringLiteral("%1 normas con código, título, dispositivo legal y enlace de descarga, transcritas de la página "
                       "del %2 el <b>%3</b>. No incluye el texto de las normas ni confirma su vigencia.")
            .arg(indice["normas"].size())
            .arg(textoCampo(indice, "organismo").toHtmlEscaped(),
                 formatearFecha(textoCampo(indice, "fechaConsulta")).toHtmlEscaped()),
        tarjeta, Qt::RichText));
    tarjeta->contenido()->addWidget(
        parrafo(QStringLiteral("Volver a cargarlo añade las normas que falten y no borra nada de lo tuyo."), tarjeta));
    completar_ = new QPushButton(QStringLiteral("Cargar o completar el índice"), tarjeta);
    // The built-in index goes through the same merge as a package, with "catalogo" as its origin.
    connect(completar_, &QPushButton::clicked, this, &PestanaImportarNormas::completarIndice);
    tarjeta->contenido()->addWidget(completar_, 0, Qt::AlignLeft);
    tarjeta->contenido()->addStretch();
    return tarjeta;
}

QWidget* PestanaImportarNormas::construirPaquetes()
{
    auto* tarjeta = new Tarjeta(QStringLiteral("Paquetes de actualización"), QStringLiteral("package"));
    tarjeta->contenido()->addWidget(parrafo(
        QStringLiteral("Un paquete es un archivo JSON con los datos de varias normas (código, título, dispositivo, "
                       "enlace, categorías y, si se revisó, la fecha de revisión). Sirve para actualizar la biblioteca "
                       "sin modificar la aplicación. Formato descrito en <code>docs/NORMATIVA.md</code>."),
        tarjeta, Qt::RichText));
    auto* fila = new QHBoxLayout;
    importarPaquete_ = new QPushButton(QStringLiteral("Importar paquete…"), tarjeta);
    connect(importarPaquete_, &QPushButton::clicked, this, &PestanaImportarNormas::importarPaquete);
    exportar_ = new QPushButton(QStringLiteral("Exportar metadatos"), tarjeta);
    // Starts disabled; setBiblioteca enables it only when a library with at least one norm is
    // present.
    exportar_->setEnabled(false);
    connect(exportar_, &QPushButton::clicked, this, &PestanaImportarNormas::exportarMetadatos);
    fila->addWidget(importarPaquete_);
    fila->addWidget(exportar_);
    fila->addStretch();
    tarjeta->contenido()->addLayout(fila);
    tarjeta->contenido()->addStretch();
    return tarjeta;
}

QWidget* PestanaImportarNormas::construirCategorias()
{
    auto* tarjeta = new Tarjeta(QStringLiteral("Categorías"), QStringLiteral("tag"));
    tarjeta->contenido()->addWidget(parrafo(QStringLiteral("Se asignan a cada norma con «Editar datos». Quitar una "
                                                           "categoría de la lista no la borra de las normas que ya la "
                                                           "tienen."),
                                            tarjeta));
    chips_ = new QWidget(tarjeta);
    // A flow layout, so the category chips wrap onto new lines as the card narrows.
    flujoChips_ = new DisposicionFlujo(chips_, 6, 6);
    flujoChips_->setContentsMargins(0, 0, 0, 0);
    tarjeta->contenido()->addWidget(chips_);
    auto* fila = new QHBoxLayout;
    nuevaCategoria_ = new QLineEdit(tarjeta);
    nuevaCategoria_->setPlaceholderText(QStringLiteral("Nueva categoría"));
    nuevaCategoria_->setAccessibleName(QStringLiteral("Nueva categoría"));
    nuevaCategoria_->setMaxLength(40);
    anadirCategoria_ = new QPushButton(QStringLiteral("Añadir"), tarjeta);
    // Disabled until the box holds text other than spaces; pressing Return skips the button, so
    // anadirCategoria checks for an empty name itself.
    anadirCategoria_->setEnabled(false);
    connect(nuevaCategoria_, &QLineEdit::textChanged, this,
            [this](const QString& t) { anadirCategoria_->setEnabled(!t.trimmed().isEmpty()); });
    connect(nuevaCategoria_, &QLineEdit::returnPressed, this, &PestanaImportarNormas::anadirCategoria);
    connect(anadirCategoria_, &QPushButton::clicked, this, &PestanaImportarNormas::anadirCategoria);
    auto* restablecer = new QPushButton(QStringLiteral("Restablecer"), tarjeta);
    connect(restablecer, &QPushButton::clicked, this, &PestanaImportarNormas::restablecerCategorias);
    fila->addWidget(nuevaCategoria_, 1);
    fila->addWidget(anadirCategoria_);
    fila->addWidget(restablecer);
    tarjeta->contenido()->addLayout(fila);
    tarjeta->contenido()->addStretch();
    return tarjeta;
}

// Refreshes everything that depends on the library: the export button, the chips and, if the
// review dialog is open, the norms it compares the new rows against.
void PestanaImportarNormas::setBiblioteca(std::shared_ptr<const BibliotecaNormativa> biblioteca)
{
    biblioteca_ = std::move(biblioteca);
    exportar_->setEnabled(biblioteca_ && !biblioteca_->normas.empty());
    mostrarCategorias();
    if (revision_)
        revision_->setNormas(biblioteca_ ? biblioteca_->normas : std::vector<Norma>{});
}

// findChildren also searches inside each chip frame, and each chip holds exactly one QLabel next
// to its QToolButton, so each chip gives one entry.
QStringList PestanaImportarNormas::chipsCategorias() const
{
    QStringList lista;
    for (QLabel* l : chips_->findChildren<QLabel*>())
        lista.push_back(l->text());
    return lista;
}

void PestanaImportarNormas::mostrarCategorias()
{
    // takeAt(0) is repeated until the layout is empty; the layout item is deleted at once, but its
    // widget is only scheduled.
    while (QLayoutItem* item = flujoChips_->takeAt(0)) {
        // deleteLater defers the deletion to the event loop, so a chip whose remove button is
        // still inside its click handler is not destroyed under it.
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    if (!biblioteca_)
        return;
    for (const QString& c : biblioteca_->categorias) {
        // Counts the norms carrying the category by exact match: with categories A and B and norms
        // tagged [A] and [A, B], the chips read "A (2)" and "B (1)".
        int cuenta = 0;
        for (const Norma& n : biblioteca_->normas)
            cuenta += n.categorias.contains(c) ? 1 : 0;
        auto* chip = new QFrame(chips_);
        chip->setProperty("clase", "chip");
        auto* fila = new QHBoxLayout(chip);
        fila->setContentsMargins(8, 2, 2, 2);
        fila->setSpacing(2);
        auto* texto = new QLabel(QStringLiteral("%1 (%2)").arg(c).arg(cuenta), chip);
        texto->setTextFormat(Qt::PlainText);
        auto* quitar = new QToolButton(chip);
        quitar->setText(QStringLiteral("×"));
        quitar->setAutoRaise(true);
        const QString ayuda = QStringLiteral("Quitar «%1»").arg(c);
        quitar->setToolTip(ayuda);
        quitar->setAccessibleName(ayuda);
        // Captures the category name by value, so each chip removes the category it was built for.
        connect(quitar, &QToolButton::clicked, this, [this, c] { quitarCategoria(c); });
        fila->addWidget(texto);
        fila->addWidget(quitar);
        flujoChips_->addWidget(chip);
    }
}

void PestanaImportarNormas::guardarCategorias(const QStringList& lista)
{
    // cambiada is emitted only when intentar reports that the save succeeded; on failure the shown
    // list stays as it was.
    if (intentar([&] { saveCategories(almacen(), lista); }))
        emit cambiada();
}

// Saves a copy of the current list with the new name appended; the library itself is const and
// only changes when a new one is handed in.
void PestanaImportarNormas::anadirCategoria()
{
    const QString nombre = nuevaCategoria_->text().trimmed();
    if (nombre.isEmpty() || !biblioteca_)
        return;
    // Case is ignored, so "Suelos" is refused when "suelos" already exists.
    for (const QString& c : biblioteca_->categorias)
        if (c.compare(nombre, Qt::CaseInsensitive) == 0) {
            avisar(QStringLiteral("Esa categoría ya existe."), TipoMensaje::error);
            return;
        }
    QStringList lista = biblioteca_->categorias;
    lista.push_back(nombre);
    // The box is cleared before saving, so it is empty even if the save fails.
    nuevaCategoria_->clear();
    guardarCategorias(lista);
}

void PestanaImportarNormas::quitarCategoria(const QString& categoria)
{
    if (!biblioteca_)
        return;
    QStringList lista = biblioteca_->categorias;
    // Removes every exact copy of the name from the list; the norms tagged with it are not
    // touched.
    lista.removeAll(categoria);
    guardarCategorias(lista);
}

// Replaces the whole list with the defaults, dropping any added category, without asking.
void PestanaImportarNormas::restablecerCategorias() { guardarCategorias(normativa::categoriasPorDefecto()); }

// Merges a package into the library and saves it off the UI thread. The guard lets one merge run
// at a time, and the button that started it stays disabled until the watcher reports the end.
void PestanaImportarNormas::mezclar(const json& paquete, const QString& origen, QPushButton* boton)
{
    if (mezclando_ || !biblioteca_)
        return;
    mezclando_ = true;
    boton->setEnabled(false);
    auto* vigilante = new QFutureWatcher<Mezcla>(this);
    // Connected before setFuture, so the finish signal cannot be missed even if the task ends at
    // once.
    connect(vigilante, &QFutureWatcherBase::finished, this, [this, vigilante, boton] {
        vigilante->deleteLater();
        mezclando_ = false;
        boton->setEnabled(true);
        // The result is either the merge summary or the error text; the error path shows the
        // message and emits nothing.
        const Mezcla m = vigilante->result();
        if (const auto* fallo = std::get_if<QString>(&m)) {
            avisar(*fallo, TipoMensaje::error);
            return;
        }
        avisar(mergeSummary(std::get<ResultadoMezcla>(m)));
        emit cambiada();
    });
    // The worker gets its own copy of the norms and the package, so a new library handed in during
    // the merge does not change what is merged.
    vigilante->setFuture(QtConcurrent::run([normas = biblioteca_->normas, paquete, origen]() -> Mezcla {
        try {
            ResultadoMezcla m = mergePackage(normas, paquete, ahora(), origen);
            applyMerge(almacen(), m);
            return m;
        } catch (...) {
            return mensajeDe(std::current_exception());
        }
    }));
}

void PestanaImportarNormas::completarIndice() { mezclar(rneIndex(), QStringLiteral("catalogo"), completar_); }

void PestanaImportarNormas::importarPaquete()
{
    // The same guard as mezclar, checked first, so no file dialog opens while a merge is running.
    if (mezclando_ || !biblioteca_)
        return;
    QStringList rutas;
    // Single selection: only the first path is read.
    if (!intentar([&] { rutas = plataforma().elegirRutas(filtroPaquete(), false); }) || rutas.isEmpty())
        return;
    json paquete;
    const bool valido = intentar([&] {
        QFile archivo(rutas.front());
        // The size is checked before the file is opened or read; a file over the limit gets the
        // same message as an invalid one.
        if (archivo.size() > tamanoMaximoPaquete)
            throw Error(QStringLiteral("El archivo no es un JSON válido."));
        if (!archivo.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("No se pudo leer el archivo: %1").arg(archivo.errorString()));
        // Reading, parsing or validation that throws ends the attempt through intentar, and then
        // no confirmation is asked.
        paquete = validatePackage(readPackage(archivo.readAll()));
    });
    // The merge runs only after the user confirms a summary of the package.
    if (!valido || !preguntar(packageConfirmation(paquete), this))
        return;
    mezclar(paquete, QStringLiteral("paquete"), importarPaquete_);
}

void PestanaImportarNormas::exportarMetadatos()
{
    if (!biblioteca_ || biblioteca_->normas.empty())
        return;
    // The date is taken once, so the package contents and the suggested file name carry the same
    // date.
    const QString fecha = hoy();
    const json paquete = exportPackage(biblioteca_->normas, paquete_normativa::nombreExportacion, fecha);
    std::optional<QString> escrito;
    if (!intentar([&] { escrito = plataforma().guardarArchivo(exportFileName(fecha), packageBytes(paquete), filtroPaquete()); }))
        return;
    // An empty optional is taken as a cancelled save dialog and shows no message.
    if (escrito)
        avisar(QStringLiteral("Paquete exportado (%1 normas).").arg(paquete["normas"].size()));
}

// Reads a batch of PDFs on a worker and opens the review dialog with one proposed row per file
// that could be read. The batch is shared through a Lectura owned jointly by the worker, the timer
// and the completion callback.
void PestanaImportarNormas::elegirPdf()
{
    if (leyendo_)
        return;
    QStringList rutas;
    if (!intentar([&] {
            // Multiple selection is allowed, unlike package import.
            rutas = plataforma().elegirRutas({{QStringLiteral("Documentos PDF"), {QStringLiteral("pdf")}}}, true);
        }) ||
        rutas.isEmpty())
        return;
    leyendo_ = true;
    elegirPdf_->setEnabled(false);
    auto lectura = std::make_shared<Lectura>();
    estado_->show();
    auto* refrescar = new QTimer(this);
    // Every 100 ms the timer copies the worker's status line under the lock; this is the only way
    // the worker's text reaches a widget.
    connect(refrescar, &QTimer::timeout, this, [this, lectura] {
        std::lock_guard bloqueo(lectura->mutex);
        estado_->setText(lectura->linea);
    });
    refrescar->start(100);
    TrabajoConProgreso::iniciar(
        this, QStringLiteral("Leyendo PDF…"),
        [rutas, lectura](const Progreso& progreso) {
            // Each file is worth 1000 progress units, so the total is n × 1000.
            const int n = int(rutas.size());
            for (int i = 0; i < n; ++i) {
                const QString nombre = Plataforma::nombreDeRuta(rutas[i]);
                std::stop_source parar;
                const auto alAvanzar = [&](int p, int total) {
                    {
                        std::lock_guard bloqueo(lectura->mutex);
                        lectura->linea = QStringLiteral("Leyendo %1 (%2/%3): página %4 de %5")
                                             .arg(nombre)
                                             .arg(i + 1)
                                             .arg(n)
                                             .arg(p)
                                             .arg(total);
                    }
                    // The whole batch counts as pages of all files: the bar moves file by file.
                    if (!progreso(qint64(i) * 1000 + (total > 0 ? qint64(p) * 1000 / total : 0), qint64(n) * 1000))
                        parar.request_stop();
                };
                try {
                    lectura->leidos.push_back(readPdfFile(rutas[i], nombre, ahora(), alAvanzar, parar.get_token()));
                } catch (const OperacionCancelada&) {
                    // Cancellation is rethrown so it ends the whole batch; every other error is
                    // recorded for this file and the loop goes on to the next.
                    throw;
                } catch (const Error& e) {
                    lectura->fallos.emplace_back(nombre, e.mensaje());
                } catch (const std::exception& e) {
                    lectura->fallos.emplace_back(nombre, QString::fromUtf8(e.what()));
                }
                // Marks the file as done and gives a second chance to cancel between files.
                if (!progreso(qint64(i + 1) * 1000, qint64(n) * 1000))
                    throw OperacionCancelada();
            }
        },
        [this, lectura, refrescar](const TrabajoConProgreso::Resultado& r) {
            // Stopped now: a tick before the deferred delete would write the line again.
            refrescar->stop();
            refrescar->deleteLater();
            // The flag, button and status line are reset before the outcome is checked, so
            // cancelled and failed batches leave the card ready again.
            leyendo_ = false;
            elegirPdf_->setEnabled(true);
            estado_->clear();
            estado_->hide();
            if (r.cancelado)
                return;
            if (!r.ok) {
                avisar(r.error, TipoMensaje::error);
                return;
            }
            // Failed files are reported, but the files that were read still go to review.
            if (!lectura->fallos.empty())
                avisar(unreadFilesMessage(lectura->fallos), TipoMensaje::error);
            if (lectura->leidos.empty())
                return;
            // A snapshot of the current norms; each row is proposed against it, and the dialog
            // gets the same list.
            const std::vector<Norma> normas = biblioteca_ ? biblioteca_->normas : std::vector<Norma>{};
            std::vector<FilaImportacion> filas;
            for (PdfLeido& l : lectura->leidos)
                filas.push_back(proposeRow(std::move(l), normas));
            // Parented to the window rather than the tab; revision_ holds it only while open, so
            // setBiblioteca can update its norms.
            revision_ = new DialogoRevisarImportacion(std::move(filas), normas, window());
            connect(revision_, &DialogoRevisarImportacion::importado, this, &PestanaImportarNormas::cambiada);
            // Cleared on close, so setBiblioteca does not reach a dialog that has gone.
            connect(revision_, &Dialogo::cerrado, this, [this] { revision_ = nullptr; });
            revision_->abrir();
        });
}

} // namespace vellisca
