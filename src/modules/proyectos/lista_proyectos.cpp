/*
 * Builds and refreshes the projects screen. recargar reads all projects and counts each project's
 * unfinished tasks. It then rebuilds the category options and calls mostrarLista, which filters
 * and sorts the records and lays them out as cards, either in one grid or in one grid per
 * category. Each filter control writes its field of filtro_ and redraws the list at once. A card's
 * favourite toggle saves the project and reloads. Import runs with a progress dialog and then
 * opens the imported project.
 */
#include "modules/proyectos/lista_proyectos.h"

#include "base/enrutador.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "models/proyecto.h"
#include "models/repositorio_proyectos.h"
#include "models/tarea.h"
#include "modules/proyectos/modal_nuevo_proyecto.h"
#include "modules/proyectos/modelo/paquete_proyecto.h"
#include "modules/proyectos/tarjeta_proyecto.h"
#include "shell/aviso_flotante.h"
#include "shell/cabecera.h"
#include "shell/campo_seleccion.h"
#include "shell/columnas_adaptables.h"
#include "shell/dialogo.h"
#include "shell/disposicion_flujo.h"
#include "shell/hoja_estilo.h"
#include "shell/icono_vista.h"
#include "shell/iconos.h"
#include "shell/intentar.h"
#include "shell/trabajo_con_progreso.h"
#include "shell/vaciar_disposicion.h"
#include "shell/vacio.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/colecciones.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace {

// Cards are at least this wide; the grid has as many columns as fit, so a wide window shows more of them.
constexpr int anchoTarjeta = 300;
// Gap in pixels between cards, and the most columns a grid may have however wide the window is.
constexpr int espacioTarjetas = 14;
constexpr int maximoColumnasTarjetas = 12;

// These values are page indexes in vistas_, so they must follow the order in which the constructor
// adds pages: the "Cargando…" label, the empty state, then the content.
enum Vista { cargando, sinProyectos, conProyectos };

// A filter that is on or off; its icon stays dark on the yellow of the active state in both themes.
QPushButton* chip(const QString& texto, const QString& nombreIcono)
{
    auto* boton = new QPushButton(texto);
    boton->setProperty("clase", "chip");
    boton->setCheckable(true);
    // pintar sets the icon and the activa property for one state. It runs once for the initial off
    // state and again on every toggle, with the button as context so the connection ends with it.
    auto pintar = [boton, nombreIcono](bool activo) {
        EstiloIcono estilo;
        estilo.rol = Rol::texto2;
        if (activo)
            estilo.colorFijo = QColor(0x11, 0x11, 0x11);
        boton->setIcon(icono(nombreIcono, estilo));
        boton->setProperty("activa", activo);
        repulir(boton);
    };
    pintar(false);
    QObject::connect(boton, &QPushButton::toggled, boton, pintar);
    return boton;
}

// Drop-downs of the filter row are as wide as their longest option, so none is cut; the row wraps instead.
void aLoAncho(CampoSeleccion* campo)
{
    campo->combo()->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

} // namespace

ListaProyectos::ListaProyectos(QWidget* padre) : QWidget(padre)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(18);

    auto* cabecera = new Cabecera(QStringLiteral("Mis proyectos"),
                                  QStringLiteral("Tus trabajos con sus notas, imágenes, planos anotados, referencias y "
                                                 "tareas. Todo se guarda en tu computadora y se recupera al volver a "
                                                 "abrir la aplicación."));
    auto* importar = new QPushButton(icono(QStringLiteral("upload")), QStringLiteral("Importar proyecto"));
    importar->setObjectName(QStringLiteral("importar"));
    connect(importar, &QPushButton::clicked, this, &ListaProyectos::importar);
    auto* nuevo = new QPushButton(iconoPrimario(QStringLiteral("plus")), QStringLiteral("Nuevo proyecto"));
    nuevo->setObjectName(QStringLiteral("nuevo"));
    nuevo->setProperty("primario", true);
    connect(nuevo, &QPushButton::clicked, this, &ListaProyectos::abrirNuevo);
    cabecera->agregarAccion(importar);
    cabecera->agregarAccion(nuevo);
    columna->addWidget(cabecera);

    // The stack starts on its first page, the loading label, until recargar picks a view.
    vistas_ = new QStackedWidget;
    auto* espera = new QLabel(QStringLiteral("Cargando…"));
    espera->setProperty("clase", "tenue");
    vistas_->addWidget(espera);

    auto* vacio = new Vacio(QStringLiteral("folder-kanban"), QStringLiteral("Todavía no tienes proyectos."));
    auto* explicacion = new QLabel(QStringLiteral("Crea uno para reunir en un solo lugar las imágenes, planos anotados, "
                                                  "notas, referencias y tareas de cada trabajo."));
    explicacion->setWordWrap(true);
    explicacion->setAlignment(Qt::AlignCenter);
    vacio->contenido()->addWidget(explicacion);
    auto* primero = new QPushButton(QStringLiteral("Crear mi primer proyecto"));
    primero->setProperty("primario", true);
    connect(primero, &QPushButton::clicked, this, &ListaProyectos::abrirNuevo);
    vacio->contenido()->addWidget(primero, 0, Qt::AlignCenter);
    vistas_->addWidget(vacio);

    // The third page holds the filter row, the results layout that mostrarLista refills, and the
    // footer count.
    auto* contenido = new QWidget;
    auto* columnaContenido = new QVBoxLayout(contenido);
    columnaContenido->setContentsMargins(0, 0, 0, 0);
    columnaContenido->setSpacing(16);
    columnaContenido->addWidget(crearHerramientas());
    resultados_ = new QVBoxLayout;
    resultados_->setSpacing(18);
    columnaContenido->addLayout(resultados_);
    pie_ = new QLabel;
    pie_->setProperty("clase", "tenue");
    columnaContenido->addWidget(pie_);
    columnaContenido->addStretch(1);
    vistas_->addWidget(contenido);
    columna->addWidget(vistas_);
    columna->addStretch(1);
}

