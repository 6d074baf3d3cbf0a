/*
 * Builds the favourites screen: a header, an explanatory sentence with a star drawn in it, and a
 * card for adding a module or tool. Below these sits one card for each kind of favourite that has
 * entries. recargar empties listas_ and rebuilds it from the routes kept by Favoritos and from the
 * projects, regulations and library records whose flag is set. It also refills the selector,
 * leaving out the tools that are already starred. Removing a route triggers a reload through
 * Favoritos::cambiados, while unmarking a record saves it and queues its own reload.
 */
#include "modules/favoritos/pantalla_favoritos.h"

#include "base/campos_json.h"
#include "base/enrutador.h"
#include "base/registro_modulos.h"
#include "models/proyecto.h"
#include "shell/apariencia.h"
#include "shell/aviso_flotante.h"
#include "shell/cabecera.h"
#include "shell/disposicion_flujo.h"
#include "shell/icono_vista.h"
#include "shell/iconos.h"
#include "shell/intentar.h"
#include "shell/tarjeta.h"
#include "shell/vaciar_disposicion.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/colecciones.h"
#include "store/favoritos.h"

#include <QCollator>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <functional>

namespace vellisca {

namespace {

using Json = nlohmann::ordered_json;

// One entry: the title (and a second line) opens it, the cross removes it from favourites.
QWidget* entrada(QWidget* padre, const QString& titulo, const QString& detalle, std::function<void()> abrir,
                 std::function<void()> quitar)
{
    // The row holds an expanding button with the texts on the left and the removal cross on the
    // right.
    auto* fila = new QWidget(padre);
    auto* disposicion = new QHBoxLayout(fila);
    disposicion->setContentsMargins(0, 2, 0, 2);
    auto* boton = new QPushButton(fila);
    boton->setProperty("clase", "entrada-favorito");
    boton->setCursor(Qt::PointingHandCursor);
    boton->setAccessibleName(titulo);
    // A layout inside the push button stacks the bold title over the optional second line.
    auto* textos = new QVBoxLayout(boton);
    textos->setContentsMargins(12, 8, 12, 8);
    textos->setSpacing(1);
    // The title is escaped before it is wrapped in bold markup, so markup characters in a title
    // show as written.
    auto* principal = new QLabel(QStringLiteral("<b>%1</b>").arg(titulo.toHtmlEscaped()), boton);
    principal->setTextFormat(Qt::RichText);
    textos->addWidget(principal);
    if (!detalle.isEmpty()) {
        auto* segunda = new QLabel(detalle, boton);
        // Plain text format keeps the detail from ever being read as markup.
        segunda->setTextFormat(Qt::PlainText);
        segunda->setProperty("clase", "tenue");
        textos->addWidget(segunda);
    }
    // The button's own size hint does not account for the labels laid out inside it, so its
    // minimum height is taken from the inner layout to fit both lines.
    boton->setMinimumHeight(textos->sizeHint().height());
    // The button is the connection's context, so the callback goes away with the button when the
    // lists are rebuilt.
    QObject::connect(boton, &QPushButton::clicked, boton, std::move(abrir));
    disposicion->addWidget(boton, 1);

    auto* quitarBoton = new QToolButton(fila);
    quitarBoton->setIcon(icono(QStringLiteral("x"), Rol::texto3));
    quitarBoton->setToolTip(QStringLiteral("Quitar de Favoritos"));
    quitarBoton->setAccessibleName(QStringLiteral("Quitar %1 de Favoritos").arg(titulo));
    QObject::connect(quitarBoton, &QToolButton::clicked, quitarBoton, std::move(quitar));
    disposicion->addWidget(quitarBoton);
    return fila;
}

// Saves a project, regulation or resource again without its favourite flag.
void desmarcar(const QString& coleccion, const RegistroAlmacenado& registro, const char* bandera)
{
    // A copy of the stored JSON with only the flag set to false is saved back under the same id;
    // the other fields are written unchanged.
    Json datos = registro.datos;
    datos[bandera] = false;
    almacen().guardar(coleccion, registro.id, datos);
}

} // namespace

PantallaFavoritos::PantallaFavoritos(QWidget* padre) : PantallaModulo(padre)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(18);

