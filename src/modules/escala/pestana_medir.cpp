/*
 * Lets the user open a plan image, calibrate it against a known length and then take distance,
 * polyline and area measurements on it. Opening a file or a route id runs reading and decoding on
 * a worker thread through ejecutar, and the result comes back to mostrarPlano. That method binds a
 * DocumentoEnlazado to the content id, hands the plan to sesion_ and puts the picture on the
 * Lienzo. From then on the session reports every change through alCambiarPlano, which writes the
 * plan as JSON to the link and rebuilds the tool buttons, the side panel and the canvas. The
 * counter solicitud_ discards answers from loads that a later one has replaced. An
 * application-wide event filter turns Escape, Enter and Backspace into measure commands and keeps
 * the page height matched to the window.
 */
#include "modules/escala/pestana_medir.h"

#include "base/enrutador.h"
#include "base/error.h"
#include "base/fallo_sistema.h"
#include "base/json_externo.h"
#include "base/numeros.h"
#include "files/almacen_archivos.h"
#include "files/decodificar_imagen.h"
#include "files/id_contenido.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "files/tipo_archivo.h"
#include "models/unidades.h"
#include "modules/escala/modelo/plano_medido.h"
#include "modules/escala/piezas_escala.h"
#include "modules/escala/superposicion_medidas.h"
#include "shell/aviso.h"
#include "shell/aviso_flotante.h"
#include "shell/boton_icono.h"
#include "shell/campo_seleccion.h"
#include "shell/cuadro_formula.h"
#include "shell/dialogo.h"
#include "shell/dialogo_medida_conocida.h"
#include "shell/disposicion_flujo.h"
#include "shell/iconos.h"
#include "shell/lienzo.h"
#include "shell/preguntar.h"
#include "shell/tarjeta.h"
#include "shell/vaciar_disposicion.h"
#include "shell/vacio.h"
#include "store/documento_enlazado.h"
#include "store/recientes.h"

#include <QApplication>
#include <QFile>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <cerrno>

namespace vellisca {

using namespace Qt::StringLiterals;

namespace {

// Shown whenever a stored plan cannot be reached: a route id that is not a content id, missing
// content or record, or a worker that cannot read the stored bytes.
const QString noEncontrado = u"No se encontró el plano guardado. Vuelve a abrir la imagen."_s;

// The final return covers a value outside the listed cases, which the switch alone would leave
// without a result.
QString iconoHerramienta(HerramientaMedir herramienta)
{
    switch (herramienta) {
    case HerramientaMedir::mano: return u"hand"_s;
    case HerramientaMedir::calibrar: return u"crosshair"_s;
    case HerramientaMedir::comprobar: return u"check-check"_s;
    case HerramientaMedir::distancia: return u"ruler-dimension-line"_s;
    case HerramientaMedir::polilinea: return u"spline"_s;
    case HerramientaMedir::area: return u"pentagon"_s;
    }
    return u"crosshair"_s;
}

// Same pattern as iconoHerramienta: an out-of-range level falls back to an info notice.
TipoAviso tipoAvisoDe(NivelCalibracion nivel)
{
    switch (nivel) {
    case NivelCalibracion::ok: return TipoAviso::ok;
    case NivelCalibracion::info: return TipoAviso::info;
    case NivelCalibracion::advertencia: return TipoAviso::advertencia;
    case NivelCalibracion::error: return TipoAviso::error;
    }
    return TipoAviso::info;
}

// Walks up the parent chain, so a key pressed in any widget nested inside a Dialogo is left to
// that dialog; a null widget gives false.
bool dentroDeDialogo(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<const Dialogo*>(w))
            return true;
    return false;
}

// The icon is set only when a name is given; the tool and panel buttons all pass through here so
// they get an object name.
QPushButton* boton(const QString& texto, const QString& nombre, const QString& icono = {})
{
    auto* b = new QPushButton(texto);
    b->setObjectName(nombre);
    if (!icono.isEmpty())
        b->setIcon(vellisca::icono(icono));
    return b;
}

} // namespace

