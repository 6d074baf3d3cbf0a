#include "shell/area_contenido.h"

#include "base/registro_modulos.h"
#include "shell/apariencia.h"
#include "shell/aviso.h"
#include "shell/intentar.h"
#include "shell/pantalla_modulo.h"
#include "shell/vacio.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace vellisca {

namespace {

// A page in the scrolling area keeps its natural height: when the window is shorter it scrolls instead of
// squeezing fields and buttons to their minimum.
class PaginaDesplazable : public QWidget {
public:
    QSize minimumSizeHint() const override
    {
        const int alto = hasHeightForWidth() ? heightForWidth(width()) : sizeHint().height();
        return {QWidget::minimumSizeHint().width(), alto};
    }
};

// "Cargando…" while the first screen waits for the window's first frame: part of that frame, so it is one widget
// that draws its text, in its colour, before the style sheet applies.
class PaginaCargando : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        const Apariencia& a = Apariencia::instancia();
        QPainter pintor(this);
        pintor.setPen(a.color(Rol::texto3));
        pintor.drawText(rect().adjusted(0, a.rem(28.0 / 15), 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                        QStringLiteral("Cargando…"));
    }
};

} // namespace

AreaContenido::AreaContenido(Fabrica fabrica, QWidget* padre)
    : QWidget(padre), fabrica_(std::move(fabrica))
{
    setObjectName(QStringLiteral("contenido"));
    pila_ = new QStackedLayout(this);
    pila_->setContentsMargins(0, 0, 0, 0);
}

bool AreaContenido::puedeSalir() const
{
    return !pantalla_ || pantalla_->antesDeSalir();
}

bool AreaContenido::puedeMoverse(const Ruta& destino) const
{
    return !pantalla_ || pantalla_->antesDeMoverse(destino.sub, destino.id);
}

void AreaContenido::mostrarRuta(const Ruta& ruta)
{
    // An unknown module shows the first entry; the route itself stays as it is.
    const Modulo* modulo = buscarModulo(ruta.modulo);
    Ruta efectiva = ruta;
    if (!modulo) {
        modulo = &modulos().front();
        efectiva = Ruta{modulo->id, {}, {}};
    }
    ruta_ = efectiva;
    if (modulo->id != modulo_ || !error_.isEmpty()) {
        modulo_ = modulo->id;
        if (!volverAGuardada(efectiva))
            crearPantalla(efectiva);
        return;
    }
    if (!pantalla_)
        return;
    if (enUso_) {
        enUso_->sub = efectiva.sub;
        enUso_->id = efectiva.id;
    }
    try {
        pantalla_->mostrar(efectiva.sub, efectiva.id);
    } catch (...) {
        mostrarError(mensajeDe(std::current_exception()));
    }
}

// Makes room for a new screen: the shown one leaves (kept or freed) and, for a screen that scrolls in the page, its
// scrolling page goes into the stack. Returns the widget the new screen is to be built in.
QWidget* AreaContenido::prepararSitio(bool completo)
{
    retirarActual();
    if (completo)
        return this;
    // Whole-area screens have no margins and manage their own scrolling; the others scroll in an area of their
    // own, kept with them, so a return shows them without moving a widget from one parent to another.
    auto* marco = new PaginaDesplazable;
    auto* columna = new QVBoxLayout(marco);
    const Apariencia& a = Apariencia::instancia();
    columna->setContentsMargins(a.rem(36.0 / 15), a.rem(28.0 / 15), a.rem(36.0 / 15), a.rem(48.0 / 15));
    // Short pages stay at the top; a screen that wants the height says so with an expanding size policy.
    columna->addStretch(0);
    auto* desplazable = new QScrollArea;
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    // The scroll bar's room is always kept, so a page does not shift sideways when it grows taller than the
    // window (the month view beside the week view, a list that fills up).
    desplazable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    desplazable->setWidget(marco);
    poner(desplazable);
    return marco;
}

