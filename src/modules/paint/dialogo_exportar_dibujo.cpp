/*
 * Exports the drawing as PNG, JPG or PDF, to a file chosen through the platform or into a
 * project's files, or saves it as an editable .veplano file. Raster and PDF exports run on a
 * worker std::thread. empezar creates a shared Trabajo; the worker renders with
 * generarExportacion, whose progress callback checks the stop flag and posts throttled updates to
 * the window. The worker then writes the bytes atomically in pieces or packs them with
 * agregarArchivo, and always posts alTerminar last. actualizar is the one place that derives every
 * control's visibility and enabled state from the format, the destination and trabajando_. The
 * destructor and alTerminar join the thread; cancelling only raises the flag and waits for the
 * worker to notice it.
 */
#include "modules/paint/dialogo_exportar_dibujo.h"

#include "base/numeros.h"
#include "base/progreso.h"
#include "files/almacen_archivos.h"
#include "files/escritura_atomica.h"
#include "files/id_contenido.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "models/archivo_plano.h"
#include "models/proyecto.h"
#include "models/repositorio_proyectos.h"
#include "shell/aviso_flotante.h"
#include "shell/interruptor.h"
#include "shell/intentar.h"
#include "shell/selector_proyecto.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

namespace vellisca {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Progress reaches the window at most this often, so a fast job does not flood its event queue.
constexpr qint64 intervaloAvanceMs = 60;
// Written in pieces so that a stop is heard during a long write too.
constexpr qint64 piezaEscritura = 1 << 20;

// The status text for each export phase; any other value gives an empty string.
QString textoFase(FaseExportacion fase)
{
    switch (fase) {
    case FaseExportacion::bandas:
        return u"Dibujando la lámina…"_s;
    case FaseExportacion::codificacion:
        return u"Codificando la imagen…"_s;
    case FaseExportacion::escritura:
        return u"Escribiendo el archivo…"_s;
    }
    return {};
}

// PNG is also the fallback filter.
std::vector<FiltroArchivo> filtroDe(FormatoExportacionDibujo formato)
{
    switch (formato) {
    case FormatoExportacionDibujo::pdf:
        return {{u"Documento PDF"_s, {u"pdf"_s}}};
    case FormatoExportacionDibujo::jpg:
        return {{u"Imagen JPG"_s, {u"jpg"_s}}};
    case FormatoExportacionDibujo::veplano:
        return {{u"Plano de Vellisca Paint"_s, {u"veplano"_s}}};
    case FormatoExportacionDibujo::png:
        break;
    }
    return {{u"Imagen PNG"_s, {u"png"_s}}};
}

} // namespace

// What the worker and the window share. The window only reads the result once the worker has handed it over.
struct DialogoExportarDibujo::Trabajo {
    // Atomic because both threads touch it. The remaining fields are written only by the worker
    // before it posts alTerminar, and read by the window only after that.
    std::atomic<bool> parar{false};
    bool ok = false;
    bool cancelado = false;
    QString error;
    Json entrada; // the project file made, for a project destination
    QString ruta;
};