// Order matters: crearPlano creates fila_, which is hidden right after, and mostrarId runs last
// because it may call fijarOcupado and cerrarPlano, which need abrir_, lienzo_ and vacio_ to
// exist.
PestanaMedir::PestanaMedir(const QString& id, QWidget* padre) : QWidget(padre)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    // One of the two shows; the hidden one takes no room, so the empty state is not as tall as the canvas.
    vacio_ = crearVacio();
    columna->addWidget(vacio_);
    columna->addWidget(crearPlano());
    columna->addStretch(1);
    fila_->hide();
    // Hooked up before any plan opens, so every change the session makes reaches the store and the
    // panel.
    sesion_.alCambiarPlano = [this] { alCambiarPlano(); };
    // Escape, Enter and Backspace act on the measure wherever the focus is in the window, outside text fields.
    qApp->installEventFilter(this);
    mostrarId(id);
}

PestanaMedir::~PestanaMedir()
{
    qApp->removeEventFilter(this);
    // Leaving the tab inside the wait after a change: it goes to the plan it was made for.
    guardarYa();
}

// abrir_ is created here, and fijarOcupado relies on it from its first call, including a failing
// mostrarId in the constructor.
QWidget* PestanaMedir::crearVacio()
{
    auto* vacio = new Vacio(u"image-plus"_s, u"Abre la imagen de un plano para calibrarla y medir sobre ella."_s);
    vacio->setObjectName(u"vacioMedir"_s);
    auto* formatos = parrafo(u"Formatos: PNG, JPG, WEBP, GIF y BMP. Se guarda una copia; el archivo original no se modifica."_s,
                             u"tenue"_s);
    formatos->setAlignment(Qt::AlignCenter);
    vacio->contenido()->addWidget(formatos);
    abrir_ = boton(u"Abrir imagen"_s, u"abrirImagen"_s);
    abrir_->setIcon(iconoPrimario(u"upload"_s));
    abrir_->setProperty("primario", true);
    connect(abrir_, &QPushButton::clicked, this, &PestanaMedir::abrirImagen);
    vacio->contenido()->addWidget(abrir_, 0, Qt::AlignHCenter);
    auto* nota = new Aviso(TipoAviso::info,
                           u"Una imagen no tiene escala por sí misma: primero hay que <b>calibrarla</b> con una dimensión "
                           "conocida. La escala del dibujo (1:100) y el tamaño de impresión son cosas distintas; aquí solo "
                           "importa la relación entre píxeles y metros reales."_s);
    nota->setFormatoTexto(Qt::RichText);
    nota->setMaximumWidth(640);
    // Centred by stretches rather than by alignment, which would give the wrapped text its one-line height.
    auto* filaNota = new QHBoxLayout;
    filaNota->addStretch(1);
    filaNota->addWidget(nota, 100);
    filaNota->addStretch(1);
    vacio->contenido()->addLayout(filaNota);
    return vacio;
}

