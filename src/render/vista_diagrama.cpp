/*
 * Builds the drawing scene of a diagram: a white background, the connections with arrowheads and
 * labels, the nodes with their wrapped text, and an optional legend. It then exports the scene as
 * SVG or PNG. Coordinates are shifted by the top-left corner of the bounds that include the
 * legend, so the scene starts at 0, 0. Connections are added before nodes, so a node paints over
 * any line crossing it. For the PNG, factorQueCabe shrinks the scene until cabeRaster accepts it.
 */
#include "render/vista_diagrama.h"

#include "base/color.h"
#include "base/error.h"
#include "files/cabe_raster.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <map>

namespace vellisca {

namespace {

// Colour text that leerColor cannot read falls back to the default.
QColor colorDe(const QString& texto, const QColor& porDefecto)
{
    return leerColor(texto).value_or(porDefecto);
}

PrimitivaEscena ruta(const QPainterPath& camino, std::optional<QColor> relleno, std::optional<QColor> trazo,
                     double grosor = 1)
{
    PrimitivaEscena p;
    p.ruta = camino;
    p.estilo.relleno = relleno;
    p.estilo.trazo = trazo;
    p.estilo.grosor = grosor;
    return p;
}

// Text colour travels in the style's fill.
PrimitivaEscena texto(const QString& contenido, QPointF origen, double tamano, int peso, const QColor& color,
                      AnclaTexto ancla = AnclaTexto::medio)
{
    PrimitivaEscena p;
    p.tipo = PrimitivaEscena::Tipo::texto;
    p.texto = contenido;
    p.origen = origen;
    p.tamano = tamano;
    p.peso = peso;
    p.ancla = ancla;
    p.estilo.relleno = color;
    return p;
}

bool esEliptico(const NodoDiagrama& n)
{
    return n.forma == QLatin1String("circulo") || n.forma == QLatin1String("elipse");
}

// Where the line from the element's centre along `d` leaves its outline.
QPointF puntoBorde(const NodoDiagrama& n, QPointF d)
{
    // For an ellipse, d is scaled so that (dx/a)² + (dy/b)² = 1: a circle 40 wide with d = (30,
    // 40) divides by 2.5 and lands at centre + (12, 16), 20 away.
    const double a = n.ancho / 2, b = n.alto / 2;
    const QPointF centro(n.x, n.y);
    if (esEliptico(n))
        return centro + d / std::sqrt(d.x() * d.x() / (a * a) + d.y() * d.y() / (b * b));
    // A box takes the smaller scale that reaches a side, and a zero component never limits it:
    // with a = 50, b = 20 and d = (100, 10), fx = 0.5 and fy = 2, giving centre + (50, 5).
    const double fx = d.x() == 0 ? INFINITY : a / std::fabs(d.x());
    const double fy = d.y() == 0 ? INFINITY : b / std::fabs(d.y());
    return centro + d * std::min(fx, fy);
}

// A line in one of the three styles; dots are drawn as discs so they read as dots in every backend.
void agregarLinea(Escena& escena, QPointF p, QPointF q, const QString& estilo, double grosor, const QColor& color)
{
    if (estilo == QLatin1String("punteada")) {
        // Dots are spaced at least 5.1 apart; with a width of 3 the step is 0.1 + 7.2 = 7.3.
        const double paso = 0.1 + std::max(5.0, 2.4 * grosor);
        const double largo = QLineF(p, q).length();
        QPainterPath puntos;
        // The tolerance keeps a dot on the far end when the length is a whole number of steps; a
        // zero-length line gets a single dot at p.
        for (double t = 0; t <= largo + 1e-9; t += paso) {
            const QPointF c = largo > 0 ? p + (q - p) * (t / largo) : p;
            puntos.addEllipse(c, grosor / 2, grosor / 2);
            if (largo / paso > 100000)
                break;
        }
        escena.agregar(ruta(puntos, color, std::nullopt));
        return;
    }
    QPainterPath linea(p);
    linea.lineTo(q);
    PrimitivaEscena trazo = ruta(linea, std::nullopt, color, grosor);
    if (estilo == QLatin1String("discontinua")) {
        // Dashes are at least 6 long with gaps of at least 5, and both grow with the line width.
        trazo.estilo.guiones = {std::max(6.0, 3 * grosor), std::max(5.0, 2 * grosor)};
        escena.agregar(trazo);
        return;
    }
    escena.agregar(trazo);
    // Round caps.
    QPainterPath extremos;
    // Solid lines get a disc at each end as a round cap; dashed lines do not.
    extremos.addEllipse(p, grosor / 2, grosor / 2);
    extremos.addEllipse(q, grosor / 2, grosor / 2);
    escena.agregar(ruta(extremos, color, std::nullopt));
}

void agregarFlecha(Escena& escena, QPointF punta, QPointF unidad, double largo, double medio, const QColor& color)
{
    // The head is a filled triangle with its tip at punta, `largo` deep and `medio` to each side
    // of the axis.
    const QPointF base = punta - unidad * largo;
    const QPointF normal(-unidad.y(), unidad.x());
    QPainterPath triangulo(punta);
    triangulo.lineTo(base + normal * medio);
    triangulo.lineTo(base - normal * medio);
    triangulo.closeSubpath();
    escena.agregar(ruta(triangulo, color, std::nullopt));
}

} // namespace

Escena vistaDiagrama(const Diagrama& diagrama)
{
    const QRectF limites = limitesConLeyenda(diagrama);
    const QRectF cuerpo = limitesDiagrama(diagrama);
    Escena escena(limites.width(), limites.height());
    const QPointF origen = limites.topLeft();
    QPainterPath fondo;
    fondo.addRect(QRectF(QPointF(0, 0), limites.size()));
    escena.agregar(ruta(fondo, QColor(Qt::white), std::nullopt));

    // Nodes are looked up by id; with duplicate ids the last one wins.
    std::map<QString, const NodoDiagrama*> nodos;
    for (const NodoDiagrama& n : diagrama.nodos)
        nodos[n.id] = &n;
    const QColor negro(0x11, 0x11, 0x11);

    for (const ConexionDiagrama& c : diagrama.conexiones) {
        const auto de = nodos.find(c.de), a = nodos.find(c.a);
        // A connection naming an unknown node, or joining two nodes at the same centre, is
        // skipped.
        if (de == nodos.end() || a == nodos.end())
            continue;
        const QPointF d = QPointF(a->second->x, a->second->y) - QPointF(de->second->x, de->second->y);
        if (d.isNull())
            continue;
        // Each end sits where the line between the centres leaves that node's outline.
        const QPointF p1 = puntoBorde(*de->second, d) - origen, p2 = puntoBorde(*a->second, -d) - origen;
        const double largo = QLineF(p1, p2).length();
        if (!(largo > 0))
            continue;
        const QPointF unidad = (p2 - p1) / largo;
        const double flecha = 8 + 2.2 * c.grosor;
        // Any arrow value other than "ninguna" puts a head at the target; "ambas" adds one at the
        // source.
        const bool alFin = c.flecha != QLatin1String("ninguna"), ambas = c.flecha == QLatin1String("ambas");
        const QColor color = colorDe(c.color, negro);
        // At an arrow end the line stops 0.8 of the head's length short, inside the head: a width
        // of 2 gives a 12.4 head and 9.92 trimmed.
        agregarLinea(escena, ambas ? p1 + unidad * 0.8 * flecha : p1, alFin ? p2 - unidad * 0.8 * flecha : p2, c.estilo,
                     c.grosor, color);
        const double medio = 5 + 1.3 * c.grosor;
        if (alFin)
            agregarFlecha(escena, p2, unidad, flecha, medio, color);
        if (ambas)
            agregarFlecha(escena, p1, -unidad, flecha, medio, color);
        if (!c.etiqueta.isEmpty()) {
            const QPointF centro = (p1 + p2) / 2;
            // The label width is estimated from its character count: 5 characters give 5 × 7.2 +
            // 14 = 50.
            const double ancho = double(c.etiqueta.size()) * 7.2 + 14;
            QPainterPath caja;
            caja.addRoundedRect(QRectF(centro.x() - ancho / 2, centro.y() - 10, ancho, 20), 10, 10);
            escena.agregar(ruta(caja, QColor(Qt::white), color, 1));
            escena.agregar(texto(c.etiqueta, centro + QPointF(0, 4.2), 12, 700, negro));
        }
    }

    for (const NodoDiagrama& n : diagrama.nodos) {
        const QRectF caja(n.x - n.ancho / 2 - origen.x(), n.y - n.alto / 2 - origen.y(), n.ancho, n.alto);
        QPainterPath forma;
        if (esEliptico(n))
            forma.addEllipse(caja);
        else {
            // "rect" has nearly square corners; any other shape that is not elliptic gets a radius
            // of 14.
            const double radio = n.forma == QLatin1String("rect") ? 3 : 14;
            forma.addRoundedRect(caja, radio, radio);
        }
        escena.agregar(ruta(forma, colorDe(n.relleno, Qt::white), colorDe(n.borde, negro), 1.6));
        const QStringList lineas = lineasNodo(n.texto, n.ancho);
        const int cuenta = int(lineas.size()) + (n.detalle.isEmpty() ? 0 : 1);
        const QColor tinta = colorDe(colorTexto(n.relleno), negro);
        // The lines (plus the detail line, if any) are centred vertically at 15.6 apart, and 4.68
        // lowers each baseline towards the middle of its line: two lines start 7.8 − 4.68 = 3.12
        // above the centre.
        double base = caja.center().y() - (cuenta - 1) * 15.6 / 2 + 4.68;
        for (const QString& linea : lineas) {
            escena.agregar(texto(linea, QPointF(caja.center().x(), base), 13, 650, tinta));
            base += 15.6;
        }
        if (!n.detalle.isEmpty()) {
            PrimitivaEscena detalle = texto(n.detalle, QPointF(caja.center().x(), base), 11, 400, tinta);
            detalle.estilo.opacidad = 0.8;
            escena.agregar(detalle);
        }
    }

    if (!diagrama.leyenda.empty()) {
        // The legend hangs under the diagram body, 10 in from its left edge and 6 below it.
        const QPointF esquina(cuerpo.left() + 10 - origen.x(), cuerpo.bottom() + 6 - origen.y());
        QPainterPath caja;
        // The box grows by 24 per item below a 34-unit header.
        caja.addRoundedRect(QRectF(esquina, QSizeF(260, 34 + 24.0 * double(diagrama.leyenda.size()))), 8, 8);
        escena.agregar(ruta(caja, QColor(Qt::white), QColor(0xde, 0xde, 0xde), 1));
        escena.agregar(texto(QStringLiteral("Leyenda"), esquina + QPointF(12, 22), 13, 700, negro, AnclaTexto::inicio));
        for (std::size_t k = 0; k < diagrama.leyenda.size(); ++k) {
            const ItemLeyenda& item = diagrama.leyenda[k];
            const double y0 = 34 + 24.0 * double(k);
            const QColor color = colorDe(item.color, negro);
            if (item.tipo == QLatin1String("linea")) {
                agregarLinea(escena, esquina + QPointF(10, y0 + 9), esquina + QPointF(36, y0 + 9),
                             item.estilo.isEmpty() ? QStringLiteral("continua") : item.estilo, 3, color);
            } else {
                QPainterPath muestra;
                muestra.addRoundedRect(QRectF(esquina + QPointF(12, y0 + 2), QSizeF(22, 14)), 3, 3);
                escena.agregar(ruta(muestra, color, negro, 0.8));
            }
            escena.agregar(texto(item.texto, esquina + QPointF(44, y0 + 13.5), 12.5, 400, negro, AnclaTexto::inicio));
        }
    }
    return escena;
}

QString svgDeDiagrama(const Diagrama& diagrama)
{
    const Escena escena = vistaDiagrama(diagrama);
    return serializeSvg(escena, escena.ancho(), escena.alto());
}

std::optional<double> factorQueCabe(double ancho, double alto, double pedido)
{
    // The product is checked as well, since two finite sides can overflow to infinity when
    // multiplied.
    if (!std::isfinite(ancho) || !std::isfinite(alto) || !(ancho > 0) || !(alto > 0) || !std::isfinite(ancho * alto))
        return std::nullopt;
    // The factor is held to the requested value and to the side and pixel-count limits of
    // cabe_raster.
    double factor = std::min({pedido, double(ladoMaximoRaster) / ancho, double(ladoMaximoRaster) / alto,
                              std::sqrt(double(pixelesMaximosRaster) / (ancho * alto))});
    // Rounding the sides may step over a limit by a pixel.
    while (factor > 0 && !cabeRaster(std::max<qint64>(1, std::llround(ancho * factor)),
                                     std::max<qint64>(1, std::llround(alto * factor))))
        factor *= 0.999;
    // The loop above shrinks by 0.1% a step until cabeRaster accepts the rounded sides, each at
    // least 1 px.
    return factor;
}

QByteArray pngDeDiagrama(const Diagrama& diagrama)
{
    const Escena escena = vistaDiagrama(diagrama);
    const auto factor = factorQueCabe(escena.ancho(), escena.alto());
    if (!factor)
        throw Error(mensajeSvgDemasiadoGrande);
    // A very long, thin drawing keeps at least one pixel across.
    const double ancho = std::max(1.0, std::round(escena.ancho() * *factor));
    const double alto = std::max(1.0, std::round(escena.alto() * *factor));
    return svgToPng(escena, ancho, alto, 1);
}

} // namespace vellisca
