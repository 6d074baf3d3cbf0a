/*
 * Builds the home dashboard. A welcome card holds the date, greeting, reminder chip, search and
 * shortcuts, followed by a grid of quick-access buttons. Below them come three summary cards, a
 * row with recent files and Vellisca resources, and the online card. cargar reads the summary on a
 * worker thread, and mostrarResumen fills the cards through the llenar methods, each of which
 * empties its card first. adaptarAncho regrids the buttons and cards whenever the window width
 * changes their column count, and an event filter on the window and on the greeting follows
 * resizes.
 */
#include "modules/inicio/pantalla_inicio.h"

#include "base/ajustes.h"
#include "base/enrutador.h"
#include "base/fechas.h"
#include "files/plataforma_actual.h"
#include "models/enlaces_vellisca.h"
#include "models/tarea.h"
#include "shell/buscador.h"
#include "shell/disposicion_flujo.h"
#include "shell/enlace_con_aviso.h"
#include "shell/enlaces_web.h"
#include "shell/figura_mascota.h"
#include "shell/grupos_recursos.h"
#include "shell/icono_vista.h"
#include "shell/iconos.h"
#include "shell/logotipo.h"
#include "shell/recordatorios_vivos.h"
#include "shell/redes_sociales.h"
#include "shell/saludo_mascota.h"
#include "shell/tarjeta.h"
#include "shell/vaciar_disposicion.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/colecciones.h"

#include <QEvent>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace vellisca {

using namespace Qt::StringLiterals;

namespace {

// Below this the greeting's bubble goes above the mascot instead of beside it, so the card keeps to the page.
constexpr int anchoSaludoAlLado = 1300;
// From this window width on, the three summary cards sit side by side.
constexpr int anchoTresTarjetas = 1300;
// Up to this window width the quick-access grid has two columns, and above it four.
constexpr int anchoDosColumnas = 1200;

// A plain-text, word-wrapped label; the optional clase is set as a property for styling.
QLabel* etiqueta(const QString& texto, const QString& clase = {}, QWidget* padre = nullptr)
{
    auto* l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    if (!clase.isEmpty())
        l->setProperty("clase", clase);
    return l;
}

// A badge label with no parent; it takes one when it is added to a layout.
QLabel* insignia(const QString& texto, const char* tono)
{
    auto* l = new QLabel(texto);
    l->setProperty("clase", "insignia");
    l->setProperty("tono", tono);
    return l;
}

// The route is captured by value, and the button is the connection's context, so the callback goes
// away with the button.
QPushButton* enlaceInterno(const QString& texto, const Ruta& ruta)
{
    auto* b = new QPushButton(texto);
    b->setProperty("clase", "enlace");
    b->setCursor(Qt::PointingHandCursor);
    QObject::connect(b, &QPushButton::clicked, b, [ruta] { irA(ruta.modulo, ruta.sub, ruta.id); });
    return b;
}

QPushButton* accionTarjeta(const QString& texto, const QString& modulo)
{
    auto* b = new QPushButton(texto);
    b->setProperty("clase", "pequeno");
    QObject::connect(b, &QPushButton::clicked, b, [modulo] { irA(modulo); });
    return b;
}

// Callers fetch this row's layout with a static_cast to QHBoxLayout, which depends on the layout
// created here.
QWidget* fila(QWidget* padre = nullptr)
{
    auto* w = new QWidget(padre);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 2, 0, 2);
    l->setSpacing(8);
    return w;
}

// Any type not in the table gets the generic file icon.
QString iconoReciente(const QString& tipo)
{
    static const std::pair<const char*, const char*> tabla[] = {
        {"proyecto", "folder-kanban"}, {"plano", "pen-tool"}, {"imagen", "file-image"}, {"pdf", "file-text"},
        {"esquema", "building-complex"}, {"norma", "book-open"}, {"panel", "layout-template"},
    };
    for (const auto& [clave, icono] : tabla)
        if (tipo == QLatin1String(clave))
            return QString::fromLatin1(icono);
    return u"file"_s;
}