void AreaContenido::ocupar(QWidget* sitio, QWidget* widget, PantallaModulo* pantalla)
{
    if (sitio == this)
        poner(widget);
    else
        static_cast<QBoxLayout*>(sitio->layout())->insertWidget(0, widget);
    if (pantalla)
        enUso_ = PantallaGuardada{modulo_, actual_, pantalla, hayAlmacen() ? &almacen() : nullptr, {}, ruta_.sub,
                                  ruta_.id};
}

void AreaContenido::colocar(QWidget* widget, bool completo)
{
    ocupar(prepararSitio(completo), widget);
}

QScrollArea* AreaContenido::desplazable() const
{
    return qobject_cast<QScrollArea*>(actual_);
}

void AreaContenido::poner(QWidget* contenedor)
{
    actual_ = contenedor;
    if (pila_->indexOf(contenedor) < 0)
        pila_->addWidget(contenedor);
    pila_->setCurrentWidget(contenedor);
}

void AreaContenido::retirarActual()
{
    if (!actual_)
        return;
    const bool guardable = enUso_ && enUso_->contenedor == actual_ && enUso_->pantalla;
    if (!guardable) {
        pila_->removeWidget(actual_);
        actual_->deleteLater();
    } else {
        // It stays in the stack, hidden behind the next one.
        guardadas_.push_front(std::move(*enUso_));
        if (hayAlmacen())
            connect(&almacen(), &Almacen::coleccionCambiada, this, &AreaContenido::anotarCambio, Qt::UniqueConnection);
        while (guardadas_.size() > maximoGuardadas) {
            if (QWidget* vieja = guardadas_.back().contenedor) {
                pila_->removeWidget(vieja);
                vieja->deleteLater();
            }
            guardadas_.pop_back();
        }
    }
    enUso_.reset();
    actual_ = nullptr;
}

void AreaContenido::anotarCambio(const QString& coleccion)
{
    for (PantallaGuardada& guardada : guardadas_)
        guardada.cambios.insert(coleccion);
}

bool AreaContenido::volverAGuardada(const Ruta& ruta)
{
    const auto encontrada = std::find_if(guardadas_.begin(), guardadas_.end(),
                                         [&](const PantallaGuardada& g) { return g.modulo == ruta.modulo; });
    if (encontrada == guardadas_.end())
        return false;
    PantallaGuardada guardada = std::move(*encontrada);
    guardadas_.erase(encontrada);
    if (!guardada.pantalla || !guardada.contenedor)
        return false;
    // Up to date when nothing it shows changed meanwhile, or when it can bring itself up to date; built again
    // otherwise (and always after the store itself was replaced).
    const bool mismoAlmacen = guardada.almacen == (hayAlmacen() ? &almacen() : nullptr);
    bool vigente = mismoAlmacen && std::none_of(guardada.cambios.begin(), guardada.cambios.end(),
                                                [&](const QString& c) { return guardada.pantalla->dependeDe(c); });
    if (!vigente && mismoAlmacen) {
        try {
            vigente = guardada.pantalla->ponerseAlDia();
        } catch (...) {
            vigente = false;
        }
    }
    if (!vigente) {
        pila_->removeWidget(guardada.contenedor);
        guardada.contenedor->deleteLater();
        return false;
    }
    error_.clear();
    retirarActual();
    guardada.cambios.clear();
    poner(guardada.contenedor);
    pantalla_ = guardada.pantalla;
    // Back on the route it showed, it is shown as it was; another sub-screen or document is shown as usual.
    const bool mismaRuta = guardada.sub == ruta.sub && guardada.id == ruta.id;
    guardada.sub = ruta.sub;
    guardada.id = ruta.id;
    enUso_ = std::move(guardada);
    if (!mismaRuta) {
        try {
            pantalla_->mostrar(ruta.sub, ruta.id);
        } catch (...) {
            mostrarError(mensajeDe(std::current_exception()));
        }
    }
    return true;
}

void AreaContenido::soltarGuardadas()
{
    for (PantallaGuardada& guardada : guardadas_)
        if (QWidget* contenedor = guardada.contenedor) {
            pila_->removeWidget(contenedor);
            contenedor->deleteLater();
        }
    guardadas_.clear();
}

