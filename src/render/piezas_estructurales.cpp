/*
 * Builders for the primitives of structural drawings: paths, lines, texts, hit zones, axis
 * bubbles, dimensions, arrows and axis lines, plus the hatch pattern and the step that turns a
 * view into a scene. Each builder either returns one `PrimitivaEscena` or appends several to a
 * caller's vector. All of them share `rutaEsquema` for styled paths and `familiasEsquema` for
 * fonts. `enEscena` is the last step: it sizes a scene to the view's box and shifts every
 * primitive so the box starts at the origin.
 */
#include "render/piezas_estructurales.h"

#include "base/numeros.h"

#include <QFontMetricsF>

#include <cmath>

namespace vellisca {

QStringList familiasEsquema()
{
    return {QStringLiteral("Segoe UI"), QStringLiteral("Arial"), QStringLiteral("sans-serif")};
}

PatronEscena patronAchurado()
{
    // An 8-unit spacing at 45°: the tile is 8√2 wide, crossed by the diagonal and the two corners that continue it.
    const double lado = 8 * std::sqrt(2.0);
    // The tile is square and its side is 8√2, about 11.31 units.
    PatronEscena p{idAchurado, QSizeF(lado, lado), {}};
    QPainterPath fondo;
    fondo.addRect(QRectF(0, 0, lado, lado));
    // A light grey square fills the whole tile behind the hatch lines.
    p.contenido.push_back(rutaEsquema(fondo, QColor(0xe9, 0xe9, 0xe9), std::nullopt));
    // Lines start at x = 0, lado and 2·lado and each runs down-left at 45°. Their horizontal
    // spacing lado is a perpendicular spacing of lado/√2 = 8. They overshoot the tile by one unit
    // at each end so the line caps cover its edges.
    for (double c : {0.0, lado, 2 * lado})
        p.contenido.push_back(lineaEsquema(QPointF(c + 1, -1), QPointF(c - lado - 1, lado + 1),
                                           QColor(0x8e, 0x8e, 0x8e), 1.2));
    return p;
}

QString numeroEsquema(double x)
{
    return formatearNumeroFijo(x, 2);
}

PrimitivaEscena rutaEsquema(const QPainterPath& ruta, std::optional<QColor> relleno, std::optional<QColor> trazo,
                            double grosor)
{
    // A default primitive is a path; texts set their own type in `textoEsquema`.
    PrimitivaEscena p;
    p.ruta = ruta;
    p.estilo.relleno = relleno;
    p.estilo.trazo = trazo;
    p.estilo.grosor = grosor;
    return p;
}

PrimitivaEscena lineaEsquema(QPointF a, QPointF b, const QColor& color, double grosor, std::vector<double> guiones)
{
    QPainterPath ruta(a);
    ruta.lineTo(b);
    // Lines carry no fill, only a stroke, so an open path is never filled.
    PrimitivaEscena p = rutaEsquema(ruta, std::nullopt, color, grosor);
    p.estilo.guiones = std::move(guiones);
    return p;
}

PrimitivaEscena textoEsquema(const QString& texto, QPointF origen, double tamano, int peso, const QColor& color,
                             AnclaTexto ancla)
{
    PrimitivaEscena p;
    p.tipo = PrimitivaEscena::Tipo::texto;
    p.texto = texto;
    p.origen = origen;
    p.tamano = tamano;
    p.peso = peso;
    p.familias = familiasEsquema();
    p.ancla = ancla;
    // A text's colour goes in as its fill, since texts have no stroke here.
    p.estilo.relleno = color;
    return p;
}

PrimitivaEscena zonaToque(const QPainterPath& ruta, double ancho, const QString& etiqueta,
                          std::optional<Qt::CursorShape> cursor, const QString& ayuda)
{
    PrimitivaEscena p;
    p.ruta = ruta;
    p.anchoToque = ancho;
    p.etiqueta = etiqueta;
    p.cursor = cursor;
    p.ayuda = ayuda;
    // Hit zones are kept out of exports because they exist only for the pointer.
    p.noExportar = true;
    return p;
}

void burbujaEje(std::vector<PrimitivaEscena>& v, QPointF centro, const QString& nombre, bool seleccionada,
                const QString& etiqueta)
{
    QPainterPath circulo;
    circulo.addEllipse(centro, radioBurbuja, radioBurbuja);
    // Selected bubbles get a coloured fill instead of white; the outline stays dark with a width
    // of 1.4.
    PrimitivaEscena c = rutaEsquema(circulo, seleccionada ? QColor(0xfa, 0xd0, 0x2c) : QColor(Qt::white),
                                    QColor(0x11, 0x11, 0x11), 1.4);
    c.etiqueta = etiqueta;
    // Only a tagged bubble gets the hand cursor, so untagged bubbles look inert.
    if (!etiqueta.isEmpty())
        c.cursor = Qt::PointingHandCursor;
    v.push_back(c);
    // Centred by eye: the baseline sits about a third of the size below the centre.
    v.push_back(textoEsquema(nombre, centro + QPointF(0, 16 * 0.35), 16, 700, QColor(0x11, 0x11, 0x11),
                             AnclaTexto::medio));
}

void cotaEsquema(std::vector<PrimitivaEscena>& v, QPointF a, QPointF b, const QString& texto,
                 const QString& etiqueta)
{
    const QColor gris(0x4a, 0x4a, 0x4a);
    v.push_back(lineaEsquema(a, b, gris, 0.8));
    // Each end gets a slash from (−6, +6) to (+6, −6) about the point, which is 45° on screen
    // whatever the dimension's direction.
    for (QPointF p : {a, b})
        v.push_back(lineaEsquema(p + QPointF(-6, 6), p + QPointF(6, -6), gris, 1.2));
    const QPointF medio = (a + b) / 2;
    // A dimension counts as upright when it spans more in y than in x; a perfect 45° one is
    // treated as horizontal.
    const bool vertical = std::abs(b.x() - a.x()) < std::abs(b.y() - a.y());
    // A scene's texts are never turned, so an upright dimension's text goes in as its outline, turned −90°.
    if (vertical) {
        QFont fuente;
        fuente.setFamilies(familiasEsquema());
        // 12 × 64 = 768 pixels; the scale of 1/64 below brings it back to 12 units, the same as
        // the horizontal text.
        fuente.setPixelSize(12 * 64); // outlines at a large size, scaled down: no hinting at small sizes
        fuente.setHintingPreference(QFont::PreferNoHinting);
        QPainterPath letras;
        letras.addText(QPointF(0, 0), fuente, texto);
        const double ancho = QFontMetricsF(fuente).horizontalAdvance(texto);
        // The steps apply to the glyphs in reverse order. First the text is shifted left by half
        // its width (measured at 768 px), then shrunk to 12 units, then turned to read upward.
        // Finally it is placed 4.8 units left of the midpoint, the same offset the horizontal text
        // has above the line.
        QTransform t;
        t.translate(medio.x() - 4.8, medio.y());
        t.rotate(-90);
        t.scale(1.0 / 64, 1.0 / 64);
        t.translate(-ancho / 2, 0);
        PrimitivaEscena p = rutaEsquema(t.map(letras), gris, std::nullopt);
        p.texto = texto; // not drawn (a path), but it tells what the outline says
        v.push_back(p);
    } else
        v.push_back(textoEsquema(texto, medio + QPointF(0, -4.8), 12, 400, gris, AnclaTexto::medio));
    if (!etiqueta.isEmpty()) {
        // The hit strip follows the dimension line itself and is 22 units wide, so it reaches 11
        // to either side.
        QPainterPath franja(a);
        franja.lineTo(b);
        v.push_back(zonaToque(franja, 22, etiqueta, Qt::IBeamCursor));
    }
}

void flechaEsquema(std::vector<PrimitivaEscena>& v, QPointF desde, QPointF hasta, const QColor& color, double grosor,
                   double opacidad)
{
    PrimitivaEscena linea = lineaEsquema(desde, hasta, color, grosor);
    linea.estilo.opacidad = opacidad;
    v.push_back(linea);
    // The head's two sides leave the tip at ±0.45 rad from the shaft and are 8.8 units long.
    const double angulo = std::atan2(hasta.y() - desde.y(), hasta.x() - desde.x());
    QPainterPath cabeza(hasta);
    for (double giro : {0.45, -0.45})
        cabeza.lineTo(hasta - QPointF(std::cos(angulo + giro), std::sin(angulo + giro)) * 8.8);
    // Closing the head makes it a filled triangle; the shaft runs to the tip underneath it.
    cabeza.closeSubpath();
    PrimitivaEscena punta = rutaEsquema(cabeza, color, std::nullopt);
    punta.estilo.opacidad = opacidad;
    v.push_back(punta);
}

PrimitivaEscena lineaEjeEsquema(QPointF a, QPointF b)
{
    // Grey, 0.8 wide, with a 14-long dash, gap 4, 3-long dash, gap 4 pattern.
    return lineaEsquema(a, b, QColor(0x8e, 0x8e, 0x8e), 0.8, {14, 4, 3, 4});
}

Escena enEscena(const VistaEsquema& vista)
{
    // The scene takes the box's size, so anything outside the box falls off the scene.
    Escena escena(vista.caja.width(), vista.caja.height());
    // The pattern is registered before any primitive that may refer to it.
    escena.agregarPatron(patronAchurado());
    QPainterPath hoja;
    hoja.addRect(QRectF(0, 0, vista.caja.width(), vista.caja.height()));
    // The white sheet goes in before the drawing so it lies underneath everything.
    escena.agregar(rutaEsquema(hoja, QColor(Qt::white), std::nullopt));
    const QPointF d = -vista.caja.topLeft();
    const QTransform mover = QTransform::fromTranslate(d.x(), d.y());
    // Each primitive is copied, so the view is left untouched. Both the path and the text origin
    // are moved: a box at (100, 50) puts a point at (100, 50) onto (0, 0).
    for (PrimitivaEscena p : vista.primitivas) {
        p.ruta = mover.map(p.ruta);
        p.origen += d;
        escena.agregar(std::move(p));
    }
    return escena;
}

} // namespace vellisca