// A missing key or a value that is not a string gives an empty QString rather than throwing.
QString texto(const nlohmann::ordered_json& datos, const char* clave)
{
    const auto it = datos.find(clave);
    return it != datos.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Moves the pieces into a grid with the given number of columns; they are removed first so each is
// added only once.
void colocarEn(QGridLayout* rejilla, const std::vector<QWidget*>& piezas, int columnas)
{
    for (QWidget* w : piezas)
        rejilla->removeWidget(w);
    // The stretch is cleared on every column the grid has had, so a previous wider layout leaves
    // no stretched empty columns.
    for (int c = 0; c < rejilla->columnCount(); ++c)
        rejilla->setColumnStretch(c, 0);
    for (size_t i = 0; i < piezas.size(); ++i) {
        // A short last row: its last piece takes the rest of the row, so no hole is left.
        const int columna = int(i) % columnas;
        const bool ultima = i + 1 == piezas.size();
        rejilla->addWidget(piezas[i], int(i) / columnas, columna, 1, ultima ? columnas - columna : 1);
    }
    for (int c = 0; c < columnas; ++c)
        rejilla->setColumnStretch(c, 1);
}

} // namespace

// Example: a 1024 px window gives 2 columns, and a 1280 px window gives 4.
int PantallaInicio::columnasAccesos(int anchoVentana)
{
    // The window is never narrower than 1024 px, so the narrower layouts have no use.
    return anchoVentana <= anchoDosColumnas ? 2 : 4;
}

