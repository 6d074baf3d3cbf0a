/*
 * Builds one button per tab option inside a wrapping row. botones_ stays in the same order as
 * opciones_, so index i pairs a button with its option. A click on an unselected tab stores its
 * id, re-marks every button and emits cambiada. setSeleccionada does the same without emitting.
 * marcar writes the "seleccionada" property and the accessible description on each button.
 */
#include "shell/pestanas.h"

#include "shell/disposicion_flujo.h"
#include "shell/hoja_estilo.h"
#include "shell/iconos.h"

#include <QPushButton>

namespace vellisca {

Pestanas::Pestanas(std::vector<OpcionPestana> opciones, const QString& seleccionada, QWidget* padre)
    : QWidget(padre), opciones_(std::move(opciones)), seleccionada_(seleccionada)
{
    setProperty("clase", "pestanas");
    setAttribute(Qt::WA_StyledBackground);
    // Tabs that do not fit the width go on to a second line rather than off the page.
    auto* fila = new DisposicionFlujo(this, 2, 2);
    for (const OpcionPestana& opcion : opciones_) {
        auto* boton = new QPushButton(opcion.titulo);
        boton->setProperty("clase", "pestana");
        boton->setCursor(Qt::PointingHandCursor);
        boton->setAccessibleName(opcion.titulo);
        if (!opcion.icono.isEmpty())
            boton->setIcon(icono(opcion.icono, Rol::texto2));
        // A click on the tab that is already selected changes nothing and emits no signal.
        connect(boton, &QPushButton::clicked, this, [this, id = opcion.id] {
            if (id == seleccionada_)
                return;
            seleccionada_ = id;
            marcar();
            emit cambiada(id);
        });
        fila->addWidget(boton);
        botones_.push_back(boton);
    }
    marcar();
}

void Pestanas::setSeleccionada(const QString& id)
{
    if (id == seleccionada_)
        return;
    seleccionada_ = id;
    marcar();
}

QPushButton* Pestanas::boton(const QString& id) const
{
    // Finds the button by the position of its option, and returns nullptr for an id that is not
    // among the options.
    for (std::size_t i = 0; i < opciones_.size(); ++i)
        if (opciones_[i].id == id)
            return botones_[i];
    return nullptr;
}

void Pestanas::marcar()
{
    // Every button is rewritten, which clears the previous selection. An id that matches no option
    // leaves no tab selected.
    for (std::size_t i = 0; i < opciones_.size(); ++i) {
        const bool activa = opciones_[i].id == seleccionada_;
        botones_[i]->setProperty("seleccionada", activa);
        botones_[i]->setAccessibleDescription(activa ? QStringLiteral("seleccionada") : QString());
        repulir(botones_[i]);
    }
}

} // namespace vellisca
