/*
 * Builds the composition plan of a structural scheme as scene primitives: a dashed slab outline,
 * light axis lines, a tinted rectangle and a label for each prism, corner handles on the selected
 * prism in the editor, and a closing caption. Positions are in metres multiplied by
 * unidadesPorMetro. The view box is the union of the outline and every prism, plus margins.
 */
#include "render/planta_composicion.h"

#include <algorithm>

namespace vellisca {

namespace {

constexpr double u = unidadesPorMetro;

} // namespace

VistaEsquema compositionPlan(const EsquemaEstructural& e, const QString& seleccion, bool editor)
{
    VistaEsquema vista;
    auto& v = vista.primitivas;
    const RectanguloPlanta o = schemeOutline(e);
    // The extent starts from the slab outline and grows to take in each prism, even one outside
    // it.
    double x0 = o.x, y0 = o.y, x1 = o.x + o.ancho, y1 = o.y + o.largo;
    for (const PrismaComposicion& p : e.prismas) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x + p.ancho);
        y1 = std::max(y1, p.y + p.largo);
    }
    const double izquierda = x0 - 2, arriba = y0 - 2;
    // Margins are 2 m on three sides and 3 m below, which leaves room for the caption 1.4 m under
    // the lowest extent. Example: a 10 × 8 outline at the origin gives a box at (−2, −2) of 14 ×
    // 13 m.
    vista.caja = QRectF(izquierda * u, arriba * u, (x1 - izquierda + 2) * u, (y1 - arriba + 3) * u);

    QPainterPath contorno;
    contorno.addRect(QRectF(o.x * u, o.y * u, o.ancho * u, o.largo * u));
    PrimitivaEscena c = rutaEsquema(contorno, std::nullopt, QColor(0xc4, 0xc4, 0xc4), 1);
    c.estilo.guiones = {6, 4};
    v.push_back(c);
    const QColor claro(0xde, 0xde, 0xde);
    // The axes reach 1 m past the slab outline on both ends, whatever the prisms' extent.
    for (const EjeEstructural& x : e.ejesX)
        v.push_back(lineaEsquema(QPointF(x.pos * u, (o.y - 1) * u), QPointF(x.pos * u, (o.y + o.largo + 1) * u), claro, 0.8));
    for (const EjeEstructural& y : e.ejesY)
        v.push_back(lineaEsquema(QPointF((o.x - 1) * u, y.pos * u), QPointF((o.x + o.ancho + 1) * u, y.pos * u), claro, 0.8));

    for (const PrismaComposicion& p : e.prismas) {
        const QString etiqueta = QStringLiteral("prisma:") + p.id;
        // Matched against the full tag, so an empty selection chooses no prism.
        const bool elegido = seleccion == etiqueta;
        const QRectF r(p.x * u, p.y * u, p.ancho * u, p.largo * u);
        QPainterPath ruta;
        ruta.addRect(r);
        PrimitivaEscena prisma;
        prisma.ruta = ruta;
        prisma.estilo.grosor = elegido ? 2.4 : 1.4;
        // Any other operation is drawn as additive, in the prism's own colour at 55 % alpha.
        if (p.operacion == QLatin1String("sustraccion")) {
            // 0.12 × 255 + 0.5 truncates to an alpha of 31.
            prisma.estilo.relleno = QColor(224, 54, 138, int(0.12 * 255 + 0.5));
            prisma.estilo.trazo = elegido ? QColor(0x11, 0x11, 0x11) : QColor(0xe0, 0x36, 0x8a);
            prisma.estilo.guiones = {8, 5};
        } else {
            QColor relleno(p.color);
            relleno.setAlphaF(0.55);
            prisma.estilo.relleno = relleno;
            prisma.estilo.trazo = elegido ? QColor(0x11, 0x11, 0x11) : QColor(0x4a, 0x4a, 0x4a);
        }
        // Outside the editor prisms carry no tag or cursor.
        if (editor) {
            prisma.etiqueta = etiqueta;
            prisma.cursor = Qt::SizeAllCursor;
        }
        v.push_back(prisma);
        QString texto = p.nombre + QStringLiteral(" · h ") + numeroEsquema(p.alto);
        // The base height is shown only when it is not zero.
        if (p.z != 0)
            texto += QStringLiteral(" (desde +") + numeroEsquema(p.z) + u')';
        // Bold text 0.34 m high, centred on the rectangle and lowered by 35 % of its own height.
        v.push_back(textoEsquema(texto, r.center() + QPointF(0, 0.34 * u * 0.35), 0.34 * u, 700,
                                 QColor(0x11, 0x11, 0x11), AnclaTexto::medio));
        if (editor && elegido) {
            const QPointF esquinas[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
            for (int k = 0; k < 4; ++k) {
                QPainterPath cuadro;
                // Handles are 12 units square, centred on each corner, and sized in scene units
                // rather than metres. Index k follows the header's order, north-west first.
                cuadro.addRect(QRectF(esquinas[k] - QPointF(6, 6), QSizeF(12, 12)));
                PrimitivaEscena h = rutaEsquema(cuadro, QColor(Qt::white), QColor(0x11, 0x11, 0x11), 1.2);
                h.etiqueta = QStringLiteral("esquina:%1:%2").arg(p.id).arg(k);
                // Odd k (north-east, south-west) gets the rising diagonal cursor, and even k the
                // falling one.
                h.cursor = k % 2 ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor;
                h.noExportar = true;
                v.push_back(h);
            }
        }
    }
    // The caption is left-aligned with the overall extent, 1.4 m below it.
    v.push_back(textoEsquema(QStringLiteral("Planta de composición · arrastra para desplazar, usa las esquinas para "
                                            "cambiar el tamaño. Línea de puntos = sustracción."),
                             QPointF(x0 * u, (y1 + 1.4) * u), 0.34 * u, 400, QColor(0x4a, 0x4a, 0x4a)));
    return vista;
}

} // namespace vellisca
