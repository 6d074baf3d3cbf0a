/*
 * Lays out the top bar in one row: the module's icon and title on the left, a stretch, the search
 * box, then two empty layouts that other code fills through agregarChip() and setEstrella(), and
 * the full-screen button at the end. The bar paints its own card background and bottom border. The
 * full-screen button only emits pantallaCompletaPedida; the resulting state comes back through
 * setPantallaCompleta().
 */
#include "shell/barra_superior.h"

#include "base/registro_modulos.h"
#include "shell/apariencia.h"
#include "shell/boton_icono.h"
#include "shell/buscador.h"
#include "shell/icono_vista.h"
#include "shell/iconos.h"
#include "shell/titulo_barra.h"

#include <QHBoxLayout>
#include <QPainter>

namespace vellisca {

BarraSuperior::BarraSuperior(QWidget* padre) : QFrame(padre)
{
    setObjectName(QStringLiteral("barra-superior"));
    setFixedHeight(altura);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(22, 0, 16, 0);
    fila->setSpacing(12);

    icono_ = new IconoVista(QStringLiteral("house"), 20);
    fila->addWidget(icono_);
    titulo_ = new TituloBarra;
    fila->addWidget(titulo_);
    // Repaints on a theme change because paintEvent reads its colours from Apariencia each time.
    connect(&Apariencia::instancia(), &Apariencia::cambiada, this, qOverload<>(&QWidget::update));
    fila->addStretch(1);

    buscador_ = new Buscador(Buscador::Tamano::barraSuperior);
    buscador_->setMinimumWidth(280);
    buscador_->setMaximumWidth(420);
    buscador_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Stretch factor 2 against the spacer's 1 gives the search box the larger share of spare width
    // until it reaches 420 px.
    fila->addWidget(buscador_, 2);

    chips_ = new QHBoxLayout;
    chips_->setSpacing(8);
    fila->addLayout(chips_);
    estrella_ = new QHBoxLayout;
    fila->addLayout(estrella_);

    pantallaCompleta_ = new BotonIcono;
    connect(pantallaCompleta_, &QAbstractButton::clicked, this, &BarraSuperior::pantallaCompletaPedida);
    fila->addWidget(pantallaCompleta_);
    // Gives the button the icon, tooltip and accessible name of the windowed state.
    setPantallaCompleta(false);
}

void BarraSuperior::paintEvent(QPaintEvent*)
{
    const Apariencia& apariencia = Apariencia::instancia();
    QPainter pintor(this);
    pintor.fillRect(rect(), apariencia.color(Rol::tarjeta));
    pintor.fillRect(QRect(0, height() - 1, width(), 1), apariencia.color(Rol::borde));
}

void BarraSuperior::mostrarModulo(const QString& moduloId)
{
    const Modulo* modulo = buscarModulo(moduloId);
    // An unknown id falls back to the first registered module; modulos() must not be empty here.
    if (!modulo)
        modulo = &modulos().front();
    icono_->setIcono(modulo->icono);
    titulo_->setTexto(modulo->titulo);
}

QString BarraSuperior::titulo() const
{
    return titulo_->texto();
}

void BarraSuperior::setPantallaCompleta(bool activa)
{
    const QString texto = activa ? QStringLiteral("Salir de pantalla completa (F11)")
                                 : QStringLiteral("Pantalla completa (F11)");
    EstiloIcono estilo;
    estilo.rol = Rol::texto2;
    pantallaCompleta_->setIcono(activa ? QStringLiteral("minimize") : QStringLiteral("maximize"), estilo);
    pantallaCompleta_->setToolTip(texto);
    pantallaCompleta_->setAccessibleName(texto);
}

void BarraSuperior::agregarChip(QWidget* chip)
{
    chips_->addWidget(chip);
}

void BarraSuperior::setEstrella(QWidget* estrella)
{
    // Adds rather than replaces: a second call places another widget beside the first.
    estrella_->addWidget(estrella);
}

} // namespace vellisca