PantallaInicio::PantallaInicio(QWidget* padre) : PantallaModulo(padre)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(22);
    // crearBienvenida must run first, because it creates the greeting, the reminder chip and the
    // mascot that mostrarRecordatorios uses below.
    columna->addWidget(crearBienvenida());
    columna->addWidget(crearAccesos());

    auto* resumen = new QWidget(this);
    rejillaResumen_ = new QGridLayout(resumen);
    rejillaResumen_->setContentsMargins(0, 0, 0, 0);
    rejillaResumen_->setSpacing(16);
    // The cards get a parent here, but they enter the grid only when adaptarAncho calls colocarEn.
    proyectos_ = new Tarjeta(u"Proyectos recientes"_s, u"folder-kanban"_s, resumen);
    proyectos_->setObjectName(u"tarjetaProyectos"_s);
    proyectos_->agregarAccion(accionTarjeta(u"Todos"_s, u"proyectos"_s));
    proximas_ = new Tarjeta(u"Próximas entregas"_s, u"calendar-clock"_s, resumen);
    proximas_->setObjectName(u"tarjetaProximas"_s);
    proximas_->agregarAccion(accionTarjeta(u"Calendario"_s, u"calendario"_s));
    tareas_ = new Tarjeta(u"Tareas pendientes"_s, u"list-checks"_s, resumen);
    tareas_->setObjectName(u"tarjetaTareas"_s);
    tareas_->agregarAccion(accionTarjeta(u"Planificador"_s, u"planificador"_s));
    columna->addWidget(resumen);

    auto* segunda = new QWidget(this);
    rejillaSegunda_ = new QGridLayout(segunda);
    rejillaSegunda_->setContentsMargins(0, 0, 0, 0);
    rejillaSegunda_->setSpacing(16);
    // Like the summary cards, these two are placed in their grid only by adaptarAncho.
    recientes_ = new Tarjeta(u"Últimos archivos utilizados"_s, u"file-image"_s, segunda);
    recientes_->setObjectName(u"tarjetaRecientes"_s);
    recursos_ = new Tarjeta(u"Recursos de Vellisca"_s, u"library"_s, segunda);
    recursos_->setObjectName(u"tarjetaRecursos"_s);
    recursos_->agregarAccion(accionTarjeta(u"Biblioteca"_s, u"biblioteca"_s));
    recursos_->contenido()->addWidget(
        etiqueta(u"Bloques, texturas, plantillas, programaciones, paneles y cursos de la web de Vellisca."_s, u"descripcion"_s));
    auto* chips = new QWidget(recursos_);
    auto* flujoChips = new DisposicionFlujo(chips, 8, 8);
    flujoChips->setContentsMargins(0, 4, 0, 0);
    for (const GrupoRecursos& grupo : tablaEnlaces().recursos) {
        auto* chip = new QPushButton(chips);
        chip->setProperty("clase", "boton-web");
        chip->setCursor(Qt::PointingHandCursor);
        chip->setObjectName(u"grupo-"_s + grupo.id);
        chip->setAccessibleName(grupo.titulo);
        auto* dentro = new QHBoxLayout(chip);
        dentro->setContentsMargins(10, 6, 10, 6);
        QLabel* titulo = etiqueta(grupo.titulo, u"titulo-boton-web"_s, chip);
        titulo->setWordWrap(false);
        dentro->addWidget(titulo, 1);
        if (const QString texto = insigniaTipoRecurso(grupo.tipo); !texto.isEmpty())
            dentro->addWidget(insignia(texto, tonoInsigniaRecurso(grupo.tipo)));
        // The children ignore the mouse, so a click anywhere on the chip reaches the button.
        for (QWidget* hijo : chip->findChildren<QWidget*>())
            hijo->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The chip's size is taken from its inner layout, since the button's own hint does not
        // count the labels inside it.
        chip->setMinimumSize(dentro->sizeHint());
        // A group with a single link opens that address directly; any other group opens the
        // library's web tab.
        if (grupo.enlaces.size() == 1) {
            const QString direccion = grupo.enlaces.front().url;
            chip->setToolTip(direccion);
            connect(chip, &QPushButton::clicked, chip, [direccion] { abrirEnlaceConAviso(plataforma(), direccion); });
        } else {
            chip->setToolTip(u"Ver en la biblioteca"_s);
            connect(chip, &QPushButton::clicked, chip, [] { irA(u"biblioteca"_s, u"web"_s); });
        }
        flujoChips->addWidget(chip);
    }
    recursos_->contenido()->addWidget(chips);
    recursos_->contenido()->addStretch(1);
    columna->addWidget(segunda);
    columna->addWidget(crearOnline());
    columna->addStretch(1);

    connect(&RecordatoriosVivos::instancia(), &RecordatoriosVivos::cambiados, this, &PantallaInicio::mostrarRecordatorios);
    // A change of name in the settings updates the greeting at once.
    connect(&Ajustes::instancia(), &Ajustes::cambiados, this, [this] {
        saludoTexto_->setText(saludoDelDia(QTime::currentTime(), Ajustes::instancia().nombre()));
    });
    // First fill of the reminder chip and the mascot.
    mostrarRecordatorios();
    // While shown, a change elsewhere (an import, another window) is read again; hidden, the frame asks on return.
    if (hayAlmacen())
        connect(&almacen(), &Almacen::coleccionCambiada, this, [this](const QString& coleccion) {
            if (isVisible() && dependeDe(coleccion))
                QTimer::singleShot(0, this, &PantallaInicio::cargar);
        });
    // Starts the first asynchronous load; the cards are filled when it finishes.
    cargar();
}

