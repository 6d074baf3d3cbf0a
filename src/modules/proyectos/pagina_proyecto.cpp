/*
 * Builds the page that edits one project: a top bar with back, save badge, export and delete, an
 * editable title with a favourite star, a left column of data and tasks, and tabbed sections on
 * the right. Every edit goes through cambiarProyecto, which copies the binding's current project,
 * applies one change and hands it back, written at once or left pending. The binding's docCambiado
 * signal then refreshes the name message, star, delivery line and tab counts. Tab pages are built
 * only when first asked for and are kept in a stack. Leaving and exporting first try to write
 * pending edits, while deleting drops them.
 */
#include "modules/proyectos/pagina_proyecto.h"

#include "base/campos_json.h"
#include "base/enrutador.h"
#include "base/fechas.h"
#include "files/escritura_atomica.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "models/proyecto.h"
#include "models/repositorio_proyectos.h"
#include "modules/proyectos/modelo/enlace_proyecto.h"
#include "modules/proyectos/modelo/paquete_proyecto.h"
#include "modules/proyectos/pestana_archivos.h"
#include "modules/proyectos/pestana_notas.h"
#include "modules/proyectos/pestana_obras.h"
#include "modules/proyectos/pestana_planos.h"
#include "modules/proyectos/pestana_referencias.h"
#include "modules/proyectos/piezas_proyecto.h"
#include "modules/proyectos/tarjeta_tareas.h"
#include "shell/aviso.h"
#include "shell/aviso_flotante.h"
#include "shell/campo_fecha.h"
#include "shell/campo_seleccion.h"
#include "shell/etiqueta_campo.h"
#include "shell/hoja_estilo.h"
#include "shell/indicador_guardado.h"
#include "shell/intentar.h"
#include "shell/pestanas.h"
#include "shell/preguntar.h"
#include "shell/tarjeta.h"
#include "shell/trabajo_con_progreso.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace vellisca {

using Json = nlohmann::ordered_json;
using namespace piezasProyecto;

namespace {

// Tab ids with their labels. The ids are what pestana, pestanaConstruida and actualizarPestanas
// match on, and the static list is built once.
const std::vector<OpcionPestana>& opcionesPestanas()
{
    static const std::vector<OpcionPestana> opciones = {{QStringLiteral("notas"), QStringLiteral("Notas")},
                                                        {QStringLiteral("archivos"), QStringLiteral("Imágenes y archivos")},
                                                        {QStringLiteral("planos"), QStringLiteral("Planos anotados")},
                                                        {QStringLiteral("obras"), QStringLiteral("Paneles y estructuras")},
                                                        {QStringLiteral("referencias"), QStringLiteral("Referencias")}};
    return opciones;
}

// The left column's width: narrower when the window is, so the tabs beside it keep room for their tables.
constexpr int anchoIzquierdaAmplio = 300;
// For example, a page 800 wide is under 860, so the column gets 260. At 900 it gets 300.
constexpr int anchoIzquierdaEstrecho = 260;
constexpr int anchoPaginaEstrecha = 860;

} // namespace

// The binding is made before anything else, so nombre(), the notices and every field can read from
// it.
PaginaProyecto::PaginaProyecto(const QString& id, QWidget* padre) : QWidget(padre), id_(id)
{
    enlace_ = new EnlaceProyecto(id, this);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(14);
    // On a read failure only the error shows and construir never runs, so izquierda_, paginas_ and
    // the tab pointers stay null; ajustarAncho and pestana check for that.
    if (!enlace_->leido()) {
        columna->addWidget(new Aviso(TipoAviso::error, enlace_->errorLectura()));
        return;
    }
    // The store was read but holds no such project, so the user gets a notice with a way back to
    // the list.
    if (!enlace_->doc()) {
        auto* aviso = new Aviso(TipoAviso::info, QStringLiteral("No se encontró este proyecto. Puede haberse eliminado "
                                                                "(revisa la papelera en Configuración)."));
        auto* volver = new QPushButton(QStringLiteral("Volver a mis proyectos"));
        connect(volver, &QPushButton::clicked, this, [] { irA(QStringLiteral("proyectos")); });
        aviso->contenido()->addWidget(volver, 0, Qt::AlignLeft);
        columna->addWidget(aviso);
        return;
    }
    // A visit is recorded only for a project that exists, under its visible name.
    registrarVisitaProyecto(id_, nombreVisible(enlace_->proyecto()));
    construir();
}

