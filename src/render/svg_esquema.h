#pragma once

#include "models/esquema_estructural.h"
#include "render/axonometria.h"
#include "render/vista_planta_estructural.h"

#include <QByteArray>

namespace vellisca {

enum class VistaEstructural { planta, corte, axo, volumen };

// What the editor shows, as export needs it.
struct EstadoVistaEsquema {
    int nivel = 1;
    bool tributarias = false, transmision = false, cotas = true;
    QString corteDir = QStringLiteral("y");
    QString corteEje; // empty: the first lettered axis in stored order
    AngulosVista v3d;
    Opciones3d opc3d;
    bool volumenEnPlanta = false; // modoVol `planta`; otherwise 3D
};

// The view in its own drawing units, as the editor and every export see it.
VistaEsquema schemeView(const EsquemaEstructural& esquema, VistaEstructural vista, const EstadoVistaEsquema& estado);

struct SvgEsquema {
    QString texto;
    int ancho = 0, alto = 0; // the view box raised to whole units
};
SvgEsquema schemeSvg(const EsquemaEstructural& esquema, VistaEstructural vista, const EstadoVistaEsquema& estado);

// The picture about `anchoObjetivo` pixels wide on white. A drawing too large for that is made smaller, down to
// what fits in 16384 px a side and 80 MP; a box that is not finite throws mensajeSvgDemasiadoGrande.
QByteArray schemePng(const EsquemaEstructural& esquema, VistaEstructural vista, const EstadoVistaEsquema& estado,
                     double anchoObjetivo = 2400);
// The ratio schemePng uses for a view box of that size, or nothing when no picture fits.
std::optional<double> proporcionImagenEsquema(double ancho, double alto, double anchoObjetivo);

// The list card's picture: the structure in 3D, in metres.
QString schemeThumbnail(const EsquemaEstructural& esquema);

} // namespace vellisca