// Builds the canvas card with its tool and view buttons, and a fixed-width scrollable side panel
// of three cards whose content layouts (imagen_, calibracion_, mediciones_) actualizarPanel
// empties and refills.
QWidget* PestanaMedir::crearPlano()
{
    fila_ = new QWidget;
    auto* fila = new QHBoxLayout(fila_);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(16);

    auto* tarjeta = new Tarjeta;
    tarjeta->contenido()->setSpacing(8);
    // The tools wrap onto a second row in a narrow window rather than widen the page.
    auto* filaBarra = new QWidget;
    auto* barra = new DisposicionFlujo(filaBarra, 4, 4);
    for (const DatosHerramienta& datos : herramientasMedir()) {
        auto* b = boton(datos.titulo, u"herramienta-"_s + datos.id, iconoHerramienta(datos.herramienta));
        b->setProperty("clase", "herramienta");
        b->setCheckable(true);
        // Reachable by Tab only, so a click on a tool does not move keyboard focus onto the
        // button.
        b->setFocusPolicy(Qt::TabFocus);
        // Copied for the capture; botones_ is what actualizarHerramientas and botonHerramienta
        // later read.
        const HerramientaMedir herramienta = datos.herramienta;
        connect(b, &QPushButton::clicked, this, [this, herramienta] { elegirHerramienta(herramienta); });
        botones_[herramienta] = b;
        barra->addWidget(b);
    }
    struct BotonVista {
        QString titulo;
        QString icono;
        QString nombre;
        std::function<void()> accion;
    };
    // The zoom steps are 1.25 and 1/1.25, so one Acercar followed by one Alejar returns to the
    // same zoom.
    const std::vector<BotonVista> vistas = {
        {u"Alejar"_s, u"zoom-out"_s, u"alejar"_s, [this] { lienzo_->zoomRelativo(1 / 1.25); }},
        {u"Acercar"_s, u"zoom-in"_s, u"acercar"_s, [this] { lienzo_->zoomRelativo(1.25); }},
        {u"Ajustar a la ventana"_s, u"scan"_s, u"ajustar"_s, [this] { lienzo_->ajustar(); }},
    };
    for (const BotonVista& v : vistas) {
        auto* b = new BotonIcono;
        b->setObjectName(v.nombre);
        b->setIcono(v.icono);
        b->setToolTip(v.titulo);
        b->setAccessibleName(v.titulo);
        connect(b, &QAbstractButton::clicked, this, v.accion);
        barra->addWidget(b);
    }
    tarjeta->contenido()->addWidget(filaBarra);

    lienzo_ = new Lienzo;
    lienzo_->setObjectName(u"lienzoMedir"_s);
    lienzo_->setMinimumSize(200, 200);
    // The overlay is painted from the session's current state on every repaint, with the current
    // zoom passed along.
    lienzo_->setDibujar([this](QPainter& pintor, const Vista& vista) { pintarSuperposicion(pintor, sesion_, vista.zoom); });
    lienzo_->setOnAbajo([this](const PunteroLienzo& puntero) {
        // When the pointer carries no original event, Shift counts as not held.
        const bool mayus = puntero.original && puntero.original->modifiers().testFlag(Qt::ShiftModifier);
        // A click may yield an error, a pending reference or both; tratarResultado turns them into
        // a message or the known-length dialog.
        tratarResultado(sesion_.clic(puntero.p, mayus, lienzo_->vista().zoom));
        lienzo_->redibujar();
    });
    lienzo_->setOnMover([this](const PunteroLienzo& puntero) {
        const bool mayus = puntero.original && puntero.original->modifiers().testFlag(Qt::ShiftModifier);
        sesion_.mover(puntero.p, mayus);
        lienzo_->redibujar();
    });
    tarjeta->contenido()->addWidget(lienzo_, 1);
    ayuda_ = parrafo({}, u"tenue"_s);
    ayuda_->setObjectName(u"ayudaHerramienta"_s);
    tarjeta->contenido()->addWidget(ayuda_);
    fila->addWidget(tarjeta, 1);

    // The panel keeps a fixed width with vertical scrolling only; the plan name in actualizarPanel
    // is elided to fit inside that width.
    auto* desplazable = new QScrollArea;
    desplazable->setObjectName(u"panelMedir"_s);
    desplazable->setFixedWidth(anchoPanel);
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* panel = new QWidget;
    auto* columna = new QVBoxLayout(panel);
    columna->setContentsMargins(0, 0, 4, 0);
    columna->setSpacing(12);
    auto* tarjetaImagen = new Tarjeta;
    tarjetaImagen->setObjectName(u"tarjetaImagen"_s);
    imagen_ = tarjetaImagen->contenido();
    auto* tarjetaCalibracion = new Tarjeta(u"Calibración"_s);
    tarjetaCalibracion->setObjectName(u"tarjetaCalibracion"_s);
    calibracion_ = tarjetaCalibracion->contenido();
    // The count in the title is rewritten by actualizarPanel on each rebuild.
    tarjetaMediciones_ = new Tarjeta(u"Mediciones (0)"_s);
    tarjetaMediciones_->setObjectName(u"tarjetaMediciones"_s);
    mediciones_ = tarjetaMediciones_->contenido();
    columna->addWidget(tarjetaImagen);
    columna->addWidget(tarjetaCalibracion);
    columna->addWidget(tarjetaMediciones_);
    columna->addStretch(1);
    desplazable->setWidget(panel);
    fila->addWidget(desplazable);
    return fila_;
}

QPushButton* PestanaMedir::botonHerramienta(HerramientaMedir herramienta) const
{
    const auto it = botones_.find(herramienta);
    return it == botones_.end() ? nullptr : it->second;
}