QString PaginaProyecto::nombre() const
{
    // proyecto() is valid only while doc() holds a document, hence the empty name otherwise.
    return enlace_->doc() ? nombreVisible(enlace_->proyecto()) : QString();
}

void PaginaProyecto::construir()
{
    // The constructor gave this page a QVBoxLayout, so the cast holds.
    auto* columna = static_cast<QVBoxLayout*>(layout());
    const Proyecto proyecto = enlace_->proyecto();

    auto* arriba = new QHBoxLayout;
    arriba->setSpacing(10);
    auto* volver = new QPushButton(icono(QStringLiteral("arrow-left"), Rol::texto), QStringLiteral("Mis proyectos"));
    connect(volver, &QPushButton::clicked, this, [] { irA(QStringLiteral("proyectos")); });
    arriba->addWidget(volver);
    // The badge takes the project page's texts through EnlaceProyecto::textoEstado rather than the
    // common ones.
    indicador_ = new IndicadorGuardado(enlace_, &EnlaceProyecto::textoEstado);
    arriba->addWidget(indicador_);
    arriba->addStretch(1);
    auto* exportarBoton = new QPushButton(icono(QStringLiteral("download"), Rol::texto), QStringLiteral("Exportar proyecto"));
    connect(exportarBoton, &QPushButton::clicked, this, &PaginaProyecto::exportar);
    arriba->addWidget(exportarBoton);
    auto* eliminarBoton = new QPushButton(QStringLiteral("Eliminar"));
    eliminarBoton->setProperty("peligro", true);
    connect(eliminarBoton, &QPushButton::clicked, this, &PaginaProyecto::eliminar);
    arriba->addWidget(eliminarBoton);
    columna->addLayout(arriba);

    auto* filaTitulo = new QHBoxLayout;
    nombre_ = new QLineEdit(proyecto.nombre);
    nombre_->setObjectName(QStringLiteral("nombre-proyecto"));
    nombre_->setProperty("clase", "titulo-editable");
    nombre_->setAccessibleName(QStringLiteral("Nombre del proyecto"));
    nombre_->setMaxLength(proyecto::maximoNombre);
    // A name longer than the field shows its beginning, not its end.
    nombre_->setCursorPosition(0);
    // textEdited fires only for the user's typing, not for text set from code. The name goes
    // through as typed, with inmediato false, leaving its timing to the binding.
    connect(nombre_, &QLineEdit::textEdited, this,
            [this](const QString& texto) { cambiarProyecto([&](Proyecto& p) { p.nombre = texto; }, false); });
    filaTitulo->addWidget(nombre_, 1);
    estrella_ = new QToolButton;
    estrella_->setCursor(Qt::PointingHandCursor);
    // The star flips the stored flag and is written at once. Its look is set in actualizarDatos,
    // not here.
    connect(estrella_, &QToolButton::clicked, this, [this] {
        cambiarProyecto([](Proyecto& p) { p.favorito = !p.favorito; }, true);
    });
    filaTitulo->addWidget(estrella_);
    columna->addLayout(filaTitulo);
    // Stays hidden until actualizarDatos finds a name message. Plain text keeps the message from
    // being read as markup.
    mensajeNombre_ = new QLabel;
    mensajeNombre_->setTextFormat(Qt::PlainText);
    mensajeNombre_->setWordWrap(true);
    mensajeNombre_->setProperty("clase", "texto-error");
    mensajeNombre_->hide();
    columna->addWidget(mensajeNombre_);

    auto* cuerpo = new QHBoxLayout;
    cuerpo->setSpacing(18);
    auto* izquierda = new QVBoxLayout;
    izquierda->setSpacing(14);
    izquierda->addWidget(crearDatos());
    // The tasks card is given the project id, not the binding, so it works from the stored tasks
    // by itself.
    tareas_ = new TarjetaTareas(id_);
    izquierda->addWidget(tareas_);
    izquierda->addWidget(new Aviso(TipoAviso::info, QStringLiteral("Los diagramas y el programa arquitectónico se podrán "
                                                                   "vincular a cada proyecto cuando esos módulos estén "
                                                                   "terminados (etapa 6).")));
    izquierda->addStretch(1);
    izquierda_ = new QWidget;
    izquierda_->setLayout(izquierda);
    // Starts at the wide width; ajustarAncho narrows it once the page is resized below the
    // breakpoint.
    izquierda_->setFixedWidth(anchoIzquierdaAmplio);
    cuerpo->addWidget(izquierda_, 0, Qt::AlignTop);

    auto* derecha = new QVBoxLayout;
    derecha->setSpacing(14);
    pestanas_ = new Pestanas(opcionesPestanas(), QStringLiteral("notas"));
    derecha->addWidget(pestanas_);
    paginas_ = new QStackedWidget;
    // Only the tab on screen is built now: the others wait until they are first shown.
    paginas_->setCurrentWidget(pestana(pestanas_->seleccionada()));
    derecha->addWidget(paginas_);
    derecha->addStretch(1);
    connect(pestanas_, &Pestanas::cambiada, this, &PaginaProyecto::mostrarPestana);
    cuerpo->addLayout(derecha, 1);
    columna->addLayout(cuerpo);

    // Each document change refreshes only the derived labels and counts. The editable fields are
    // never rewritten here, so text being typed is left alone.
    connect(enlace_, &EnlaceProyecto::docCambiado, this, [this] {
        actualizarDatos();
        actualizarPestanas();
    });
    // Run once now, so the star, the delivery line and the counts are right before the first
    // change arrives.
    actualizarDatos();
    actualizarPestanas();
}