QWidget* ListaProyectos::crearHerramientas()
{
    auto* fila = new QWidget;
    auto* disposicion = new DisposicionFlujo(fila, 10, 10);

    buscador_ = new QLineEdit;
    buscador_->setObjectName(QStringLiteral("buscar"));
    buscador_->setAccessibleName(QStringLiteral("Buscar proyectos"));
    buscador_->setPlaceholderText(QStringLiteral("Buscar por nombre, notas, referencias…"));
    buscador_->addAction(icono(QStringLiteral("search"), Rol::texto3), QLineEdit::LeadingPosition);
    buscador_->setClearButtonEnabled(true);
    // Room for the whole hint beside the search icon and the clear button.
    const int hueco = buscador_->sizeHint().height();
    // Example: a 200 px hint in a 30 px tall field gives 200 + 60 + 16 = 276 px, one field height
    // for each of the two icons.
    buscador_->setMinimumWidth(buscador_->fontMetrics().horizontalAdvance(buscador_->placeholderText()) + 2 * hueco + 16);
    connect(buscador_, &QLineEdit::textChanged, this, [this](const QString& texto) {
        filtro_.texto = texto;
        mostrarLista();
    });
    disposicion->addWidget(buscador_);

    // Starts with no options; recargar fills them from the projects.
    categoria_ = new CampoSeleccion({}, std::vector<OpcionSeleccion>{}, QStringLiteral("Categoría"));
    connect(categoria_, &CampoSeleccion::valorCambiado, this, [this](const QString& valor) {
        filtro_.categoria = valor;
        mostrarLista();
    });
    aLoAncho(categoria_);
    disposicion->addWidget(categoria_);

    // Two fixed choices come before the model's states: "activos", which is the initial value, and
    // an empty value meaning all.
    std::vector<OpcionSeleccion> estados = {{QStringLiteral("activos"), QStringLiteral("Activos (sin archivados)")},
                                            {QString(), QStringLiteral("Todos")}};
    for (const proyecto::Opcion& opcion : proyecto::estados())
        estados.push_back({opcion.valor, opcion.etiqueta});
    estado_ = new CampoSeleccion(QStringLiteral("activos"), estados, QStringLiteral("Estado"));
    connect(estado_, &CampoSeleccion::valorCambiado, this, [this](const QString& valor) {
        filtro_.estado = valor;
        mostrarLista();
    });
    aLoAncho(estado_);
    disposicion->addWidget(estado_);

    favoritos_ = chip(QStringLiteral("Favoritos"), QStringLiteral("star"));
    connect(favoritos_, &QPushButton::toggled, this, [this](bool activo) {
        filtro_.favoritos = activo;
        mostrarLista();
    });
    disposicion->addWidget(favoritos_);

    orden_ = new CampoSeleccion(QStringLiteral("recientes"),
                                std::vector<OpcionSeleccion>{{QStringLiteral("recientes"), QStringLiteral("Modificados recientemente")},
                                                             {QStringLiteral("entrega"), QStringLiteral("Próxima entrega")},
                                                             {QStringLiteral("nombre"), QStringLiteral("Nombre")},
                                                             {QStringLiteral("creacion"), QStringLiteral("Fecha de creación")}},
                                QStringLiteral("Ordenar"));
    connect(orden_, &CampoSeleccion::valorCambiado, this, [this](const QString& valor) {
        ordenActual_ = valor;
        mostrarLista();
    });
    aLoAncho(orden_);
    disposicion->addWidget(orden_);

    porCarpetas_ = chip(QStringLiteral("Por carpetas"), QStringLiteral("folder"));
    // The chip is checked before its filter connection is made, so construction draws it as active
    // without redrawing the list. This matches agrupar_ starting true.
    porCarpetas_->setChecked(true);
    connect(porCarpetas_, &QPushButton::toggled, this, [this](bool activo) {
        agrupar_ = activo;
        mostrarLista();
    });
    disposicion->addWidget(porCarpetas_);
    return fila;
}

