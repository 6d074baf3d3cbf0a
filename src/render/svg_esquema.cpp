/*
 * Builds the schematic structural drawing in one of four views and turns it into SVG text, a PNG
 * or a small 3D thumbnail. schemeView chooses the plan, section, volume or axonometric builder
 * from the editor state. schemeSvg and schemePng both start from schemeView, so every export
 * frames the same view box the editor shows. proporcionImagenEsquema picks the PNG scale within
 * the side and pixel limits declared here, and schemePng throws when no scale fits.
 * schemeThumbnail ignores any editor state and draws the structure with slabs at fixed angles.
 */
#include "render/svg_esquema.h"

#include "base/error.h"
#include "models/predimensionado.h"
#include "render/corte_estructural.h"
#include "render/planta_composicion.h"

#include <cmath>

namespace vellisca {

namespace {

// Limits for the PNG: 16384 px on either side and 80 million pixels in all.
constexpr double ladoMaximo = 16384;
constexpr double pixelesMaximos = 80e6;

} // namespace

VistaEsquema schemeView(const EsquemaEstructural& e, VistaEstructural vista, const EstadoVistaEsquema& estado)
{
    const SeccionesEsquema secciones = effectiveSections(e);
    switch (vista) {
    case VistaEstructural::planta: {
        OpcionesPlanta o;
        // The upper bound is the number of levels itself, so with 3 levels any value from 0 to 3
        // is kept and 7 becomes 3.
        o.nivel = std::clamp(estado.nivel, 0, int(e.niveles.size()));
        o.tributarias = estado.tributarias;
        o.transmision = estado.transmision;
        o.cotas = estado.cotas;
        return planView(e, secciones, o);
    }
    case VistaEstructural::corte: {
        QString dir = estado.corteDir, eje = estado.corteEje;
        // With no axis chosen the section is cut in direction y at the first entry of ejesY; if
        // there is no such axis, an empty axis id goes on to sectionView.
        if (eje.isEmpty()) {
            dir = QStringLiteral("y");
            eje = e.ejesY.empty() ? QString() : e.ejesY.front().id;
        }
        return sectionView(e, secciones, dir, eje);
    }
    case VistaEstructural::volumen:
        // The volume view is either the flat composition plan or a 3D projection of the prisms'
        // boxes.
        if (estado.volumenEnPlanta)
            return compositionPlan(e);
        return axonometricView(projectFaces(compositionBoxes(e.prismas), estado.v3d, true),
                               QStringLiteral("COMPOSICIÓN VOLUMÉTRICA"),
                               QStringLiteral("Adiciones y sustracciones de prismas"));
    // Only axo leaves the switch; every other case returns inside it, so the code below serves the
    // structural axonometry alone.
    case VistaEstructural::axo:
        break;
    }
    const auto caras = projectFaces(structureBoxes(e, secciones, estado.opc3d), estado.v3d);
    return axonometricView(caras, QStringLiteral("AXONOMETRÍA ESTRUCTURAL"),
                           QStringLiteral("%1 nivel(es) · esquema conceptual (no es cálculo estructural)")
                               .arg(e.niveles.size()),
                           estado.opc3d.losas ? std::optional<double>(estado.opc3d.transparencia) : std::nullopt);
}

SvgEsquema schemeSvg(const EsquemaEstructural& e, VistaEstructural vista, const EstadoVistaEsquema& estado)
{
    const VistaEsquema v = schemeView(e, vista, estado);
    SvgEsquema svg;
    // Sides are rounded up, e.g. a 412.3 × 200.0 box gives a 413 × 200 SVG.
    svg.ancho = int(std::ceil(v.caja.width()));
    svg.alto = int(std::ceil(v.caja.height()));
    svg.texto = serializeSvg(enEscena(v), svg.ancho, svg.alto);
    return svg;
}

std::optional<double> proporcionImagenEsquema(double ancho, double alto, double anchoObjetivo)
{
    // Writing the tests as !(x > 0) also turns NaN away.
    if (!std::isfinite(ancho) || !std::isfinite(alto) || !(ancho > 0) || !(alto > 0) || !std::isfinite(anchoObjetivo))
        return std::nullopt;
    // The target width only enlarges, never shrinks: a 600 × 400 box asked for 2400 gives f = 4
    // and the limits (27.3, 40.96, 18.26) leave it at 4, so 2400 × 1600. A 20000 × 100 box starts
    // at 1 and is cut to 16384 / 20000 = 0.8192.
    double f = std::max(1.0, anchoObjetivo / ancho);
    f = std::min({f, ladoMaximo / ancho, ladoMaximo / alto, std::sqrt(pixelesMaximos / (ancho * alto))});
    // Rounding the sides must not push the picture back over the limits.
    while (f > 0 && (std::round(ancho * f) > ladoMaximo || std::round(alto * f) > ladoMaximo ||
                     std::round(ancho * f) * std::round(alto * f) > pixelesMaximos))
        f *= 0.999;
    // A very thin box can round to zero on one side: 100000 × 1 gives f = 0.16384, and the height
    // rounds to 0, so no picture.
    if (std::round(ancho * f) < 1 || std::round(alto * f) < 1)
        return std::nullopt;
    return f;
}

QByteArray schemePng(const EsquemaEstructural& e, VistaEstructural vista, const EstadoVistaEsquema& estado,
                     double anchoObjetivo)
{
    const VistaEsquema v = schemeView(e, vista, estado);
    // Raised to whole units exactly as schemeSvg does, so the PNG and the SVG agree.
    const double ancho = std::ceil(v.caja.width()), alto = std::ceil(v.caja.height());
    const std::optional<double> f = proporcionImagenEsquema(ancho, alto, anchoObjetivo);
    // A box that is invalid or has a non-finite corner is refused along with a box for which no
    // ratio fits.
    if (!f || !v.caja.isValid() || !std::isfinite(v.caja.left()) || !std::isfinite(v.caja.top()))
        throw Error(mensajeSvgDemasiadoGrande);
    // The scene is the view box raised to whole units, as the SVG declares it.
    VistaEsquema entera = v;
    // setSize keeps the top-left corner; only the far sides move out to the whole-unit size.
    entera.caja.setSize(QSizeF(ancho, alto));
    return svgToPng(enEscena(entera), ancho, alto, *f);
}

QString schemeThumbnail(const EsquemaEstructural& e)
{
    Opciones3d opciones;
    opciones.losas = true;
    // Slabs are switched on and the angles are fixed at 35 and 32, so the thumbnail does not
    // depend on any editor state.
    const auto caras = projectFaces(structureBoxes(e, effectiveSections(e), opciones), AngulosVista{35, 32});
    // One unit of room on every side; each point is then shifted by the top-left corner so that
    // the scene starts at 0, 0.
    const QRectF caja = facesBounds(caras).adjusted(-1, -1, 1, 1);
    Escena escena(caja.width(), caja.height());
    for (const Cara3d& c : caras) {
        QPainterPath ruta;
        // Each face is drawn as the quadrilateral of its first four points.
        ruta.addPolygon(QPolygonF({c.puntos[0] - caja.topLeft(), c.puntos[1] - caja.topLeft(),
                                   c.puntos[2] - caja.topLeft(), c.puntos[3] - caja.topLeft()}));
        ruta.closeSubpath();
        PrimitivaEscena p = rutaEsquema(ruta, c.color, c.borde, 0.04);
        // Slab faces are drawn at 0.7 opacity so the structure behind them shows through.
        if (c.tipo == QLatin1String("losa"))
            p.estilo.opacidad = 0.7;
        escena.agregar(std::move(p));
    }
    return serializeSvg(escena, std::ceil(caja.width()), std::ceil(caja.height()));
}

} // namespace vellisca
