#include "shell/barra_lateral.h"

#include "shell/apariencia.h"
#include "shell/boton_marca.h"
#include "shell/enrutador.h"
#include "shell/hoja_estilo.h"
#include "shell/iconos.h"
#include "shell/registro_modulos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace vellisca {

namespace {

QIcon iconoEntrada(const QString& nombre, bool activo)
{
    EstiloIcono estilo;
    estilo.grosor = activo ? 2.3 : 1.9;
    return icono(nombre, estilo);
}

} // namespace

int BarraLateral::anchoExpandida()
{
    return Apariencia::instancia().rem(16.5);
}

BarraLateral::BarraLateral(QWidget* padre) : QFrame(padre)
{
    setObjectName(QStringLiteral("lateral"));
    setProperty("clase", "lateral");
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
    for (const Modulo& modulo : modulos()) {
        if (modulo.separadorAntes) {
            auto* separador = new QFrame;
            separador->setProperty("clase", "separador");
            separador->setFixedHeight(1);
            filas->addSpacing(6);
            filas->addWidget(separador);
            filas->addSpacing(6);
        }
        auto* entrada = new QToolButton;
        entrada->setProperty("clase", "entrada-modulo");
        entrada->setObjectName(QStringLiteral("modulo-") + modulo.id);
        entrada->setIcon(iconoEntrada(modulo.icono, false));
        entrada->setIconSize(QSize(19, 19));
        entrada->setAccessibleName(modulo.titulo);
        entrada->setCursor(Qt::PointingHandCursor);
        entrada->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(entrada, &QToolButton::clicked, this, [id = modulo.id] { irA(id); });
        filas->addWidget(entrada);
        entradas_[modulo.id] = entrada;
    }
    filas->addStretch(1);

    auto* desplazable = new QScrollArea;
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setWidgetResizable(true);
    desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    desplazable->setWidget(lista);
    columna->addWidget(desplazable, 1);

    redes_ = new QWidget;
    redes_->setObjectName(QStringLiteral("redes"));
    auto* filaRedes = new QHBoxLayout(redes_);
    filaRedes->setContentsMargins(0, 0, 0, 0);
    filaRedes->setSpacing(6);
    columna->addWidget(redes_);

    plegar_ = new QToolButton;
    plegar_->setProperty("clase", "entrada-modulo");
    plegar_->setIconSize(QSize(19, 19));
    plegar_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    plegar_->setCursor(Qt::PointingHandCursor);
    connect(plegar_, &QToolButton::clicked, this, [this] { emit plegarPedido(!plegada_); });
    columna->addWidget(plegar_);

    animacion_ = new QPropertyAnimation(this, "ancho", this);
    animacion_->setDuration(duracionAnimacionMs);
    animacion_->setEasingCurve(QEasingCurve::InOutCubic);

    setAncho(anchoExpandida());
    aplicarEstado();
    connect(&Apariencia::instancia(), &Apariencia::cambiada, this, [this] {
        if (animacion_->state() != QAbstractAnimation::Running)
            setAncho(plegada_ ? anchoPlegada : anchoExpandida());
    });
}

void BarraLateral::setAncho(int ancho)
{
    setFixedWidth(ancho);
}

void BarraLateral::setPlegada(bool plegada, bool animar)
{
    if (plegada == plegada_ && width() == (plegada ? anchoPlegada : anchoExpandida()))
        return;
    plegada_ = plegada;
    aplicarEstado();
    const int destino = plegada ? anchoPlegada : anchoExpandida();
    animacion_->stop();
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
    activo_ = moduloId;
    for (const Modulo& modulo : modulos()) {
        QToolButton* entrada = entradas_.at(modulo.id);
        const bool activo = modulo.id == moduloId;
        if (entrada->property("activo").toBool() == activo)
            continue;
        entrada->setProperty("activo", activo);
        entrada->setIcon(iconoEntrada(modulo.icono, activo));
        entrada->setAccessibleDescription(activo ? QStringLiteral("página actual") : QString());
        repulir(entrada);
    }
}

QToolButton* BarraLateral::entrada(const QString& moduloId) const
{
    const auto it = entradas_.find(moduloId);
    return it == entradas_.end() ? nullptr : it->second;
}

void BarraLateral::aplicarEstado()
{
    marca_->setPlegado(plegada_);
    for (const Modulo& modulo : modulos()) {
        QToolButton* entrada = entradas_.at(modulo.id);
        // The style puts the text right against the icon; a little room reads better.
        entrada->setText(plegada_ ? QString() : QStringLiteral("  ") + modulo.titulo);
        entrada->setToolButtonStyle(plegada_ ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        entrada->setToolTip(plegada_ ? modulo.titulo : QString());
    }
    redes_->setVisible(!plegada_);
    const QString texto = plegada_ ? QStringLiteral("Expandir menú") : QStringLiteral("Plegar menú");
    plegar_->setIcon(icono(plegada_ ? QStringLiteral("panel-left-open") : QStringLiteral("panel-left-close"),
                           Rol::texto2));
    plegar_->setText(plegada_ ? QString() : QStringLiteral("  ") + texto);
    plegar_->setToolButtonStyle(plegada_ ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    plegar_->setToolTip(texto);
    plegar_->setAccessibleName(texto);
}

} // namespace vellisca
