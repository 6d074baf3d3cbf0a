#pragma once

#include "models/esquema_estructural.h"
#include "render/piezas_estructurales.h"

#include <QColor>
#include <QPolygonF>

#include <array>
#include <vector>

namespace vellisca {

// A box in metres, z up; `nivel` 0 is below ground, k is level k.
struct Caja3d {
    double x = 0, y = 0, z = 0, dx = 0, dy = 0, dz = 0;
    QString tipo; // zapata, columna, viga, losa, volumen
    QColor color;
    int nivel = 0;
};

struct Cara3d {
    std::array<QPointF, 4> puntos;
    QColor color;
    QColor borde;
    double profundidad = 0;
    QString tipo;
};

struct AngulosVista {
    double azimut = 35;
    double elevacion = 32;
};

struct Opciones3d {
    bool losas = true;
    double transparencia = 0.35;
    double explotar = 0; // 0 or 2.5 m
    int hastaNivel = 99;
};

struct PuntoProyectado {
    double sx = 0, sy = 0, d = 0;
};

struct ColoresSistema {
    QColor columna, viga, losa, zapata;
};
const ColoresSistema& coloresSistema(const QString& sistema);

std::vector<Caja3d> structureBoxes(const EsquemaEstructural& esquema, const SeccionesEsquema& secciones,
                                   const Opciones3d& opciones = {});
// The additions and subtractions, applied in list order on the cells between every cut.
std::vector<Caja3d> compositionBoxes(const std::vector<PrismaComposicion>& prismas);
double boxVolume(const std::vector<Caja3d>& cajas);

PuntoProyectado projectPoint(const AngulosVista& vista, double x, double y, double z);
// Faces toward the viewer, shaded, farthest first. `cull` drops faces two boxes share (the composition's cells).
std::vector<Cara3d> projectFaces(const std::vector<Caja3d>& cajas, const AngulosVista& vista, bool cull = false);
QRectF facesBounds(const std::vector<Cara3d>& caras);

// The faces in drawing units with the titles below; the box is the faces' bounds grown by 8 % plus the titles.
VistaEsquema axonometricView(const std::vector<Cara3d>& caras, const QString& titulo, const QString& subtitulo,
                             std::optional<double> transparenciaLosas = std::nullopt);

} // namespace vellisca
