#pragma once

#include <QString>

#include <vector>

namespace vellisca {

enum class HerramientaAnotacion {
    seleccionar, mano, lapiz, resaltador, borrador, linea, flecha, rect, elipse, nube, texto, nota, comentario, cota,
    longitud, area, calibrar
};

struct DatosHerramientaAnotacion {
    HerramientaAnotacion herramienta;
    QString id;
    QChar tecla;
    int grupo;
    QString titulo;
    QString ayuda;
};

// In the tool bar's order; a new group starts after a divider.
const std::vector<DatosHerramientaAnotacion>& herramientasAnotacion();
const DatosHerramientaAnotacion& datosHerramientaAnotacion(HerramientaAnotacion herramienta);
// The line under the canvas: "title: help".
QString lineaAyudaAnotacion(HerramientaAnotacion herramienta);

// The colours offered first in the side panel.
const std::vector<QString>& paletaAnotacion();

} // namespace vellisca
