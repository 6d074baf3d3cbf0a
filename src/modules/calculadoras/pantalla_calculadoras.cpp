/*
 * Builds the calculators screen: a header with two buttons leading to the scale module, a tab
 * strip and a stacked widget holding one page per tool. Tab clicks and buttons only request a
 * route through irA; mostrar is what selects the tab, builds its page on first use and shows it.
 * creadas_ maps each tab id to its page and only grows, so pages keep their values. The
 * constructor ends with mostrar on an empty sub, so the areas page exists from the start.
 */
#include "modules/calculadoras/pantalla_calculadoras.h"

#include "base/enrutador.h"
#include "models/temporizador_estudio.h"
#include "modules/calculadoras/pestana_areas.h"
#include "modules/calculadoras/pestana_escaleras.h"
#include "modules/calculadoras/pestana_estudio.h"
#include "modules/calculadoras/pestana_pendientes.h"
#include "shell/apariencia.h"
#include "shell/cabecera.h"
#include "shell/pestanas.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vellisca {

namespace {

const std::vector<OpcionPestana>& opcionesPestanas()
{
    // Built once; the ids here must match those tested in crearPestana, and pestanaValida only
    // accepts these.
    static const std::vector<OpcionPestana> opciones = {
        {QStringLiteral("areas"), QStringLiteral("Áreas y perímetros"), {}},
        {QStringLiteral("pendientes"), QStringLiteral("Pendientes y rampas"), {}},
        {QStringLiteral("escaleras"), QStringLiteral("Escaleras"), {}},
        {QStringLiteral("estudio"), QStringLiteral("Temporizador de estudio"), {}},
    };
    return opciones;
}

// An empty or unknown sub falls back to areas; the comparison is case-sensitive, so "Areas" is
// also unknown.
QString pestanaValida(const QString& sub)
{
    for (const OpcionPestana& opcion : opcionesPestanas())
        if (opcion.id == sub)
            return sub;
    return QStringLiteral("areas");
}

} // namespace

// Delegates to the other constructor with the program-wide timer instance.
PantallaCalculadoras::PantallaCalculadoras(QWidget* padre)
    : PantallaCalculadoras(TemporizadorEstudio::instancia(), padre)
{
}

PantallaCalculadoras::PantallaCalculadoras(TemporizadorEstudio& temporizador, QWidget* padre)
    : PantallaModulo(padre), temporizador_(temporizador)
{
    // Margins and spacing are in rem, so they follow the appearance's base size.
    const int margen = Apariencia::instancia().rem(1.75);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(margen, margen, margen, margen);
    columna->setSpacing(Apariencia::instancia().rem(1.1));

    auto* cabecera =
        new Cabecera(QStringLiteral("Calculadoras"), QStringLiteral("Cálculos rápidos con la fórmula a la vista."));
    auto* conversor = new QPushButton(QStringLiteral("Conversor de unidades"));
    auto* laminas = new QPushButton(QStringLiteral("Formatos de lámina"));
    for (QPushButton* boton : {conversor, laminas}) {
        boton->setCursor(Qt::PointingHandCursor);
        cabecera->agregarAccion(boton);
    }
    // Both header buttons lead to pages of the scale module rather than to tabs of this screen.
    connect(conversor, &QPushButton::clicked, this, [] { irA(QStringLiteral("escala"), QStringLiteral("conversor")); });
    connect(laminas, &QPushButton::clicked, this, [] { irA(QStringLiteral("escala"), QStringLiteral("laminas")); });
    columna->addWidget(cabecera);

    pestanas_ = new Pestanas(opcionesPestanas(), QStringLiteral("areas"));
    // A tab change only requests a route here; the stack itself is left to mostrar.
    connect(pestanas_, &Pestanas::cambiada, this, [](const QString& id) { irA(QStringLiteral("calculadoras"), id); });
    columna->addWidget(pestanas_);

    pila_ = new QStackedWidget;
    columna->addWidget(pila_);
    columna->addStretch(1);

    // Shows the areas tab, so the stack is never empty after construction.
    mostrar({}, {});
}

QWidget* PantallaCalculadoras::crearPestana(const QString& id)
{
    // Any id not listed falls to the areas page, matching pestanaValida's fallback.
    if (id == QLatin1String("pendientes"))
        return new PestanaPendientes;
    if (id == QLatin1String("escaleras"))
        return new PestanaEscaleras;
    if (id == QLatin1String("estudio"))
        return new PestanaEstudio(temporizador_);
    return new PestanaAreas;
}

QWidget* PantallaCalculadoras::pestana(const QString& id) const
{
    // Returns null for a tab that has never been shown, since pages are built lazily.
    const auto it = creadas_.find(id);
    return it == creadas_.end() ? nullptr : it->second;
}

void PantallaCalculadoras::mostrar(const QString& sub, const QString&)
{
    // actual_ is always a known id after this line.
    actual_ = pestanaValida(sub);
    pestanas_->setSeleccionada(actual_);
    // Each tab is built the first time it is shown and then kept, so its values survive a visit to another tab.
    QWidget*& pestana = creadas_[actual_];
    if (!pestana) {
        pestana = crearPestana(actual_);
        pila_->addWidget(pestana);
    }
    // Only the shown tab counts for the height, so a short tab does not inherit the tallest one's.
    for (const auto& [id, widget] : creadas_)
        widget->setSizePolicy(QSizePolicy::Preferred, id == actual_ ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    pila_->setCurrentWidget(pestana);
}

} // namespace vellisca
