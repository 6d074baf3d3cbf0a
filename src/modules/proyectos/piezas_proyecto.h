// Small pieces the project screen's cards and tabs share.
#pragma once

#include "shell/iconos.h"

#include <QLabel>
#include <QString>
#include <QToolButton>

namespace vellisca::piezasProyecto {

// A small icon button with its tooltip, also its accessible name unless another is given.
inline QToolButton* botonIcono(const QString& nombreIcono, const QString& ayuda, const QString& nombre = {})
{
    auto* boton = new QToolButton;
    boton->setIcon(icono(nombreIcono, Rol::texto2));
    boton->setToolTip(ayuda);
    boton->setAccessibleName(nombre.isEmpty() ? ayuda : nombre);
    boton->setCursor(Qt::PointingHandCursor);
    return boton;
}

inline QLabel* etiqueta(const QString& texto, const char* clase = "tenue")
{
    auto* label = new QLabel(texto);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("clase", clase);
    label->setWordWrap(true);
    return label;
}

// Paints a project's star: filled dark yellow when it is a favourite, outlined grey when not, with its tooltip.
void pintarEstrella(QToolButton* estrella, bool favorito);

} // namespace vellisca::piezasProyecto