DialogoExportarDibujo::DialogoExportarDibujo(const Dibujo& dibujo, const QImage& referencia,
                                             std::function<void(const Dibujo&)> aplicar, QWidget* ventana)
    : Dialogo(u"Exportar dibujo"_s, ventana, 600)
    , dibujo_(dibujo)
    , referencia_(referencia)
    , aplicar_(std::move(aplicar))
{
    auto* filaFormatos = new QHBoxLayout;
    filaFormatos->setSpacing(4);
    formatos_ = new QButtonGroup(this);
    const std::pair<FormatoExportacionDibujo, QString> lista[] = {{FormatoExportacionDibujo::png, u"PNG"_s},
                                                            {FormatoExportacionDibujo::jpg, u"JPG"_s},
                                                            {FormatoExportacionDibujo::pdf, u"PDF"_s},
                                                            {FormatoExportacionDibujo::veplano, u"Proyecto editable (.veplano)"_s}};
    for (const auto& [formato, texto] : lista) {
        auto* b = new QPushButton(texto);
        b->setCheckable(true);
        b->setProperty("clase", "chip");
        // The button id is the enum's integer value, so idClicked can convert it straight back.
        formatos_->addButton(b, int(formato));
        filaFormatos->addWidget(b);
    }
    filaFormatos->addStretch(1);
    formatos_->button(int(FormatoExportacionDibujo::png))->setChecked(true);
    connect(formatos_, &QButtonGroup::idClicked, this, [this](int id) { elegirFormato(FormatoExportacionDibujo(id)); });
    contenido()->addLayout(filaFormatos);

    opcionesRaster_ = new QWidget;
    auto* raster = new QVBoxLayout(opcionesRaster_);
    raster->setContentsMargins(0, 0, 0, 0);
    auto* presets = new QHBoxLayout;
    auto* presentacion = new QPushButton(u"Imagen de presentación (con rótulo)"_s);
    auto* transparentePreset = new QPushButton(u"Fondo transparente"_s);
    presets->addWidget(presentacion);
    presets->addWidget(transparentePreset);
    presets->addStretch(1);
    raster->addLayout(presets);
    auto* filaResolucion = new QHBoxLayout;
    auto* etiqueta = new QLabel(u"Resolución"_s);
    resolucion_ = new QComboBox;
    resolucion_->setAccessibleName(u"Resolución"_s);
    auto* modelo = new QStandardItemModel(resolucion_);
    // Every offered resolution is listed. Those that cabeRaster rejects for this drawing are
    // disabled and marked as too large.
    for (const int ppp : resolucionesExportacion()) {
        const bool cabe = cabeRaster(dibujo_, ppp);
        auto* item = new QStandardItem(u"%1 ppp"_s.arg(ppp) + (cabe ? QString() : u" (demasiado grande)"_s));
        item->setData(ppp, Qt::UserRole);
        item->setEnabled(cabe);
        modelo->appendRow(item);
    }
    resolucion_->setModel(modelo);
    // The second resolution is preselected. If it does not fit, actualizar disables the action
    // button.
    resolucion_->setCurrentIndex(1);
    tamano_ = new QLabel;
    tamano_->setProperty("clase", "tenue");
    tamano_->setWordWrap(true);
    filaResolucion->addWidget(etiqueta);
    filaResolucion->addWidget(resolucion_);
    filaResolucion->addWidget(tamano_, 1);
    raster->addLayout(filaResolucion);
    transparente_ = new Interruptor(u"Fondo transparente (para Paneles, Photoshop o Illustrator)"_s,
                                    dibujo_.fondo == QLatin1String("transparente"));
    rotulo_ = new Interruptor(u"Añadir rótulo (nombre, escala y fecha)"_s);
    conReferencia_ = new Interruptor(u"Incluir la imagen de referencia"_s, true);
    // The reference switch is shown only when the drawing has a reference image.
    conReferencia_->setVisible(dibujo_.referencia.has_value());
    raster->addWidget(transparente_);
    raster->addWidget(rotulo_);
    raster->addWidget(conReferencia_);
    contenido()->addWidget(opcionesRaster_);
    // Presentation preset: PNG, 150 ppp when that value is offered, with a title block and an
    // opaque background.
    connect(presentacion, &QPushButton::clicked, this, [this] {
        elegirFormato(FormatoExportacionDibujo::png);
        elegirResolucion(150);
        rotulo_->setChecked(true);
        transparente_->setChecked(false);
    });
    connect(transparentePreset, &QPushButton::clicked, this, [this] {
        elegirFormato(FormatoExportacionDibujo::png);
        transparente_->setChecked(true);
        rotulo_->setChecked(false);
    });
    connect(resolucion_, &QComboBox::currentIndexChanged, this, &DialogoExportarDibujo::actualizar);

    notaPlano_ = new QLabel(u"Guarda el dibujo completo y editable (muros, aberturas, capas y la copia de la imagen de "
                            "referencia) para respaldarlo o abrirlo en otra computadora."_s);
    notaPlano_->setWordWrap(true);
    contenido()->addWidget(notaPlano_);

    auto* destinos = new QHBoxLayout;
    aArchivo_ = new QRadioButton(u"Guardar como archivo"_s);
    aProyecto_ = new QRadioButton(u"Guardar en un proyecto"_s);
    aArchivo_->setChecked(true);
    destinos->addWidget(aArchivo_);
    destinos->addWidget(aProyecto_);
    destinos->addStretch(1);
    contenido()->addLayout(destinos);
    // The drawing's own project is preselected when it has one.
    proyecto_ = new SelectorProyecto(dibujo_.proyectoId.isEmpty() ? std::nullopt : std::optional(dibujo_.proyectoId),
                                     u"Proyecto de destino"_s);
    contenido()->addWidget(proyecto_);
    connect(aProyecto_, &QRadioButton::toggled, this, &DialogoExportarDibujo::actualizar);
    connect(proyecto_, &SelectorProyecto::valorCambiado, this, &DialogoExportarDibujo::actualizar);

    nota_ = new QLabel(u"PDF e imágenes salen al tamaño real del papel: al imprimir al 100 % la escala 1:%1 se "
                       "conserva."_s.arg(formatearNumero(dibujo_.escala, 0)));
    nota_->setWordWrap(true);
    nota_->setProperty("clase", "tenue");
    contenido()->addWidget(nota_);
    progreso_ = new QLabel;
    progreso_->setObjectName(u"progresoExportacion"_s);
    progreso_->hide();
    contenido()->addWidget(progreso_);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    cerrar_ = new QPushButton(u"Cerrar"_s);
    cancelar_ = new QPushButton(u"Cancelar"_s);
    cancelar_->hide();
    accion_ = new QPushButton;
    accion_->setProperty("primario", true);
    botones->addWidget(cerrar_);
    botones->addWidget(cancelar_);
    botones->addWidget(accion_);
    contenido()->addLayout(botones);
    connect(cerrar_, &QPushButton::clicked, this, &Dialogo::cerrar);
    connect(cancelar_, &QPushButton::clicked, this, &DialogoExportarDibujo::cancelar);
    connect(accion_, &QPushButton::clicked, this, &DialogoExportarDibujo::exportar);
    actualizar();
}

