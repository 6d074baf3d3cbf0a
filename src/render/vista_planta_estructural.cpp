/*
 * Builds the structural plan drawing of a scheme as scene primitives, and works out the lines and
 * arrows that show how the slab's load reaches the beams. Model positions are in metres and become
 * scene units through the helpers m and rect, which multiply by unidadesPorMetro; loadPaths stays
 * in metres and planView scales its result. planView appends primitives in a fixed order, so later
 * layers paint over earlier ones: slab, tributary areas, span symbols, axes, foundations, beams,
 * load paths, columns, bubbles, dimensions, handles and title. Editor-only primitives carry a tag
 * and a cursor for hit testing and are marked not to be exported.
 */
#include "render/vista_planta_estructural.h"

#include "models/areas_tributarias.h"
#include "models/tablas_estructurales.h"
#include "render/axonometria.h"

#include <algorithm>
#include <cmath>

namespace vellisca {

namespace {

// Scene units per metre; every metre value below is multiplied by this before it enters the scene.
constexpr double u = unidadesPorMetro;
const QColor negro(0x11, 0x11, 0x11);
const QColor gris(0x4a, 0x4a, 0x4a);
const QColor amarillo(0xfa, 0xd0, 0x2c);
const QColor magenta(0xe0, 0x36, 0x8a);

QPointF m(double x, double y)
{
    return QPointF(x * u, y * u);
}

// A scene-space rectangle path from a position and size given in metres; largo is the extent along
// y.
QPainterPath rect(double x, double y, double ancho, double largo)
{
    QPainterPath r;
    r.addRect(QRectF(x * u, y * u, ancho * u, largo * u));
    return r;
}

// Takes the axes by value and returns them sorted by position; stable_sort keeps axes of equal
// position in their input order, so crossing, bubble and dimension order stays predictable.
std::vector<EjeEstructural> ordenados(std::vector<EjeEstructural> ejes)
{
    std::stable_sort(ejes.begin(), ejes.end(), [](const auto& a, const auto& b) { return a.pos < b.pos; });
    return ejes;
}

// Returns a pointer into the given vector, or nullptr when no axis has that id; the pointer is
// only good while that vector is unchanged.
const EjeEstructural* buscarEje(const std::vector<EjeEstructural>& ejes, const QString& id)
{
    const auto it = std::find_if(ejes.begin(), ejes.end(), [&](const auto& e) { return e.id == id; });
    return it == ejes.end() ? nullptr : &*it;
}

// Appends one beam rectangle centred on its axis line, b metres wide, from viga.desde to
// viga.hasta along its direction. crecer is in scene units and widens each side: with b 0.25 and
// crecer 10 the width is 0.25 + 20/u metres. guiones sets the outline's dash pattern.
void rectanguloViga(std::vector<PrimitivaEscena>& v, const EsquemaEstructural& e, const VigaEstructural& viga,
                    double b, std::optional<QColor> relleno, std::optional<QColor> trazo, double grosor,
                    std::vector<double> guiones, double crecer = 0)
{
    const bool enY = viga.dir == QLatin1String("y");
    // A beam running along y lies on an X axis, a constant x position, so it is looked up among
    // ejesX; a beam along x lies on a Y axis. If the axis is not found, nothing is appended.
    const EjeEstructural* eje = buscarEje(enY ? e.ejesX : e.ejesY, viga.eje);
    if (!eje)
        return;
    const double ancho = b + 2 * crecer / u;
    QPainterPath r = enY ? rect(eje->pos - ancho / 2, viga.desde, ancho, viga.hasta - viga.desde)
                         : rect(viga.desde, eje->pos - ancho / 2, viga.hasta - viga.desde, ancho);
    PrimitivaEscena p = rutaEsquema(r, relleno, trazo, grosor);
    p.estilo.guiones = std::move(guiones);
    v.push_back(std::move(p));
}

} // namespace

// Works panel by panel over slabPanels and returns geometry in metres; the outline centre is used
// only to aim cantilever arrows. Each panel yields one pattern: one inward arrow for a cantilever,
// corner lines, a ridge and four arrows for a two-way slab, or two opposite arrows for a one-way
// slab.
TransmisionCarga loadPaths(const EsquemaEstructural& e)
{
    TransmisionCarga t;
    const RectanguloPlanta o = schemeOutline(e);
    const QPointF centroO(o.x + o.ancho / 2, o.y + o.largo / 2);
    const bool dosDir = losaDosDirecciones(e);
    const bool enX = e.direccionLosa == QLatin1String("x");
    for (const PanoLosa& p : slabPanels(e)) {
        const QPointF c(p.x + p.ancho / 2, p.y + p.largo / 2);
        const double corto = std::min(p.ancho, p.largo);
        if (p.volado) {
            const double largo = 0.35 * corto;
            // The offset from the outline centre is compared as a fraction of the outline's width
            // and depth, and the arrow follows the larger. Example: outline 10×8 centred at (5,
            // 4), panel centre (11, 4): 0.6 against 0, so the arrow is horizontal, and since 11 >
            // 5 it points left, towards the centre, with a length of 0.35 of the panel's short
            // side.
            const bool horizontal = std::abs(c.x() - centroO.x()) / o.ancho > std::abs(c.y() - centroO.y()) / o.largo;
            const QPointF hacia = horizontal ? QPointF(c.x() < centroO.x() ? largo : -largo, 0)
                                             : QPointF(0, c.y() < centroO.y() ? largo : -largo);
            t.flechas.push_back(QLineF(c, c + hacia));
        } else if (dosDir) {
            // Each corner line runs inward at 45° by e in both directions, so it meets the ridge (or, on a square
            // panel, the centre).
            const double m = corto / 2;
            // The local m, half the short side, shadows the helper m(x, y) in this branch; the
            // corners are listed going round the panel.
            const QPointF esquinas[4] = {{p.x, p.y}, {p.x + p.ancho, p.y}, {p.x + p.ancho, p.y + p.largo},
                                         {p.x, p.y + p.largo}};
            for (const QPointF& k : esquinas)
                t.lineas.push_back(QLineF(k, k + QPointF(k.x() < c.x() ? m : -m, k.y() < c.y() ? m : -m)));
            // On a panel wider than deep the ridge runs along x between points m in from each end;
            // for 6×4, m is 2 and the ridge runs from x + 2 to x + 4 at mid-depth, where the
            // corner lines end. A square panel gets no ridge; the 1e-9 margin makes near-squares
            // count as square.
            if (p.ancho > p.largo + 1e-9)
                t.lineas.push_back(QLineF(p.x + m, c.y(), p.x + p.ancho - m, c.y()));
            else if (p.largo > p.ancho + 1e-9)
                t.lineas.push_back(QLineF(c.x(), p.y + m, c.x(), p.y + p.largo - m));
            // Four arrows from the centre, each 0.55 of half the short side, show the load going
            // both ways.
            const double f = 0.55 * m;
            for (const QPointF& d : {QPointF(f, 0), QPointF(-f, 0), QPointF(0, f), QPointF(0, -f)})
                t.flechas.push_back(QLineF(c, c + d));
        } else {
            // One-way slab: two opposite arrows along the span direction, each 0.35 of the panel's
            // size that way; any direccionLosa other than "x" is taken as y.
            const double f = 0.35 * (enX ? p.ancho : p.largo);
            const QPointF d = enX ? QPointF(f, 0) : QPointF(0, f);
            t.flechas.push_back(QLineF(c, c + d));
            t.flechas.push_back(QLineF(c, c - d));
        }
    }
    return t;
}

VistaEsquema planView(const EsquemaEstructural& e, const SeccionesEsquema& s, const OpcionesPlanta& opciones)
{
    VistaEsquema vista;
    auto& v = vista.primitivas;
    const RectanguloPlanta o = schemeOutline(e);
    // Down to 2.8 m below O rather than 2.4: the subtitle's baseline is 2.6 m below it.
    vista.caja = QRectF((o.x - 3.2) * u, (o.y - 3.4) * u, (o.ancho + 5.4) * u, (o.largo + 6.2) * u);
    // Level 0 is the foundation plan; any positive level is a floor plan, and most layers below
    // are drawn only for floor plans.
    const bool planta = opciones.nivel > 0;
    const ColoresSistema& colores = coloresSistema(e.sistema);
    // Sorted copies of both axis lists drive every loop below; front() and back() are used on
    // them, so the scheme needs at least one axis in each direction.
    const auto xs = ordenados(e.ejesX), ys = ordenados(e.ejesY);
    // X-axis bubbles sit in a row 1.6 m north of the first Y axis beyond the north cantilever;
    // Y-axis bubbles sit in a column 1.6 m west of the first X axis beyond the west cantilever.
    // Both values are in scene units.
    const double yBurbujaX = (ys.front().pos - e.volados.n - 1.6) * u;
    const double xBurbujaY = (xs.front().pos - e.volados.o - 1.6) * u;
    const auto columnas = schemeColumns(e);
    const bool dosDir = losaDosDirecciones(e);

    // 1. The slab.
    if (planta)
        v.push_back(rutaEsquema(rect(o.x, o.y, o.ancho, o.largo), QColor(0xf6, 0xf6, 0xf4), negro, 1.6));

    // 2. Tributary areas.
    if (planta && opciones.tributarias) {
        // Ten colours cycled in column order, so the eleventh column reuses the first colour.
        static const QColor paleta[] = {QColor(0xfad02c), QColor(0x6b8f71), QColor(0xe07a5f), QColor(0x3d5a80),
                                        QColor(0xc69045), QColor(0x98c1d9), QColor(0xb23a48), QColor(0xa3b18a),
                                        QColor(0x7048e8), QColor(0x0c8599)};
        const auto areas = tributaryAreas(e, 0.25);
        int indice = 0;
        for (const ColumnaEstructural& c : columnas) {
            QColor color = paleta[indice++ % 10];
            // A column with no entry in the map gets a default-constructed value, which draws no
            // strips.
            const AreaTributaria a = areas.value(c.clave);
            QPainterPath franjas;
            for (const RectanguloPlanta& f : a.franjas)
                franjas.addRect(QRectF(f.x * u, f.y * u, f.ancho * u, f.largo * u));
            // The alpha is set on the copy, so the palette keeps its opaque colours.
            color.setAlphaF(0.32);
            v.push_back(rutaEsquema(franjas, color, std::nullopt));
            // The area label sits 14 units right of and 30 units below the column centre.
            v.push_back(textoEsquema(numeroEsquema(a.area) + QStringLiteral(" m²"),
                                     QPointF(c.x * u + 14, c.y * u + 30), 12.8, 700));
        }
    }

    // 3. Span symbols.
    if (planta && !opciones.transmision)
        for (const PanoLosa& p : slabPanels(e)) {
            // Skipped while load transmission is shown, whose arrows would overlap these. A
            // two-way slab gets arrows both ways; a one-way slab gets one pair along its
            // direction, each 0.3 of the panel's size, plus a 20-unit slash across the centre.
            const QPointF c = m(p.x + p.ancho / 2, p.y + p.largo / 2);
            const double fx = 0.3 * p.ancho * u, fy = 0.3 * p.largo * u;
            const bool x = dosDir || e.direccionLosa == QLatin1String("x");
            const bool y = dosDir || e.direccionLosa != QLatin1String("x");
            if (x) {
                flechaEsquema(v, c, c + QPointF(fx, 0), gris, 1, 0.75);
                flechaEsquema(v, c, c - QPointF(fx, 0), gris, 1, 0.75);
            }
            if (y) {
                flechaEsquema(v, c, c + QPointF(0, fy), gris, 1, 0.75);
                flechaEsquema(v, c, c - QPointF(0, fy), gris, 1, 0.75);
            }
            if (!dosDir) {
                PrimitivaEscena barra = lineaEsquema(c + QPointF(-10, 10), c + QPointF(10, -10), gris, 1);
                barra.estilo.opacidad = 0.75;
                v.push_back(barra);
            }
        }

    // 4. Axis lines.
    for (const EjeEstructural& x : xs)
        v.push_back(lineaEjeEsquema(QPointF(x.pos * u, yBurbujaX + radioBurbuja), m(x.pos, o.y + o.largo + 1)));
    // As for the X axes above, each line starts at its bubble's edge, the centre plus
    // radioBurbuja, and runs 1 m past the outline's far side.
    for (const EjeEstructural& y : ys)
        v.push_back(lineaEjeEsquema(QPointF(xBurbujaY + radioBurbuja, y.pos * u), m(o.x + o.ancho + 1, y.pos)));

    // 5. Foundations.
    if (!planta) {
        // A hatched outline with no fill, using the shared idAchurado pattern.
        auto achurado = [](const QPainterPath& r, double grosor) {
            PrimitivaEscena p = rutaEsquema(r, std::nullopt, negro, grosor);
            p.estilo.patron = idAchurado;
            return p;
        };
        // A mat extends 0.3 m past the outline on every side.
        if (e.cimentacion == QLatin1String("platea")) {
            v.push_back(achurado(rect(o.x - 0.3, o.y - 0.3, o.ancho + 0.6, o.largo + 0.6), 1.4));
        } else if (e.cimentacion == QLatin1String("corridas")) {
            // One strip footing per X axis, 0.8 m wide, spanning that axis's columns plus 0.4 m at
            // each end: columns at y 0 and 5 give a strip from -0.4 to 5.4.
            for (const EjeEstructural& x : xs) {
                double y0 = INFINITY, y1 = -INFINITY;
                for (const ColumnaEstructural& c : columnas)
                    if (c.ejeX == x.id) {
                        y0 = std::min(y0, c.y);
                        y1 = std::max(y1, c.y);
                    }
                // An axis with no columns leaves y0 at infinity, above y1, so no strip is drawn.
                if (y0 <= y1)
                    v.push_back(achurado(rect(x.pos - 0.4, y0 - 0.4, 0.8, y1 - y0 + 0.8), 1.2));
            }
        } else {
            // Any other cimentacion value draws a 1.6 m square footing centred on each column.
            for (const ColumnaEstructural& c : columnas)
                v.push_back(achurado(rect(c.x - 0.8, c.y - 0.8, 1.6, 1.6), 1.2));
        }
    }

    // 6. Beams; 7. removed beams.
    if (planta) {
        // Section widths are in centimetres, hence b / 100 for metres. Main beams take the
        // system's colour and a solid outline, secondary beams are light grey and dashed, and the
        // selected beam is yellow.
        for (const VigaEstructural& viga : schemeBeams(e)) {
            const QString etiqueta = QStringLiteral("viga:") + viga.clave;
            const SeccionElemento& sec = viga.principal ? s.vigaPrincipal : s.vigaSecundaria;
            const QColor relleno = opciones.seleccion == etiqueta ? amarillo
                                   : viga.principal              ? colores.viga
                                                                 : QColor(0xec, 0xec, 0xec);
            rectanguloViga(v, e, viga, sec.b / 100, relleno, QColor(0x33, 0x33, 0x33), 0.9,
                           viga.principal ? std::vector<double>{} : std::vector<double>{6, 3});
            if (opciones.editor) {
                // A transparent copy widened by 10 scene units on each side serves as the click
                // area, so thin beams are easy to hit; it is left out of exports.
                rectanguloViga(v, e, viga, sec.b / 100, QColor(0, 0, 0, 0), std::nullopt, 0, {}, 10);
                v.back().etiqueta = etiqueta;
                v.back().cursor = Qt::PointingHandCursor;
                v.back().noExportar = true;
            }
        }
        if (opciones.editor)
            for (const VigaEstructural& viga : schemeBeams(e, true)) {
                if (!e.vigasQuitadas.contains(viga.clave))
                    continue;
                const bool enY = viga.dir == QLatin1String("y");
                const EjeEstructural* eje = buscarEje(enY ? e.ejesX : e.ejesY, viga.eje);
                if (!eje)
                    continue;
                const QPointF a = enY ? m(eje->pos, viga.desde) : m(viga.desde, eje->pos);
                const QPointF b = enY ? m(eje->pos, viga.hasta) : m(viga.hasta, eje->pos);
                PrimitivaEscena linea = lineaEsquema(a, b, magenta, 1, {3, 5});
                linea.noExportar = true;
                v.push_back(linea);
                QPainterPath r(a);
                r.lineTo(b);
                v.push_back(zonaToque(r, 20, QStringLiteral("vigaQuitada:") + viga.clave, Qt::PointingHandCursor));
            }
    }

    // 8. Load transmission.
    if (planta && opciones.transmision) {
        const QColor naranja(0xe8, 0x59, 0x0c);
        // loadPaths works in metres, so each endpoint is multiplied by u here.
        const TransmisionCarga t = loadPaths(e);
        for (const QLineF& l : t.lineas)
            v.push_back(lineaEsquema(l.p1() * u, l.p2() * u, naranja, 1, {6, 4}));
        for (const QLineF& f : t.flechas)
            flechaEsquema(v, f.p1() * u, f.p2() * u, naranja, 2);
        // Main beams also get two arrows from mid-span towards their ends, each 0.3 of the span: a
        // beam from 0 to 6 m gets arrows from 3 to 4.8 and from 3 to 1.2.
        for (const VigaEstructural& viga : schemeBeams(e)) {
            if (!viga.principal)
                continue;
            const bool enY = viga.dir == QLatin1String("y");
            const EjeEstructural* eje = buscarEje(enY ? e.ejesX : e.ejesY, viga.eje);
            if (!eje)
                continue;
            const double medio = (viga.desde + viga.hasta) / 2, largo = 0.3 * (viga.hasta - viga.desde);
            const QPointF c = enY ? m(eje->pos, medio) : m(medio, eje->pos);
            const QPointF d = enY ? m(0, largo) : m(largo, 0);
            flechaEsquema(v, c, c + d, QColor(0xb2, 0x3a, 0x48), 1.4);
            flechaEsquema(v, c, c - d, QColor(0xb2, 0x3a, 0x48), 1.4);
        }
    }

    // 9. Columns in position order, and the empty crossings in the editor.
    const double cb = s.columna.b / 100, ch = s.columna.h / 100;
    // Every crossing of a sorted X and Y axis is a column position, drawn after the beams so
    // columns paint over them. A key in columnasQuitadas skips the column, or shows an empty
    // crossing in the editor. cb and ch are converted from centimetres.
    for (const EjeEstructural& x : xs)
        for (const EjeEstructural& y : ys) {
            const QString clave = claveColumna(x.id, y.id);
            if (!e.columnasQuitadas.contains(clave)) {
                const QString etiqueta = QStringLiteral("columna:") + clave;
                // Yellow when selected, the system colour on a floor plan, dark grey on the
                // foundation plan.
                const QColor relleno = opciones.seleccion == etiqueta ? amarillo
                                       : planta                       ? colores.columna
                                                                      : QColor(0x4a, 0x4a, 0x4a);
                v.push_back(rutaEsquema(rect(x.pos - cb / 2, y.pos - ch / 2, cb, ch), relleno, negro, 1.2));
                if (opciones.editor) {
                    // The hit square is at least 0.6 m a side, so a 0.25×0.3 column still gets a
                    // 0.6 m square.
                    const double lado = std::max({cb, ch, 0.6});
                    PrimitivaEscena zona =
                        rutaEsquema(rect(x.pos - lado / 2, y.pos - lado / 2, lado, lado), QColor(0, 0, 0, 0), std::nullopt);
                    zona.etiqueta = etiqueta;
                    zona.cursor = Qt::PointingHandCursor;
                    zona.noExportar = true;
                    v.push_back(zona);
                }
            } else if (opciones.editor) {
                // Two 0.36 m diagonals form a magenta cross at the crossing, followed by a 0.7 m
                // hit square tagged cruce:<key>.
                for (const QPointF& d : {QPointF(0.18, 0.18), QPointF(0.18, -0.18)}) {
                    PrimitivaEscena aspa = lineaEsquema(m(x.pos, y.pos) - d * u, m(x.pos, y.pos) + d * u, magenta, 1.4);
                    aspa.noExportar = true;
                    v.push_back(aspa);
                }
                PrimitivaEscena zona = rutaEsquema(rect(x.pos - 0.35, y.pos - 0.35, 0.7, 0.7), QColor(0, 0, 0, 0), std::nullopt);
                zona.etiqueta = QStringLiteral("cruce:") + clave;
                zona.cursor = Qt::PointingHandCursor;
                zona.noExportar = true;
                v.push_back(zona);
            }
        }

    // 10. Bubbles.
    for (const EjeEstructural& x : xs) {
        const QString etiqueta = QStringLiteral("eje:") + x.id;
        // A bubble is drawn as selected when the selection tag names its axis.
        burbujaEje(v, QPointF(x.pos * u, yBurbujaX), x.nombre, opciones.seleccion == etiqueta, etiqueta);
    }
    for (const EjeEstructural& y : ys) {
        const QString etiqueta = QStringLiteral("eje:") + y.id;
        burbujaEje(v, QPointF(xBurbujaY, y.pos * u), y.nombre, opciones.seleccion == etiqueta, etiqueta);
    }

    // 11. Dimensions.
    if (opciones.cotas) {
        // Span dimensions sit 36 units beyond the bubbles, and the overall totals 22 units further
        // out. In the editor a span's tag carries the index of its first axis, so the span between
        // sorted axes 0 and 1 is luz:x:0.
        const double yCota = yBurbujaX - 36, xCota = xBurbujaY - 36;
        for (size_t i = 1; i < xs.size(); ++i)
            cotaEsquema(v, QPointF(xs[i - 1].pos * u, yCota), QPointF(xs[i].pos * u, yCota),
                        numeroEsquema(xs[i].pos - xs[i - 1].pos),
                        opciones.editor ? QStringLiteral("luz:x:%1").arg(i - 1) : QString());
        for (size_t j = 1; j < ys.size(); ++j)
            cotaEsquema(v, QPointF(xCota, ys[j - 1].pos * u), QPointF(xCota, ys[j].pos * u),
                        numeroEsquema(ys[j].pos - ys[j - 1].pos),
                        opciones.editor ? QStringLiteral("luz:y:%1").arg(j - 1) : QString());
        cotaEsquema(v, QPointF(xs.front().pos * u, yCota - 22), QPointF(xs.back().pos * u, yCota - 22),
                    numeroEsquema(xs.back().pos - xs.front().pos) + QStringLiteral(" total"));
        cotaEsquema(v, QPointF(xCota - 22, ys.front().pos * u), QPointF(xCota - 22, ys.back().pos * u),
                    numeroEsquema(ys.back().pos - ys.front().pos) + QStringLiteral(" total"));
        // The south cantilever is dimensioned 0.8 m east of the outline, from the last Y axis to
        // the outline's south edge; the east one likewise 0.8 m south of the outline.
        if (e.volados.s > 0)
            cotaEsquema(v, m(o.x + o.ancho + 0.8, ys.back().pos), m(o.x + o.ancho + 0.8, o.y + o.largo),
                        QStringLiteral("vol. ") + numeroEsquema(e.volados.s));
        if (e.volados.e > 0)
            cotaEsquema(v, m(xs.back().pos, o.y + o.largo + 0.8), m(o.x + o.ancho, o.y + o.largo + 0.8),
                        QStringLiteral("vol. ") + numeroEsquema(e.volados.e));
    }

    // 12. Cantilever handles.
    if (planta && opciones.editor) {
        struct Manija {
            const char* lado;
            QPointF centro;
            Qt::CursorShape cursor;
        };
        const double cx = o.x + o.ancho / 2, cy = o.y + o.largo / 2;
        // One white 17.6-unit square 0.7 m outside the middle of each outline side, tagged
        // volado:<side>; the north and south handles show a vertical resize cursor, the east and
        // west ones a horizontal one.
        for (const Manija& h : {Manija{"n", m(cx, o.y - 0.7), Qt::SizeVerCursor},
                                Manija{"s", m(cx, o.y + o.largo + 0.7), Qt::SizeVerCursor},
                                Manija{"e", m(o.x + o.ancho + 0.7, cy), Qt::SizeHorCursor},
                                Manija{"o", m(o.x - 0.7, cy), Qt::SizeHorCursor}}) {
            QPainterPath cuadro;
            cuadro.addRect(QRectF(h.centro - QPointF(8.8, 8.8), QSizeF(17.6, 17.6)));
            PrimitivaEscena p = rutaEsquema(cuadro, QColor(Qt::white), negro, 1.2);
            p.etiqueta = QStringLiteral("volado:") + QString::fromLatin1(h.lado);
            p.cursor = h.cursor;
            p.ayuda = QStringLiteral("Arrastra para crear o cambiar el volado");
            p.noExportar = true;
            v.push_back(p);
        }
    }

    // 13. Title.
    if (opciones.titulo) {
        QString titulo = QStringLiteral("PLANTA ESTRUCTURAL · ");
        QString detalle;
        const auto cotas = levelElevations(e);
        if (!planta) {
            titulo += QStringLiteral("CIMENTACIÓN");
            detalle = QStringLiteral("cimentación esquemática");
        } else {
            // The level number is clamped to the number of levels, so a level past the top shows
            // the top level; niveles[k - 1] needs at least one level. The elevation shown is entry
            // k of levelElevations.
            const int k = std::min(opciones.nivel, int(e.niveles.size()));
            titulo += e.niveles[k - 1].nombre.toUpper() + QStringLiteral(" (NPT +") + numeroEsquema(cotas[k]) + u')';
            // An unknown slab type or system leaves that part of the subtitle empty.
            const TipoLosa* losa = buscarTipoLosa(e.tipoLosa);
            detalle = losa ? losa->titulo : QString();
        }
        const SistemaEstructural* sistema = buscarSistema(e.sistema);
        const QString sub = (sistema ? sistema->titulo : QString()) + QStringLiteral(" · ") + detalle +
                            QStringLiteral(" · columnas %1×%2 · vigas %3×%4 cm · esquema conceptual (no es cálculo "
                                           "estructural)")
                                .arg(s.columna.b)
                                .arg(s.columna.h)
                                .arg(s.vigaPrincipal.b)
                                .arg(s.vigaPrincipal.h);
        // Title 2 m and subtitle 2.6 m below the outline, inside the view box set at the start.
        v.push_back(textoEsquema(titulo, m(o.x, o.y + o.largo + 2), 19.2, 800));
        v.push_back(textoEsquema(sub, m(o.x, o.y + o.largo + 2.6), 12, 400, gris));
    }
    return vista;
}

} // namespace vellisca
