/*
 * Turns a structural scheme, or a list of composition prisms, into axis-aligned boxes in metres.
 * It then projects the box faces that turn toward the viewer onto the drawing plane, shades them
 * and wraps them into a scene view. structureBoxes and compositionBoxes make the boxes, and
 * projectFaces projects them through projectPoint and orders the faces for painting back to front.
 * axonometricView sizes the view with facesBounds.
 */
#include "render/axonometria.h"

#include "base/numeros.h"
#include "models/tablas_estructurales.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <set>

namespace vellisca {

namespace {

constexpr double gradosARadianes = M_PI / 180;

// Rounding to three decimals makes faces that match within a millimetre give the same key.
QString tres(double x)
{
    return QString::number(redondearA(x, 3), 'f', 3);
}

// Rounded, sorted and without repeats, these are the planes that cut space into cells.
std::vector<double> cortes(std::vector<double> valores)
{
    for (double& v : valores)
        v = redondearA(v, 3);
    std::sort(valores.begin(), valores.end());
    valores.erase(std::unique(valores.begin(), valores.end()), valores.end());
    return valores;
}

QColor escalar(const QColor& c, double f)
{
    // Each channel is scaled and clamped to 0–255, and the result is opaque whatever the input's
    // alpha.
    auto canal = [f](int v) { return std::clamp(int(std::lround(v * f)), 0, 255); };
    return QColor(canal(c.red()), canal(c.green()), canal(c.blue()));
}

} // namespace

const ColoresSistema& coloresSistema(const QString& sistema)
{
    // These are function-local statics, so the returned reference outlives the call; any system
    // other than acero or madera gets the concrete colours.
    static const ColoresSistema concreto{QColor(0x9a9a9a), QColor(0xb4b4b4), QColor(0xd8d8d8), QColor(0x7d7d7d)};
    static const ColoresSistema acero{QColor(0x4f5b66), QColor(0x6c7a86), QColor(0xc9ced2), QColor(0x7d7d7d)};
    static const ColoresSistema madera{QColor(0xa0703f), QColor(0xb9854f), QColor(0xd9b98c), QColor(0x7d7d7d)};
    if (sistema == QLatin1String("acero"))
        return acero;
    if (sistema == QLatin1String("madera"))
        return madera;
    return concreto;
}

std::vector<Caja3d> structureBoxes(const EsquemaEstructural& e, const SeccionesEsquema& s, const Opciones3d& opciones)
{
    const ColoresSistema& colores = coloresSistema(e.sistema);
    const RectanguloPlanta o = schemeOutline(e);
    const auto columnas = schemeColumns(e);
    std::vector<Caja3d> cajas;
    auto caja = [&](double x, double y, double z, double dx, double dy, double dz, const char* tipo, QColor color,
                    int nivel) {
        cajas.push_back({x, y, z, dx, dy, dz, QString::fromLatin1(tipo), color, nivel});
    };
    // All footings start at -1.5. A raft reaches 0.3 beyond the outline on every side, while
    // strips and isolated footings are 0.6 deep, with their tops at -0.9 where the stub columns
    // start.
    if (e.cimentacion == QLatin1String("platea")) {
        caja(o.x - 0.3, o.y - 0.3, -1.5, o.ancho + 0.6, o.largo + 0.6, 0.5, "zapata", colores.zapata, 0);
    } else if (e.cimentacion == QLatin1String("corridas")) {
        for (const EjeEstructural& eje : e.ejesX) {
            // Each strip lies at the pos of an axis in ejesX and runs from the lowest to the
            // highest y of that axis's columns, 0.4 longer at each end; an axis with no columns
            // keeps y0 = ∞ and gets no strip.
            double y0 = INFINITY, y1 = -INFINITY;
            for (const ColumnaEstructural& c : columnas)
                if (c.ejeX == eje.id) {
                    y0 = std::min(y0, c.y);
                    y1 = std::max(y1, c.y);
                }
            if (y0 <= y1)
                caja(eje.pos - 0.4, y0 - 0.4, -1.5, 0.8, y1 - y0 + 0.8, 0.6, "zapata", colores.zapata, 0);
        }
    } else {
        for (const ColumnaEstructural& c : columnas)
            caja(c.x - 0.8, c.y - 0.8, -1.5, 1.6, 1.6, 0.6, "zapata", colores.zapata, 0);
    }
    // Section sizes are in centimetres. The stub columns from the footings up to 0 belong to level
    // 0.
    const double cb = s.columna.b / 100, ch = s.columna.h / 100;
    for (const ColumnaEstructural& c : columnas)
        caja(c.x - cb / 2, c.y - ch / 2, -0.9, cb, ch, 0.9, "columna", colores.columna, 0);
    const auto cotas = levelElevations(e);
    const auto vigas = schemeBeams(e);
    const int hasta = std::min(int(e.niveles.size()), opciones.hastaNivel);
    for (int k = 1; k <= hasta; ++k) {
        // Level k's columns span from the elevation below it to its own, and its beams and slab
        // hang below z1 with their tops flush with it.
        const double z0 = cotas[k - 1], z1 = cotas[k];
        for (const ColumnaEstructural& c : columnas)
            caja(c.x - cb / 2, c.y - ch / 2, z0, cb, ch, z1 - z0, "columna", colores.columna, k);
        for (const VigaEstructural& v : vigas) {
            const SeccionElemento& sec = v.principal ? s.vigaPrincipal : s.vigaSecundaria;
            const double b = sec.b / 100, h = sec.h / 100;
            // A beam running along y is placed by an axis from the x list, and the other way
            // round; a beam whose axis id is not found is skipped.
            const auto& ejes = ejesDe(e, v.dir == QLatin1String("y") ? QStringLiteral("x") : QStringLiteral("y"));
            const auto eje = std::find_if(ejes.begin(), ejes.end(), [&](const auto& a) { return a.id == v.eje; });
            if (eje == ejes.end())
                continue;
            if (v.dir == QLatin1String("y"))
                caja(eje->pos - b / 2, v.desde, z1 - h, b, v.hasta - v.desde, h, "viga", colores.viga, k);
            else
                caja(v.desde, eje->pos - b / 2, z1 - h, v.hasta - v.desde, b, h, "viga", colores.viga, k);
        }
        if (opciones.losas) {
            const double h = s.losa.h / 100;
            caja(o.x, o.y, z1 - h, o.ancho, o.largo, h, "losa", colores.losa, k);
        }
    }
    // Exploding lifts each box above ground by its level times the gap: with 2.5, level 2 rises 5
    // m, while footings and stubs stay put.
    if (opciones.explotar != 0)
        for (Caja3d& c : cajas)
            if (c.nivel > 0)
                c.z += c.nivel * opciones.explotar;
    return cajas;
}

std::vector<Caja3d> compositionBoxes(const std::vector<PrismaComposicion>& prismas)
{
    // With no additive prism (only subtractions, or no prisms at all) there is nothing to build.
    if (std::none_of(prismas.begin(), prismas.end(),
                     [](const auto& p) { return p.operacion != QLatin1String("sustraccion"); }))
        return {};
    std::vector<double> vx, vy, vz;
    for (const PrismaComposicion& p : prismas) {
        vx.insert(vx.end(), {p.x, p.x + p.ancho});
        vy.insert(vy.end(), {p.y, p.y + p.largo});
        vz.insert(vz.end(), {p.z, p.z + p.alto});
    }
    // Every prism face becomes a cut, so no prism boundary crosses a cell, and the cell's midpoint
    // alone decides whether the cell is inside a prism.
    const auto cx = cortes(vx), cy = cortes(vy), cz = cortes(vz);
    std::vector<Caja3d> cajas;
    for (size_t k = 1; k < cz.size(); ++k)
        for (size_t j = 1; j < cy.size(); ++j)
            for (size_t i = 1; i < cx.size(); ++i) {
                const double mx = (cx[i - 1] + cx[i]) / 2, my = (cy[j - 1] + cy[j]) / 2, mz = (cz[k - 1] + cz[k]) / 2;
                std::optional<QColor> color;
                for (const PrismaComposicion& p : prismas) {
                    const bool dentro = mx > p.x && mx < p.x + p.ancho && my > p.y && my < p.y + p.largo &&
                                        mz > p.z && mz < p.z + p.alto;
                    if (!dentro)
                        continue;
                    // Prisms apply in list order. A subtraction empties the cell, and an addition
                    // colours it only if it is empty, so overlapping additions keep the first
                    // one's colour and an addition after a subtraction fills the cell again.
                    if (p.operacion == QLatin1String("sustraccion"))
                        color.reset();
                    else if (!color)
                        color = QColor(p.color);
                }
                if (color)
                    cajas.push_back({cx[i - 1], cy[j - 1], cz[k - 1], cx[i] - cx[i - 1], cy[j] - cy[j - 1],
                                     cz[k] - cz[k - 1], QStringLiteral("volumen"), *color, 0});
            }
    return cajas;
}

double boxVolume(const std::vector<Caja3d>& cajas)
{
    double total = 0;
    for (const Caja3d& c : cajas)
        total += c.dx * c.dy * c.dz;
    // Composition cells never overlap, so for them the sum is the volume of the whole shape; the
    // total is rounded to two decimals.
    return redondearA(total, 2);
}

PuntoProyectado projectPoint(const AngulosVista& vista, double x, double y, double z)
{
    // The point is rotated about the vertical by the azimuth and tilted by the elevation. d is the
    // point's dot product with projectFaces' view vector, so a larger d is nearer the viewer. A
    // higher z lowers sy, which is up on a y-down canvas.
    const double a = vista.azimut * gradosARadianes, e = vista.elevacion * gradosARadianes;
    const double u = x * std::cos(a) - y * std::sin(a);
    const double w = x * std::sin(a) + y * std::cos(a);
    return {u, w * std::sin(e) - z * std::cos(e), w * std::cos(e) + z * std::sin(e)};
}

std::vector<Cara3d> projectFaces(const std::vector<Caja3d>& cajas, const AngulosVista& vista, bool cull)
{
    const double a = vista.azimut * gradosARadianes, e = vista.elevacion * gradosARadianes;
    // This is the unit vector toward the viewer. A face is kept only when its outward normal
    // points toward it by more than 1e-6, so edge-on faces are dropped.
    const double v[3] = {std::sin(a) * std::cos(e), std::cos(a) * std::cos(e), std::sin(e)};
    const double luz[3] = {-0.45, 0.55, 0.7};

    struct Candidata {
        const Caja3d* caja;
        int eje;
        int signo;
        QString clave;
    };
    std::vector<Candidata> candidatas;
    QHash<QString, int> veces;
    for (const Caja3d& c : cajas)
        for (int eje = 0; eje < 3; ++eje)
            for (int signo : {-1, 1}) {
                // The key names the face's axis, its plane and its extent. Counting happens before
                // the visibility test, so a hidden face still marks the matching face of its
                // neighbour.
                QString clave;
                if (cull) {
                    const double o[3] = {c.x, c.y, c.z}, d[3] = {c.dx, c.dy, c.dz};
                    const int i = (eje + 1) % 3, j = (eje + 2) % 3;
                    clave = QString::number(eje) + u'|' + tres(o[eje] + (signo > 0 ? d[eje] : 0)) + u'|' +
                            tres(o[i]) + u'|' + tres(o[j]) + u'|' + tres(d[i]) + u'|' + tres(d[j]);
                    ++veces[clave];
                }
                if (signo * v[eje] <= 1e-6)
                    continue;
                candidatas.push_back({&c, eje, signo, clave});
            }

    std::vector<Cara3d> caras;
    for (const Candidata& f : candidatas) {
        // A key that occurs twice marks the wall between two neighbouring cells of equal extent,
        // and that face is left out; faces that overlap only in part have different keys and stay.
        if (cull && veces.value(f.clave) > 1)
            continue;
        const Caja3d& c = *f.caja;
        const double o[3] = {c.x, c.y, c.z}, d[3] = {c.dx, c.dy, c.dz};
        const int i = (f.eje + 1) % 3, j = (f.eje + 2) % 3;
        Cara3d cara;
        double suma = 0;
        const double esquinas[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            double p[3];
            p[f.eje] = o[f.eje] + (f.signo > 0 ? d[f.eje] : 0);
            p[i] = o[i] + esquinas[k][0] * d[i];
            p[j] = o[j] + esquinas[k][1] * d[j];
            const PuntoProyectado q = projectPoint(vista, p[0], p[1], p[2]);
            cara.puntos[k] = QPointF(q.sx, q.sy);
            suma += q.d;
        }
        cara.profundidad = suma / 4;
        // Brightness comes from the light's component along the normal: a top face gets 0.62 +
        // 0.38 × 0.7 ≈ 0.886, and faces turned away from the light get 0.62.
        const double nl = f.signo * luz[f.eje];
        cara.color = escalar(c.color, 0.62 + 0.38 * std::max(0.0, nl));
        cara.borde = escalar(c.color, 0.55);
        cara.tipo = c.tipo;
        caras.push_back(cara);
    }
    // Faces are sorted farthest first, so nearer ones paint over them; the stable sort keeps box
    // order among equal depths.
    std::stable_sort(caras.begin(), caras.end(),
                     [](const Cara3d& a, const Cara3d& b) { return a.profundidad < b.profundidad; });
    return caras;
}

QRectF facesBounds(const std::vector<Cara3d>& caras)
{
    // An empty list gets a unit rectangle, so the view never has zero size.
    if (caras.empty())
        return QRectF(0, 0, 1, 1);
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Cara3d& c : caras)
        for (const QPointF& p : c.puntos) {
            x0 = std::min(x0, p.x());
            y0 = std::min(y0, p.y());
            x1 = std::max(x1, p.x());
            y1 = std::max(y1, p.y());
        }
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}