DialogoExportarDibujo::~DialogoExportarDibujo()
{
    // The destructor raises the stop flag and then waits for the worker to reach a check. The
    // worker holds its own shared Trabajo and a QPointer, so anything it posts after this point
    // finds no dialog and does nothing.
    if (trabajo_)
        trabajo_->parar = true;
    if (hilo_.joinable())
        hilo_.join();
}

void DialogoExportarDibujo::elegirFormato(FormatoExportacionDibujo formato)
{
    formato_ = formato;
    // Keeps the chip group in step when the format is chosen from a preset rather than by a click.
    formatos_->button(int(formato))->setChecked(true);
    actualizar();
}

void DialogoExportarDibujo::elegirResolucion(int ppp)
{
    // Looks the value up in the item's UserRole data; a resolution that is not offered leaves the
    // current choice alone.
    const int i = resolucion_->findData(ppp, Qt::UserRole);
    if (i >= 0)
        resolucion_->setCurrentIndex(i);
}

void DialogoExportarDibujo::actualizar()
{
    const bool plano = formato_ == FormatoExportacionDibujo::veplano;
    opcionesRaster_->setVisible(!plano);
    notaPlano_->setVisible(plano);
    nota_->setVisible(!plano);
    transparente_->setVisible(formato_ == FormatoExportacionDibujo::png);
    const int ppp = resolucion_->currentData(Qt::UserRole).toInt();
    const bool cabe = cabeRaster(dibujo_, ppp);
    tamano_->setText(lineaTamanoExportacion(dibujo_, ppp));
    proyecto_->setVisible(aProyecto_->isChecked());
    const bool haciaProyecto = aProyecto_->isChecked();
    // A raster export into a project reads "Guardar", anything else reads "Exportar", and both
    // read "Generando…" while a job runs.
    accion_->setText(trabajando_ ? u"Generando…"_s
                                 : (!plano && haciaProyecto ? u"Guardar"_s : u"Exportar"_s));
    // Exporting needs an idle dialog, a size that fits (not required for .veplano), and a chosen
    // project when the project destination is selected.
    accion_->setEnabled(!trabajando_ && (plano || cabe) && (!haciaProyecto || proyecto_->valor().has_value()));
    for (QAbstractButton* b : formatos_->buttons())
        b->setEnabled(!trabajando_);
    opcionesRaster_->setEnabled(!trabajando_);
    aArchivo_->setEnabled(!trabajando_);
    aProyecto_->setEnabled(!trabajando_);
    proyecto_->setEnabled(!trabajando_);
    cerrar_->setVisible(!trabajando_);
    cancelar_->setVisible(trabajando_);
    progreso_->setVisible(trabajando_);
    // The dialog cannot be closed while a job runs.
    setCerrable(!trabajando_);
}

