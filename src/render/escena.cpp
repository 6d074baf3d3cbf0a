/*
 * Holds a scene of primitives in its own units and outputs it three ways: as SVG text, painted
 * onto any QPainter, and as a PNG through an offscreen raster. documento writes the shared
 * patterns into defs and then every primitive. pintarPrimitiva paints the same styles directly,
 * rendering pattern tiles at the painter's resolution. tocado answers hit tests for tagged
 * primitives in reverse paint order. Primitives flagged noExportar are left out of exports and the
 * PNG, and marked with a data attribute in the editor's SVG.
 */
#include "render/escena.h"

#include "base/error.h"
#include "files/cabe_raster.h"
#include "files/codificador_imagen.h"
#include "files/escritor_svg.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace vellisca {

namespace {

using Atributos = EscritorSvg::Atributos;

QString colorSvg(const QColor& c)
{
    return c.name(QColor::HexRgb);
}

// Elements are separated by spaces, and a curve consumes its two data elements, so one cubic gives
// "C x1 y1 x2 y2 x y". A curve without two following elements is dropped. Numbers are formatted by
// EscritorSvg::numero, with no rounding here.
QString datosRuta(const QPainterPath& ruta)
{
    QString d;
    const auto n = [](double v) { return EscritorSvg::numero(v); };
    for (int i = 0; i < ruta.elementCount(); ++i) {
        const QPainterPath::Element e = ruta.elementAt(i);
        if (!d.isEmpty())
            d += u' ';
        if (e.isMoveTo()) {
            d += u'M' + n(e.x) + u' ' + n(e.y);
        } else if (e.isLineTo()) {
            d += u'L' + n(e.x) + u' ' + n(e.y);
        } else if (e.isCurveTo() && i + 2 < ruta.elementCount()) {
            const QPainterPath::Element c2 = ruta.elementAt(i + 1), fin = ruta.elementAt(i + 2);
            d += u'C' + n(e.x) + u' ' + n(e.y) + u' ' + n(c2.x) + u' ' + n(c2.y) + u' ' + n(fin.x) + u' ' + n(fin.y);
            i += 2;
        }
    }
    return d;
}

void atributosEstilo(Atributos& a, const EstiloEscena& s, bool texto)
{
    // A pattern fill takes precedence over the colour fill, and fill-opacity is written only for a
    // colour fill.
    if (!s.patron.isEmpty())
        a.push_back({QStringLiteral("fill"), QStringLiteral("url(#%1)").arg(s.patron)});
    else
        a.push_back({QStringLiteral("fill"), s.relleno ? colorSvg(*s.relleno) : QStringLiteral("none")});
    if (s.relleno && s.relleno->alphaF() < 1 && s.patron.isEmpty())
        a.push_back({QStringLiteral("fill-opacity"), EscritorSvg::numero(s.relleno->alphaF())});
    // Text is never stroked. Dash lengths stay in user units, as SVG expects.
    if (s.trazo && !texto) {
        a.push_back({QStringLiteral("stroke"), colorSvg(*s.trazo)});
        a.push_back({QStringLiteral("stroke-width"), EscritorSvg::numero(s.grosor)});
        if (s.trazo->alphaF() < 1)
            a.push_back({QStringLiteral("stroke-opacity"), EscritorSvg::numero(s.trazo->alphaF())});
        if (!s.guiones.empty()) {
            QStringList g;
            for (double v : s.guiones)
                g << EscritorSvg::numero(v);
            a.push_back({QStringLiteral("stroke-dasharray"), g.join(u' ')});
        }
    }
    if (s.opacidad < 1)
        a.push_back({QStringLiteral("opacity"), EscritorSvg::numero(s.opacidad)});
}

void escribir(EscritorSvg& svg, const PrimitivaEscena& p, bool marcar)
{
    Atributos a;
    if (p.tipo == PrimitivaEscena::Tipo::texto) {
        a = {{QStringLiteral("x"), EscritorSvg::numero(p.origen.x())},
             {QStringLiteral("y"), EscritorSvg::numero(p.origen.y())},
             {QStringLiteral("font-family"), p.familias.join(QStringLiteral(", "))},
             {QStringLiteral("font-size"), EscritorSvg::numero(p.tamano)},
             {QStringLiteral("font-weight"), QString::number(p.peso)}};
        if (p.ancla != AnclaTexto::inicio)
            a.push_back({QStringLiteral("text-anchor"),
                         p.ancla == AnclaTexto::medio ? QStringLiteral("middle") : QStringLiteral("end")});
        atributosEstilo(a, p.estilo, true);
        // data-no-exportar marks editor-only items, so they can be told apart in the editor's SVG.
        if (marcar && p.noExportar)
            a.push_back({QStringLiteral("data-no-exportar"), QStringLiteral("1")});
        svg.conTexto(QStringLiteral("text"), a, p.texto);
        return;
    }
    a = {{QStringLiteral("d"), datosRuta(p.ruta)}};
    if (p.ruta.fillRule() == Qt::OddEvenFill)
        a.push_back({QStringLiteral("fill-rule"), QStringLiteral("evenodd")});
    atributosEstilo(a, p.estilo, false);
    if (marcar && p.noExportar)
        a.push_back({QStringLiteral("data-no-exportar"), QStringLiteral("1")});
    svg.vacio(QStringLiteral("path"), a);
}

QString documento(const Escena& escena, const Atributos& raiz, bool exportando)
{
    EscritorSvg svg(raiz);
    // Patterns go into defs first so fills can reference them by id. userSpaceOnUse makes tiles
    // repeat from the scene origin at their own cell size.
    if (!escena.patrones().empty()) {
        svg.abrir(QStringLiteral("defs"));
        for (const PatronEscena& patron : escena.patrones()) {
            svg.abrir(QStringLiteral("pattern"), {{QStringLiteral("id"), patron.id},
                                                  {QStringLiteral("patternUnits"), QStringLiteral("userSpaceOnUse")},
                                                  {QStringLiteral("width"), EscritorSvg::numero(patron.celda.width())},
                                                  {QStringLiteral("height"), EscritorSvg::numero(patron.celda.height())}});
            for (const PrimitivaEscena& p : patron.contenido)
                escribir(svg, p, false);
            svg.cerrar();
        }
        svg.cerrar();
    }
    // When exporting, editor-only primitives are left out; otherwise they are kept and marked.
    for (const PrimitivaEscena& p : escena.primitivas())
        if (!(exportando && p.noExportar))
            escribir(svg, p, !exportando);
    return svg.texto();
}

// Glyphs and metrics from this font are 64 times the primitive's size, and every caller divides by
// 64; a 0.5-unit text is shaped at 32 px. It is unhinted, so outlines don't snap to the enlarged
// pixel grid.
QFont fuenteDe(const PrimitivaEscena& p)
{
    QFont fuente;
    fuente.setFamilies(p.familias);
    fuente.setPixelSize(std::max(1, int(std::lround(p.tamano * 64)))); // scaled back below: sub-pixel sizes
    fuente.setWeight(QFont::Weight(std::clamp(p.peso, 100, 900)));
    fuente.setHintingPreference(QFont::PreferNoHinting);
    return fuente;
}

void pintarPrimitiva(QPainter& q, const PrimitivaEscena& p, const Escena& escena);

// A pattern tile rendered at the painter's resolution and repeated from the scene's origin.
QBrush pincelPatron(QPainter& q, const PatronEscena& patron, const Escena& escena)
{
    const QTransform t = q.worldTransform();
    // f is the painter's mean scale, so the tile is rasterised at about device resolution. A 10×10
    // cell under a 3× transform becomes a 30×30 image, capped at 4096 px per side.
    const double f = std::max(1e-3, std::sqrt(std::abs(t.determinant())));
    const int w = std::clamp(int(std::ceil(patron.celda.width() * f)), 1, 4096);
    const int h = std::clamp(int(std::ceil(patron.celda.height() * f)), 1, 4096);
    QImage celda(w, h, QImage::Format_ARGB32_Premultiplied);
    celda.fill(Qt::transparent);
    {
        QPainter c(&celda);
        c.setRenderHint(QPainter::Antialiasing);
        c.scale(w / patron.celda.width(), h / patron.celda.height());
        for (const PrimitivaEscena& p : patron.contenido)
            pintarPrimitiva(c, p, escena);
    }
    QBrush pincel(celda);
    // The brush transform maps image pixels back to cell units, and the painter's transform then
    // takes them to the device. A tile therefore keeps its cell size whatever the zoom.
    pincel.setTransform(QTransform::fromScale(patron.celda.width() / w, patron.celda.height() / h));
    return pincel;
}

void pintarPrimitiva(QPainter& q, const PrimitivaEscena& p, const Escena& escena)
{
    const EstiloEscena& s = p.estilo;
    q.save();
    // Opacity multiplies whatever the painter already has, and save/restore keeps it from leaking
    // into later primitives.
    q.setOpacity(q.opacity() * s.opacidad);
    if (p.tipo == PrimitivaEscena::Tipo::texto) {
        // Text is drawn only when it has a fill, as a filled outline. An anchor of medio or fin
        // shifts it left by half or all of its advance.
        if (s.relleno) {
            const QFont fuente = fuenteDe(p);
            QPainterPath camino;
            camino.addText(QPointF(0, 0), fuente, p.texto);
            const double ancho = QFontMetricsF(fuente).horizontalAdvance(p.texto) / 64;
            const double dx = p.ancla == AnclaTexto::medio ? -ancho / 2 : p.ancla == AnclaTexto::fin ? -ancho : 0;
            QTransform t;
            t.translate(p.origen.x() + dx, p.origen.y());
            t.scale(1.0 / 64, 1.0 / 64);
            q.fillPath(t.map(camino), *s.relleno);
        }
        q.restore();
        return;
    }
    if (s.relleno)
        q.fillPath(p.ruta, *s.relleno);
    // The pattern paints over the colour fill. A style naming an unknown id, or a pattern with a
    // zero-size cell, draws no pattern.
    if (!s.patron.isEmpty())
        for (const PatronEscena& patron : escena.patrones())
            if (patron.id == s.patron && patron.celda.width() > 0 && patron.celda.height() > 0)
                q.fillPath(p.ruta, pincelPatron(q, patron, escena));
    if (s.trazo && s.grosor > 0) {
        QPen lapiz(*s.trazo, s.grosor, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        if (!s.guiones.empty()) {
            QList<qreal> guiones;
            for (double g : s.guiones)
                guiones << g / s.grosor; // a pen's dashes are in line widths, SVG's in user units
            // SVG doubles a dash list of odd length, and QPen needs on/off pairs, so the list is
            // doubled here too; [4, 2, 1] at width 2 becomes [2, 1, 0.5, 2, 1, 0.5].
            if (guiones.size() % 2)
                guiones += guiones;
            lapiz.setDashPattern(guiones);
        }
        q.strokePath(p.ruta, lapiz);
    }
    q.restore();
}

} // namespace

QString Escena::svg() const
{
    // Writes only a viewBox and does not export, so editor items stay in with their marker.
    return documento(*this, {{QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %2")
                                                             .arg(EscritorSvg::numero(ancho_), EscritorSvg::numero(alto_))}},
                     false);
}

void Escena::pintar(QPainter& pintor, bool exportando) const
{
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    for (const PrimitivaEscena& p : primitivas_)
        if (!(exportando && p.noExportar))
            pintarPrimitiva(pintor, p, *this);
    pintor.restore();
}

namespace {

bool tocaPrimitiva(const PrimitivaEscena& p, const QPointF& punto)
{
    // Text is hit inside the box from ascent to descent over its anchored advance, widened by half
    // of anchoToque on each side.
    if (p.tipo == PrimitivaEscena::Tipo::texto) {
        const QFont fuente = fuenteDe(p);
        const QFontMetricsF medidas(fuente);
        const double ancho = medidas.horizontalAdvance(p.texto) / 64;
        const double dx = p.ancla == AnclaTexto::medio ? -ancho / 2 : p.ancla == AnclaTexto::fin ? -ancho : 0;
        QRectF caja(p.origen.x() + dx, p.origen.y() - medidas.ascent() / 64, ancho,
                    (medidas.ascent() + medidas.descent()) / 64);
        const double margen = std::max(0.0, p.anchoToque) / 2;
        return caja.adjusted(-margen, -margen, margen, margen).contains(punto);
    }
    const EstiloEscena& s = p.estilo;
    // A filled or patterned shape is hit anywhere inside it.
    if ((s.relleno || !s.patron.isEmpty()) && p.ruta.contains(punto))
        return true;
    // Otherwise only a band around the outline counts, as wide as the larger of anchoToque and the
    // stroke width.
    const double banda = std::max(p.anchoToque, s.trazo ? s.grosor : 0.0);
    if (!(banda > 0) || p.ruta.isEmpty())
        return false;
    const double medio = banda / 2;
    // A cheap rejection test with the control-point box, widened by half the band, runs before the
    // stroke outline is built.
    if (!p.ruta.controlPointRect().adjusted(-medio, -medio, medio, medio).contains(punto))
        return false;
    QPainterPathStroker contorno;
    contorno.setWidth(banda);
    contorno.setCapStyle(Qt::SquareCap);
    contorno.setJoinStyle(Qt::MiterJoin);
    return contorno.createStroke(p.ruta).contains(punto);
}

} // namespace

const PrimitivaEscena* Escena::tocado(const QPointF& punto) const
{
    // The walk runs in reverse, so the primitive painted last, the topmost, wins. Primitives
    // without an etiqueta are never hit.
    for (auto p = primitivas_.rbegin(); p != primitivas_.rend(); ++p)
        if (!p->etiqueta.isEmpty() && tocaPrimitiva(*p, punto))
            return &*p;
    return nullptr;
}

QString serializeSvg(const Escena& escena, double ancho, double alto)
{
    // The viewBox keeps scene units, while width and height set the output size in whole units.
    const Atributos raiz = {
        {QStringLiteral("viewBox"),
         QStringLiteral("0 0 %1 %2").arg(EscritorSvg::numero(escena.ancho()), EscritorSvg::numero(escena.alto()))},
        {QStringLiteral("width"), QString::number(std::lround(ancho))},
        {QStringLiteral("height"), QString::number(std::lround(alto))}};
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + documento(escena, raiz, true);
}

QByteArray svgToPng(const Escena& escena, double ancho, double alto, double factor)
{
    // The pixel size is the requested size times factor, rounded, so 100 × 2.5 gives 250. Sizes
    // that are not finite, below one pixel or rejected by cabeRaster are refused.
    const double w = std::round(ancho * factor), h = std::round(alto * factor);
    if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1 || !cabeRaster(qint64(w), qint64(h)))
        throw Error(mensajeSvgDemasiadoGrande);
    // A scene without a positive extent has nothing to scale, so it is reported as having no
    // image.
    if (!(escena.ancho() > 0) || !(escena.alto() > 0))
        throw Error(mensajeSvgSinImagen);
    QImage lienzo;
    try {
        // A failure to create the raster is reported as the image being too large.
        lienzo = crearRaster(qint64(w), qint64(h), Qt::white);
    } catch (const Error&) {
        throw Error(mensajeSvgDemasiadoGrande);
    }
    {
        // The scope ends the painter before the image is encoded.
        QPainter pintor(&lienzo);
        if (!pintor.isActive())
            throw Error(mensajeSvgSinImagen);
        // Scene units are scaled to pixels, stretching if the aspect ratios differ. Painting in
        // export mode leaves editor items out.
        pintor.scale(w / escena.ancho(), h / escena.alto());
        escena.pintar(pintor, true);
    }
    try {
        // An encoding failure is also reported as the image being too large.
        return codificarImagen(lienzo, FormatoImagen::png);
    } catch (const Error&) {
        throw Error(mensajeSvgDemasiadoGrande);
    }
}

} // namespace vellisca
