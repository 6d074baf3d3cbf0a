/*
 * Builds the sidebar column and paints its background and right border. The column holds the brand
 * button, a scrolling list with one EntradaLateral per registered module (kept by id in
 * entradas_), the social-links row and the fold button. Clicks on the brand and the module entries
 * navigate through irA(). The fold button only emits plegarPedido with the opposite state, and the
 * receiver is expected to call setPlegada(). setPlegada() records the state, pushes it to every
 * piece through aplicarEstado(), and either animates the width through the "ancho" property or
 * sets it at once.
 */
#include "shell/barra_lateral.h"

#include "base/enrutador.h"
#include "base/registro_modulos.h"
#include "shell/apariencia.h"
#include "shell/boton_marca.h"
#include "shell/entrada_lateral.h"
#include "shell/redes_sociales.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vellisca {

namespace {

// The thin line between the modules and the entries below them.
class Separador : public QWidget {
public:
    Separador() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The colour is read from Apariencia at paint time rather than stored.
        QPainter(this).fillRect(rect(), Apariencia::instancia().color(Rol::borde));
    }
};

} // namespace

int BarraLateral::anchoExpandida()
{
    // Follows Apariencia's rem unit, so it is worked out on each call rather than kept.
    return Apariencia::instancia().rem(16.5);
}

BarraLateral::BarraLateral(QWidget* padre) : QFrame(padre)
{
    setObjectName(QStringLiteral("lateral"));
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(12, 14, 12, 12);
    columna->setSpacing(10);

    marca_ = new BotonMarca;
    connect(marca_, &QAbstractButton::clicked, this, [] { irA(QStringLiteral("inicio")); });
    columna->addWidget(marca_);

    auto* lista = new QWidget;
    lista->setAccessibleName(QStringLiteral("Módulos"));
    auto* filas = new QVBoxLayout(lista);
    filas->setContentsMargins(0, 4, 0, 4);
    filas->setSpacing(2);
    // Entries follow the order modulos() gives; each module flagged separadorAntes gets a
    // separator line with 6 px above and below it.
    for (const Modulo& modulo : modulos()) {
        if (modulo.separadorAntes) {
            auto* separador = new Separador;
            filas->addSpacing(6);
            filas->addWidget(separador);
            filas->addSpacing(6);
        }
        auto* entrada = new EntradaLateral(modulo.icono, modulo.titulo);
        entrada->setObjectName(QStringLiteral("modulo-") + modulo.id);
        // The id is captured by value, so each lambda keeps its own module's id.
        connect(entrada, &QAbstractButton::clicked, this, [id = modulo.id] { irA(id); });
        filas->addWidget(entrada);
        // A duplicate id would overwrite this map entry, leaving the earlier entry in the layout
        // but out of reach of marcarActivo() and entrada().
        entradas_[modulo.id] = entrada;
    }
    // The stretch keeps the entries packed at the top when the list is taller than its content.
    filas->addStretch(1);

    auto* desplazable = new QScrollArea;
    desplazable->setFrameShape(QFrame::NoFrame);
    // A resizable widget follows the viewport's width; with horizontal scrolling off, the list
    // never scrolls sideways.
    desplazable->setWidgetResizable(true);
    desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    desplazable->setWidget(lista);
    // The sidebar's own background shows through the scrolling list.
    desplazable->viewport()->setAutoFillBackground(false);
    lista->setAutoFillBackground(false);
    columna->addWidget(desplazable, 1);

    redes_ = new QWidget;
    redes_->setObjectName(QStringLiteral("redes"));
    auto* filaRedes = new QHBoxLayout(redes_);
    filaRedes->setContentsMargins(0, 0, 0, 0);
    filaRedes->setSpacing(6);
    filaRedes->addWidget(new RedesSociales(32, RedesSociales::Fondo::claro, redes_));
    filaRedes->addStretch(1);
    columna->addWidget(redes_);

    plegar_ = new EntradaLateral(QString(), QString());
    // The button does not fold anything itself; the receiver of plegarPedido decides and calls
    // setPlegada().
    connect(plegar_, &QAbstractButton::clicked, this, [this] { emit plegarPedido(!plegada_); });
    columna->addWidget(plegar_);

    // Animates the "ancho" property, whose setter fixes the width, so the layout follows each
    // frame.
    animacion_ = new QPropertyAnimation(this, "ancho", this);
    animacion_->setDuration(duracionAnimacionMs);
    animacion_->setEasingCurve(QEasingCurve::InOutCubic);

    // Starts expanded at full width, matching plegada_'s default of false.
    setAncho(anchoExpandida());
    aplicarEstado();
    connect(&Apariencia::instancia(), &Apariencia::cambiada, this, [this] {
        update();
        // A running animation keeps its target; otherwise the width is set again, since the
        // rem-based expanded width may have changed with the appearance.
        if (animacion_->state() != QAbstractAnimation::Running)
            setAncho(plegada_ ? anchoPlegada : anchoExpandida());
    });
}

