#pragma once

#include "models/esquema_estructural.h"
#include "render/piezas_estructurales.h"

namespace vellisca {

struct OpcionesPlanta {
    int nivel = 1; // 0: the foundation plan
    bool tributarias = false;
    bool transmision = false;
    bool cotas = true;
    bool titulo = true;
    // In the editor: hit areas, removed beams, empty crossings and cantilever handles.
    bool editor = false;
    // The tag of the selected thing ("columna:…", "viga:…", "eje:…"), if any.
    QString seleccion;
};

// How the slab's load reaches the beams, in metres: plain lines and arrows (from → tip).
struct TransmisionCarga {
    std::vector<QLineF> lineas;
    std::vector<QLineF> flechas;
};
TransmisionCarga loadPaths(const EsquemaEstructural& esquema);

// The plan of a level or of the foundation, in 40 units a metre. Tags: "eje:<id>", "columna:<key>",
// "cruce:<key>", "viga:<key>", "vigaQuitada:<key>", "luz:<x|y>:<index>", "volado:<n|s|e|o>".
VistaEsquema planView(const EsquemaEstructural& esquema, const SeccionesEsquema& secciones,
                      const OpcionesPlanta& opciones = {});

} // namespace vellisca