QWidget* PantallaInicio::crearBienvenida()
{
    auto* tarjeta = new Tarjeta({}, {}, this);
    tarjeta->setObjectName(u"tarjetaBienvenida"_s);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(20);
    auto* izquierda = new QVBoxLayout;
    izquierda->setSpacing(8);
    // The date is computed once, when the screen is built.
    auto* fecha = etiqueta(fechaConDiaSemana(QDate::currentDate()), u"tenue"_s);
    fecha->setObjectName(u"fechaInicio"_s);
    izquierda->addWidget(fecha);
    saludoTexto_ = etiqueta(saludoDelDia(QTime::currentTime(), Ajustes::instancia().nombre()), u"titulo-pantalla"_s);
    saludoTexto_->setObjectName(u"saludoInicio"_s);
    // The filter follows this label's resizes so the reminder chip can be shortened again to its
    // width.
    saludoTexto_->installEventFilter(this);
    izquierda->addWidget(saludoTexto_);
    izquierda->addWidget(etiqueta(u"¿En qué vas a trabajar hoy?"_s, u"descripcion"_s));

    recordatorios_ = new QPushButton(icono(u"bell"_s, Rol::amarilloTexto), {}, tarjeta);
    recordatorios_->setObjectName(u"botonRecordatorios"_s);
    recordatorios_->setProperty("clase", "chip");
    recordatorios_->setCursor(Qt::PointingHandCursor);
    // A long sentence is shortened to the column instead of widening the card; the whole of it is the tooltip.
    recordatorios_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(recordatorios_, &QPushButton::clicked, this, [] {
        // Opens the route of the first reminder; with none, the click does nothing.
        const auto& lista = RecordatoriosVivos::instancia().lista();
        if (!lista.empty())
            irA(lista.front().ruta.modulo, lista.front().ruta.sub, lista.front().ruta.id);
    });
    izquierda->addWidget(recordatorios_, 0, Qt::AlignLeft);

    auto* buscador = new Buscador(Buscador::Tamano::grande, tarjeta);
    buscador->setObjectName(u"buscadorInicio"_s);
    izquierda->addWidget(buscador);

    // The buttons wrap rather than widen the card in a small window.
    auto* filaBotones = new QWidget(tarjeta);
    auto* botones = new DisposicionFlujo(filaBotones, 8, 8);
    botones->setContentsMargins(0, 0, 0, 0);
    // Builds a shortcut button that is styled as primary when asked; the route is captured by
    // value for its click.
    const auto boton = [&](const QString& texto, const QString& icono_, bool primario, Ruta ruta) {
        auto* b = new QPushButton(primario ? iconoPrimario(icono_) : icono(icono_, Rol::texto2), texto, tarjeta);
        if (primario)
            b->setProperty("primario", true);
        connect(b, &QPushButton::clicked, b, [ruta] { irA(ruta.modulo, ruta.sub, ruta.id); });
        botones->addWidget(b);
    };
    boton(u"Nuevo proyecto"_s, u"plus"_s, true, Ruta{u"proyectos"_s, u"nuevo"_s, {}});
    boton(u"Calcular una escala"_s, u"ruler"_s, false, Ruta{u"escala"_s, u"calculadora"_s, {}});
    boton(u"Anotar un plano"_s, u"pen-tool"_s, false, Ruta{u"paint"_s, {}, {}});
    izquierda->addWidget(filaBotones);
    izquierda->addStretch(1);
    fila->addLayout(izquierda, 1);

    // The mascot starts with the current reminders; mostrarRecordatorios passes it later changes.
    saludo_ = new SaludoMascota(RecordatoriosVivos::instancia().lista(), tarjeta);
    fila->addWidget(saludo_, 0, Qt::AlignBottom);
    tarjeta->contenido()->addLayout(fila);
    return tarjeta;
}