void ListaProyectos::recargar()
{
    // intentar handles any failure inside. If listarProyectos throws, proyectos_ keeps its
    // previous records and the rest of the method still runs on them.
    intentar([&] {
        proyectos_ = listarProyectos();
        tareasAbiertas_.clear();
        for (const RegistroAlmacenado& registro : almacen().listar(colecciones::tareas)) {
            const Tarea tarea = Tarea::desdeJson(registro.datos);
            if (!tarea.estaHecha())
                ++tareasAbiertas_[tarea.proyectoId];
        }
    });
    // The categories on offer follow the projects; the choice stays while it still exists.
    std::vector<OpcionSeleccion> opciones = {{QString(), QStringLiteral("Todas las categorías")}};
    for (const QString& categoria : categoriasDe(proyectos_))
        opciones.push_back({categoria, categoria});
    opciones.push_back({proyecto::sinCategoria, QStringLiteral("Sin categoría")});
    QComboBox* combo = categoria_->combo();
    // The combo's signals are blocked while its options are replaced, so clearing and refilling it
    // reports no selection change partway through.
    const QSignalBlocker bloqueo(combo);
    combo->clear();
    for (const OpcionSeleccion& opcion : opciones)
        combo->addItem(opcion.texto, opcion.valor);
    // A chosen category that no longer exists is dropped. findData gives -1, the filter is
    // cleared, and index 0, "Todas las categorías", is shown.
    const int indice = combo->findData(filtro_.categoria);
    if (indice < 0)
        filtro_.categoria.clear();
    combo->setCurrentIndex(std::max(indice, 0));
    mostrarLista();
}

void ListaProyectos::mostrarLista()
{
    // Clears what the previous call laid out before rebuilding.
    vaciarDisposicion(resultados_);
    if (proyectos_.empty()) {
        // With no projects at all, the empty-state page replaces the filters, and the footer is
        // left as it was.
        vistas_->setCurrentIndex(sinProyectos);
        return;
    }
    vistas_->setCurrentIndex(conProyectos);
    const auto mostrados = ordenarProyectos(filtrarProyectos(proyectos_, filtro_), ordenActual_);
    // Counts the projects shown against all projects, for example "3 de 10 proyectos.".
    pie_->setText(QStringLiteral("%1 de %2 proyectos.").arg(mostrados.size()).arg(proyectos_.size()));

    if (mostrados.empty()) {
        auto* vacio = new Vacio(QStringLiteral("search"), QStringLiteral("Ningún proyecto coincide con la búsqueda o los filtros."));
        auto* quitar = new QPushButton(QStringLiteral("Quitar filtros"));
        connect(quitar, &QPushButton::clicked, this, &ListaProyectos::quitarFiltros);
        vacio->contenido()->addWidget(quitar, 0, Qt::AlignCenter);
        resultados_->addWidget(vacio);
        return;
    }
    auto rejilla = [this](const std::vector<RegistroAlmacenado>& registros) {
        // Every grid (the whole list, or one folder) has as many columns as fit, and the same card width.
        auto* caja = new ColumnasAdaptables(maximoColumnasTarjetas, espacioTarjetas);
        caja->setAnchoColumna(anchoTarjeta);
        for (const RegistroAlmacenado& registro : registros) {
            const auto abiertas = tareasAbiertas_.find(registro.id);
            // A project with no entry in tareasAbiertas_ shows 0 open tasks.
            auto* tarjeta = new TarjetaProyecto(registro, abiertas == tareasAbiertas_.end() ? 0 : abiertas->second);
            connect(tarjeta, &TarjetaProyecto::abrir, this,
                    [](const QString& id) { irA(QStringLiteral("proyectos"), QStringLiteral("p"), id); });
            // Queued because alternarFavorito reloads and rebuilds the list, which replaces the
            // card that is still emitting this signal.
            connect(tarjeta, &TarjetaProyecto::alternarFavorito, this, &ListaProyectos::alternarFavorito,
                    Qt::QueuedConnection);
            caja->agregar(tarjeta);
        }
        return caja;
    };
    if (!agrupar_) {
        resultados_->addWidget(rejilla(mostrados));
        return;
    }
    // Groups are built from the list that is already filtered and sorted. Each group gets a
    // heading with a folder icon, the category name and its count, for example "(4)".
    for (const GrupoProyectos& grupo : agruparPorCategoria(mostrados)) {
        auto* seccion = new QWidget;
        auto* columna = new QVBoxLayout(seccion);
        columna->setContentsMargins(0, 0, 0, 0);
        columna->setSpacing(10);
        auto* cabeza = new QHBoxLayout;
        cabeza->setSpacing(8);
        cabeza->addWidget(new IconoVista(QStringLiteral("folder"), 18));
        auto* nombre = new QLabel(grupo.categoria);
        nombre->setTextFormat(Qt::PlainText);
        nombre->setObjectName(QStringLiteral("carpeta"));
        nombre->setProperty("clase", "titulo-tarjeta");
        cabeza->addWidget(nombre);
        auto* cuantos = new QLabel(QStringLiteral("(%1)").arg(grupo.proyectos.size()));
        cuantos->setProperty("clase", "tenue");
        cabeza->addWidget(cuantos);
        cabeza->addStretch(1);
        columna->addLayout(cabeza);
        columna->addWidget(rejilla(grupo.proyectos));
        resultados_->addWidget(seccion);
    }
}