QWidget* PaginaProyecto::crearDatos()
{
    const Proyecto proyecto = enlace_->proyecto();
    auto* tarjeta = new Tarjeta(QStringLiteral("Datos del proyecto"), QStringLiteral("folder-kanban"));
    QVBoxLayout* contenido = tarjeta->contenido();
    // The model's options are copied into the select's own option type.
    std::vector<OpcionSeleccion> estados;
    for (const proyecto::Opcion& opcion : proyecto::estados())
        estados.push_back({opcion.valor, opcion.etiqueta});
    estado_ = new CampoSeleccion(proyecto.estado, estados, QStringLiteral("Estado"));
    // State and date changes are written at once (true). The text fields below pass false.
    connect(estado_, &CampoSeleccion::valorCambiado, this,
            [this](const QString& valor) { cambiarProyecto([&](Proyecto& p) { p.estado = valor; }, true); });
    contenido->addWidget(estado_);

    // An entrega that is empty or not an ISO date opens the field with no date.
    const QDate fecha = QDate::fromString(proyecto.entrega, Qt::ISODate);
    entrega_ = new CampoFecha(QStringLiteral("Fecha de entrega"), fecha.isValid() ? std::optional(fecha) : std::nullopt);
    connect(entrega_, &CampoFecha::fechaCambiada, this,
            [this] { cambiarProyecto([this](Proyecto& p) { p.entrega = entrega_->texto(); }, true); });
    contenido->addWidget(entrega_);

    categoria_ = new QLineEdit(proyecto.categoria);
    categoria_->setMaxLength(proyecto::maximoCategoria);
    categoria_->setCursorPosition(0);
    categoria_->setPlaceholderText(QStringLiteral("Ej.: Taller V"));
    categoria_->setAccessibleName(QStringLiteral("Carpeta o categoría"));
    connect(categoria_, &QLineEdit::textEdited, this,
            [this](const QString& texto) { cambiarProyecto([&](Proyecto& p) { p.categoria = texto; }, false); });
    contenido->addWidget(etiquetaCampo(QStringLiteral("Carpeta o categoría")));
    contenido->addWidget(categoria_);

    descripcion_ = new QPlainTextEdit(proyecto.descripcion);
    descripcion_->setAccessibleName(QStringLiteral("Descripción"));
    descripcion_->setPlaceholderText(QStringLiteral("Encargo, terreno, usuarios, ideas principales…"));
    descripcion_->setTabChangesFocus(true);
    // Four text lines plus 16 pixels. With a line spacing of 17, for example, that is 17 × 4 + 16
    // = 84.
    descripcion_->setFixedHeight(QFontMetrics(descripcion_->font()).lineSpacing() * 4 + 16);
    // textChanged also fires for text set from code. Here the text is only set at creation, before
    // this connection, so every call comes from an edit.
    connect(descripcion_, &QPlainTextEdit::textChanged, this,
            [this] { cambiarProyecto([this](Proyecto& p) { p.descripcion = descripcion_->toPlainText(); }, false); });
    contenido->addWidget(etiquetaCampo(QStringLiteral("Descripción")));
    contenido->addWidget(descripcion_);

    auto* hechos = new QGridLayout;
    hechos->setHorizontalSpacing(12);
    hechos->addWidget(etiquetaCampo(QStringLiteral("Creado")), 0, 0);
    // The creation date is shown once and is not refreshed on later changes.
    hechos->addWidget(new QLabel(formatearFecha(enlace_->creado())), 0, 1);
    hechos->addWidget(etiquetaCampo(QStringLiteral("Entrega")), 1, 0);
    hechoEntrega_ = new QLabel;
    hechoEntrega_->setObjectName(QStringLiteral("hecho-entrega"));
    // The date and the days left make a long line for the narrow column: it goes on in a second one.
    hechoEntrega_->setWordWrap(true);
    hechos->addWidget(hechoEntrega_, 1, 1);
    hechos->setColumnStretch(1, 1);
    contenido->addLayout(hechos);
    return tarjeta;
}