QWidget* PantallaInicio::crearAccesos()
{
    auto* bloque = new QWidget(this);
    auto* columna = new QVBoxLayout(bloque);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(10);
    columna->addWidget(etiqueta(u"Accesos rápidos"_s, u"subtitulo"_s));
    auto* rejilla = new QWidget(bloque);
    rejillaAccesos_ = new QGridLayout(rejilla);
    rejillaAccesos_->setContentsMargins(0, 0, 0, 0);
    rejillaAccesos_->setSpacing(10);
    for (const AccesoRapido& acceso : accesosRapidos()) {
        auto* b = new QPushButton(rejilla);
        b->setProperty("clase", "boton-web");
        b->setCursor(Qt::PointingHandCursor);
        b->setAccessibleName(acceso.titulo);
        b->setObjectName(u"acceso-"_s + acceso.modulo + (acceso.sub.isEmpty() ? QString() : u"-"_s + acceso.sub));
        auto* dentro = new QHBoxLayout(b);
        dentro->setContentsMargins(12, 10, 12, 10);
        dentro->setSpacing(10);
        dentro->addWidget(new IconoVista(acceso.icono, 22, {}, b));
        auto* textos = new QVBoxLayout;
        textos->setSpacing(1);
        // One line each, so every button of the grid has the same height.
        for (auto [texto, clase] : {std::pair{acceso.titulo, u"titulo-boton-web"_s}, {acceso.detalle, u"detalle-boton-web"_s}}) {
            QLabel* l = etiqueta(texto, clase, b);
            l->setWordWrap(false);
            textos->addWidget(l);
        }
        dentro->addLayout(textos, 1);
        for (QWidget* hijo : b->findChildren<QWidget*>())
            hijo->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The height comes from the inner layout, so every button in the grid matches.
        b->setFixedHeight(dentro->sizeHint().height());
        connect(b, &QPushButton::clicked, b, [modulo = acceso.modulo, sub = acceso.sub] { irA(modulo, sub); });
        // The buttons are gathered here without being placed; colocarEn puts them into
        // rejillaAccesos_.
        accesos_.push_back(b);
    }
    columna->addWidget(rejilla);
    return bloque;
}

QWidget* PantallaInicio::crearOnline()
{
    auto* tarjeta = new Tarjeta({}, {}, this);
    tarjeta->setObjectName(u"tarjetaEnLinea"_s);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(24);
    auto* marca = new QVBoxLayout;
    marca->setSpacing(8);
    marca->addWidget(new Logotipo(46, false, tarjeta), 0, Qt::AlignLeft);
    marca->addWidget(etiqueta(u"Arquitectura · Diseño · Construcción"_s, u"tenue"_s));
    marca->addWidget(new FiguraMascota(u"letrero"_s, 170, tarjeta), 0, Qt::AlignLeft);
    marca->addStretch(1);
    fila->addLayout(marca);

    auto* derecha = new QVBoxLayout;
    derecha->setSpacing(10);
    auto* cabeza = new QHBoxLayout;
    cabeza->setSpacing(8);
    cabeza->addWidget(new IconoVista(u"globe"_s, 20, {}, tarjeta));
    cabeza->addWidget(etiqueta(u"Vellisca en línea"_s, u"subtitulo"_s), 1);
    derecha->addLayout(cabeza);
    derecha->addWidget(etiqueta(u"Recursos, cursos y proyectos de la web oficial. Se abren en tu navegador."_s, u"descripcion"_s));
    derecha->addWidget(new EnlacesWeb(3, false, false, tarjeta));
    auto* pie = new QVBoxLayout;
    pie->setSpacing(8);
    auto* redes = new QHBoxLayout;
    redes->setSpacing(12);
    redes->addWidget(etiqueta(u"Síguenos"_s, u"etiqueta-campo"_s));
    redes->addWidget(new RedesSociales(38, RedesSociales::Fondo::oscuro, tarjeta));
    redes->addStretch(1);
    pie->addLayout(redes);
    pie->addWidget(etiqueta(u"Sin conexión a internet, el resto de la aplicación funciona igual."_s, u"tenue"_s));
    auto* franja = new QFrame(tarjeta);
    franja->setObjectName(u"pieEnLinea"_s);
    // A style sheet local to this frame draws the dark band and the light text on it.
    franja->setStyleSheet(u"QFrame#pieEnLinea { background: #181818; border-radius: 12px; }"
                          " QFrame#pieEnLinea QLabel { color: #e8e8e8; background: transparent; }"_s);
    franja->setLayout(pie);
    pie->setContentsMargins(14, 10, 14, 10);
    derecha->addWidget(franja);
    fila->addLayout(derecha, 1);
    tarjeta->contenido()->addLayout(fila);
    return tarjeta;
}