void ListaProyectos::quitarFiltros()
{
    // Only the filters are reset; the sort order and folder grouping stay as they are.
    filtro_ = FiltroProyectos{};
    {
        // Blocked so that resetting three controls does not redraw the list three times; filtro_
        // was already reset above.
        const QSignalBlocker a(buscador_), b(categoria_), c(estado_);
        buscador_->clear();
        categoria_->setValor({});
        estado_->setValor(QStringLiteral("activos"));
    }
    // The chip redraws its own icon and look when it is switched off.
    favoritos_->setChecked(false);
    mostrarLista();
}

void ListaProyectos::alternarFavorito(const QString& id)
{
    // The list is read again after the change or a failure; a project that is not there leaves it as it is.
    const bool sinFallo = intentar([&] {
        const auto registro = leerProyecto(id);
        if (!registro)
            return;
        Proyecto proyecto = Proyecto::desdeJson(registro->datos);
        proyecto.favorito = !proyecto.favorito;
        guardarProyecto(id, proyecto.aJson());
        recargar();
    });
    // A false result means the lambda threw before reaching its own reload, so the list is read
    // again here.
    if (!sinFallo)
        recargar();
}

std::vector<TarjetaProyecto*> ListaProyectos::tarjetas() const
{
    // findChildren finds cards at any depth, including those inside folder sections.
    const auto encontradas = findChildren<TarjetaProyecto*>();
    return {encontradas.begin(), encontradas.end()};
}

QStringList ListaProyectos::carpetas() const
{
    QStringList nombres;
    // Headings are found by the object name "carpeta" that mostrarLista gives them.
    for (QLabel* etiqueta : findChildren<QLabel*>(QStringLiteral("carpeta")))
        nombres.append(etiqueta->text());
    return nombres;
}

void ListaProyectos::abrirNuevo()
{
    // Only one new-project dialog at a time. While dialogoNuevo_ still points to a dialog the call
    // does nothing, and the pointer clears itself when that dialog is destroyed.
    if (dialogoNuevo_)
        return;
    // Once the project is created, the app navigates to its page.
    dialogoNuevo_ = ModalNuevoProyecto::abrirCon(window(), categoriasDe(proyectos_), [](const QString& id) {
        irA(QStringLiteral("proyectos"), QStringLiteral("p"), id);
    });
}

void ListaProyectos::importar()
{
    QStringList rutas;
    const bool elegidas = intentar(
        [&] { rutas = plataforma().elegirRutas({{paqueteProyecto::nombreFiltro, {paqueteProyecto::extension}}}, false); });
    // A failed or cancelled file choice ends here. Only the first chosen path is imported.
    if (!elegidas || rutas.isEmpty())
        return;
    // Shared between the work and completion callbacks, so the id returned by the import can be
    // read when the work finishes.
    auto nuevoId = std::make_shared<QString>();
    TrabajoConProgreso::iniciar(
        this, QStringLiteral("Importando proyecto…"),
        [ruta = rutas.front(), nuevoId](const Progreso& progreso) { *nuevoId = importarProyectoDeArchivo(ruta, progreso); },
        [nuevoId](const TrabajoConProgreso::Resultado& resultado) {
            // Cancelling shows nothing. An error is shown as an error notice. Success announces
            // the import and opens the new project.
            if (resultado.cancelado)
                return;
            if (!resultado.ok) {
                avisar(resultado.error, TipoMensaje::error);
                return;
            }
            avisar(QStringLiteral("Proyecto importado como un proyecto nuevo."));
            irA(QStringLiteral("proyectos"), QStringLiteral("p"), *nuevoId);
        });
}

} // namespace vellisca