VistaEsquema axonometricView(const std::vector<Cara3d>& caras, const QString& titulo, const QString& subtitulo,
                             std::optional<double> transparenciaLosas)
{
    VistaEsquema vista;
    const QRectF b = facesBounds(caras);
    const QRectF limites(b.topLeft() * unidadesPorMetro, b.size() * unidadesPorMetro);
    const double margen = 0.08 * std::max(limites.width(), limites.height());
    // The margin is 8 % of the larger side on every side, plus 64 more below for the title lines
    // placed 44 and 66 under the faces.
    vista.caja = limites.adjusted(-margen, -margen, margen, margen + 64);
    vista.primitivas.reserve(caras.size() + 2);
    for (const Cara3d& c : caras) {
        QPainterPath ruta;
        ruta.addPolygon(QPolygonF({c.puntos[0] * unidadesPorMetro, c.puntos[1] * unidadesPorMetro,
                                   c.puntos[2] * unidadesPorMetro, c.puntos[3] * unidadesPorMetro}));
        ruta.closeSubpath();
        PrimitivaEscena p = rutaEsquema(ruta, c.color, c.borde, 0.7);
        // Only slab faces are faded: a transparency of 0.35 draws them at opacity 0.65.
        if (transparenciaLosas && c.tipo == QLatin1String("losa"))
            p.estilo.opacidad = 1 - *transparenciaLosas;
        vista.primitivas.push_back(std::move(p));
    }
    vista.primitivas.push_back(textoEsquema(titulo, QPointF(limites.left(), limites.bottom() + 44), 20, 800));
    vista.primitivas.push_back(textoEsquema(subtitulo, QPointF(limites.left(), limites.bottom() + 66), 12, 400,
                                            QColor(0x4a, 0x4a, 0x4a)));
    return vista;
}

} // namespace vellisca