// Ignored while a load is running. Only the first chosen path is used, an empty list means the
// picker was cancelled, and a picker failure becomes an error message.
void PestanaMedir::abrirImagen()
{
    if (ocupado_)
        return;
    QStringList rutas;
    try {
        // PDF is offered in the picker only so it can be turned away below with a pointer to where
        // it can be measured.
        rutas = plataforma().elegirRutas({{u"Imágenes"_s, extensionesImagen}, {u"PDF"_s, {u"pdf"_s}}}, false);
    } catch (const Error& error) {
        avisar(error.mensaje(), TipoMensaje::error);
        return;
    }
    if (rutas.isEmpty())
        return;
    const QString ruta = rutas.front();
    const QString nombre = Plataforma::nombreDeRuta(ruta);
    const QString tipo = tipoArchivo(nombre);
    if (tipo == u"pdf"_s) {
        avisar(u"Para medir sobre un PDF, ábrelo en Vellisca Paint (permite elegir la página y calibrarla)."_s,
               TipoMensaje::error);
        return;
    }
    // Anything tipoArchivo does not class as an image, judged by the file name, is refused before
    // any reading.
    if (tipo != u"imagen"_s) {
        avisar(u"El formato de «%1» no es compatible. Usa PNG, JPG, WEBP, GIF o BMP."_s.arg(recortarCita(nombre)),
               TipoMensaje::error);
        return;
    }
    // Copied into the worker lambda, so the background thread uses its own store handle rather
    // than the tab.
    AlmacenArchivos almacen = almacenArchivos();
    ejecutar(
        [ruta, nombre, almacen] {
            QFile archivo(ruta);
            // Errors thrown in the worker are caught by ejecutar's wrapper and come back as
            // Abierta::error, which mostrarPlano reports.
            if (!archivo.open(QIODevice::ReadOnly))
                throw Error(u"No se pudo leer el archivo «%1»: %2"_s.arg(
                    recortarCita(nombre), fallo_sistema::desdeDispositivo(archivo, errno, AccesoArchivo::lectura)));
            const QByteArray bytes = archivo.readAll();
            // readAll can stop short on a read error, so the device state is checked before the
            // bytes are used.
            if (archivo.error() != QFileDevice::NoError)
                throw Error(u"No se pudo leer el archivo «%1»: %2"_s.arg(
                    recortarCita(nombre), fallo_sistema::desdeDispositivo(archivo, errno, AccesoArchivo::lectura)));
            // Decoded before anything is stored: a picture that cannot be shown leaves nothing behind.
            Abierta abierta;
            abierta.imagen = PinturaLienzo::prepararImagen(decodificarImagen(bytes));
            // The id is derived from the bytes; mostrarPlano then looks for an existing record
            // under that id, which is how a re-opened file recovers its calibration and
            // measurements.
            abierta.id = idContenido(bytes);
            abierta.nombre = nombre;
            almacen.guardarContenido(abierta.id, bytes);
            return abierta;
        },
        [this](const Abierta& abierta) { mostrarPlano(abierta, true); });
}

// An empty id or the id already shown does nothing, so navigating to the plan just opened does not
// reload it.
void PestanaMedir::mostrarId(const QString& id)
{
    if (id.isEmpty() || id == id_)
        return;
    // Route ids come from recents, favourites and backups: only a content id may name a stored file.
    if (!esIdContenido(id)) {
        // Bumping the request number drops any load still in flight before the plan is closed and
        // busy is cleared.
        ++solicitud_;
        fijarOcupado(false);
        cerrarPlano();
        avisar(noEncontrado, TipoMensaje::error);
        return;
    }
    AlmacenArchivos almacen = almacenArchivos();
    bool encontrado = false;
    try {
        // Checked on the calling thread: both the stored picture and its record must exist. Unlike
        // opening a file, a route id with no record is not treated as a new plan. A store
        // exception only shows its message and leaves the current plan as it is.
        encontrado = almacen.existeContenido(id) && repositorioPlanosMedidos().leer(id).has_value();
    } catch (const std::exception& error) {
        avisar(QString::fromUtf8(error.what()), TipoMensaje::error);
        return;
    }
    if (!encontrado) {
        ++solicitud_;
        fijarOcupado(false);
        cerrarPlano();
        avisar(noEncontrado, TipoMensaje::error);
        return;
    }
    // The worker rereads the stored bytes; no name is set here because the saved record supplies
    // it.
    ejecutar(
        [id, almacen] {
            const auto bytes = almacen.leerContenido(id);
            if (!bytes)
                throw Error(noEncontrado);
            Abierta abierta;
            abierta.imagen = PinturaLienzo::prepararImagen(decodificarImagen(*bytes));
            abierta.id = id;
            return abierta;
        },
        [this](const Abierta& abierta) { mostrarPlano(abierta, false); });
}

