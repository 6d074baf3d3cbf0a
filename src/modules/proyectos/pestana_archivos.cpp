/*
 * Runs the project's files tab: each copied file becomes a row with a thumbnail, its size and
 * date, and buttons to annotate it, save a copy or remove it. New files are copied in by a
 * background job. reconstruir rebuilds the rows from the project read through enlace_ and bumps
 * generacion_, so thumbnail replies meant for an older list are dropped. Images that need decoding
 * wait in porLeer_ and go to MiniaturasArchivos only while the tab is visible. Each change is
 * written through enlace_->cambiarProyecto with its second argument true, followed by reconstruir.
 */
#include "modules/proyectos/pestana_archivos.h"

#include "base/enrutador.h"
#include "base/fechas.h"
#include "base/listas_por_id.h"
#include "base/numeros.h"
#include "files/almacen_archivos.h"
#include "files/id_contenido.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "models/documento_paint.h"
#include "models/repositorio_proyectos.h"
#include "shell/anotar_archivo.h"
#include "shell/miniaturas_archivos.h"
#include "modules/proyectos/modelo/enlace_proyecto.h"
#include "modules/proyectos/piezas_proyecto.h"
#include "shell/aviso_flotante.h"
#include "shell/guardar_copia.h"
#include "shell/intentar.h"
#include "shell/preguntar.h"
#include "shell/trabajo_con_progreso.h"
#include "shell/vaciar_disposicion.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/colecciones.h"
#include "store/identificadores.h"
#include "store/recientes.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <cerrno>
#include <cmath>
#include <memory>

namespace vellisca {

using namespace piezasProyecto;

namespace {

// Side of the thumbnail box in logical pixels. The decoded side is this times the device pixel
// ratio, rounded up: 56 at a ratio of 1.5 asks for 84 pixels.
constexpr int ladoMiniatura = 56;

// Drawn at the box's own pixel ratio so the icon stays sharp on high-density screens.
QPixmap iconoArchivo(const QString& nombre, const QLabel* caja)
{
    return pixmapIcono(nombre, 26, EstiloIcono{Rol::texto3}, caja->devicePixelRatioF());
}

} // namespace

// Below 1048576 bytes the size is shown in whole KB, never less than 1: 300 bytes is 0.29 KB,
// which rounds to 0 and shows as "1 KB". From there on it is MB with one decimal, so 2621440 bytes
// gives 2.5.
QString PestanaArchivos::textoTamano(qint64 bytes)
{
    if (bytes < 1048576)
        return QStringLiteral("%1 KB").arg(std::max<qint64>(1, qint64(redondearA(double(bytes) / 1024, 0))));
    return formatearNumero(double(bytes) / 1048576, 1) + QStringLiteral(" MB");
}

// cancelado_ is shared with every thumbnail request this tab makes, so the flag outlives the tab.
PestanaArchivos::PestanaArchivos(EnlaceProyecto* enlace, QWidget* padre)
    : QWidget(padre), enlace_(enlace), cancelado_(std::make_shared<std::atomic<bool>>(false))
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(10);
    auto* fila = new QHBoxLayout;
    anadir_ = new QPushButton(iconoPrimario(QStringLiteral("upload")), QStringLiteral("Añadir imágenes o archivos"));
    anadir_->setObjectName(QStringLiteral("anadir-archivos"));
    anadir_->setProperty("primario", true);
    connect(anadir_, &QPushButton::clicked, this, &PestanaArchivos::anadir);
    fila->addWidget(anadir_);
    fila->addWidget(etiqueta(QStringLiteral("Se guarda una copia dentro de la aplicación; tus originales no se modifican.")), 1);
    columna->addLayout(fila);
    // lista_ holds only the file rows or the empty-list message. reconstruir empties and refills
    // it while the add row above stays.
    lista_ = new QVBoxLayout;
    lista_->setSpacing(0);
    columna->addLayout(lista_);
    columna->addStretch(1);
    // If the tab is not visible yet, no thumbnails are requested here; they wait for showEvent.
    reconstruir();
}

PestanaArchivos::~PestanaArchivos()
{
    // Thumbnails still waiting for the worker are not decoded for nobody.
    cancelado_->store(true);
}