QStringList AreaContenido::modulosGuardados() const
{
    QStringList modulos;
    for (const PantallaGuardada& guardada : guardadas_)
        modulos.append(guardada.modulo);
    return modulos;
}

void AreaContenido::mostrarPendiente()
{
    diferir_ = false;
    if (pendiente_) {
        pendiente_ = false;
        crearPantalla(ruta_);
    }
}

void AreaContenido::crearPantalla(const Ruta& ruta)
{
    error_.clear();
    pantalla_ = nullptr;
    if (diferir_) {
        pendiente_ = true;
        auto* cargando = new PaginaCargando;
        colocar(cargando, true);
        return;
    }
    const Modulo* modulo = buscarModulo(ruta.modulo);
    // Built where it will be shown, already in the window: a screen built apart and then moved in would have all
    // its widgets restyled once more on the move. Kept hidden while it builds, then shown at once with everything
    // it built; what its route opens (a dialog over the window) belongs to the window.
    QWidget* sitio = prepararSitio(modulo->completo);
    PantallaModulo* nueva = nullptr;
    try {
        nueva = fabrica_(ruta.modulo, sitio);
    } catch (...) {
        mostrarError(mensajeDe(std::current_exception()));
        return;
    }
    if (!nueva) {
        colocar(crearPendiente(*modulo), false);
        return;
    }
    nueva->hide();
    ocupar(sitio, nueva, nueva);
    pantalla_ = nueva;
    try {
        nueva->mostrar(ruta.sub, ruta.id);
    } catch (...) {
        pantalla_ = nullptr;
        mostrarError(mensajeDe(std::current_exception()));
        return;
    }
    nueva->show();
}

QWidget* AreaContenido::crearPendiente(const Modulo& modulo)
{
    auto* vacio = new Vacio(modulo.icono, QStringLiteral("Este módulo estará disponible en una próxima versión."));
    vacio->setObjectName(QStringLiteral("modulo-pendiente"));
    auto* titulo = new QLabel(modulo.titulo);
    titulo->setProperty("clase", "titulo-tarjeta");
    titulo->setAlignment(Qt::AlignHCenter);
    auto* descripcion = new QLabel(modulo.descripcion);
    descripcion->setAlignment(Qt::AlignHCenter);
    vacio->contenido()->insertWidget(1, titulo);
    vacio->contenido()->insertWidget(2, descripcion);
    return vacio;
}

void AreaContenido::mostrarError(const QString& mensaje)
{
    pantalla_ = nullptr;
    enUso_.reset(); // a screen that failed is not kept
    error_ = mensaje;
    const Modulo* modulo = buscarModulo(modulo_);
    auto* aviso = new Aviso(TipoAviso::error,
                            QStringLiteral("El módulo «%1» encontró un error y se detuvo.")
                                .arg(modulo ? modulo->titulo : modulo_));
    auto* explicacion = new QLabel(QStringLiteral("Tus datos guardados no se han perdido. Puedes ir a otro módulo o "
                                                  "reintentar."));
    explicacion->setWordWrap(true);
    aviso->contenido()->addWidget(explicacion);
    auto* detalle = new QLabel(mensaje);
    detalle->setTextFormat(Qt::PlainText);
    detalle->setFont(Apariencia::fuenteMonoespaciada(Apariencia::instancia().rem(0.82)));
    detalle->setWordWrap(true);
    detalle->setTextInteractionFlags(Qt::TextSelectableByMouse);
    aviso->contenido()->addWidget(detalle);
    auto* boton = new QPushButton(QStringLiteral("Reintentar"));
    connect(boton, &QPushButton::clicked, this, &AreaContenido::reintentar);
    aviso->contenido()->addWidget(boton, 0, Qt::AlignLeft);

    auto* contenedor = new QWidget;
    auto* columna = new QVBoxLayout(contenedor);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->addWidget(aviso);
    columna->addStretch(1);
    colocar(contenedor, false);
}

void AreaContenido::reintentar()
{
    crearPantalla(ruta_);
}

} // namespace vellisca