// Each call takes a new request number. Only the watcher whose number is still current applies its
// result; older ones just delete themselves.
void PestanaMedir::ejecutar(std::function<Abierta()> trabajo, std::function<void(const Abierta&)> alTerminar)
{
    const int solicitud = ++solicitud_;
    fijarOcupado(true);
    // Parented to the tab and released with deleteLater once finished, whether or not its result
    // is used.
    auto* vigilante = new QFutureWatcher<Abierta>(this);
    connect(vigilante, &QFutureWatcherBase::finished, this, [=, this] {
        vigilante->deleteLater();
        // A later open or route id has taken over: this answer is no longer wanted.
        if (solicitud != solicitud_)
            return;
        // A stale answer returns before this line, so the busy state set by the newer request
        // stays in place.
        fijarOcupado(false);
        alTerminar(vigilante->result());
    });
    // The wrapper never lets an exception escape the thread: any failure becomes an Abierta with
    // only the error message filled and the other fields empty.
    vigilante->setFuture(QtConcurrent::run([trabajo = std::move(trabajo)] {
        try {
            return trabajo();
        } catch (const Error& error) {
            return Abierta{{}, {}, {}, error.mensaje()};
        } catch (const std::exception& error) {
            return Abierta{{}, {}, {}, QString::fromUtf8(error.what())};
        }
    }));
}

// otra_ exists only after actualizarPanel has built the panel, and each rebuild reads ocupado_
// again to set its state.
void PestanaMedir::fijarOcupado(bool ocupado)
{
    ocupado_ = ocupado;
    abrir_->setText(ocupado ? u"Abriendo…"_s : u"Abrir imagen"_s);
    abrir_->setEnabled(!ocupado);
    if (otra_)
        otra_->setEnabled(!ocupado);
}

// On a worker error the current plan stays on screen and only the message is shown.
void PestanaMedir::mostrarPlano(const Abierta& abierta, bool desdeArchivo)
{
    if (!abierta.error.isEmpty()) {
        avisar(abierta.error, TipoMensaje::error);
        return;
    }
    // The plan shown so far is written now, under its own id, before another takes its place.
    enlace_.reset();
    auto enlace = std::make_unique<DocumentoEnlazado>(repositorioPlanosMedidos(), abierta.id);
    enlace->setEsperaMs(esperaGuardadoMs);
    if (!enlace->leido()) {
        avisar(enlace->errorLectura(), TipoMensaje::error);
        return;
    }
    const auto& guardado = enlace->doc();
    // From a route id a missing record closes the plan; from a file it means a new plan, named
    // after the file.
    if (!guardado && !desdeArchivo) {
        cerrarPlano();
        avisar(noEncontrado, TipoMensaje::error);
        return;
    }
    PlanoMedido plano;
    if (guardado)
        plano = leerPlanoMedido(*guardado);
    else
        plano.nombre = abierta.nombre;
    // The picture itself says how large it is, whatever the record claims.
    plano.ancho = abierta.imagen.width();
    plano.alto = abierta.imagen.height();
    // A recovery is announced only for a file open whose saved record already held a calibration.
    const bool recuperado = desdeArchivo && guardado && plano.calibracion;

    // The tab's state switches only after the link has read its record and every check has passed.
    id_ = abierta.id;
    enlace_ = std::move(enlace);
    sesion_.abrir(std::move(plano));
    lienzo_->setImagen(abierta.imagen);
    lienzo_->setTamanoPagina(abierta.imagen.width(), abierta.imagen.height());
    mostrarPagina(true);
    actualizarAltura();
    actualizarHerramientas();
    actualizarPanel();
    // Written once shown, even unchanged: a repaired or new record reaches the store.
    enlace_->cambiar(planoMedidoAJson(sesion_.plano()));
    if (recuperado)
        avisar(u"Este plano ya estaba calibrado: se recuperó su calibración y sus mediciones."_s);
    // Only a fresh file open is added to recents and moves the route to the new id; mostrarId then
    // sees an id equal to id_ and returns without reloading.
    if (desdeArchivo) {
        registrarReciente({abierta.nombre, u"escala"_s, u"medir"_s, id_, u"imagen"_s});
        irA(u"escala"_s, u"medir"_s, id_);
    }
}

// Clearing id_ lets mostrarId open the same id again later; the canvas is emptied and the empty
// state is shown.
void PestanaMedir::cerrarPlano()
{
    enlace_.reset();
    id_.clear();
    sesion_.cerrar();
    lienzo_->setImagen({});
    mostrarPagina(false);
}

void PestanaMedir::mostrarPagina(bool plano)
{
    vacio_->setVisible(!plano);
    fila_->setVisible(plano);
}