void DialogoExportarDibujo::exportar()
{
    // Ignores clicks while a job is already running.
    if (trabajando_)
        return;
    // .veplano runs synchronously on this thread and always goes through a save-file prompt; the
    // project radio button does not affect it.
    if (formato_ == FormatoExportacionDibujo::veplano) {
        exportarPlano();
        return;
    }
    const int ppp = resolucion_->currentData(Qt::UserRole).toInt();
    // Checks the fit again, since the action may be triggered without the button state being
    // current.
    if (!cabeRaster(dibujo_, ppp))
        return;
    PedidoExportacion pedido;
    pedido.dibujo = dibujo_;
    pedido.formato = formato_;
    pedido.ppp = ppp;
    pedido.transparente = formato_ == FormatoExportacionDibujo::png && transparente_->isChecked();
    pedido.rotulo = rotulo_->isChecked();
    // The reference goes in only if the drawing has one, the switch is on and the image actually
    // loaded.
    if (dibujo_.referencia && conReferencia_->isChecked() && !referencia_.isNull())
        pedido.referencia = referencia_;
    const QString nombre = nombreExportacion(dibujo_.nombre, formato_);
    if (aProyecto_->isChecked()) {
        const std::optional<QString> id = proyecto_->valor();
        // For a project, the suggested name stands in for the path; the worker keeps only its
        // file-name part for agregarArchivo. The project is checked before any work starts.
        intentar([&] {
            if (!id)
                throw Error(u"Elige un proyecto."_s);
            if (!leerProyecto(*id))
                throw Error(u"No se encontró el proyecto."_s);
            empezar(pedido, nombre, id);
        });
        return;
    }
    intentar([&] {
        const std::optional<QString> ruta = plataforma().elegirRutaGuardar(nombre, filtroDe(formato_));
        // If the user dismisses the save prompt, the result is empty and nothing starts.
        if (ruta)
            empezar(pedido, *ruta, std::nullopt);
    });
}

void DialogoExportarDibujo::exportarPlano()
{
    intentar([&] {
        std::optional<QByteArray> bytes;
        // The reference bytes are embedded only when its id is a content id readable from the file
        // store.
        if (dibujo_.referencia) {
            const QString id = dibujo_.referencia->archivoId();
            bytes = esIdContenido(id) ? almacenArchivos().leerContenido(id) : std::nullopt;
        }
        const auto ruta = plataforma().guardarArchivo(nombreExportacion(dibujo_.nombre, FormatoExportacionDibujo::veplano),
                                                      serializarPlano(dibujo_, bytes),
                                                      filtroDe(FormatoExportacionDibujo::veplano));
        if (ruta)
            avisar(u"Plano editable guardado (.veplano). Puedes abrirlo en otra computadora con «Importar»."_s);
    });
}

void DialogoExportarDibujo::empezar(const PedidoExportacion& pedido, const QString& ruta,
                                    const std::optional<QString>& proyectoId)
{
    // A previous, finished thread must be joined before hilo_ is reassigned, because assigning
    // over a joinable std::thread calls std::terminate.
    if (hilo_.joinable())
        hilo_.join();
    trabajando_ = true;
    progreso_->setText(textoFase(FaseExportacion::bandas));
    actualizar();
    auto trabajo = std::make_shared<Trabajo>();
    trabajo->ruta = ruta;
    trabajo_ = trabajo;
    // The QPointer lets posted callbacks detect that the dialog has been destroyed.
    QPointer<DialogoExportarDibujo> yo(this);
    // The request is captured by value and the destination reduced to a bool, so the worker never
    // reads the dialog's members.
    hilo_ = std::thread([pedido, ruta, haciaProyecto = proyectoId.has_value(), trabajo, yo] {
        QElapsedTimer reloj;
        reloj.start();
        // Starting at −60 lets the first report through at once: 0 − (−60) = 60 ≥ 60.
        qint64 ultimo = -intervaloAvanceMs;
        const AvisoExportacion aviso = [&](FaseExportacion fase, qint64 hecho, qint64 total) {
            // Reports false once a stop has been asked for, so the generator learns of it at its
            // next progress call.
            if (trabajo->parar)
                return false;
            if (reloj.elapsed() - ultimo >= intervaloAvanceMs) {
                ultimo = reloj.elapsed();
                QMetaObject::invokeMethod(
                    yo, [yo, trabajo, fase, hecho, total] {
                        // The lambda runs on the dialog's thread and drops progress if the dialog
                        // is gone or a newer job has replaced this one.
                        if (yo && yo->trabajo_ == trabajo)
                            yo->mostrarAvance(fase, hecho, total);
                    },
                    Qt::QueuedConnection);
            }
            return true;
        };
        try {
            const QByteArray bytes = generarExportacion(pedido, aviso);
            // A stop that arrives after rendering has finished still counts as a cancellation.
            if (trabajo->parar)
                throw OperacionCancelada();
            if (haciaProyecto) {
                trabajo->entrada = agregarArchivo(Plataforma::nombreDeRuta(ruta), bytes);
            } else {
                escribirArchivoAtomico(ruta, [&](QIODevice& destino) {
                    // Progress is reported before each piece. Example: a 2.5 MiB file is written
                    // as 1 MiB, 1 MiB and 0.5 MiB, reporting 0, 1 MiB and 2 MiB done.
                    for (qint64 i = 0; i < bytes.size(); i += piezaEscritura) {
                        avanzar([&](qint64 h, qint64 t) { return aviso(FaseExportacion::escritura, h, t); }, i,
                                bytes.size());
                        escribirTodo(destino, QByteArrayView(bytes).sliced(i, std::min<qint64>(piezaEscritura, bytes.size() - i)));
                    }
                });
            }
            trabajo->ok = true;
        } catch (const OperacionCancelada&) {
            trabajo->cancelado = true;
        } catch (const Error& error) {
            trabajo->error = error.mensaje();
        } catch (const std::bad_alloc&) {
            trabajo->error = u"No se pudo crear la imagen (puede ser demasiado grande para la memoria disponible)."_s;
        } catch (...) {
            trabajo->error = u"No se pudo generar la imagen (puede ser demasiado grande)."_s;
        }
        // Posted on every path, so the window always leaves the working state.
        QMetaObject::invokeMethod(
            yo, [yo, trabajo] {
                if (yo)
                    yo->alTerminar(trabajo);
            },
            Qt::QueuedConnection);
    });
}