// A non-image gets a PDF or generic icon. An image whose id is not a content id, or whose stored
// copy is gone, gets a text notice. A thumbnail already cached at this pixel side is used at once;
// anything else is queued for leerMiniaturas.
QLabel* PestanaArchivos::miniatura(const ArchivoProyecto& archivo)
{
    auto* caja = new QLabel;
    caja->setObjectName(QStringLiteral("miniatura"));
    caja->setProperty("clase", "miniatura");
    caja->setFixedSize(ladoMiniatura, ladoMiniatura);
    caja->setAlignment(Qt::AlignCenter);
    const QString& tipo = archivo.tipo;
    if (tipo != QLatin1String("imagen")) {
        caja->setPixmap(iconoArchivo(tipo == QLatin1String("pdf") ? QStringLiteral("file-text") : QStringLiteral("file"), caja));
        return caja;
    }
    const QString& id = archivo.id;
    const AlmacenArchivos archivos = almacenArchivos();
    if (!esIdContenido(id) || !archivos.existeContenido(id)) {
        caja->setText(QStringLiteral("Falta la copia"));
        caja->setWordWrap(true);
        return caja;
    }
    const qreal escala = caja->devicePixelRatioF();
    const int lado = int(std::ceil(ladoMiniatura * escala));
    if (const auto hecha = MiniaturasArchivos::instancia().guardada(id, lado)) {
        ponerMiniatura(caja, *hecha, escala);
        return caja;
    }
    // The picture icon until the worker has read the photo.
    caja->setPixmap(iconoArchivo(QStringLiteral("file-image"), caja));
    porLeer_.push_back({id, archivos.rutaContenido(id), lado, caja});
    return caja;
}

// A null image means decoding failed, so the picture icon stays. Only a decoded image sets the
// leida property.
void PestanaArchivos::ponerMiniatura(QLabel* caja, const QImage& imagen, qreal escala)
{
    if (imagen.isNull()) {
        caja->setPixmap(iconoArchivo(QStringLiteral("file-image"), caja));
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(imagen);
    // A pixmap of lado physical pixels shows at 56 logical pixels once its ratio is set.
    pixmap.setDevicePixelRatio(escala);
    caja->setPixmap(pixmap);
    caja->setProperty("leida", true);
}

void PestanaArchivos::leerMiniaturas()
{
    // Asked only while the tab is on screen: a project opened on another tab decodes nothing.
    if (!isVisible())
        return;
    // The generation is captured per batch. reconstruir increments generacion_, so a reply for a
    // row that is already gone compares unequal and is ignored.
    const int generacion = generacion_;
    for (const Pendiente& pendiente : porLeer_) {
        MiniaturasArchivos::instancia().pedir(
            pendiente.id, pendiente.ruta, pendiente.lado, this, cancelado_,
            [this, generacion, caja = pendiente.caja](const QImage& imagen) {
                // A list rebuilt meanwhile has its own requests.
                if (generacion != generacion_ || !caja)
                    return;
                ponerMiniatura(caja, imagen, caja->devicePixelRatioF());
            });
    }
    // Cleared once sent, so a later show does not ask for the same thumbnails again.
    porLeer_.clear();
}

void PestanaArchivos::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Later shows send only what a rebuild queued while the tab was hidden.
    leerMiniaturas();
}