// Forces any write still waiting in the link; without a link there is nothing to write.
void PestanaMedir::guardarYa()
{
    if (enlace_)
        enlace_->guardarYa();
}

// Called by the session on every plan change. The JSON goes to the link only while both a link and
// a plan exist, and the link applies the wait set in mostrarPlano before writing.
void PestanaMedir::alCambiarPlano()
{
    if (enlace_ && sesion_.hayPlano())
        enlace_->cambiar(planoMedidoAJson(sesion_.plano()));
    actualizarHerramientas();
    actualizarPanel();
    lienzo_->redibujar();
}

void PestanaMedir::elegirHerramienta(HerramientaMedir herramienta)
{
    sesion_.elegir(herramienta);
    actualizarHerramientas();
    lienzo_->redibujar();
}

// Tools the session reports as unavailable are disabled with a tooltip asking to calibrate first;
// the checked button always mirrors the session's tool, and the canvas pans by hand only for mano.
void PestanaMedir::actualizarHerramientas()
{
    for (const auto& [herramienta, b] : botones_) {
        const bool disponible = sesion_.disponible(herramienta);
        b->setEnabled(disponible);
        b->setChecked(herramienta == sesion_.herramienta());
        b->setToolTip(disponible ? datosHerramienta(herramienta).ayuda : u"Primero calibra la imagen"_s);
    }
    ayuda_->setText(datosHerramienta(sesion_.herramienta()).ayuda);
    lienzo_->setModoMano(sesion_.herramienta() == HerramientaMedir::mano);
}