void PaginaProyecto::cambiarProyecto(const std::function<void(Proyecto&)>& cambio, bool inmediato)
{
    // The name and the state are kept as typed, even empty; the other texts are left out when empty.
    Proyecto proyecto = enlace_->proyecto();
    // The change works on a fresh copy from the binding, so it starts from the latest in-memory
    // project, including edits not yet written.
    cambio(proyecto);
    enlace_->cambiarProyecto(proyecto, inmediato);
}

void PaginaProyecto::actualizarDatos()
{
    const Proyecto proyecto = enlace_->proyecto();
    const QString mensaje = enlace_->mensajeNombre();
    // The binding's message gets a sentence saying the project won't be saved until it is fixed.
    // An empty message hides the label.
    mensajeNombre_->setText(mensaje.isEmpty() ? QString() : mensaje + QStringLiteral(" No se guardará hasta que lo corrijas."));
    mensajeNombre_->setVisible(!mensaje.isEmpty());
    pintarEstrella(estrella_, proyecto.favorito);

    const QString& entrega = proyecto.entrega;
    if (entrega.isEmpty()) {
        hechoEntrega_->setText(QStringLiteral("Sin fecha"));
        hechoEntrega_->setProperty("clase", QVariant());
    } else {
        // Days are counted from today's ISO date. The line turns red only when the date has passed
        // and the state is still enCurso: two days late but with another state shows no red, and
        // so does an unreadable date.
        const auto dias = diasHastaEntrega(entrega, QDate::fromString(hoy(), Qt::ISODate));
        const bool vencida = dias && *dias < 0 && proyecto.estado == proyecto::enCurso;
        hechoEntrega_->setText(formatearFecha(entrega) + QStringLiteral(" · ") + textoEntrega(dias));
        hechoEntrega_->setProperty("clase", vencida ? QVariant(QStringLiteral("texto-error")) : QVariant());
    }
    // Run after either branch, since both set the `clase` property.
    repulir(hechoEntrega_);
}