bool PantallaInicio::dependeDe(const QString& coleccion) const
{
    // Only these collections feed the summary; a change in any other is ignored by the
    // store-change handler.
    return coleccion == colecciones::proyectos || coleccion == colecciones::tareas ||
           coleccion == colecciones::eventos || coleccion == colecciones::recientes;
}

bool PantallaInicio::ponerseAlDia()
{
    // Returns as soon as the load has started; the cards change later, when the read finishes.
    cargar();
    return true;
}

void PantallaInicio::cargar()
{
    // Each call takes a new generation number, and only the latest one's result is shown. Example:
    // if loads 5 and 6 start and 5 finishes last, its result is dropped.
    const quint64 mia = ++generacion_;
    // The watcher is owned by the screen and deleted after its finished handler runs.
    auto* vigilante = new QFutureWatcher<std::optional<ResumenInicio>>(this);
    connect(vigilante, &QFutureWatcherBase::finished, this, [this, vigilante, mia] {
        vigilante->deleteLater();
        // A later read overtakes this one; a failed read keeps what is shown.
        if (mia != generacion_ || !vigilante->result())
            return;
        mostrarResumen(*vigilante->result());
    });
    // Today's date is taken on the GUI thread before the read runs on a pool thread. Exceptions
    // become nullopt so none escapes the worker.
    vigilante->setFuture(QtConcurrent::run([dia = hoy()]() -> std::optional<ResumenInicio> {
        try {
            return leerResumenInicio(dia);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }));
}

void PantallaInicio::mostrarResumen(const ResumenInicio& resumen)
{
    llenarProyectos(resumen);
    llenarProximas(resumen);
    llenarTareas(resumen);
    llenarRecientes(resumen);
    // Cards of a row share its height; their lists start at the top.
    for (Tarjeta* t : {proyectos_, proximas_, tareas_, recientes_})
        t->contenido()->addStretch(1);
    cargado_ = true;
    // The grids are laid out once the cards have their content.
    adaptarAncho();
}

void PantallaInicio::llenarProyectos(const ResumenInicio& resumen)
{
    QVBoxLayout* c = proyectos_->contenido();
    vaciarDisposicion(c);
    if (resumen.proyectos.empty()) {
        c->addWidget(etiqueta(u"Aún no tienes proyectos. Los que crees en «Mis proyectos» aparecerán aquí."_s, u"tenue"_s));
        return;
    }
    for (const RegistroAlmacenado& p : resumen.proyectos) {
        QWidget* f = fila(proyectos_);
        auto* l = static_cast<QHBoxLayout*>(f->layout());
        QString nombre = texto(p.datos, "nombre");
        // A blank or whitespace-only name is shown as "Proyecto sin nombre".
        if (nombre.trimmed().isEmpty())
            nombre = u"Proyecto sin nombre"_s;
        auto* enlace = enlaceInterno(nombre, Ruta{u"proyectos"_s, u"p"_s, p.id});
        l->addWidget(enlace, 1, Qt::AlignLeft);
        // A delivery badge appears only when the date can be read.
        if (const QString entrega = fechaCorta(texto(p.datos, "entrega")); !entrega.isEmpty())
            l->addWidget(insignia(u"Entrega "_s + entrega, "marca"));
        c->addWidget(f);
    }
}

void PantallaInicio::llenarProximas(const ResumenInicio& resumen)
{
    QVBoxLayout* c = proximas_->contenido();
    vaciarDisposicion(c);
    if (resumen.proximas.empty()) {
        c->addWidget(etiqueta(u"No hay entregas ni eventos próximos."_s, u"tenue"_s));
        return;
    }
    for (const ElementoAgenda& e : resumen.proximas) {
        QWidget* f = fila(proximas_);
        auto* l = static_cast<QHBoxLayout*>(f->layout());
        l->addWidget(insignia(fechaCorta(e.fecha), "neutro"), 0, Qt::AlignVCenter);
        auto* b = new QPushButton(f);
        b->setProperty("clase", "enlace");
        b->setCursor(Qt::PointingHandCursor);
        // The time in bold before the title, kept together with a no-break space.
        auto* titulo = new QLabel(f);
        titulo->setTextFormat(Qt::RichText);
        titulo->setWordWrap(true);
        titulo->setText((e.hora.isEmpty() ? QString() : u"<b>%1</b>\u00a0"_s.arg(e.hora.toHtmlEscaped())) +
                        e.titulo.toHtmlEscaped());
        // The label lets clicks through to the button around it.
        titulo->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* dentro = new QHBoxLayout(b);
        dentro->setContentsMargins(0, 0, 0, 0);
        dentro->addWidget(titulo);
        // The button's minimum height follows the wrapped label, so a long title is not clipped.
        b->setMinimumHeight(titulo->sizeHint().height());
        b->setAccessibleName(e.titulo);
        const Ruta ruta = rutaProxima(e);
        connect(b, &QPushButton::clicked, b, [ruta] { irA(ruta.modulo, ruta.sub, ruta.id); });
        l->addWidget(b, 1);
        c->addWidget(f);
    }
}

void PantallaInicio::llenarTareas(const ResumenInicio& resumen)
{
    QVBoxLayout* c = tareas_->contenido();
    vaciarDisposicion(c);
    if (resumen.tareas.empty()) {
        c->addWidget(etiqueta(u"No tienes tareas pendientes."_s, u"tenue"_s));
        return;
    }
    // Read once for all rows. Deadlines are compared to it as strings; in the same year-month-day
    // form, "2025-03-06" sorts before "2025-03-07" and is shown as overdue.
    const QString dia = hoy();
    for (const RegistroAlmacenado& r : resumen.tareas) {
        const Tarea t = Tarea::desdeJson(r.datos);
        QWidget* f = fila(tareas_);
        auto* l = static_cast<QHBoxLayout*>(f->layout());
        // Tasks en curso get the "info" tone, and the others get "neutro".
        l->addWidget(insignia(t.estado, t.estado == tarea::enCurso ? "info" : "neutro"), 0, Qt::AlignVCenter);
        // A task without a project opens the planner; a task with one opens that project.
        const Ruta ruta = t.proyectoId.isEmpty() ? Ruta{u"planificador"_s, {}, {}} : Ruta{u"proyectos"_s, u"p"_s, t.proyectoId};
        l->addWidget(enlaceInterno(t.titulo, ruta), 1, Qt::AlignLeft);
        const QString limite = t.fechaLimite();
        if (!limite.isEmpty()) {
            auto* fecha = etiqueta(fechaCorta(limite), limite < dia ? u"texto-error"_s : u"tenue"_s);
            fecha->setWordWrap(false);
            // Overdue deadlines are named "vencida", and others get an empty name.
            fecha->setObjectName(limite < dia ? u"vencida"_s : QString());
            l->addWidget(fecha);
        }
        c->addWidget(f);
    }
}

void PantallaInicio::llenarRecientes(const ResumenInicio& resumen)
{
    QVBoxLayout* c = recientes_->contenido();
    vaciarDisposicion(c);
    if (resumen.recientes.empty()) {
        c->addWidget(etiqueta(u"Las imágenes y planos que abras en Escala Fácil o Vellisca Paint aparecerán aquí."_s, u"tenue"_s));
        return;
    }
    for (const RegistroAlmacenado& r : resumen.recientes) {
        QWidget* f = fila(recientes_);
        auto* l = static_cast<QHBoxLayout*>(f->layout());
        l->addWidget(new IconoVista(iconoReciente(texto(r.datos, "tipo")), 18, {}, f));
        auto* nombre = etiqueta(texto(r.datos, "nombre"));
        l->addWidget(nombre, 1);
        auto* cuando = etiqueta(fechaCorta(texto(r.datos, "fecha")), u"tenue"_s);
        cuando->setWordWrap(false);
        l->addWidget(cuando);
        // The route is read from the stored record's fields; any missing field gives an empty
        // string.
        const Ruta ruta{texto(r.datos, "modulo"), texto(r.datos, "sub"), texto(r.datos, "id")};
        auto* abrir = enlaceInterno(u"Abrir"_s, ruta);
        // Without a module there is nowhere to go, so Abrir is disabled.
        abrir->setEnabled(!ruta.modulo.isEmpty());
        l->addWidget(abrir);
        c->addWidget(f);
    }
}

void PantallaInicio::mostrarRecordatorios()
{
    const auto& lista = RecordatoriosVivos::instancia().lista();
    // The chip is hidden when there are no reminders.
    recordatorios_->setVisible(!lista.empty());
    recordatorios_->setToolTip(textoAvisoRecordatorios(lista));
    // The tooltip holds the full sentence, and ajustarAvisoRecordatorios cuts the visible text
    // from it.
    ajustarAvisoRecordatorios();
    saludo_->setRecordatorios(lista);
}

void PantallaInicio::ajustarAvisoRecordatorios()
{
    const QString completo = recordatorios_->toolTip();
    // Example: a greeting 400 px wide with a 16 px icon gives a padding of 56. The text is elided
    // to 344 px, and the chip's width is the smaller of 400 and the text's advance plus 56.
    const int ancho = std::max(120, saludoTexto_->width());
    const int relleno = recordatorios_->iconSize().width() + 40;
    const QString corto = recordatorios_->fontMetrics().elidedText(completo, Qt::ElideRight, ancho - relleno);
    recordatorios_->setText(corto);
    recordatorios_->setFixedWidth(std::min(ancho, recordatorios_->fontMetrics().horizontalAdvance(corto) + relleno));
}

void PantallaInicio::showEvent(QShowEvent* evento)
{
    PantallaModulo::showEvent(evento);
    // Shows caused by the system, such as restoring a minimised window, do not refresh the screen.
    if (evento->spontaneous())
        return;
    if (QWidget* ventana = window(); ventana != this)
        ventana->installEventFilter(this);
    // Refreshed on each show, so the greeting follows the time of day.
    saludoTexto_->setText(saludoDelDia(QTime::currentTime(), Ajustes::instancia().nombre()));
    saludo_->alMostrarInicio();
    adaptarAncho();
}

bool PantallaInicio::eventFilter(QObject* objeto, QEvent* evento)
{
    // A resize of the window can change the column counts.
    if (objeto == window() && evento->type() == QEvent::Resize)
        adaptarAncho();
    if (objeto == saludoTexto_ && evento->type() == QEvent::Resize)
        ajustarAvisoRecordatorios();
    // The events are never consumed here and always continue to the base class.
    return PantallaModulo::eventFilter(objeto, evento);
}

void PantallaInicio::adaptarAncho()
{
    const int ancho = window()->width();
    saludo_->setApilado(ancho < anchoSaludoAlLado);
    const int columnas = columnasAccesos(ancho);
    // The buttons are regridded only when the column count changes, not on every resize.
    if (columnas != columnasActuales_) {
        columnasActuales_ = columnas;
        colocarEn(rejillaAccesos_, accesos_, columnas);
    }
    // Three summary cards side by side need a wide window; in between, two and the third below across both.
    const int columnasResumen = ancho < anchoTresTarjetas ? 2 : 3;
    if (columnasResumen != columnasResumen_) {
        columnasResumen_ = columnasResumen;
        colocarEn(rejillaResumen_, {proyectos_, proximas_, tareas_}, columnasResumen);
        // The second row is always two columns, and it is regridded along with the summary.
        colocarEn(rejillaSegunda_, {recientes_, recursos_}, 2);
    }
}

} // namespace vellisca