// Rebuilds all three cards from the plan each time, so the widgets made here, such as otra_ and
// the unit selector, are new on every call and their connections go with the old ones.
void PestanaMedir::actualizarPanel()
{
    if (!sesion_.hayPlano())
        return;
    const PlanoMedido& plano = sesion_.plano();

    vaciarDisposicion(imagen_);
    auto* filaNombre = new QHBoxLayout;
    auto* nombre = new QLabel;
    nombre->setObjectName(u"nombrePlano"_s);
    nombre->setTextFormat(Qt::PlainText);
    nombre->setToolTip(plano.nombre);
    nombre->setStyleSheet(u"font-weight: 600;"_s);
    // Plain text, so a name containing markup is shown literally; the middle is elided so both
    // ends stay readable, and the full name is in the tooltip.
    nombre->setText(nombre->fontMetrics().elidedText(plano.nombre, Qt::ElideMiddle, anchoPanel - 130));
    filaNombre->addWidget(nombre, 1);
    otra_ = boton(u"Otra"_s, u"otraImagen"_s);
    otra_->setProperty("clase", "pequeno");
    otra_->setEnabled(!ocupado_);
    connect(otra_, &QPushButton::clicked, this, &PestanaMedir::abrirImagen);
    filaNombre->addWidget(otra_);
    imagen_->addLayout(filaNombre);
    auto* tamano = parrafo(u"%1 × %2 px"_s.arg(plano.ancho).arg(plano.alto), u"tenue"_s);
    tamano->setObjectName(u"tamanoPlano"_s);
    imagen_->addWidget(tamano);
    // The warning depends on the larger side: 1200 × 800 px shows none, while 900 × 700 px shows
    // it because 900 is below 1000.
    if (std::max(plano.ancho, plano.alto) < 1000)
        imagen_->addWidget(new Aviso(TipoAviso::advertencia,
                                     u"Imagen de baja resolución: cada clic tiene un error grande. Usa un escaneo de mayor "
                                     "calidad si es posible."_s));

    vaciarDisposicion(calibracion_);
    const EvaluacionCalibracion evaluacion = sesion_.evaluacion();
    // All evaluation messages go into one notice, separated by blank lines, with its colour taken
    // from the evaluation level.
    auto* estado = new Aviso(tipoAvisoDe(evaluacion.nivel), evaluacion.mensajes.join(u"\n\n"_s));
    estado->setObjectName(u"estadoCalibracion"_s);
    calibracion_->addWidget(estado);
    if (plano.calibracion) {
        const Calibracion& c = *plano.calibracion;
        // The ratio is shown with four decimals and the reference length with three, alongside the
        // unit the reference was entered in.
        auto* formula = new CuadroFormula(QStringList{
            u"1 px = %1 mm reales"_s.arg(formatearNumero(c.mmPorPx, 4)),
            u"Referencia: %1 %2"_s.arg(formatearNumero(c.referencia.longitud, 3), c.referencia.unidad)});
        formula->setObjectName(u"formulaCalibracion"_s);
        calibracion_->addWidget(formula);
    }
    auto* acciones = new QHBoxLayout;
    if (plano.calibracion) {
        auto* recalibrar = boton(u"Recalibrar"_s, u"recalibrar"_s);
        recalibrar->setProperty("clase", "pequeno");
        connect(recalibrar, &QPushButton::clicked, this, [this] { elegirHerramienta(HerramientaMedir::calibrar); });
        acciones->addWidget(recalibrar);
        // Removing the check reference is offered only when the calibration has one.
        if (plano.calibracion->comprobacion) {
            auto* quitar = boton(u"Quitar comprobación"_s, u"quitarComprobacion"_s);
            quitar->setProperty("clase", "pequeno");
            connect(quitar, &QPushButton::clicked, this, [this] { sesion_.quitarComprobacion(); });
            acciones->addWidget(quitar);
        }
    }
    acciones->addStretch(1);
    calibracion_->addLayout(acciones);
    calibracion_->addWidget(parrafo(u"Las fotos tomadas en ángulo tienen perspectiva: sus medidas no son fiables aunque la "
                                    "calibración coincida. Usa escaneos o exportaciones del plano."_s,
                                    u"tenue"_s));

    vaciarDisposicion(mediciones_);
    tarjetaMediciones_->setTitulo(u"Mediciones (%1)"_s.arg(plano.mediciones.size()));
    auto* unidad = selectorUnidad(scaleUnits(), sesion_.unidad(), u"Unidad de los resultados"_s);
    unidad->setObjectName(u"unidadResultados"_s);
    // A new unit is stored in the session, then the panel is rebuilt and the canvas redrawn so
    // both show results in that unit.
    connect(unidad, &CampoSeleccion::valorCambiado, this, [this](const QString& valor) {
        sesion_.setUnidad(valor);
        actualizarPanel();
        lienzo_->redibujar();
    });
    mediciones_->addWidget(unidad);
    // An error level only marks measures as unreliable when a calibration exists; without one, the
    // error just reflects an uncalibrated image.
    const bool noFiable = evaluacion.nivel == NivelCalibracion::error && plano.calibracion;
    if (noFiable && !plano.mediciones.empty()) {
        auto* alerta = new Aviso(TipoAviso::error,
                                 u"La calibración no es fiable: estas medidas no deben usarse hasta corregirla."_s);
        alerta->setObjectName(u"medidasNoFiables"_s);
        mediciones_->addWidget(alerta);
    }
    if (plano.mediciones.empty()) {
        // With no measurements the hint depends on calibration, and the method stops before the
        // list and its buttons.
        auto* vacio = parrafo(plano.calibracion ? u"Usa Distancia, Longitud o Área para medir."_s
                                                : u"Calibra la imagen para poder medir."_s,
                              u"tenue"_s);
        vacio->setObjectName(u"sinMediciones"_s);
        mediciones_->addWidget(vacio);
        return;
    }
    // The same font serves every value; when the calibration is unreliable it is struck out and
    // each value also gets the error class and a tooltip.
    QFont mono(u"DejaVu Sans Mono"_s);
    mono.setStyleHint(QFont::Monospace);
    mono.setBold(true);
    mono.setStrikeOut(noFiable);
    // Rows are numbered from 1 in list order.
    int numero = 0;
    for (const Medicion& medicion : plano.mediciones) {
        auto* linea = new QHBoxLayout;
        linea->addWidget(parrafo(QString::number(++numero), u"tenue"_s));
        linea->addWidget(parrafo(nombreTipoMedicion(medicion.tipo)));
        auto* valor = new QLabel(textoMedicion(plano.calibracion, medicion, sesion_.unidad()));
        valor->setObjectName(u"valorMedicion"_s);
        valor->setFont(mono);
        if (noFiable) {
            valor->setProperty("clase", "texto-error");
            valor->setToolTip(u"Medida no fiable"_s);
        }
        linea->addWidget(valor, 1, Qt::AlignRight);
        auto* eliminar = new BotonIcono;
        eliminar->setIcono(u"trash-2"_s);
        eliminar->setToolTip(u"Eliminar"_s);
        eliminar->setAccessibleName(u"Eliminar"_s);
        // The measurement id is copied, and deletion goes by id, since the plan's list changes
        // once anything is removed.
        const QString id = medicion.id;
        connect(eliminar, &QAbstractButton::clicked, this, [this, id] { sesion_.eliminar(id); });
        linea->addWidget(eliminar);
        mediciones_->addLayout(linea);
    }
    auto* finales = new QHBoxLayout;
    auto* deshacer = boton(u"Deshacer última"_s, u"deshacerUltima"_s);
    deshacer->setProperty("clase", "pequeno");
    connect(deshacer, &QPushButton::clicked, this, [this] { sesion_.deshacerUltima(); });
    auto* borrar = boton(u"Borrar todas"_s, u"borrarTodas"_s);
    borrar->setProperty("clase", "pequeno");
    connect(borrar, &QPushButton::clicked, this, [this] {
        // Everything is cleared only after the user confirms.
        if (preguntar(u"¿Borrar todas las mediciones de este plano?"_s, this))
            sesion_.borrarTodas();
    });
    finales->addWidget(deshacer);
    finales->addWidget(borrar);
    finales->addStretch(1);
    mediciones_->addLayout(finales);
}

