#pragma once

#include "models/dibujo.h"

#include <QSizeF>
#include <QString>

namespace vellisca {

// Where a drawing's sheet goes on a panel, in panel millimetres: scaled down (never up) to fit, centred.
struct EncajePanel {
    double x = 0;
    double y = 0;
    double ancho = 0;
    double alto = 0;
    bool reducida = false;
};

EncajePanel encajarEnPanel(const QSizeF& panelMm, double anchoHojaMm, double altoHojaMm);

// The scale the sheet is placed at on that panel and the note that says why: the drawing's own when the sheet fits,
// else the largest standard scale at which the whole sheet region fits.
struct ColocacionEnPanel {
    EncajePanel encaje;
    double escala = 100;
    QString nota;
};

ColocacionEnPanel colocarEnPanel(const Dibujo& dibujo, const QSizeF& panelMm);

} // namespace vellisca