void DialogoExportarDibujo::mostrarAvance(FaseExportacion fase, qint64 hecho, qint64 total)
{
    // Integer percentage, with 0 when the total is unknown. Example: 3 of 8 gives 37.
    const int porcentaje = total > 0 ? int(hecho * 100 / total) : 0;
    progreso_->setText(u"%1 %2 %"_s.arg(textoFase(fase)).arg(porcentaje));
}

void DialogoExportarDibujo::cancelar()
{
    // Only raises the flag and disables the button so it is not pressed twice; the job then ends
    // through alTerminar.
    if (trabajo_)
        trabajo_->parar = true;
    cancelar_->setEnabled(false);
}

void DialogoExportarDibujo::alTerminar(const std::shared_ptr<Trabajo>& trabajo)
{
    // Ignores a report from a job that is no longer the current one.
    if (trabajo != trabajo_)
        return;
    // The worker has already posted its last call, so this join returns promptly.
    if (hilo_.joinable())
        hilo_.join();
    trabajo_.reset();
    // The working state is cleared before actualizar, so the controls unlock.
    trabajando_ = false;
    cancelar_->setEnabled(true);
    actualizar();
    if (trabajo->cancelado) {
        emit terminado(false);
        return;
    }
    if (!trabajo->ok) {
        avisar(trabajo->error, TipoMensaje::error);
        emit terminado(false);
        return;
    }
    // For a file destination, the work ends once the bytes are written.
    if (!aProyecto_->isChecked()) {
        avisar(textoExportada(dibujo_, formato_));
        emit terminado(true);
        return;
    }
    const bool hecho = intentar([&] {
        const std::optional<QString> id = proyecto_->valor();
        const auto registro = id ? leerProyecto(*id) : std::nullopt;
        if (!registro)
            throw Error(u"No se encontró el proyecto."_s);
        Proyecto proyecto = Proyecto::desdeJson(registro->datos);
        const ArchivoProyecto archivo = ArchivoProyecto::desdeJson(trabajo->entrada);
        // The file entry is added at the front of the project's files and saved, unless an entry
        // with the same id is already there.
        const bool yaEsta = std::any_of(proyecto.archivos.begin(), proyecto.archivos.end(),
                                        [&](const ArchivoProyecto& a) { return a.id == archivo.id; });
        if (!yaEsta) {
            proyecto.archivos.insert(proyecto.archivos.begin(), archivo);
            guardarProyecto(*id, proyecto.aJson());
        }
        // If the drawing was not linked to that project yet, it is linked and handed back through
        // aplicar_, when that callback was given.
        if (dibujo_.proyectoId != *id) {
            dibujo_.proyectoId = *id;
            if (aplicar_)
                aplicar_(dibujo_);
        }
        avisar(u"Lámina guardada en «%1» (Imágenes y archivos)."_s.arg(nombreVisible(proyecto)));
    });
    // Reports whether the project step succeeded; intentar gives false when any of those steps
    // threw.
    emit terminado(hecho);
}

} // namespace vellisca