void PestanaArchivos::reconstruir()
{
    // The generation changes and the queue empties before the old rows are deleted, so no pending
    // entry outlives its box.
    ++generacion_;
    porLeer_.clear();
    vaciarDisposicion(lista_);
    // A copy of the list, so building rows does not read the project while other code changes it.
    const std::vector<ArchivoProyecto> archivos = enlace_->proyecto().archivos;
    if (archivos.empty()) {
        lista_->addWidget(etiqueta(QStringLiteral("Añade fotos del terreno, referencias, croquis escaneados, planos en "
                                                  "PDF u otros archivos.")));
        return;
    }
    for (const ArchivoProyecto& archivo : archivos) {
        const QString id = archivo.id;
        const QString nombre = archivo.nombre;
        auto* fila = new QFrame;
        fila->setProperty("clase", "fila-lista");
        fila->setObjectName(QStringLiteral("archivo"));
        auto* disposicion = new QHBoxLayout(fila);
        disposicion->setContentsMargins(0, 8, 0, 8);
        disposicion->setSpacing(12);
        disposicion->addWidget(miniatura(archivo));
        auto* textos = new QVBoxLayout;
        textos->setSpacing(2);
        auto* titulo = new QLabel(nombre);
        titulo->setTextFormat(Qt::PlainText);
        titulo->setObjectName(QStringLiteral("nombre-archivo"));
        titulo->setToolTip(Qt::convertFromPlainText(nombre));
        titulo->setMinimumWidth(80);
        titulo->setProperty("clase", "titulo-tarea");
        textos->addWidget(titulo);
        textos->addWidget(etiqueta(textoTamano(archivo.tamano) + QStringLiteral(" · ") + formatearFecha(archivo.agregado)));
        disposicion->addLayout(textos, 1);
        const QString& tipo = archivo.tipo;
        // Only images and PDFs can be annotated; a PDF takes the separate page-choosing path in
        // anotar.
        if (tipo == QLatin1String("imagen") || tipo == QLatin1String("pdf")) {
            auto* anotarBoton = new QPushButton(icono(QStringLiteral("pen-tool"), Rol::texto2), QStringLiteral("Anotar"));
            anotarBoton->setToolTip(QStringLiteral("Crear un plano anotado en Vellisca Paint"));
            // Queued, so the slot runs after the click is over. quitar rebuilds the list and
            // deletes the very button that was clicked.
            connect(anotarBoton, &QPushButton::clicked, this, [this, id] { anotar(id); }, Qt::QueuedConnection);
            disposicion->addWidget(anotarBoton);
        }
        auto* copia = botonIcono(QStringLiteral("download"), QStringLiteral("Guardar una copia en tu equipo"));
        connect(copia, &QToolButton::clicked, this, [this, id] { guardarCopia(id); }, Qt::QueuedConnection);
        disposicion->addWidget(copia);
        auto* quitarBoton = botonIcono(QStringLiteral("x"), QStringLiteral("Quitar del proyecto"));
        connect(quitarBoton, &QToolButton::clicked, this, [this, id] { quitar(id); }, Qt::QueuedConnection);
        disposicion->addWidget(quitarBoton);
        lista_->addWidget(fila);
    }
    // Requests thumbnails for the new rows at once if the tab is on screen.
    leerMiniaturas();
}

void PestanaArchivos::anadir()
{
    QStringList rutas;
    if (!intentar([&] { rutas = plataforma().elegirRutas({}, true); }) || rutas.isEmpty())
        return;
    // Stays disabled until the finish callback, so two batches never run together.
    anadir_->setEnabled(false);
    struct Lote {
        std::vector<ArchivoProyecto> entradas;
        QStringList fallos;
    };
    // The worker fills the batch and the finish callback reads it; the shared pointer keeps it
    // alive between the two.
    auto lote = std::make_shared<Lote>();
    // Each file is read and hashed on the worker: a 200 MB scan must not freeze the window.
    TrabajoConProgreso::iniciar(
        this, QStringLiteral("Añadiendo archivos…"),
        [rutas, lote](const Progreso& progreso) {
            // Progress is reported before each file, and a false answer throws to cancel. Files
            // copied before that remain in lote->entradas and are still added by the finish
            // callback.
            for (qsizetype i = 0; i < rutas.size(); ++i) {
                if (!progreso(i, rutas.size()))
                    throw OperacionCancelada();
                // A failing file only records its message; the loop goes on with the next path.
                try {
                    lote->entradas.push_back(
                        ArchivoProyecto::desdeJson(agregarArchivo(rutas[i], Plataforma::nombreDeRuta(rutas[i]))));
                } catch (const Error& error) {
                    lote->fallos.append(error.mensaje());
                }
            }
        },
        [this, lote](const TrabajoConProgreso::Resultado& resultado) {
            anadir_->setEnabled(true);
            // A job failure other than cancelling is listed after the messages for each file.
            if (!resultado.ok && !resultado.cancelado)
                lote->fallos.append(resultado.error);
            int nuevos = 0;
            // Without a document behind the link, the copied entries are not merged into the
            // project.
            if (enlace_->doc()) {
                Proyecto proyecto = enlace_->proyecto();
                // anteponerNuevos returns how many entries it added. When it adds none and the job
                // was not cancelled, the user is told the files were already in the project.
                nuevos = anteponerNuevos(proyecto.archivos, lote->entradas);
                if (nuevos > 0) {
                    enlace_->cambiarProyecto(proyecto, true);
                    reconstruir();
                }
            }
            // Any failure message wins over the success count, so a partly failed batch reports
            // only its errors.
            if (!lote->fallos.isEmpty())
                avisar(lote->fallos.join(QLatin1Char(' ')), TipoMensaje::error);
            else if (nuevos == 1)
                avisar(QStringLiteral("1 archivo añadido (se guardó una copia)."));
            else if (nuevos > 1)
                avisar(QStringLiteral("%1 archivos añadidos (se guardó una copia).").arg(nuevos));
            else if (!resultado.cancelado)
                avisar(QStringLiteral("Esos archivos ya estaban en el proyecto."));
        });
}

