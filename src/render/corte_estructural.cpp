/*
 * Computes, in metres, what a vertical section through one structural axis meets (the columns,
 * beams and slabs of each storey, plus the foundations) and then draws that data as a scheme view.
 * sectionAlongAxis builds a DatosCorte from the scheme and the section sizes. sectionView calls it
 * and turns each list into path, line and text primitives in scene units, negating elevations so
 * that heights go up the page. Both functions only read the scheme and return new values.
 */
#include "render/corte_estructural.h"

#include "models/tablas_estructurales.h"
#include "render/axonometria.h"

#include <algorithm>
#include <cmath>

namespace vellisca {

namespace {

constexpr double u = unidadesPorMetro;
const QColor negro(0x11, 0x11, 0x11);

// Builds a rectangle from x0 to x1 metres across and from zAbajo to zArriba metres of elevation.
// Elevations are negated because scene y grows downward, so z = 3 lands at y = −3·u.
QPainterPath rect(double x0, double x1, double zArriba, double zAbajo)
{
    QPainterPath r;
    r.addRect(QRectF(QPointF(x0 * u, -zArriba * u), QPointF(x1 * u, -zAbajo * u)));
    return r;
}

} // namespace

std::optional<DatosCorte> sectionAlongAxis(const EsquemaEstructural& e, const QString& dir, const QString& ejeId,
                                           const SeccionesEsquema& s)
{
    const auto& ejes = ejesDe(e, dir);
    const auto eje = std::find_if(ejes.begin(), ejes.end(), [&](const auto& a) { return a.id == ejeId; });
    if (eje == ejes.end())
        return std::nullopt;
    const bool enX = dir != QLatin1String("x"); // a lettered axis is cut along x
    const RectanguloPlanta o = schemeOutline(e);
    DatosCorte d;
    d.eje = eje->nombre;
    d.corre = enX ? QStringLiteral("x") : QStringLiteral("y");
    d.desde = enX ? o.x : o.y;
    d.hasta = enX ? o.x + o.ancho : o.y + o.largo;
    d.cotas = levelElevations(e);
    // The axes of the other family are the ones this cut crosses. They are copied and
    // stable-sorted by position, so axes at equal positions keep their scheme order.
    auto cruces = enX ? e.ejesX : e.ejesY;
    std::stable_sort(cruces.begin(), cruces.end(), [](const auto& a, const auto& b) { return a.pos < b.pos; });
    for (const EjeEstructural& c : cruces)
        d.ejes.push_back({c.pos, c.nombre});
    // The visible column width is its b side when cutting along x and its h side otherwise.
    // Dividing by 100 gives the metres that ColumnaCorte::b holds.
    const double ancho = (enX ? s.columna.b : s.columna.h) / 100;
    // Holds pointers into the local copy cruces, which outlives every use below. Axes whose column
    // key is in columnasQuitadas are left out, so a removed column gets neither a column nor a
    // footing.
    std::vector<const EjeEstructural*> presentes;
    for (const EjeEstructural& c : cruces)
        if (!e.columnasQuitadas.contains(enX ? claveColumna(c.id, eje->id) : claveColumna(eje->id, c.id)))
            presentes.push_back(&c);
    std::vector<VigaEstructural> vigas;
    for (const VigaEstructural& v : schemeBeams(e))
        if (v.eje == eje->id)
            vigas.push_back(v);
    // There is one storey per consecutive pair of elevations. With cotas {0, 3, 6} there are two
    // storeys, 0–3 and 3–6, and each gets every present column, every beam on this axis and a slab
    // topped at the storey's upper elevation. Fewer than two elevations yields no storeys.
    for (size_t k = 1; k < d.cotas.size(); ++k) {
        const double z0 = d.cotas[k - 1], z1 = d.cotas[k];
        for (const EjeEstructural* c : presentes)
            d.columnas.push_back({c->pos, c->nombre, ancho, z0, z1});
        for (const VigaEstructural& v : vigas)
            d.vigas.push_back({v.desde, v.hasta, z1, (v.principal ? s.vigaPrincipal.h : s.vigaSecundaria.h) / 100,
                               v.principal});
        d.losas.push_back({d.desde, d.hasta, z1, s.losa.h / 100});
    }
    // Foundations sit at fixed schematic depths down to 1.5 m below ground. A raft extends 0.3 m
    // past the outline on each side. Strip footings run from the first to the last present column
    // ±0.5 m, so columns at 0 and 6 give −0.5..6.5. Otherwise each present column gets a 1.6 m
    // wide pad.
    if (e.cimentacion == QLatin1String("platea")) {
        d.zapatas.push_back({d.desde - 0.3, d.hasta + 0.3, -1.5, -1});
    } else if (e.cimentacion == QLatin1String("corridas")) {
        if (!presentes.empty())
            d.zapatas.push_back({presentes.front()->pos - 0.5, presentes.back()->pos + 0.5, -1.5, -0.9});
    } else {
        for (const EjeEstructural* c : presentes)
            d.zapatas.push_back({c->pos - 0.8, c->pos + 0.8, -1.5, -0.9});
    }
    return d;
}

VistaEsquema sectionView(const EsquemaEstructural& e, const SeccionesEsquema& s, const QString& dir,
                         const QString& ejeId, bool editor)
{
    VistaEsquema vista;
    const auto datos = sectionAlongAxis(e, dir, ejeId, s);
    // An unknown axis gives an empty view with a 100×100 box, so callers still get a frame.
    if (!datos) {
        vista.caja = QRectF(0, 0, 100, 100);
        return vista;
    }
    const DatosCorte& d = *datos;
    auto& v = vista.primitivas;
    const ColoresSistema& colores = coloresSistema(e.sistema);
    // The total height is the last elevation, which presumes cotas is not empty.
    const double alto = d.cotas.back();
    // Down to 5 m below ground rather than 4.5: the subtitle's baseline is at 190 units (4.75 m).
    vista.caja = QRectF((d.desde - 3.5) * u, (-alto - 2) * u, (d.hasta - d.desde + 8) * u, (alto + 7) * u);

    QPainterPath suelo;
    // The ground band reaches 1.5 m past each edge and 84 units below the ground line. It has no
    // fill or stroke of its own, only the hatch pattern at 35% opacity.
    suelo.addRect(QRectF((d.desde - 1.5) * u, 0, (d.hasta - d.desde + 3) * u, 84));
    PrimitivaEscena banda = rutaEsquema(suelo, std::nullopt, std::nullopt);
    banda.estilo.patron = idAchurado;
    banda.estilo.opacidad = 0.35;
    v.push_back(banda);
    v.push_back(lineaEsquema(QPointF((d.desde - 1.5) * u, 0), QPointF((d.hasta + 1.5) * u, 0), negro, 1.8));
    for (const EjeCorte& eje : d.ejes) {
        // Axis lines rise 1 m above the top elevation and stop 104 units below ground, just above
        // the bubble at 124.
        v.push_back(lineaEjeEsquema(QPointF(eje.pos * u, -(alto + 1) * u), QPointF(eje.pos * u, 104)));
        burbujaEje(v, QPointF(eje.pos * u, 124), eje.nombre, false);
    }
    // Parts are drawn back to front: footings, columns, slabs, then beams. Beams therefore paint
    // over the slab they share a top with.
    for (const ZapataCorte& z : d.zapatas)
        v.push_back(rutaEsquema(rect(z.desde, z.hasta, z.z1, z.z0), colores.zapata, negro, 1.2));
    for (const ColumnaCorte& c : d.columnas) {
        v.push_back(rutaEsquema(rect(c.pos - c.b / 2, c.pos + c.b / 2, c.z1, c.z0), colores.columna, negro, 1));
        // Only columns whose base is exactly elevation 0 get a stub running 36 units down into the
        // ground band.
        if (c.z0 == 0)
            v.push_back(rutaEsquema(rect(c.pos - c.b / 2, c.pos + c.b / 2, 0, -36 / u), colores.columna, negro, 1));
    }
    for (const LosaCorte& l : d.losas)
        v.push_back(rutaEsquema(rect(l.desde, l.hasta, l.zSup, l.zSup - l.h), colores.losa, negro, 1));
    // Secondary beams are drawn in light grey instead of the system's beam colour.
    for (const VigaCorte& b : d.vigas)
        v.push_back(rutaEsquema(rect(b.desde, b.hasta, b.zSup, b.zSup - b.h),
                                b.principal ? colores.viga : QColor(0xe2, 0xe2, 0xe2), negro, 1));

    const double xMarca = (d.hasta + 0.6) * u;
    // Each elevation gets a downward triangle 0.6 m right of the outline, plus a label. cotas[k]
    // for k ≥ 1 is named after niveles[k-1], so niveles needs at least cotas.size() − 1 entries.
    for (size_t k = 0; k < d.cotas.size(); ++k) {
        const double y = -d.cotas[k] * u;
        QPainterPath marca(QPointF(xMarca, y));
        marca.lineTo(xMarca - 6, y - 9);
        marca.lineTo(xMarca + 6, y - 9);
        marca.closeSubpath();
        v.push_back(rutaEsquema(marca, negro, std::nullopt));
        const QString texto = k == 0 ? QStringLiteral("NPT ±0,00")
                                     : e.niveles[k - 1].nombre + QStringLiteral(" · NPT +") + numeroEsquema(d.cotas[k]);
        v.push_back(textoEsquema(texto, QPointF(xMarca + 16, y - 3.2), 12));
        // In the editor, every level above ground gets a draggable yellow handle tagged
        // "nivel:<id>", which is kept out of exports.
        if (editor && k > 0) {
            QPainterPath manija;
            manija.addEllipse(QPointF((d.hasta + 0.15) * u, y), 8.8, 8.8);
            PrimitivaEscena p = rutaEsquema(manija, QColor(0xfa, 0xd0, 0x2c), negro, 1.2);
            p.etiqueta = QStringLiteral("nivel:") + e.niveles[k - 1].id;
            p.cursor = Qt::SizeVerCursor;
            p.ayuda = QStringLiteral("Arrastra para cambiar la altura de entrepiso");
            p.noExportar = true;
            v.push_back(p);
        }
    }
    // Storey-height dimensions run 1 m left of the outline, one per storey, each labelled with the
    // difference between its elevations; 3 and 6.2 give 3.2.
    for (size_t k = 1; k < d.cotas.size(); ++k)
        cotaEsquema(v, QPointF((d.desde - 1) * u, -d.cotas[k - 1] * u), QPointF((d.desde - 1) * u, -d.cotas[k] * u),
                    numeroEsquema(d.cotas[k] - d.cotas[k - 1]));

    // An unknown system yields a null pointer, and the subtitle then starts with an empty title.
    const SistemaEstructural* sistema = buscarSistema(e.sistema);
    v.push_back(textoEsquema(QStringLiteral("CORTE ESTRUCTURAL POR EL EJE ") + d.eje, QPointF(d.desde * u, 168),
                             19.2, 800));
    v.push_back(textoEsquema((sistema ? sistema->titulo : QString()) +
                                 QStringLiteral(" · cimentación esquemática (profundidad referencial) · esquema "
                                                "conceptual (no es cálculo estructural)"),
                             QPointF(d.desde * u, 190), 12, 400, QColor(0x4a, 0x4a, 0x4a)));
    return vista;
}

} // namespace vellisca
