/*
 * Builds the export dialog from a panel's JSON, runs the export on a worker thread and handles the
 * result back on the GUI thread. The constructor fills the format buttons and a resolution list in
 * which sizes that don't fit are disabled. `actualizar` keeps the summary, the PDF note and the
 * enabled states in step with the current choice and with whether an export is running. `exportar`
 * creates a temporary folder and a shared Estado, then starts `exportarPanel` through
 * QtConcurrent; a 50 ms timer copies progress from Estado into the bar and the step line. When the
 * worker finishes, `terminar` reports a cancellation or an error, or asks where to save and copies
 * the file.
 */
#include "modules/paneles/dialogo_exportar_panel.h"

#include "base/error.h"
#include "files/escritura_atomica.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "models/exportacion_panel.h"
#include "models/panel.h"
#include "shell/aviso.h"
#include "shell/aviso_flotante.h"
#include "shell/etiqueta_campo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <atomic>
#include <cmath>
#include <mutex>

namespace vellisca {

namespace {

using Json = nlohmann::ordered_json;

// Returns an empty string when the key is missing or holds a non-string, so callers can simply
// test isEmpty().
QString texto(const Json& e, const char* clave)
{
    const auto it = e.find(clave);
    return it != e.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

} // namespace

// What the worker and the window share while an export runs.
struct DialogoExportarPanel::Estado {
    // Set on the GUI thread (by Cancelar or by the destructor) and read by the worker in every
    // progress report.
    std::atomic<bool> cancelar{false};
    // The progress counts are atomics, so the refresh timer reads them without taking `cerrojo`.
    std::atomic<qint64> hecho{0};
    std::atomic<qint64> total{0};
    std::mutex cerrojo;
    // The step text is the only field that the worker and the timer both touch, and both do so
    // under `cerrojo`.
    QString linea;
    // Written by the worker before it ends.
    bool ok = false;
    // Set when the worker catches OperacionCancelada; `terminar` also treats any failure after
    // `cancelar` as a cancellation.
    bool cancelado = false;
    QString error;
    QString ruta;
    QString formato;
    int ppp = 0;
};

DialogoExportarPanel::DialogoExportarPanel(const Json& panel, QWidget* ventana,
                                           std::optional<FuentesExportacion> fuentes)
    : Dialogo(QStringLiteral("Exportar panel"), ventana, 560), panel_(panel), fuentes_(std::move(fuentes))
{
    // A panel with no size is taken as 594 × 841 mm, and a missing or non-numeric ppp falls back
    // to 150.
    const double ancho = panel_.value("ancho", 594.0), alto = panel_.value("alto", 841.0);
    const double pppPanel = panel_.contains("ppp") && panel_["ppp"].is_number() ? panel_["ppp"].get<double>() : 150;

    auto* filaFormatos = new QHBoxLayout;
    formatos_ = new QButtonGroup(this);
    for (const FormatoExportacion& f : formatosExportacion()) {
        auto* boton = new QPushButton(f.titulo);
        boton->setCheckable(true);
        boton->setProperty("formato", f.id);
        // PDF starts checked; `formato()` also falls back to "pdf" when no button is checked.
        boton->setChecked(f.id == QLatin1String("pdf"));
        formatos_->addButton(boton);
        filaFormatos->addWidget(boton);
    }
    filaFormatos->addStretch(1);
    auto* etiquetaFormato = etiquetaCampo(QStringLiteral("Formato"));
    contenido()->addWidget(etiquetaFormato);
    contenido()->addLayout(filaFormatos);

    resoluciones_ = new QComboBox;
    auto* modelo = qobject_cast<QStandardItemModel*>(resoluciones_->model());
    const int inicial = initialExportResolution(ancho, alto, pppPanel);
    for (const ResolucionExportacion& r : exportResolutions()) {
        const TamanoExportacion t = exportPixelSize(ancho, alto, r.ppp);
        QString etiqueta = QStringLiteral("%1 — %2 × %3 px").arg(r.titulo).arg(t.ancho).arg(t.alto);
        if (!t.cabe)
            etiqueta += QStringLiteral(" (demasiado grande)");
        resoluciones_->addItem(etiqueta, r.ppp);
        // A size that doesn't fit stays listed with its pixel size but is disabled in the item
        // model, so it can't be picked. If the cast gives null, the item stays enabled.
        if (!t.cabe && modelo)
            modelo->item(resoluciones_->count() - 1)->setEnabled(false);
    }
    // A stored resolution outside the list is still offered when it fits, as the panel's own.
    if (resoluciones_->findData(inicial) < 0) {
        const TamanoExportacion t = exportPixelSize(ancho, alto, inicial);
        resoluciones_->addItem(QStringLiteral("%1 ppp — %2 × %3 px").arg(inicial).arg(t.ancho).arg(t.alto), inicial);
    }
    // `findData` now always finds `inicial`, because it was added above whenever it was missing.
    resoluciones_->setCurrentIndex(resoluciones_->findData(inicial));
    contenido()->addWidget(etiquetaCampo(QStringLiteral("Resolución"), resoluciones_));
    contenido()->addWidget(resoluciones_);

    resumen_ = new QLabel;
    resumen_->setProperty("clase", "tenue");
    resumen_->setWordWrap(true);
    contenido()->addWidget(resumen_);

    avisoPdf_ = new Aviso(TipoAviso::info,
                          QStringLiteral("El PDF tiene el tamaño real del papel (%1 × %2 mm) y contiene el panel como "
                                         "imagen: los textos no son editables en el PDF.")
                              .arg(std::lround(ancho))
                              .arg(std::lround(alto)));
    contenido()->addWidget(avisoPdf_);
    if (const auto vacios = emptyImageFrames(panel_); !vacios.empty())
        contenido()->addWidget(new Aviso(
            TipoAviso::advertencia,
            QStringLiteral("Hay %1 marco(s) de imagen vacíos: se exportarán como recuadros grises.").arg(vacios.size())));

    // The copy checkbox exists only for panels linked to a project; otherwise `copia_` stays null
    // and is checked before each use.
    if (!texto(panel_, "proyectoId").isEmpty()) {
        copia_ = new QCheckBox(QStringLiteral("Guardar también una copia en el proyecto vinculado"));
        copia_->setChecked(true);
        contenido()->addWidget(copia_);
    }

    linea_ = new QLabel;
    linea_->setProperty("clase", "tenue");
    linea_->setVisible(false);
    contenido()->addWidget(linea_);
    barra_ = new QProgressBar;
    barra_->setRange(0, 1000);
    barra_->setProperty("clase", "barra-avance");
    barra_->setTextVisible(false);
    barra_->setFixedHeight(10);
    barra_->setVisible(false);
    contenido()->addWidget(barra_);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    cancelar_ = new QPushButton(QStringLiteral("Cancelar"));
    exportar_ = new QPushButton(QStringLiteral("Exportar"));
    exportar_->setProperty("primario", true);
    botones->addWidget(cancelar_);
    botones->addWidget(exportar_);
    contenido()->addLayout(botones);

    refresco_ = new QTimer(this);
    refresco_->setInterval(50);
    // The dialog polls the shared state instead of receiving signals from the worker, so the
    // worker never touches a widget. For example, hecho 250 of total 1000 sets the bar to 250 of
    // its 0–1000 range; with total 0 the bar shows 0.
    connect(refresco_, &QTimer::timeout, this, [this] {
        if (!estado_)
            return;
        const qint64 total = estado_->total;
        barra_->setValue(total > 0 ? int(1000 * estado_->hecho / total) : 0);
        std::lock_guard bloqueo(estado_->cerrojo);
        linea_->setText(estado_->linea);
    });

    connect(formatos_, &QButtonGroup::buttonClicked, this, &DialogoExportarPanel::actualizar);
    connect(resoluciones_, &QComboBox::currentIndexChanged, this, &DialogoExportarPanel::actualizar);
    connect(exportar_, &QPushButton::clicked, this, &DialogoExportarPanel::exportar);
    // While exporting, "Cancelar" stops the export (in any step, encoding too) and keeps the dialog open.
    connect(cancelar_, &QPushButton::clicked, this, [this] {
        if (estado_)
            estado_->cancelar = true;
        else
            cerrar();
    });
    actualizar();
}

DialogoExportarPanel::~DialogoExportarPanel()
{
    // The worker holds its own shared_ptr to Estado, so it can outlive the dialog; setting
    // `cancelar` makes its next report return false.
    if (estado_)
        estado_->cancelar = true;
}

QString DialogoExportarPanel::formato() const
{
    const QAbstractButton* elegido = formatos_->checkedButton();
    return elegido ? elegido->property("formato").toString() : QStringLiteral("pdf");
}

void DialogoExportarPanel::elegirFormato(const QString& id)
{
    for (QAbstractButton* boton : formatos_->buttons())
        if (boton->property("formato").toString() == id)
            boton->setChecked(true);
    actualizar();
}

int DialogoExportarPanel::ppp() const
{
    // Each item stores its ppp as data; with nothing selected, `toInt` gives 0.
    return resoluciones_->currentData().toInt();
}

void DialogoExportarPanel::actualizar()
{
    const double ancho = panel_.value("ancho", 594.0), alto = panel_.value("alto", 841.0);
    resumen_->setText(resumenExportacion(ancho, alto, ppp()));
    avisoPdf_->setVisible(formato() == QLatin1String("pdf"));
    const bool ocupado = exportando();
    // Export stays disabled while an export is running and while `exportPixelSize` says the chosen
    // resolution does not fit.
    exportar_->setEnabled(!ocupado && exportPixelSize(ancho, alto, ppp()).cabe);
    resoluciones_->setEnabled(!ocupado);
    for (QAbstractButton* boton : formatos_->buttons())
        boton->setEnabled(!ocupado);
    if (copia_)
        copia_->setEnabled(!ocupado);
    setCerrable(!ocupado);
}

void DialogoExportarPanel::exportar()
{
    // Ignores a second start, and ignores calls made from code while the button is disabled, for
    // example when the resolution is too large.
    if (exportando() || !exportar_->isEnabled())
        return;
    // Each export gets a fresh temporary folder; replacing `temporal_` removes the previous folder
    // along with its contents.
    temporal_ = std::make_unique<QTemporaryDir>();
    if (!temporal_->isValid()) {
        avisar(QStringLiteral("No se pudo crear el archivo temporal de la exportación."), TipoMensaje::error);
        return;
    }
    try {
        // The sources are resolved once, on the GUI thread, and kept for later exports; if an
        // Error is thrown, it is reported and nothing starts.
        if (!fuentes_)
            fuentes_ = fuentesExportacion(panel_);
    } catch (const Error& error) {
        avisar(error.mensaje(), TipoMensaje::error);
        return;
    }
    // `estado_` is set before `actualizar`, so `exportando()` is already true and the controls
    // lock.
    estado_ = std::make_shared<Estado>();
    estado_->formato = formato();
    estado_->ppp = ppp();
    estado_->ruta = temporal_->filePath(QStringLiteral("exportacion.") + estado_->formato);
    linea_->clear();
    barra_->setValue(0);
    linea_->setVisible(true);
    barra_->setVisible(true);
    actualizar();
    refresco_->start();

    auto* vigilante = new QFutureWatcher<void>(this);
    connect(vigilante, &QFutureWatcher<void>::finished, this, [this, vigilante] {
        vigilante->deleteLater();
        terminar();
    });
    // The worker gets copies of the panel and the sources plus its own reference to Estado, so it
    // reads nothing that belongs to the dialog.
    vigilante->setFuture(QtConcurrent::run([estado = estado_, panel = panel_, fuentes = *fuentes_] {
        const InformeExportacion informe = [estado](const QString& linea, qint64 hecho, qint64 total) {
            estado->hecho = hecho;
            estado->total = total;
            {
                std::lock_guard bloqueo(estado->cerrojo);
                if (estado->linea != linea)
                    estado->linea = linea;
            }
            // Returning false after Cancelar is the only way the worker is told to stop.
            return !estado->cancelar.load();
        };
        try {
            exportarPanel(panel, estado->ppp, estado->formato, estado->ruta, fuentes, informe);
            estado->ok = true;
        } catch (const OperacionCancelada&) {
            estado->cancelado = true;
        } catch (const Error& error) {
            estado->error = error.mensaje();
        } catch (const std::bad_alloc&) {
            // Running out of memory, for example on a very large raster, is reported with the
            // panel encoding message instead of escaping the thread.
            estado->error = mensajeCodificacionPanel;
        } catch (const std::exception& error) {
            estado->error = QString::fromUtf8(error.what());
        }
        // Any run that did not succeed removes its partial file from the temporary folder.
        if (!estado->ok)
            QFile::remove(estado->ruta);
    }));
}

void DialogoExportarPanel::terminar()
{
    // Moving the state out makes `exportando()` false before `actualizar` re-enables the controls.
    const std::shared_ptr<Estado> estado = std::move(estado_);
    estado_.reset();
    refresco_->stop();
    linea_->clear();
    linea_->setVisible(false);
    barra_->setVisible(false);
    actualizar();
    // This also stays silent for a failure that happened after Cancelar, because such a stop can
    // surface as an ordinary error.
    if (!estado || estado->cancelado || (!estado->ok && estado->cancelar)) {
        temporal_.reset();
        emit exportacionTerminada();
        return;
    }
    if (!estado->ok) {
        temporal_.reset();
        avisar(estado->error, TipoMensaje::error);
        emit exportacionTerminada();
        return;
    }
    const FormatoExportacion& f = formatoExportacion(estado->formato);
    const QString nombre = nombreExportacion(panel_, f.id);
    QString mensaje;
    try {
        // Only a saved file goes into the project: a cancelled save dialog writes nothing anywhere.
        if (const auto destino = plataforma().elegirRutaGuardar(nombre, {f.filtro})) {
            QFile origen(estado->ruta);
            if (!origen.open(QIODevice::ReadOnly))
                throw Error(QStringLiteral("No se pudo leer el archivo exportado."));
            // The encoded temporary file is copied in full into the chosen destination through the
            // device that `escribirArchivoAtomico` provides.
            escribirArchivoAtomico(*destino, [&](QIODevice& copia) { copiarTodo(origen, copia); });
            mensaje = QStringLiteral("Panel exportado (%1, %2 ppp).").arg(f.id.toUpper()).arg(estado->ppp);
            if (copia_ && copia_->isChecked())
                if (const auto frase = copiarAlProyecto(texto(panel_, "proyectoId"), estado->ruta, nombre))
                    mensaje += *frase;
        }
    } catch (const Error& error) {
        // Every exit path resets `temporal_`, which deletes the encoded file, and emits
        // `exportacionTerminada`.
        temporal_.reset();
        avisar(error.mensaje(), TipoMensaje::error);
        emit exportacionTerminada();
        return;
    }
    temporal_.reset();
    // If the save dialog was dismissed, `mensaje` stays empty, so no notice appears, yet the
    // dialog still closes.
    if (!mensaje.isEmpty())
        avisar(mensaje.trimmed());
    emit exportacionTerminada();
    cerrar();
}

} // namespace vellisca