void PaginaProyecto::actualizarPestanas()
{
    const Proyecto proyecto = enlace_->proyecto();
    // Counts come from the project's own lists. The obras button keeps its plain label.
    pestanas_->boton(QStringLiteral("notas"))->setText(QStringLiteral("Notas (%1)").arg(proyecto.notas.size()));
    pestanas_->boton(QStringLiteral("archivos"))
        ->setText(QStringLiteral("Imágenes y archivos (%1)").arg(proyecto.archivos.size()));
    pestanas_->boton(QStringLiteral("planos"))->setText(QStringLiteral("Planos anotados (%1)").arg(proyecto.planos.size()));
    pestanas_->boton(QStringLiteral("referencias"))
        ->setText(QStringLiteral("Referencias (%1)").arg(proyecto.referencias.size()));
}

void PaginaProyecto::mostrarPestana(const QString& id)
{
    // The bar is set here too, so a switch asked for from code keeps the bar and the stack in
    // step.
    pestanas_->setSeleccionada(id);
    // Checked before pestana builds the page: a planos tab made just now already holds fresh
    // content and needs no rebuild.
    const bool nueva = !pestanaConstruida(id);
    paginas_->setCurrentWidget(pestana(id));
    if (id == QLatin1String("planos") && !nueva)
        planos_->reconstruir(); // plans may have been made or deleted elsewhere meanwhile
}

void PaginaProyecto::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    ajustarAncho();
}

void PaginaProyecto::ajustarAncho()
{
    // There is no left column on a page that only shows a notice.
    if (!izquierda_)
        return;
    const int ancho = width() < anchoPaginaEstrecha ? anchoIzquierdaEstrecho : anchoIzquierdaAmplio;
    // The width is set only when it actually changes, so repeated resizes on the same side of the
    // breakpoint do nothing.
    if (izquierda_->width() != ancho)
        izquierda_->setFixedWidth(ancho);
}

// Returns null for a tab not built yet. Any id that matches none of the four falls to notas, as in
// pestana.
QWidget* PaginaProyecto::pestanaConstruida(const QString& id) const
{
    if (id == QLatin1String("archivos"))
        return archivos_;
    if (id == QLatin1String("planos"))
        return planos_;
    if (id == QLatin1String("obras"))
        return obras_;
    if (id == QLatin1String("referencias"))
        return referencias_;
    return notas_;
}

QWidget* PaginaProyecto::pestana(const QString& id)
{
    // paginas_ is null on a page that only shows a notice, and then no tab is built.
    if (!paginas_)
        return nullptr;
    if (QWidget* hecha = pestanaConstruida(id))
        return hecha;
    // Each new page is kept in its own member, which is how pestanaConstruida finds it next time.
    // Obras gets the project id; the others get the binding.
    QWidget* nueva = nullptr;
    if (id == QLatin1String("archivos"))
        nueva = archivos_ = new PestanaArchivos(enlace_);
    else if (id == QLatin1String("planos"))
        nueva = planos_ = new PestanaPlanos(enlace_);
    else if (id == QLatin1String("obras"))
        nueva = obras_ = new PestanaObras(id_);
    else if (id == QLatin1String("referencias"))
        nueva = referencias_ = new PestanaReferencias(enlace_);
    else
        nueva = notas_ = new PestanaNotas(enlace_);
    // The stack takes the new page in, ready for setCurrentWidget.
    paginas_->addWidget(nueva);
    return nueva;
}

PestanaNotas* PaginaProyecto::notas()
{
    // Builds the tab if needed without switching to it. On a notice-only page the member stays
    // null and null is returned.
    pestana(QStringLiteral("notas"));
    return notas_;
}

PestanaArchivos* PaginaProyecto::archivos()
{
    pestana(QStringLiteral("archivos"));
    return archivos_;
}

PestanaPlanos* PaginaProyecto::planos()
{
    pestana(QStringLiteral("planos"));
    return planos_;
}

PestanaReferencias* PaginaProyecto::referencias()
{
    pestana(QStringLiteral("referencias"));
    return referencias_;
}