// One result may carry both an error and a pending reference; each is handled in turn.
void PestanaMedir::tratarResultado(const ResultadoMedir& resultado)
{
    if (!resultado.error.isEmpty())
        avisar(resultado.error, TipoMensaje::error);
    if (resultado.referencia)
        pedirReferencia(*resultado.referencia);
}

// The dialog is remembered in dialogo_ so eventFilter leaves keys alone while it is visible. The
// lambda copies pendiente, so accepting later applies to the click that opened the dialog; an
// Error from the session becomes a message.
void PestanaMedir::pedirReferencia(const ReferenciaPendiente& pendiente)
{
    auto* dialogo = referenceDialog(
        window(), pendiente.comprobacion ? TipoReferencia::comprobacion : TipoReferencia::referencia, pendiente.pixeles);
    dialogo_ = dialogo;
    connect(dialogo, &DialogoMedidaConocida::aceptado, this, [this, pendiente](double longitud, const QString& unidad) {
        try {
            sesion_.aceptarReferencia(pendiente, longitud, unidad);
            avisar(pendiente.comprobacion ? u"Referencia de comprobación añadida."_s
                                          : u"Imagen calibrada. La calibración se guarda automáticamente."_s);
        } catch (const Error& error) {
            avisar(error.mensaje(), TipoMensaje::error);
        }
    });
}

// Returns true only when the key was used, so Escape and Enter with nothing in progress, or
// Backspace with no point to remove, pass on to the rest of the window.
bool PestanaMedir::teclado(int tecla)
{
    switch (tecla) {
    case Qt::Key_Escape:
        if (sesion_.enCurso().empty())
            return false;
        sesion_.descartar();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (sesion_.enCurso().empty())
            return false;
        tratarResultado(sesion_.terminar());
        break;
    case Qt::Key_Backspace:
        if (!sesion_.quitarUltimoPunto())
            return false;
        break;
    default:
        return false;
    }
    lienzo_->redibujar();
    return true;
}

// Watches resizes of its own window to keep the page height in step, even while hidden. Keys are
// taken only while the tab is visible, a plan is open and no known-length dialog is showing.
bool PestanaMedir::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::Resize && objeto == window()) {
        actualizarAltura();
        return false;
    }
    if (evento->type() != QEvent::KeyPress || !isVisible() || !sesion_.hayPlano() ||
        (dialogo_ && dialogo_->isVisible()))
        return false;
    auto* widget = qobject_cast<QWidget*>(objeto);
    QWidget* foco = QApplication::focusWidget();
    // Seen once, when the key reaches the widget with the focus (or the window, when nothing has it).
    if (!widget || widget->window() != window() || widget != (foco ? foco : window()))
        return false;
    // Text fields keep Backspace and Enter for editing, and dialogs keep their own keys.
    if (esCampoDeTexto(foco) || dentroDeDialogo(foco))
        return false;
    return teclado(static_cast<QKeyEvent*>(evento)->key());
}

// The page is sized against the window's current height each time the tab appears.
void PestanaMedir::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    actualizarAltura();
}

void PestanaMedir::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    // A hidden tab counts as left: what waits is written now.
    guardarYa();
}

// The row height follows the window: a window 900 px tall with a margin of 200 gives 700 px,
// unless altoMinimo is larger, in which case that minimum is used.
void PestanaMedir::actualizarAltura()
{
    if (fila_ && window())
        fila_->setFixedHeight(std::max(altoMinimo, window()->height() - margenVentana));
}

} // namespace vellisca