    // Built top-down, each widget in its final parent: a tree built apart and then moved is restyled again.
    auto* cabecera = new Cabecera(QStringLiteral("Favoritos"), {}, this);
    // The sentence with the star drawn in it, its words wrapping as a paragraph would in a narrow window.
    auto* linea = new QWidget(this);
    // Each word is its own label in a flow layout, so the sentence can break between any two words
    // and on either side of the star.
    auto* filaLinea = new DisposicionFlujo(linea, 4, 2);
    auto agregarPalabras = [&](const QString& texto) {
        // SkipEmptyParts drops the empty pieces that doubled spaces would leave.
        for (const QString& palabra : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            auto* etiqueta = new QLabel(palabra, linea);
            etiqueta->setProperty("clase", "descripcion");
            filaLinea->addWidget(etiqueta);
        }
    };
    agregarPalabras(QStringLiteral("Marca cualquier pantalla con la estrella"));
    EstiloIcono estrella;
    estrella.rol = Rol::texto2;
    filaLinea->addWidget(new IconoVista(QStringLiteral("star"), 15, estrella, linea));
    agregarPalabras(QStringLiteral("de la barra superior. Aquí también aparecen tus proyectos, normas y recursos favoritos."));
    // The accessible name is the whole sentence, since the separate word labels mean nothing on
    // their own.
    linea->setAccessibleName(QStringLiteral("Marca cualquier pantalla con la estrella de la barra superior. Aquí "
                                            "también aparecen tus proyectos, normas y recursos favoritos."));
    columna->addWidget(cabecera);
    columna->addWidget(linea);

    auto* tarjeta = new Tarjeta(QStringLiteral("Añadir una herramienta"), QStringLiteral("plus"), this);
    auto* fila = new QHBoxLayout;
    selector_ = new QComboBox(tarjeta);
    selector_->setAccessibleName(QStringLiteral("Elige un módulo o herramienta…"));
    selector_->setMinimumWidth(Apariencia::instancia().rem(16));
    // Long tool names are cut in the closed box, never the page widened for them; the open list shows them whole.
    selector_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The closed box keeps room for 20 characters, whatever the length of the entries.
    selector_->setMinimumContentsLength(20);
    anadir_ = new QPushButton(QStringLiteral("Añadir"), tarjeta);
    anadir_->setProperty("primario", true);
    // The button stays disabled until a real entry is chosen.
    anadir_->setEnabled(false);
    fila->addWidget(selector_, 1);
    fila->addWidget(anadir_);
    tarjeta->contenido()->addLayout(fila);
    columna->addWidget(tarjeta);
    connect(selector_, &QComboBox::currentIndexChanged, this,
            [this](int indice) { anadir_->setEnabled(indice > 0); });
    connect(anadir_, &QPushButton::clicked, this, &PantallaFavoritos::anadirElegida);

    listas_ = new QVBoxLayout;
    listas_->setSpacing(18);
    columna->addLayout(listas_);
    columna->addStretch(1);

    // Queued: a change usually comes from a button inside the lists that the reload replaces.
    connect(&Favoritos::instancia(), &Favoritos::cambiados, this, &PantallaFavoritos::recargar, Qt::QueuedConnection);
    // First fill of the selector and the lists.
    recargar();
}

