/*
 * Paints catalogue symbols from their primitive lists. Text becomes a filled glyph outline. Every
 * other primitive becomes a path from camino, filled in the colour its relleno names (except arcs
 * and ninguno) and then stroked in ink. The overloads either ask an EntradaCatalogo for its
 * primitives at a given size or first look the entry up by id, reporting false when there is none.
 */
#include "render/primitivas_simbolo.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellisca {

namespace {

// Text is laid out once at this pixel size without hinting and scaled to its height, so that its shape does not
// depend on the zoom or the screen.
constexpr double tamanoReferencia = 100;

QPainterPath caminoTexto(const Primitiva& p)
{
    QFont fuente;
    fuente.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    fuente.setStyleHint(QFont::SansSerif);
    fuente.setPixelSize(int(tamanoReferencia));
    fuente.setWeight(QFont::Bold);
    fuente.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath camino;
    // The glyphs are laid out with their baseline origin at (0, 0), so after the transform that
    // origin sits at (p.x, p.y).
    camino.addText(0, 0, fuente, p.texto);
    QTransform escala;
    escala.translate(p.x, p.y);
    // Points are scaled first, then moved: the 100-pixel glyphs shrink to height tam, so tam 2.5
    // scales by 0.025.
    escala.scale(p.tam / tamanoReferencia, p.tam / tamanoReferencia);
    return escala.map(camino);
}

QPainterPath camino(const Primitiva& p)
{
    QPainterPath c;
    switch (p.t) {
    case TipoPrimitiva::rect:
        if (p.r > 0) {
            // The radius is capped at half the smaller side: a 10 × 4 rectangle asking for 5 gets
            // 2.
            const double radio = std::min({p.r, p.w / 2, p.h / 2});
            c.addRoundedRect(QRectF(p.x, p.y, p.w, p.h), radio, radio);
        } else {
            c.addRect(QRectF(p.x, p.y, p.w, p.h));
        }
        break;
    case TipoPrimitiva::lin:
        // An empty point list leaves the path empty, so nothing is filled or stroked.
        if (p.pts.empty())
            break;
        c.moveTo(p.pts.front());
        for (size_t i = 1; i < p.pts.size(); ++i)
            c.lineTo(p.pts[i]);
        if (p.cerrada)
            c.closeSubpath();
        break;
    case TipoPrimitiva::circ:
        c.addEllipse(QPointF(p.x, p.y), p.r, p.r);
        break;
    case TipoPrimitiva::elipse:
        c.addEllipse(QPointF(p.x, p.y), p.rx, p.ry);
        break;
    case TipoPrimitiva::arco: {
        // With y pointing down an increasing angle turns clockwise, which Qt counts as a negative sweep.
        constexpr double vuelta = 2 * std::numbers::pi;
        // A sweep of a full turn or more draws one circle. A negative one wraps forward: a0 = 0
        // and a1 = −π/2 give 3π/2, and −2π gives a full turn.
        double barrido = p.a1 - p.a0;
        if (barrido >= vuelta)
            barrido = vuelta;
        else if (barrido < 0)
            barrido = std::fmod(barrido, vuelta) + vuelta;
        const QRectF caja(p.x - p.r, p.y - p.r, 2 * p.r, 2 * p.r);
        // Radians become Qt degrees, negated because Qt counts counter-clockwise with y up.
        const double inicio = -p.a0 * 180 / std::numbers::pi;
        // Starting a subpath at the arc's start avoids a line from the path's origin.
        c.arcMoveTo(caja, inicio);
        c.arcTo(caja, inicio, -barrido * 180 / std::numbers::pi);
        break;
    }
    // Text is built by caminoTexto in dibujarPrimitivas, never through this path.
    case TipoPrimitiva::texto:
        break;
    }
    return c;
}

QColor colorRelleno(RellenoPrimitiva relleno, const EstiloPrimitivas& estilo)
{
    switch (relleno) {
    case RellenoPrimitiva::fondo:
        return estilo.papel;
    case RellenoPrimitiva::suave:
        // A fixed light grey, whatever the style.
        return QColor(0xd9, 0xd9, 0xd9);
    case RellenoPrimitiva::color:
        return estilo.relleno;
    case RellenoPrimitiva::tinta:
        return estilo.tinta;
    case RellenoPrimitiva::ninguno:
        break;
    }
    // An invalid colour, never used for filling because dibujarPrimitivas skips the fill for
    // ninguno.
    return {};
}

} // namespace

void dibujarPrimitivas(QPainter& pintor, const std::vector<Primitiva>& primitivas, const EstiloPrimitivas& estilo)
{
    pintor.save();
    for (const Primitiva& p : primitivas) {
        if (p.t == TipoPrimitiva::texto) {
            pintor.fillPath(caminoTexto(p), estilo.tinta);
            continue;
        }
        // Fine lines take 0.55 of the base weight. Every other stroke kind, dashed included, takes
        // the full base weight.
        const double ancho = p.trazo == TrazoPrimitiva::fino ? 0.55 * estilo.grosorBase : estilo.grosorBase;
        QPen pluma(estilo.tinta, ancho, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
        // Only a pen of positive width gets the dash pattern.
        if (p.trazo == TrazoPrimitiva::discontinuo && ancho > 0)
            pluma.setDashPattern({6, 4}); // in units of the pen's width
        const QPainterPath c = camino(p);
        // Filling an arc's open path would close it along its chord, so arcs are only stroked.
        if (p.relleno != RellenoPrimitiva::ninguno && p.t != TipoPrimitiva::arco)
            pintor.fillPath(c, colorRelleno(p.relleno, estilo));
        // Stroked after the fill so that the outline lies on top of it.
        pintor.strokePath(c, pluma);
    }
    pintor.restore();
}

void dibujarPrimitivas(QPainter& pintor, const EntradaCatalogo& entrada, double ancho, double largo,
                       const EstiloPrimitivas& estilo)
{
    dibujarPrimitivas(pintor, entrada.primitivas(ancho, largo), estilo);
}

bool dibujarPrimitivas(QPainter& pintor, const QString& id, double ancho, double largo, const EstiloPrimitivas& estilo)
{
    // An unknown id paints nothing and reports false.
    const EntradaCatalogo* entrada = buscarSimbolo(id);
    if (!entrada)
        return false;
    dibujarPrimitivas(pintor, *entrada, ancho, largo, estilo);
    return true;
}

} // namespace vellisca