void BarraLateral::resizeEvent(QResizeEvent* evento)
{
    QFrame::resizeEvent(evento);
    // Every entry stays in view down to the smallest window: closer together when the height runs short.
    const bool compacta = height() < Apariencia::instancia().rem(52);
    for (auto& [id, entrada] : entradas_)
        entrada->setCompacta(compacta);
    plegar_->setCompacta(compacta);
}

void BarraLateral::paintEvent(QPaintEvent*)
{
    const Apariencia& apariencia = Apariencia::instancia();
    QPainter pintor(this);
    pintor.fillRect(rect(), apariencia.color(Rol::lateral));
    // A one-pixel column along the right edge is the border.
    pintor.fillRect(QRect(width() - 1, 0, 1, height()), apariencia.color(Rol::borde));
}

void BarraLateral::setAncho(int ancho)
{
    // A fixed width pins both minimum and maximum, so the parent layout cannot stretch the
    // sidebar.
    setFixedWidth(ancho);
}

void BarraLateral::setPlegada(bool plegada, bool animar)
{
    // Returns early only when both the state and the width already match, so a width left wrong,
    // for instance by a theme change during an animation, is still corrected.
    if (plegada == plegada_ && width() == (plegada ? anchoPlegada : anchoExpandida()))
        return;
    plegada_ = plegada;
    aplicarEstado();
    const int destino = plegada ? anchoPlegada : anchoExpandida();
    // Stops any run in progress, so a reversed request starts from the current width.
    animacion_->stop();
    // Without animation, or while hidden, the width jumps straight to the target.
    if (!animar || !isVisible()) {
        setAncho(destino);
        return;
    }
    animacion_->setStartValue(width());
    animacion_->setEndValue(destino);
    animacion_->start();
}

void BarraLateral::marcarActivo(const QString& moduloId)
{
    for (const auto& [id, entrada] : entradas_)
        entrada->setActiva(id == moduloId);
}

EntradaLateral* BarraLateral::entrada(const QString& moduloId) const
{
    const auto it = entradas_.find(moduloId);
    return it == entradas_.end() ? nullptr : it->second;
}

void BarraLateral::aplicarEstado()
{
    marca_->setPlegado(plegada_);
    for (const auto& [id, entrada] : entradas_)
        entrada->setPlegada(plegada_);
    // The social row is hidden while folded.
    redes_->setVisible(!plegada_);
    const QString texto = plegada_ ? QStringLiteral("Expandir menú") : QStringLiteral("Plegar menú");
    EstiloIcono estiloPlegar;
    estiloPlegar.rol = Rol::texto2;
    plegar_->setIcono(plegada_ ? QStringLiteral("panel-left-open") : QStringLiteral("panel-left-close"), estiloPlegar);
    plegar_->setTitulo(texto);
    plegar_->setPlegada(plegada_);
    // Unlike a module entry, the fold button always says what it does.
    plegar_->setToolTip(texto);
}

} // namespace vellisca