void PantallaFavoritos::llenarSelector(const std::vector<FavoritoRuta>& existentes)
{
    // A starred route hides a selector entry only when it has no document id and matches both
    // module and sub; a starred document leaves its tool on offer.
    auto yaEsta = [&](const QString& modulo, const QString& sub) {
        return std::any_of(existentes.begin(), existentes.end(), [&](const FavoritoRuta& f) {
            return f.ruta.id.isEmpty() && f.ruta.modulo == modulo && f.ruta.sub == sub;
        });
    };
    selector_->clear();
    // The placeholder carries an empty QVariant, which converts to an empty list that
    // anadirElegida rejects.
    selector_->addItem(QStringLiteral("Elige un módulo o herramienta…"), QVariant());
    for (const Modulo& modulo : modulos()) {
        // The favourites screen and the home screen are never offered as tools.
        if (modulo.id == QLatin1String("favoritos") || modulo.id == QLatin1String("inicio"))
            continue;
        // An empty sub stands for the module itself.
        if (!yaEsta(modulo.id, {}))
            selector_->addItem(modulo.titulo, QStringList{modulo.id, QString()});
        for (const Herramienta& herramienta : modulo.herramientas)
            if (!yaEsta(modulo.id, herramienta.sub))
                selector_->addItem(modulo.titulo + QStringLiteral(" › ") + herramienta.titulo,
                                   QStringList{modulo.id, herramienta.sub});
    }
    // After the refill the placeholder is current again, so Add is disabled to match.
    anadir_->setEnabled(false);
}

void PantallaFavoritos::anadirElegida()
{
    const QStringList elegida = selector_->currentData().toStringList();
    // The placeholder, or any data that is not a module/sub pair, leaves nothing to add.
    if (elegida.size() != 2)
        return;
    const Modulo* modulo = buscarModulo(elegida[0]);
    // A module id that is no longer registered adds nothing.
    if (!modulo)
        return;
    QString titulo = modulo->titulo;
    // The title falls back to the module's own when sub is empty or matches no tool.
    for (const Herramienta& herramienta : modulo->herramientas)
        if (herramienta.sub == elegida[1])
            titulo = herramienta.titulo;
    // The notice follows agregar in the same call, so if agregar throws, the notice line is never
    // reached.
    intentar([&] {
        // The route is given an empty id, which is what yaEsta looks for to leave the tool out of
        // the selector after the reload.
        Favoritos::instancia().agregar({modulo->id, elegida[1], {}}, titulo, modulo->titulo);
        avisar(QStringLiteral("«%1» añadido a Favoritos.").arg(titulo));
    });
}