bool PaginaProyecto::puedeDejarse()
{
    // With no project there is nothing to lose. Otherwise, when guardarYa writes the pending
    // edits, the page can be left without asking.
    if (!enlace_->doc() || enlace_->guardarYa())
        return true;
    // The question names the cause: a failed write when there is no name message, the invalid name
    // when there is one.
    const QString pregunta = enlace_->mensajeNombre().isEmpty()
                                 ? QStringLiteral("No se pudieron guardar los últimos cambios de «%1». ¿Salir y descartarlos?").arg(nombre())
                                 : QStringLiteral("El proyecto no tiene un nombre válido, así que sus últimos cambios no se han "
                                                  "guardado. ¿Salir y descartarlos?");
    if (!preguntar(pregunta, this))
        return false;
    // Only a confirmed answer drops the pending edits before the page is left.
    enlace_->descartar();
    return true;
}

void PaginaProyecto::exportar()
{
    // What the student sees is what gets exported: a pending edit is written first, and while it cannot be (a
    // name that is not valid) nothing is exported, rather than the older stored project.
    if (!enlace_->guardarYa()) {
        const QString mensaje = enlace_->mensajeNombre();
        avisar(mensaje.isEmpty() ? QStringLiteral("Guarda los cambios antes de exportar.") : mensaje, TipoMensaje::error);
        return;
    }
    // Shared so the background work and the result handler both keep the package alive after this
    // method returns.
    std::shared_ptr<PaqueteProyecto> paquete;
    std::optional<QString> ruta;
    // Preparing the package and choosing the path run under intentar. Its false result, or a save
    // dialog closed with no path, ends the export with nothing written.
    const bool preparado = intentar([&] {
        paquete = std::make_shared<PaqueteProyecto>(prepararExportacion(id_));
        ruta = plataforma().elegirRutaGuardar(nombreArchivoPaquete(paquete->nombre),
                                              {{paqueteProyecto::nombreFiltro, {paqueteProyecto::extension}}});
    });
    if (!preparado || !ruta)
        return;
    TrabajoConProgreso::iniciar(
        this, QStringLiteral("Exportando proyecto…"),
        [paquete, destino = *ruta](const Progreso& progreso) {
            // The package is written through escribirArchivoAtomico to the chosen path, reporting
            // progress as it goes.
            escribirArchivoAtomico(destino,
                                   [&](QIODevice& archivo) { escribirPaquete(*paquete, archivo, progreso); });
        },
        [paquete](const TrabajoConProgreso::Resultado& resultado) {
            // A cancelled job says nothing. Otherwise the message lists anything left out, e.g.
            // "No se incluyeron: plano paint-3 (eliminado)."
            if (resultado.cancelado)
                return;
            if (!resultado.ok)
                avisar(resultado.error, TipoMensaje::error);
            else if (paquete->faltan.isEmpty())
                avisar(QStringLiteral("Proyecto exportado con sus archivos y planos."));
            else
                avisar(QStringLiteral("Proyecto exportado. No se incluyeron: %1.").arg(paquete->faltan.join(QStringLiteral(", "))));
        });
}

void PaginaProyecto::eliminar()
{
    // Nothing happens unless the user confirms. The question warns that files and Paint plans are
    // kept.
    if (!preguntar(QStringLiteral("¿Eliminar «%1»? Irá a la papelera (Configuración) junto con sus tareas y podrás "
                                  "restaurarlo. Sus archivos y planos de Paint no se borran.")
                       .arg(nombre()),
                   this))
        return;
    // Pending edits are dropped before the delete, so none is written to the project afterwards.
    enlace_->descartar();
    // If the deletion fails the page stays open, with its pending edits already dropped.
    if (!intentar([this] { eliminarProyecto(id_); }))
        return;
    avisar(QStringLiteral("Proyecto enviado a la papelera."));
    // Only after a successful deletion does the user get the notice and go back to the list.
    irA(QStringLiteral("proyectos"));
}

} // namespace vellisca