void PestanaArchivos::anotar(const QString& id)
{
    Proyecto proyecto = enlace_->proyecto();
    const ArchivoProyecto* archivo = buscarPorId(proyecto.archivos, id);
    const QString nombre = archivo ? archivo->nombre : QString();
    if (archivo && archivo->tipo == QLatin1String("pdf")) {
        // A PDF needs its page chosen (over this screen) and rendered: Paint makes the plan.
        intentar([&] {
            // An empty result means no plan was made, and nothing is linked.
            const std::optional<QString> planoId = anotarArchivo(this, id, nombre);
            if (!planoId)
                return;
            // The project is read again after the dialog instead of reusing the copy taken before
            // it.
            Proyecto actual = enlace_->proyecto();
            ponerPrimero(actual.planos, *planoId);
            enlace_->cambiarProyecto(actual, true);
            avisar(QStringLiteral("Plano creado en Vellisca Paint y vinculado al proyecto."));
            irA(QStringLiteral("paint"), QStringLiteral("doc"), *planoId);
        });
        return;
    }
    intentar([&] {
        const AlmacenArchivos archivos = almacenArchivos();
        if (!esIdContenido(id) || !archivos.existeContenido(id))
            throw Error(QStringLiteral("Falta la copia del archivo en la carpeta de datos."));
        QImageReader lector(archivos.rutaContenido(id));
        // Only the size is asked for here. An invalid or empty size counts as an unreadable image.
        const QSize tamano = lector.size();
        if (!tamano.isValid() || tamano.isEmpty())
            throw Error(QStringLiteral("No se pudo leer la imagen «%1».").arg(nombre));
        FondoPlano fondo;
        fondo.archivoId = id;
        fondo.nombreOriginal = nombre;
        const PlanoAnotado plano = PlanoAnotado::nuevo(nombre, tamano.width(), tamano.height(), fondo);
        // The plan is saved under a fresh "paint-" id before it is linked to the project. It is
        // then listed as recent, put first among the plans, saved at once, and the view moves to
        // Paint.
        const QString planoId = nuevoIdAlmacen(QStringLiteral("paint-"));
        almacen().guardar(colecciones::paint, planoId, plano.aJson());
        registrarReciente({nombre, QStringLiteral("paint"), QStringLiteral("doc"), planoId, QStringLiteral("imagen")});
        ponerPrimero(proyecto.planos, planoId);
        enlace_->cambiarProyecto(proyecto, true);
        avisar(QStringLiteral("Plano creado en Vellisca Paint y vinculado al proyecto."));
        irA(QStringLiteral("paint"), QStringLiteral("doc"), planoId);
    });
}

void PestanaArchivos::guardarCopia(const QString& id)
{
    const std::vector<ArchivoProyecto> lista = enlace_->proyecto().archivos;
    const ArchivoProyecto* archivo = buscarPorId(lista, id);
    const QString nombre = archivo ? archivo->nombre : QString();
    QString origen;
    std::optional<QString> destino;
    // intentar returns false when the lambda throws; destino stays empty when the save dialog is
    // dismissed.
    const bool elegido = intentar([&] {
        const AlmacenArchivos archivos = almacenArchivos();
        if (!esIdContenido(id) || !archivos.existeContenido(id))
            throw Error(QStringLiteral("Falta la copia del archivo en la carpeta de datos."));
        origen = archivos.rutaContenido(id);
        destino = plataforma().elegirRutaGuardar(Plataforma::nombreDeRuta(nombre), {});
    });
    if (!elegido || !destino)
        return;
    guardarCopiaConProgreso(this, origen, *destino);
}

void PestanaArchivos::quitar(const QString& id)
{
    Proyecto proyecto = enlace_->proyecto();
    const ArchivoProyecto* archivo = buscarPorId(proyecto.archivos, id);
    const QString nombre = archivo ? archivo->nombre : QString();
    // If the id no longer matches a file, the name is empty but the question is still asked.
    if (!preguntar(QStringLiteral("¿Quitar «%1» del proyecto? Tu archivo original no se toca.").arg(nombre), this))
        return;
    quitarPorId(proyecto.archivos, id);
    // Saved at once, then rebuilt so the removed row disappears.
    enlace_->cambiarProyecto(proyecto, true);
    reconstruir();
}

} // namespace vellisca