void PantallaFavoritos::recargar()
{
    // The old cards are removed before reading, so a read that fails partway leaves only what was
    // read.
    vaciarDisposicion(listas_);

    std::vector<FavoritoRuta> rutas;
    std::vector<RegistroAlmacenado> proyectos, normas, recursos;
    // The reads run in order, and a throw stops the ones after it. Example: if reading the
    // regulations throws, the routes and projects still show while regulations and resources stay
    // empty.
    try {
        rutas = Favoritos::instancia().listar();
        for (auto& r : almacen().listar(colecciones::proyectos))
            if (marcaCampo(r.datos, "favorito"))
                proyectos.push_back(std::move(r));
        // Regulations use the flag "favorita"; projects and resources use "favorito".
        for (auto& r : almacen().listar(colecciones::normas))
            if (marcaCampo(r.datos, "favorita"))
                normas.push_back(std::move(r));
        for (auto& r : almacen().listar(colecciones::biblioteca))
            if (marcaCampo(r.datos, "favorito"))
                recursos.push_back(std::move(r));
    } catch (const std::exception&) {
        // What could be read is shown.
    }
    // The selector is refilled even after a failure, from whatever routes were read.
    llenarSelector(rutas);

    // An empty-state message replaces the cards when nothing at all is starred.
    if (rutas.empty() && proyectos.empty() && normas.empty() && recursos.empty()) {
        auto* vacio = new QLabel(QStringLiteral("Todavía no tienes favoritos."), this);
        vacio->setProperty("clase", "tenue");
        listas_->addWidget(vacio);
        return;
    }

    // Spanish (Peru) collation orders the route titles and the regulation codes.
    QCollator colacion(QLocale(QLocale::Spanish, QLocale::Peru));
    // Removing a starred screen reloads through Favoritos::cambiados; unstarring a record announces nothing to
    // this screen, so that one asks for its own reload.
    auto quitarSeguro = [this](std::function<void()> accion, bool recargarDespues) {
        // The returned closure holds its own copies of the action and the flag, so it outlives
        // this call. The reload is queued so the button that was clicked is not deleted while its
        // click is still being handled.
        return [this, accion, recargarDespues] {
            intentar(accion);
            if (recargarDespues)
                QMetaObject::invokeMethod(this, &PantallaFavoritos::recargar, Qt::QueuedConnection);
        };
    };

    if (!rutas.empty()) {
        // The stable sort keeps the order from Favoritos among routes whose titles compare equal.
        std::stable_sort(rutas.begin(), rutas.end(), [&](const FavoritoRuta& a, const FavoritoRuta& b) {
            return colacion.compare(a.titulo, b.titulo) < 0;
        });
        auto* tarjeta = new Tarjeta(QStringLiteral("Herramientas y documentos"), QStringLiteral("star"), this);
        for (const FavoritoRuta& favorito : rutas)
            tarjeta->contenido()->addWidget(entrada(
                tarjeta, favorito.titulo, favorito.detalle,
                [ruta = favorito.ruta] { irA(ruta.modulo, ruta.sub, ruta.id); },
                quitarSeguro([id = favorito.id] { Favoritos::instancia().quitar(id); }, false)));
        listas_->addWidget(tarjeta);
    }
    if (!proyectos.empty()) {
        auto* tarjeta = new Tarjeta(QStringLiteral("Proyectos"), QStringLiteral("folder-kanban"), this);
        for (const RegistroAlmacenado& proyecto : proyectos) {
            // Projects are listed in the order the store returns them, without sorting.
            const QString nombre = nombreVisibleProyecto(proyecto.datos);
            tarjeta->contenido()->addWidget(entrada(
                tarjeta, nombre, {},
                [id = proyecto.id] { irA(QStringLiteral("proyectos"), QStringLiteral("p"), id); },
                quitarSeguro([proyecto] { desmarcar(colecciones::proyectos, proyecto, "favorito"); }, true)));
        }
        listas_->addWidget(tarjeta);
    }
    if (!normas.empty()) {
        // Numeric mode compares digit runs by value, so a code ending in 9 sorts before one ending
        // in 10; the mode is turned off again after the sort.
        colacion.setNumericMode(true);
        std::stable_sort(normas.begin(), normas.end(), [&](const RegistroAlmacenado& a, const RegistroAlmacenado& b) {
            return colacion.compare(textoCampo(a.datos, "codigo"), textoCampo(b.datos, "codigo")) < 0;
        });
        colacion.setNumericMode(false);
        auto* tarjeta = new Tarjeta(QStringLiteral("Normas"), QStringLiteral("book-open"), this);
        for (const RegistroAlmacenado& norma : normas)
            tarjeta->contenido()->addWidget(entrada(
                tarjeta, textoCampo(norma.datos, "codigo"), textoCampo(norma.datos, "titulo"),
                [id = norma.id] { irA(QStringLiteral("normativa"), QStringLiteral("norma"), id); },
                quitarSeguro([norma] { desmarcar(colecciones::normas, norma, "favorita"); }, true)));
        listas_->addWidget(tarjeta);
    }
    if (!recursos.empty()) {
        // Library resources are listed in store order, with the category as the second line.
        auto* tarjeta = new Tarjeta(QStringLiteral("Recursos de la biblioteca"), QStringLiteral("library"), this);
        for (const RegistroAlmacenado& recurso : recursos)
            tarjeta->contenido()->addWidget(entrada(
                tarjeta, textoCampo(recurso.datos, "nombre"), textoCampo(recurso.datos, "categoria"),
                [id = recurso.id] { irA(QStringLiteral("biblioteca"), QStringLiteral("r"), id); },
                quitarSeguro([recurso] { desmarcar(colecciones::biblioteca, recurso, "favorito"); }, true)));
        listas_->addWidget(tarjeta);
    }
}

} // namespace vellisca
