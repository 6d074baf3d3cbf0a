/*
 * Paints a panel page described as JSON: a background, then each visible element in list order,
 * placed by its box, turn, opacity and blend. The painters for each kind (picture, text, shape,
 * plan, graphic) draw in the element's own millimetre box with the origin at its top-left corner,
 * and dibujarTipo picks among them. Shadows come from conSombraLienzo, which renders the same
 * drawing callback into a layer, tints and blurs it, then runs the callback again on the real
 * painter. Fades and cached plans go through an element raster kept in a cache keyed by
 * claveRasterElemento, and color and luminosidad blends are composited pixel by pixel on image
 * surfaces. Large rasters and layers are split into row bands so no single buffer exceeds
 * pixelesMaximosElemento.
 */
#include "render/pintor_panel.h"

#include "base/numeros.h"
#include "models/escala_plano.h"
#include "models/panel.h"
#include "models/tablas_panel.h"
#include "render/ajuste_imagen.h"
#include "render/disposicion_texto.h"
#include "render/filtros_imagen.h"
#include "render/fuentes_panel.h"
#include "render/hoja_dibujo.h"
#include "render/raster_procesado.h"
#include "render/sombra.h"
#include "render/textura_panel.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace vellisca {

namespace {

using Json = nlohmann::ordered_json;

// Cap in pixels for any one offscreen buffer made here: element rasters, hand-blend layers and
// shadow layers. Above it an export raster is banded, a cached raster is shrunk, and a shadow
// layer is skipped.
constexpr double pixelesMaximosElemento = 24'000'000;

// Reads a numeric field, falling back to porDefecto when the key is absent or holds anything but a
// number, such as the string "5" or null.
double numero(const Json& e, const char* clave, double porDefecto)
{
    const auto it = e.find(clave);
    return it != e.end() && it->is_number() ? it->get<double>() : porDefecto;
}

// Gives an empty QString when the key is missing or not a string; callers test isEmpty for
// absence.
QString texto(const Json& e, const char* clave)
{
    const auto it = e.find(clave);
    return it != e.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// True only for a real JSON true; a missing key, 1 or "true" all read as false.
bool marca(const Json& e, const char* clave)
{
    const auto it = e.find(clave);
    return it != e.end() && it->is_boolean() && it->get<bool>();
}

// Returns a reference, so the fallback is a static empty object that outlives the call; chained
// lookups such as texto(sub(e, "archivo"), "id") then work on any record.
const Json& sub(const Json& e, const char* clave)
{
    static const Json vacio = Json::object();
    const auto it = e.find(clave);
    return it != e.end() && it->is_object() ? *it : vacio;
}

// Any present value goes to colorPanel, which decides what a non-string gives; only a missing key
// returns porDefecto directly.
QColor color(const Json& e, const char* clave, const QColor& porDefecto)
{
    const auto it = e.find(clave);
    return it != e.end() ? colorPanel(*it, porDefecto) : porDefecto;
}

// Absence means no paint: a missing key, a non-string, or a string colorPanel cannot turn into a
// valid colour all give nullopt, which callers read as no fill, no stroke or no background.
std::optional<QColor> colorOpcional(const Json& e, const char* clave)
{
    const auto it = e.find(clave);
    if (it == e.end() || !it->is_string())
        return std::nullopt;
    const QColor c = colorPanel(*it, QColor());
    return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
}

// Clamps the radius to half the smaller side, so w = 10, h = 4, radio = 5 draws with r = 2; a zero
// or negative radius, or a box with a negative side, gives a plain rectangle.
QPainterPath rectanguloRedondeado(double x, double y, double w, double h, double radio)
{
    QPainterPath camino;
    const double r = std::clamp(radio, 0.0, std::max(0.0, std::min(w / 2, h / 2)));
    if (r <= 0)
        camino.addRect(QRectF(x, y, w, h));
    else
        camino.addRoundedRect(QRectF(x, y, w, h), r, r);
    return camino;
}

// Maps a blend id to a painter mode in two steps: blendModes() gives the id's composition name,
// and the table below turns that name into a Qt mode. If several entries share the id, the last
// one wins. An unknown id, or a name absent from the table, gives nullopt, and the caller then
// leaves the painter's mode unchanged.
std::optional<QPainter::CompositionMode> modoQt(const QString& fusion)
{
    QString composicion;
    for (const ModoFusion& modo : blendModes())
        if (modo.id == fusion)
            composicion = modo.composicion;
    static const QHash<QString, QPainter::CompositionMode> modos = {
        {QStringLiteral("source-over"), QPainter::CompositionMode_SourceOver},
        {QStringLiteral("multiply"), QPainter::CompositionMode_Multiply},
        {QStringLiteral("screen"), QPainter::CompositionMode_Screen},
        {QStringLiteral("overlay"), QPainter::CompositionMode_Overlay},
        {QStringLiteral("darken"), QPainter::CompositionMode_Darken},
        {QStringLiteral("lighten"), QPainter::CompositionMode_Lighten},
        {QStringLiteral("soft-light"), QPainter::CompositionMode_SoftLight},
        {QStringLiteral("difference"), QPainter::CompositionMode_Difference},
    };
    if (const auto it = modos.find(composicion); it != modos.end())
        return *it;
    return std::nullopt;
}

// Text of the graphics: the Montserrat stack, narrowed to `maximo` when wider, as a canvas's maxWidth does.
enum class Alinear { izquierda, centro, derecha };
// x is the left edge, centre or right edge according to alinear, and y is the baseline unless
// medio is set. Nothing is drawn for empty text or for a size that is zero, negative or NaN.
void textoGrafico(QPainter& p, const QString& t, double x, double y, double tamano, int peso, const QColor& c,
                  Alinear alinear = Alinear::izquierda, double maximo = 0, bool medio = false)
{
    if (t.isEmpty() || !(tamano > 0))
        return;
    const FuentePanel fuente = FuentePanel::graficos(peso, tamano);
    const double ancho = fuente.ancho(t);
    // Horizontal squeeze factor: with ancho 120 and maximo 100 it is 0.833, so the visible width
    // is 100; a maximo of 0 never squeezes.
    const double estrechar = maximo > 0 && ancho > maximo ? maximo / ancho : 1;
    const double visible = ancho * estrechar;
    double x0 = x;
    if (alinear == Alinear::centro)
        x0 -= visible / 2;
    else if (alinear == Alinear::derecha)
        x0 -= visible;
    // The outline is built at the origin and then moved and squeezed as a whole, so the squeeze
    // pulls the glyphs toward x0 rather than toward the page origin.
    QPainterPath camino = fuente.camino(t, QPointF(0, 0));
    // medio lowers the baseline by half of ascent minus descent, taken from the reference metrics
    // and scaled by tamano / 256, so y lands on the middle of the glyphs.
    if (medio) {
        const QFontMetricsF medidas(fuente.referencia());
        y += (medidas.ascent() - medidas.descent()) / 2 * tamano / 256;
    }
    QTransform t2;
    t2.translate(x0, y);
    t2.scale(estrechar, 1);
    p.fillPath(t2.map(camino), c);
}

// Placeholder for an element with nothing to show: a grey cross clipped to camino and, when it
// fits, a centred label on a white box. A pen width of 1 / pxPorMm keeps the cross one device
// pixel wide at any zoom. save/restore undoes the clip and the pen.
void marcador(QPainter& p, const QPainterPath& camino, double w, double h, const QString& etiqueta, double pxPorMm)
{
    p.save();
    p.setClipPath(camino, Qt::IntersectClip);
    p.setPen(QPen(QColor(0xc4, 0xc4, 0xc4), 1 / pxPorMm));
    p.drawLine(QPointF(0, 0), QPointF(w, h));
    p.drawLine(QPointF(w, 0), QPointF(0, h));
    const double menor = std::min(w, h);
    // Label size in mm: 7% of the smaller side, raised to 11 device pixels but never above 22% of
    // that side. With w = h = 50 and pxPorMm 4 this is max(3.5, 2.75) = 3.5 mm, or 14 px.
    const double a = std::min(std::max(menor * 0.07, 11 / pxPorMm), menor * 0.22);
    // Below 7 device pixels the label is dropped. It is also dropped when its box (text width plus
    // one size of padding) exceeds 96% of the width.
    if (a * pxPorMm >= 7 && !etiqueta.isEmpty()) {
        const double ancho = FuentePanel::graficos(600, a).ancho(etiqueta);
        if (ancho + a <= 0.96 * w) {
            const double bw = ancho + a, bh = 1.8 * a;
            p.fillRect(QRectF((w - bw) / 2, (h - bh) / 2, bw, bh), Qt::white);
            textoGrafico(p, etiqueta, w / 2, h / 2, a, 600, QColor(0x4a, 0x4a, 0x4a), Alinear::centro, 0, true);
        }
    }
    p.restore();
}

// Tiles the path with the texture named by tipo, tinted by an optional colour, at opacidad
// (default 0.5) times the current opacity. An unknown tile, or one that fails, draws nothing.
void rellenarTextura(QPainter& p, const QPainterPath& camino, const Json& textura)
{
    const QImage tesela = textureTile(texto(textura, "tipo"), colorOpcional(textura, "color"));
    if (tesela.isNull())
        return;
    p.save();
    p.setOpacity(p.opacity() * numero(textura, "opacidad", 0.5));
    p.fillPath(camino, texturePattern(tesela, textura));
    p.restore();
}

// The bitmap of `id`: the one given, else (in an export) loaded now with the longer side that covers `pixeles`
// device pixels of what it is drawn on, given the fraction of the bitmap the drawing shows (`parte`, from the stored
// file size). A null picture when there is none.
QImage bitmapPara(const OpcionesPanel& o, const QString& id, const Json& archivo,
                  const std::function<double(double anchoArchivo, double altoArchivo)>& escalaNecesaria)
{
    // Sources in order: nothing without an id, then the preloaded bitmap, then a load on demand,
    // then nothing.
    if (id.isEmpty())
        return {};
    if (const auto it = o.imagenes.find(id); it != o.imagenes.end())
        return *it;
    if (!o.cargarImagen)
        return {};
    // escalaNecesaria returns device pixels per file pixel, and only a reduction below 1 asks for
    // a smaller copy: a 4000 × 3000 file at 0.25 gives lado = ceil(1000) + 1 = 1001. A missing
    // stored size, a scale that is infinite, not positive, or 1 or more, leaves lado at 0.
    const double anchoArchivo = numero(archivo, "ancho", 0), altoArchivo = numero(archivo, "alto", 0);
    int lado = 0;
    if (anchoArchivo > 0 && altoArchivo > 0) {
        const double escala = escalaNecesaria(anchoArchivo, altoArchivo);
        // A pixel of margin keeps the reduced copy from being a hair short of the target.
        if (std::isfinite(escala) && escala > 0 && escala < 1)
            lado = int(std::ceil(std::max(anchoArchivo, altoArchivo) * escala)) + 1;
    }
    // A failed load yields a null image, which callers turn into the placeholder.
    return o.cargarImagen(id, lado).value_or(QImage());
}

// Finds the picture of an image element and asks for a copy just large enough: the device width of
// the destination box (mm × pxPorMm) divided by the file pixels of the part shown. An empty source
// part falls back to 1, which asks for no reduction.
QImage imagenDeElemento(const Json& e, const OpcionesPanel& o)
{
    const double w = numero(e, "ancho", 50), h = numero(e, "alto", 50);
    return bitmapPara(o, texto(sub(e, "archivo"), "id"), sub(e, "archivo"), [&](double aw, double ah) {
        const AjusteImagen a = fitImage(aw, ah, w, h, texto(e, "ajuste"), numero(e, "zoom", 1),
                                        numero(e, "encuadreX", 0.5), numero(e, "encuadreY", 0.5));
        return a.origen.width() > 0 ? a.destino.width() * o.pxPorMm / a.origen.width() : 1.0;
    });
}

// Draws a picture fitted into its w × h box, clipped to the rounded frame of the fitted
// destination, with an optional border. Without a bitmap it paints a grey box and, when marcadores
// is on, a placeholder with the element's name (no file chosen) or a loading notice.
void dibujarImagen(QPainter& p, const Json& e, const OpcionesPanel& o, bool conSombra)
{
    const double w = numero(e, "ancho", 50), h = numero(e, "alto", 50), radio = numero(e, "radio", 0);
    const QString id = texto(sub(e, "archivo"), "id");
    const QImage imagen = imagenDeElemento(e, o);
    if (imagen.isNull()) {
        const QPainterPath caja = rectanguloRedondeado(0, 0, w, h, radio);
        p.fillPath(caja, QColor(0xe9, 0xe9, 0xe9));
        if (o.marcadores)
            marcador(p, caja, w, h, id.isEmpty() ? texto(e, "nombre") : QStringLiteral("Cargando imagen…"),
                     o.pxPorMm);
        return;
    }
    const AjusteImagen ajuste = fitImage(imagen.width(), imagen.height(), w, h, texto(e, "ajuste"),
                                         numero(e, "zoom", 1), numero(e, "encuadreX", 0.5),
                                         numero(e, "encuadreY", 0.5));
    const QRectF& d = ajuste.destino;
    // The frame follows the destination rectangle, not the element box, so when the destination is
    // smaller than the box the rounding sits on the picture's own corners.
    const QPainterPath marco = rectanguloRedondeado(d.x(), d.y(), d.width(), d.height(), radio);
    // The shadow is cast by the frame filled in white, so it follows the frame's shape rather than
    // the picture's transparency.
    if (conSombra)
        if (const auto sombra = sombraElemento(e, o.pxPorMm))
            conSombraLienzo(p, sombra, d, [&](QPainter& q) { q.fillPath(marco, Qt::white); });
    p.save();
    p.setClipPath(marco, Qt::IntersectClip);
    const OpcionesRaster opcionesRaster{o.pxPorMm, o.cache};
    // Active filters, or a tint with intensity above 0, go through processedRaster. Otherwise,
    // when there is a cache and the source part is more than 1.6 times the destination's device
    // width, the picture is drawn from reducedCopy. In every other case the bitmap part is drawn
    // directly.
    const bool procesar = (e.contains("filtros") && filtersActive(e["filtros"])) ||
                          (e.contains("tinte") && numero(sub(e, "tinte"), "intensidad", 0) > 0);
    if (procesar)
        p.drawImage(d, processedRaster(imagen, e, ajuste.origen, d, opcionesRaster));
    else if (o.cache && ajuste.origen.width() > 1.6 * d.width() * o.pxPorMm)
        p.drawImage(d, reducedCopy(imagen, e, ajuste.origen, d, opcionesRaster));
    else
        p.drawImage(d, imagen, ajuste.origen);
    p.restore();
    const Json& borde = sub(e, "borde");
    const double grosor = numero(borde, "grosor", 0);
    // The border is inset by half its thickness so the stroke stays inside w × h, and its radius
    // shrinks by that same half so it follows the outer curve. Unlike the clip frame, it is drawn
    // on the element box.
    if (grosor > 0) {
        p.setPen(QPen(color(borde, "color", QColor(0x11, 0x11, 0x11)), grosor));
        p.setBrush(Qt::NoBrush);
        p.drawPath(rectanguloRedondeado(grosor / 2, grosor / 2, w - grosor, h - grosor,
                                        std::max(0.0, radio - grosor / 2)));
    }
}

// Lays out the text with layoutText into columns of lines and builds one path for all the glyphs.
// That path is then stroked and filled in one go, so the shadow and the outline treat the text as
// a single shape.
void dibujarTexto(QPainter& p, const Json& e, const OpcionesPanel& o, bool conSombra)
{
    const double w = numero(e, "ancho", 50), h = numero(e, "alto", 50);
    if (const auto fondo = colorOpcional(e, "fondo"))
        p.fillRect(QRectF(0, 0, w, h), *fondo);
    const DisposicionTexto d = layoutText(e);
    const FuentePanel fuente = FuentePanel::deElemento(e);
    const double m = d.tamano, cw = d.anchoColumna, interlineado = numero(e, "interlineado", 1.2);
    const QString alineacion = texto(e, "alineacion");
    QPainterPath todo;
    for (std::size_t j = 0; j < d.columnas.size(); ++j) {
        const double x0 = double(j) * (cw + d.medianil);
        for (std::size_t i = 0; i < d.columnas[j].size(); ++i) {
            const LineaTexto& linea = d.columnas[j][i];
            // Baseline of line i: 0.95 of the font size below the top, then one size times
            // interlineado per line. With m = 10 and 1.2, the third line sits at 9.5 + 24 = 33.5.
            const double y = 0.95 * m + double(i) * m * interlineado;
            // Justified lines spread the leftover width evenly between words: cw 100 and three
            // words summing to 80 give hueco 10. Paragraph ends and single-word lines fall through
            // to left alignment.
            if (alineacion == QLatin1String("justificado") && !linea.finParrafo && linea.texto.contains(u' ')) {
                const QStringList palabras = linea.texto.split(u' ');
                double suma = 0;
                for (const QString& palabra : palabras)
                    suma += fuente.ancho(palabra, d.espaciado);
                const double hueco = (cw - suma) / double(palabras.size() - 1);
                double x = x0;
                for (const QString& palabra : palabras) {
                    todo.addPath(fuente.camino(palabra, QPointF(x, y), d.espaciado));
                    x += fuente.ancho(palabra, d.espaciado) + hueco;
                }
                continue;
            }
            const double ancho = fuente.ancho(linea.texto, d.espaciado);
            double x = x0;
            if (alineacion == QLatin1String("centro"))
                x = x0 + (cw - ancho) / 2;
            else if (alineacion == QLatin1String("derecha"))
                x = x0 + cw - ancho;
            todo.addPath(fuente.camino(linea.texto, QPointF(x, y), d.espaciado));
        }
    }
    const Json& contorno = sub(e, "contorno");
    const double grosorContorno = numero(contorno, "grosor", 0);
    const QColor tinta = color(e, "color", QColor(0x11, 0x11, 0x11));
    const auto pintar = [&](QPainter& q) {
        if (grosorContorno > 0) {
            // The pen is twice the outline thickness because the fill drawn afterwards covers its
            // inner half.
            QPen pluma(color(contorno, "color", Qt::white), 2 * grosorContorno);
            pluma.setJoinStyle(Qt::RoundJoin);
            q.strokePath(todo, pluma);
        }
        q.fillPath(todo, tinta);
    };
    // The shadow box takes in both the glyph bounds and the element box, grown by the outline
    // width, so text that overflows its box, and its outline, still cast a shadow.
    const QRectF caja = todo.boundingRect().united(QRectF(0, 0, w, h)).adjusted(-grosorContorno, -grosorContorno,
                                                                                  grosorContorno, grosorContorno);
    // With conSombra false or no shadow record, conSombraLienzo runs pintar just once.
    conSombraLienzo(p, conSombra ? sombraElemento(e, o.pxPorMm) : std::nullopt, caja, pintar);
}

// Draws lines, arrows and double arrows along the vertical middle of the box, and other shapes as
// an ellipse or a rounded rectangle with fill, texture and stroke.
void dibujarForma(QPainter& p, const Json& e, const OpcionesPanel& o, bool conSombra)
{
    const double w = numero(e, "ancho", 50), h = numero(e, "alto", 50), grosor = numero(e, "grosor", 0.5);
    const QString forma = texto(e, "forma");
    const auto sombra = conSombra ? sombraElemento(e, o.pxPorMm) : std::nullopt;
    const auto trazo = colorOpcional(e, "trazo");
    QPen pluma(trazo.value_or(Qt::black), grosor);
    // Flat caps end a line exactly at its endpoint, which the arrowhead geometry below relies on.
    pluma.setCapStyle(Qt::FlatCap);
    if (marca(e, "discontinua") && grosor > 0)
        pluma.setDashPattern({4.0, 2.5}); // in units of the pen width

    if (forma == QLatin1String("linea") || forma == QLatin1String("flecha") || forma == QLatin1String("flecha-doble")) {
        // A line or arrow without a valid stroke colour draws nothing, shadow included.
        if (!trazo)
            return;
        // Arrowhead length is four pen widths, at least 2. The shaft stops 0.8 of that length
        // short of each tip, so its flat end stays hidden under the head. With grosor 0.5, largo
        // is 2 and a single arrow's shaft runs from 0 to w − 1.6. hasta is kept at least desde,
        // and the shaft is skipped when the two meet.
        const double largo = std::max(4 * grosor, 2.0);
        const bool doble = forma == QLatin1String("flecha-doble");
        const double desde = doble ? 0.8 * largo : 0;
        const double hasta = std::max(desde, forma == QLatin1String("linea") ? w : w - 0.8 * largo);
        QPainterPath puntas;
        if (forma != QLatin1String("linea")) {
            puntas.addPolygon(QPolygonF({QPointF(w, h / 2), QPointF(w - largo, h / 2 - largo / 2),
                                         QPointF(w - largo, h / 2 + largo / 2)}));
            puntas.closeSubpath();
        }
        if (doble) {
            puntas.addPolygon(
                QPolygonF({QPointF(0, h / 2), QPointF(largo, h / 2 - largo / 2), QPointF(largo, h / 2 + largo / 2)}));
            puntas.closeSubpath();
        }
        // Shadow box padded by one head length on every side, as a margin for the heads and the
        // pen.
        const QRectF caja(-largo, -largo, w + 2 * largo, h + 2 * largo);
        conSombraLienzo(p, sombra, caja, [&](QPainter& q) {
            if (hasta > desde && grosor > 0) {
                q.setPen(pluma);
                q.drawLine(QPointF(desde, h / 2), QPointF(hasta, h / 2));
            }
            q.fillPath(puntas, *trazo);
        });
        return;
    }

    QPainterPath camino;
    if (forma == QLatin1String("elipse"))
        camino.addEllipse(QRectF(0, 0, w, h));
    else
        camino = rectanguloRedondeado(0, 0, w, h, numero(e, "radio", 0));
    // A gradient object takes priority over a plain fill colour; with neither, the shape stays
    // unfilled.
    QBrush relleno(Qt::NoBrush);
    if (e.contains("degradado") && e["degradado"].is_object())
        relleno = QBrush(gradientePanel(e["degradado"], QRectF(0, 0, w, h)));
    else if (const auto c = colorOpcional(e, "relleno"))
        relleno = QBrush(*c);
    const bool hayRelleno = relleno.style() != Qt::NoBrush;
    const QRectF caja(-grosor, -grosor, w + 2 * grosor, h + 2 * grosor);
    // Paint order: the filled shape with its shadow, then the texture over the fill, then the
    // outline. The outline casts the shadow only when there is no fill, so a filled shape does not
    // get two.
    if (hayRelleno)
        conSombraLienzo(p, sombra, caja, [&](QPainter& q) { q.fillPath(camino, relleno); });
    if (e.contains("textura") && e["textura"].is_object())
        rellenarTextura(p, camino, e["textura"]);
    if (trazo && grosor > 0)
        conSombraLienzo(p, hayRelleno ? std::nullopt : sombra, caja, [&](QPainter& q) { q.strokePath(camino, pluma); });
}

// Draws a stored plan sheet scaled to fit its region inside the box, centred and clipped to the
// box, over white unless transparente is set. Without a loaded plan it shows a pale placeholder.
void dibujarPlano(QPainter& p, const Json& e, const OpcionesPanel& o)
{
    const double w = numero(e, "ancho", 50), h = numero(e, "alto", 50);
    const QString dibujoId = texto(e, "dibujoId");
    const EntradaPlano* entrada = nullptr;
    if (o.planos && !dibujoId.isEmpty())
        if (const auto it = o.planos->find(dibujoId); it != o.planos->end())
            entrada = &*it;
    if (!entrada) {
        p.fillRect(QRectF(0, 0, w, h), QColor(0xee, 0xf3, 0xf6));
        if (o.marcadores) {
            // Label choice: with no plan chosen, the name plus a hint. With a plan chosen and a
            // plan table that lacks it, a not-found notice. With a plan chosen while the table is
            // still null, a loading notice.
            QString etiqueta = texto(e, "nombre") + QStringLiteral(" (elige un plano de Paint)");
            if (!dibujoId.isEmpty())
                etiqueta = o.planos ? QStringLiteral("Plano de Paint no encontrado") : QStringLiteral("Cargando plano…");
            QPainterPath caja;
            caja.addRect(QRectF(0, 0, w, h));
            marcador(p, caja, w, h, etiqueta, o.pxPorMm);
        }
        return;
    }
    p.save();
    if (!marca(e, "transparente"))
        p.fillRect(QRectF(0, 0, w, h), Qt::white);
    p.setClipRect(QRectF(0, 0, w, h), Qt::IntersectClip);
    const QRectF region = regionPlano(e);
    // Uniform fit of the region into the box, centred: a 200 × 100 region in a 100 × 100 box gives
    // s = 0.5 and a shift of (0, 25).
    const double s = std::min(w / region.width(), h / region.height());
    p.translate((w - region.width() * s) / 2, (h - region.height() * s) / 2);
    p.scale(s, s);
    p.translate(-region.x(), -region.y());
    // Works on a copy, so the scale and transparent background set here do not change the stored
    // entry.
    Dibujo dibujo = entrada->dibujo;
    dibujo.escala = planScale(e);
    dibujo.fondo = QStringLiteral("transparente");
    OpcionesHoja opciones;
    // After the fit transform, one plan unit is s mm, so the density handed to the sheet is
    // pxPorMm × s.
    opciones.pxPorM = o.pxPorMm * s;
    opciones.transparente = true;
    // The reference layer is passed only when the element asks for it and the entry has one.
    if (marca(e, "referencia") && entrada->referencia)
        opciones.referencia = &*entrada->referencia;
    dibujarHoja(p, dibujo, opciones);
    p.restore();
    const Json& borde = sub(e, "borde");
    if (const double grosor = numero(borde, "grosor", 0); grosor > 0) {
        p.setPen(QPen(color(borde, "color", QColor(0x11, 0x11, 0x11)), grosor));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(grosor / 2, grosor / 2, w - grosor, h - grosor));
    }
}

QString numeroEsPe(double x)
{
    return formatearNumero(x, 2);
}

// The linked plan's scale while that plan is on the panel, else the graphic's own.
double escalaDeGrafico(const Json& e, const Json& panel)
{
    // Every plan element with the linked id overrides the graphic's own number; if several match,
    // the last in list order wins. The default is 100.
    double n = numero(e, "escala", 100);
    if (const QString vinculo = texto(e, "vinculo"); !vinculo.isEmpty())
        for (const Json& otro : panel.value("elementos", Json::array()))
            if (texto(otro, "id") == vinculo && texto(otro, "tipo") == QLatin1String("plano"))
                n = planScale(otro);
    return n;
}

// Draws a graphic scale bar: it picks a round length that fits in 90% of the width, splits it into
// alternating two-tone segments, and labels the ticks, the unit and the ratio.
void escalaGrafica(QPainter& p, const Json& e, const Json& panel)
{
    const double w = numero(e, "ancho", 50), h = numero(e, "alto", 50);
    const QColor c = color(e, "color", QColor(0x11, 0x11, 0x11));
    const double n = escalaDeGrafico(e, panel);
    static constexpr double totales[] = {0.5, 1, 2, 2.5, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 5000};
    // span is the ground length in metres that 90% of the width covers. total becomes the largest
    // round value not above it, or 0.5 when none fits. A width of 50 mm at 1:100 gives span 4.5
    // and total 2.5.
    const double span = w * 0.9 * n / 1000;
    double total = 0.5;
    for (double t : totales)
        if (t <= span)
            total = t;
    // The first significant digit picks the number of divisions: 2.5 → "25" → 4, 0.5 → "5" → 5, 10
    // → "1" → 4. Then lb is the bar length in mm: 2.5 m at 1:100 is 25 mm, in four segments of
    // 6.25 mm.
    const QChar primera = QString::number(total).remove(u'0').remove(u'.').front();
    const int divisiones = primera == u'1' || primera == u'2' ? 4 : 5;
    const double lb = total * 1000 / n, seg = lb / divisiones;
    // Bar height b is at most 4 mm or 22% of the box. Label size s comes from the box height, at
    // least 1.6 unless the box is smaller. The bar starts 1.4 s down, below the title.
    const double b = std::min(h * 0.22, 4.0), s = std::min(h * 0.24, std::max(1.6, 0.9 * b)), yb = 1.4 * s;
    const double linea = std::max(0.12, 0.08 * b);
    // Each segment has two half-height cells, colour over white on even k and the reverse on odd
    // k, which makes the checker pattern.
    for (int k = 0; k < divisiones; ++k) {
        const bool par = k % 2 == 0;
        p.fillRect(QRectF(k * seg, yb, seg, b / 2), par ? c : QColor(Qt::white));
        p.fillRect(QRectF(k * seg, yb + b / 2, seg, b / 2), par ? QColor(Qt::white) : c);
    }
    p.setPen(QPen(c, linea));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0, yb, lb, b));
    // Tick labels: the first is left-aligned and the last right-aligned, so neither spills past
    // the bar ends; the inner ones are centred.
    for (int k = 0; k <= divisiones; ++k) {
        const Alinear a = k == 0 ? Alinear::izquierda : k == divisiones ? Alinear::derecha : Alinear::centro;
        textoGrafico(p, numeroEsPe(total / divisiones * k), k * seg, yb + b + 1.1 * s, 0.8 * s, 500, c, a);
    }
    textoGrafico(p, QStringLiteral("m"), lb + 0.5 * s, yb + b, 0.8 * s, 500, c);
    textoGrafico(p, QStringLiteral("ESCALA 1:") + numeroEsPe(n), 0, s, s, 700, c);
}

// North arrow: a circle and an arrowhead pointing up, its right half filled and its left half
// white, with an N above the tip. The centre is dropped by 0.1 r to leave room for the letter.
void flechaNorte(QPainter& p, const Json& e)
{
    const double w = numero(e, "ancho", 50), h = numero(e, "alto", 50);
    const QColor c = color(e, "color", QColor(0x11, 0x11, 0x11));
    const double r = std::min(w, h) / 2 * 0.86;
    const QPointF centro(w / 2, h / 2 + 0.1 * r);
    p.setPen(QPen(c, std::max(0.15, 0.04 * r)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centro, 0.8 * r, 0.8 * r);
    const QPolygonF derecha({centro + QPointF(0, -0.95 * r), centro + QPointF(0.32 * r, 0.62 * r),
                             centro + QPointF(0, 0.38 * r)});
    const QPolygonF izquierda({centro + QPointF(0, -0.95 * r), centro + QPointF(-0.32 * r, 0.62 * r),
                               centro + QPointF(0, 0.38 * r)});
    p.setBrush(c);
    p.drawPolygon(derecha);
    p.setBrush(Qt::white);
    p.drawPolygon(izquierda);
    textoGrafico(p, QStringLiteral("N"), centro.x(), centro.y() - 0.98 * r, 0.42 * r, 800, c, Alinear::centro);
}

// Title block: a white frame with a yellow strip on the left and a right column of 20% width for
// the sheet number. The left area is split at half and three quarters of the height into title,
// project and two rows of fields. Long values are squeezed to their cell through textoGrafico's
// maximum.
void rotulo(QPainter& p, const Json& e)
{
    const double w = numero(e, "ancho", 50), h = numero(e, "alto", 50);
    const QColor c = color(e, "color", QColor(0x11, 0x11, 0x11));
    const Json& campos = sub(e, "campos");
    p.setPen(QPen(c, std::max(0.15, std::min(w, h) * 0.008)));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0, 0, w, h));
    p.fillRect(QRectF(0, 0, std::max(1.0, 0.02 * w), h), QColor(0xfa, 0xd0, 0x2c));
    const double xl = 0.04 * w, sw = 0.2 * w, xr = w - sw, xs = xl - 0.02 * w, half = (xr - xl) / 2;
    p.drawLine(QPointF(xr, 0), QPointF(xr, h));
    p.drawLine(QPointF(xs, 0.5 * h), QPointF(xr, 0.5 * h));
    p.drawLine(QPointF(xs, 0.75 * h), QPointF(xr, 0.75 * h));
    p.drawLine(QPointF(xs + half, 0.5 * h), QPointF(xs + half, h));
    const double cs = 0.07 * h, vs = 0.11 * h;
    const QColor gris(0x76, 0x76, 0x76);
    // Upper-casing uses Spanish (Peru) locale rules, so accented letters convert by that locale.
    const QLocale es(QLocale::Spanish, QLocale::Peru);
    textoGrafico(p, es.toUpper(texto(campos, "titulo")), xl, 0.27 * h, 0.16 * h, 800, c, Alinear::izquierda,
                 xr - xl - 0.02 * w);
    textoGrafico(p, texto(campos, "proyecto"), xl, 0.43 * h, 0.1 * h, 500, c, Alinear::izquierda, xr - xl - 0.02 * w);
    // Each field is a small grey caption 1.3 cs below the row line, with its value 1.15 vs lower;
    // both are limited to half the area minus a margin.
    const auto campo = [&](const QString& titulo, const char* clave, double x, double y) {
        textoGrafico(p, titulo, x, y + 1.3 * cs, cs, 600, gris, Alinear::izquierda, half - 0.03 * w);
        textoGrafico(p, texto(campos, clave), x, y + 1.3 * cs + 1.15 * vs, vs, 600, c, Alinear::izquierda,
                     half - 0.03 * w);
    };
    campo(QStringLiteral("AUTOR"), "autor", xl, 0.5 * h);
    campo(QStringLiteral("FECHA"), "fecha", xl + half, 0.5 * h);
    campo(QStringLiteral("ESCALA"), "escala", xl, 0.75 * h);
    textoGrafico(p, QStringLiteral("LÁMINA"), xr + sw / 2, 0.2 * h, cs, 600, gris, Alinear::centro);
    textoGrafico(p, texto(campos, "lamina"), xr + sw / 2, 0.68 * h, std::min(0.4 * h, 0.5 * sw), 800, c,
                 Alinear::centro, 0.9 * sw);
}

// Legend: an optional upper-cased title, then one row per item with a colour square and its text
// centred on the square.
void leyenda(QPainter& p, const Json& e)
{
    const double w = numero(e, "ancho", 50), h = numero(e, "alto", 50);
    const QColor c = color(e, "color", QColor(0x11, 0x11, 0x11));
    const Json items = e.value("items", Json::array());
    const double n = double(items.size());
    // Title size shrinks with the square root of the item count, and the rows share what is left
    // after 1.6 title sizes. With h = 40 and 4 items: ts = 4.4, rh = 8.24, and the item text size
    // is min(4.53, 0.08 w).
    const double ts = 0.22 * h / std::max(1.0, std::sqrt(n));
    const double rh = std::max(0.0, (h - 1.6 * ts) / std::max(1.0, n));
    const double its = std::min(0.55 * rh, 0.08 * w);
    // The title is at most 1.25 times the item text, so small rows do not get a large title. its
    // is 0 only when rh or w is 0, and then ts is used as is.
    const double tt = its > 0 ? std::min(ts, 1.25 * its) : ts;
    const QString titulo = texto(e, "tituloLeyenda");
    double inicio = 0;
    if (!titulo.isEmpty()) {
        textoGrafico(p, QLocale(QLocale::Spanish, QLocale::Peru).toUpper(titulo), 0, tt, tt, 800, c,
                     Alinear::izquierda, w);
        inicio = 1.6 * tt;
    }
    // Swatch side q is 70% of a row, capped at 12% of the width. The row's text starts 1.5 q from
    // the left and is squeezed to the remaining width.
    const double q = std::min(0.7 * rh, 0.12 * w);
    p.setPen(QPen(c, std::max(0.1, 0.04 * q)));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const double y = inicio + double(i) * rh + (rh - q) / 2;
        p.setBrush(color(items[i], "color", QColor(0x8e, 0x8e, 0x8e)));
        p.drawRect(QRectF(0, y, q, q));
        textoGrafico(p, texto(items[i], "texto"), 1.5 * q, y + q / 2, its, 500, c, Alinear::izquierda, w - 1.5 * q,
                     true);
    }
}

// save/restore keeps the pens and brushes set by a graphic from reaching later elements. Unknown
// graphic names draw nothing.
void dibujarGrafico(QPainter& p, const Json& e, const Json& panel)
{
    p.save();
    const QString grafico = texto(e, "grafico");
    if (grafico == QLatin1String("escala"))
        escalaGrafica(p, e, panel);
    else if (grafico == QLatin1String("norte"))
        flechaNorte(p, e);
    else if (grafico == QLatin1String("rotulo"))
        rotulo(p, e);
    else if (grafico == QLatin1String("leyenda"))
        leyenda(p, e);
    p.restore();
}

// Declared ahead because the banding path below calls it before its definition.
QImage rasterElemento(const Json& e, const Json& panel, const OpcionesPanel& o, double w, double h,
                      const QRect& parte = QRect());

// What the raster of an element depends on: everything but its place, turn, name, grouping, lock, shadow, blend
// and opacity, which are applied when it is drawn; its size in pixels; what its kind reads besides the record.
QString claveRasterElemento(const Json& e, const Json& panel, const OpcionesPanel& o, int w, int h)
{
    // The copy drops the fields applied at draw time, so moving, turning or renaming an element
    // reuses its raster.
    Json propio = e;
    for (const char* fuera : {"x", "y", "rotacion", "nombre", "grupo", "bloqueado", "sombra", "fusion", "opacidad"})
        propio.erase(fuera);
    // The suffix adds what the raster reads outside the record. For a picture: whether its bitmap
    // was preloaded (placeholder or real image). For a plan: its entry version ("-" if none) and
    // whether it has a reference layer. For text: the font state. For a linked scale bar: the
    // resolved scale.
    QString sufijo;
    const QString tipo = texto(e, "tipo");
    if (tipo == QLatin1String("imagen") && !texto(sub(e, "archivo"), "id").isEmpty()) {
        sufijo = o.imagenes.contains(texto(sub(e, "archivo"), "id")) ? QStringLiteral("|true") : QStringLiteral("|false");
    } else if (tipo == QLatin1String("plano") && !texto(e, "dibujoId").isEmpty()) {
        const EntradaPlano* entrada = nullptr;
        if (o.planos)
            if (const auto it = o.planos->find(texto(e, "dibujoId")); it != o.planos->end())
                entrada = &*it;
        sufijo = u'|' + (entrada && !entrada->version.isEmpty() ? entrada->version : QStringLiteral("-")) + u'|' +
                 (entrada && entrada->referencia ? QStringLiteral("true") : QStringLiteral("false"));
    } else if (tipo == QLatin1String("texto")) {
        sufijo = u'|' + estadoFuentesPanel();
    } else if (tipo == QLatin1String("grafico") && texto(e, "grafico") == QLatin1String("escala") &&
               !texto(e, "vinculo").isEmpty()) {
        sufijo = u'|' + QString::number(escalaDeGrafico(e, panel));
    }
    // Key layout is ais|record|WxH|suffix|markers flag, so the same element at another pixel size,
    // or with placeholders on, is cached separately.
    return QStringLiteral("ais|") + QString::fromStdString(propio.dump()) + u'|' + QString::number(w) + u'x' +
           QString::number(h) + sufijo + u'|' + (o.marcadores ? u'1' : u'0');
}

// Fades and cached plans go through a raster of their own box, faded with destination-in and then drawn, so the
// shadow is cast by what remains.
// Without the cache (an export) a raster above the cap is made at full resolution in bands of the raster's own
// grid, each at most the cap, and only where the target shows it. Each band is drawn a little taller than its
// share and clipped to it exactly, so neighbours meet without a seam or a doubled row.
void dibujarPorBandas(QPainter& p, const Json& e, const Json& panel, const OpcionesPanel& o, double w, double h)
{
    const double ancho = numero(e, "ancho", 50), alto = numero(e, "alto", 50);
    // With no device to draw onto, no bands are made.
    if (!p.device())
        return;
    // visible is the device's area mapped back into element millimetres, narrowed to the clip and
    // to the element box; only raster rows under it are made.
    QRectF visible = p.worldTransform().inverted().mapRect(QRectF(0, 0, p.device()->width(), p.device()->height()));
    if (p.hasClipping())
        visible &= p.clipBoundingRect();
    visible &= QRectF(0, 0, ancho, alto);
    if (visible.isEmpty())
        return;
    // Pixel range of the visible area in the w × h grid, widened by one pixel each way for
    // antialiasing and clamped to the grid.
    const int x0 = std::max(0, int(std::floor(visible.left() * w / ancho)) - 1);
    const int x1 = std::min(int(w), int(std::ceil(visible.right() * w / ancho)) + 1);
    const int y0 = std::max(0, int(std::floor(visible.top() * h / alto)) - 1);
    const int y1 = std::min(int(h), int(std::ceil(visible.bottom() * h / alto)) + 1);
    constexpr int solape = 2;
    // Rows per band, chosen so that a band plus its overlap on both sides stays within the cap:
    // 6000 columns give 24e6 / 6000 − 4 = 3996 rows.
    const int filas = std::max(1, int(pixelesMaximosElemento / std::max(1, x1 - x0)) - 2 * solape);
    // A picture loaded on demand is loaded once for all the bands.
    OpcionesPanel propias = o;
    // Loading the bitmap here and inserting it into the copied options lets each band's
    // rasterElemento find it in imagenes instead of loading it again.
    if (texto(e, "tipo") == QLatin1String("imagen") && o.cargarImagen) {
        const QString id = texto(sub(e, "archivo"), "id");
        if (!id.isEmpty() && !o.imagenes.contains(id))
            if (const QImage imagen = imagenDeElemento(e, o); !imagen.isNull())
                propias.imagenes.insert(id, imagen);
    }
    // conSombraLienzo runs this lambda once for the shadow layer, when there is one, and again on
    // the real painter, so the bands are made for each pass.
    conSombraLienzo(p, sombraElemento(e, o.pxPorMm), QRectF(0, 0, ancho, alto), [&](QPainter& d) {
        // Bands start on multiples of filas in the whole grid, not at y0, so each band covers the
        // same rows whichever part is visible. A band is rendered with solape extra rows above and
        // below, clamped to the visible range and the grid, and clipped to its own rows r0..r1
        // when drawn.
        for (int r0 = y0 / filas * filas; r0 < y1; r0 += filas) {
            const int r1 = std::min(int(h), r0 + filas);
            const int desde = std::max(0, std::max(r0, y0) - solape), hasta = std::min(int(h), std::min(r1, y1) + solape);
            const QRect parte(x0, desde, x1 - x0, hasta - desde);
            const QImage banda = rasterElemento(e, panel, propias, w, h, parte);
            // A failed allocation stops the remaining bands.
            if (banda.isNull())
                return;
            d.save();
            // The clip turns band rows back into mm (rows × alto / h), so each band paints exactly
            // its share.
            d.setClipRect(QRectF(0, r0 * alto / h, ancho, (r1 - r0) * alto / h), Qt::IntersectClip);
            d.drawImage(QRectF(parte.x() * ancho / w, parte.y() * alto / h, parte.width() * ancho / w,
                               parte.height() * alto / h),
                        banda);
            d.restore();
        }
    });
}

void dibujarPorRaster(QPainter& p, const Json& e, const Json& panel, const OpcionesPanel& o)
{
    const double ancho = numero(e, "ancho", 50), alto = numero(e, "alto", 50);
    // Raster size in device pixels, rounded up, at least 1 × 1.
    double w = std::max(1.0, std::ceil(ancho * o.pxPorMm)), h = std::max(1.0, std::ceil(alto * o.pxPorMm));
    // Without a cache, a raster over the cap is banded, as long as neither side alone exceeds the
    // cap.
    if (!o.cache && w * h > pixelesMaximosElemento && w <= pixelesMaximosElemento && h <= pixelesMaximosElemento) {
        dibujarPorBandas(p, e, panel, o, w, h);
        return;
    }
    // Anything else over the cap is shrunk uniformly: 8000 × 4000 gives f = sqrt(0.75) ≈ 0.866,
    // and 6929 × 3465 pixels.
    if (w * h > pixelesMaximosElemento) {
        const double f = std::sqrt(pixelesMaximosElemento / (w * h));
        w = std::ceil(w * f);
        h = std::ceil(h * f);
    }
    // With a cache, the raster is looked up by key, made on a miss and stored; without one it is
    // made every time.
    const QString clave = o.cache ? claveRasterElemento(e, panel, o, int(w), int(h)) : QString();
    QImage raster;
    if (o.cache)
        raster = cacheRaster().obtener(clave).value_or(QImage());
    if (raster.isNull())
        raster = rasterElemento(e, panel, o, w, h);
    if (raster.isNull())
        return;
    if (o.cache)
        cacheRaster().poner(clave, raster);
    // The raster is stretched over the element box, so a shrunk raster loses resolution but not
    // extent.
    conSombraLienzo(p, sombraElemento(e, o.pxPorMm), QRectF(0, 0, ancho, alto),
                    [&](QPainter& d) { d.drawImage(QRectF(0, 0, ancho, alto), raster); });
}

// The element's raster of w × h pixels, or only the `parte` of it (in the same pixel grid) when one is given.
QImage rasterElemento(const Json& e, const Json& panel, const OpcionesPanel& o, double w, double h, const QRect& parte)
{
    const double ancho = numero(e, "ancho", 50), alto = numero(e, "alto", 50);
    // zona is the part of the full w × h grid to make. The painter is shifted by its corner, so a
    // band draws exactly the pixels it would have in the full raster.
    const QRect zona = parte.isNull() ? QRect(0, 0, int(w), int(h)) : parte;
    QImage raster(zona.size(), QImage::Format_ARGB32_Premultiplied);
    // A null image from a failed allocation is returned as is, and callers skip drawing it.
    if (raster.isNull())
        return raster;
    raster.fill(Qt::transparent);
    {
        QPainter q(&raster);
        q.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        q.translate(-zona.x(), -zona.y());
        // Scales mm to the raster's pixels, and pxPorMm in the copied options follows, so
        // hairlines and placeholders size themselves for the raster.
        q.scale(w / ancho, h / alto);
        OpcionesPanel propias = o;
        propias.pxPorMm = w / ancho;
        // conSombra is false because the caller casts the shadow from the finished raster, after
        // the fade.
        PintorPanel::dibujarTipo(q, e, panel, propias, false);
        const Json& desvanecer = sub(e, "desvanecer");
        if (!desvanecer.empty()) {
            // The fade is built in raster pixels over the whole w × h grid, shifted by zona like
            // the drawing, so the bands of one element fade as a single image.
            q.resetTransform();
            q.translate(-zona.x(), -zona.y());
            // Destination-in keeps what is drawn and scales its alpha by the gradient's alpha.
            q.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            const double cantidad = numero(desvanecer, "cantidad", 0.4);
            const QString direccion = texto(desvanecer, "direccion");
            const QColor opaco(0, 0, 0, 255), transparente(0, 0, 0, 0);
            // Radial: opaque out to 1 − cantidad of half the diagonal, then transparent at the
            // corners; cantidad 0.4 fades the outer 40%.
            if (direccion == QLatin1String("radial")) {
                QRadialGradient g(QPointF(w / 2, h / 2), std::hypot(w, h) / 2);
                g.setColorAt(0, opaco);
                g.setColorAt(std::max(0.0, 1 - cantidad), opaco);
                g.setColorAt(1, transparente);
                q.fillRect(QRectF(0, 0, w, h), g);
            } else {
                // Linear fades start transparent at the named edge and become opaque at cantidad
                // of the way across. The default fades the top, abajo the bottom, izquierda the
                // left and derecha the right. cantidad 0.4 on the default leaves the lower 60%
                // untouched.
                QPointF desde(0, 0), hasta(0, h);
                if (direccion == QLatin1String("abajo"))
                    desde = QPointF(0, h), hasta = QPointF(0, 0);
                else if (direccion == QLatin1String("izquierda"))
                    hasta = QPointF(w, 0);
                else if (direccion == QLatin1String("derecha"))
                    desde = QPointF(w, 0), hasta = QPointF(0, 0);
                QLinearGradient g(desde, hasta);
                g.setColorAt(0, transparente);
                g.setColorAt(std::min(1.0, cantidad), opaco);
                g.setColorAt(1, opaco);
                q.fillRect(QRectF(0, 0, w, h), g);
            }
        }
    }
    return raster;
}

// Luma weights used by the colour and luminosity blends, for channels in 0..1.
double luma(double r, double g, double b)
{
    return 0.3 * r + 0.59 * g + 0.11 * b;
}

// The colour `c` given the luma `l`, brought back into range with its luma kept.
void conLuma(double c[3], double l)
{
    // Shifts all channels by the luma gap, then pulls out-of-range channels toward the luma. With
    // c = (1, 0, 0) and l = 0.8, the shift of 0.5 gives (1.5, 0.5, 0.5) with luma 0.8, and scaling
    // by 0.2 / 0.7 brings it to (1.0, 0.714, 0.714).
    const double d = l - luma(c[0], c[1], c[2]);
    for (int i = 0; i < 3; ++i)
        c[i] += d;
    const double lc = luma(c[0], c[1], c[2]);
    const double menor = std::min({c[0], c[1], c[2]}), mayor = std::max({c[0], c[1], c[2]});
    for (int i = 0; i < 3; ++i) {
        if (menor < 0)
            c[i] = lc + (c[i] - lc) * lc / (lc - menor);
        if (mayor > 1)
            c[i] = lc + (c[i] - lc) * (1 - lc) / (mayor - lc);
    }
}

// `color` and `luminosidad` have no painter mode: the element is drawn on a layer of its own and laid over the
// picture pixel by pixel with the non-separable formulas. Only a picture can be read back; elsewhere (SVG, PDF
// devices) it is drawn normally.
void fusionarFranja(QPainter& p, QImage& destino, const QRect& franja, int desde, int cuantas, bool luminosidad,
                    const std::function<void(QPainter&)>& dibujar);

void fusionarAMano(QPainter& p, const Json& e, bool luminosidad, double pxPorMm,
                   const std::function<void(QPainter&)>& dibujar)
{
    auto* destino = dynamic_cast<QImage*>(p.device());
    // Hand compositing reads and writes premultiplied ARGB32 pixels directly, so an image in any
    // other format is drawn normally too.
    if (!destino || destino->format() != QImage::Format_ARGB32_Premultiplied) {
        dibujar(p);
        return;
    }
    const Json& sombra = sub(e, "sombra");
    // Reach of the element's shadow in device pixels: three blur units plus both offsets, in mm
    // times pxPorMm, plus 2. It both grows the composited area and sets the band overlap.
    const double margen = (3 * numero(sombra, "desenfoque", 0) + std::abs(numero(sombra, "dx", 0)) +
                           std::abs(numero(sombra, "dy", 0))) * pxPorMm + 2;
    // The element box in device pixels, grown by the reach and narrowed to the clip and the
    // surface.
    QRectF caja = p.worldTransform().mapRect(QRectF(0, 0, numero(e, "ancho", 50), numero(e, "alto", 50)));
    caja.adjust(-margen, -margen, margen, margen);
    if (p.hasClipping())
        caja &= p.worldTransform().mapRect(p.clipBoundingRect());
    const QRect zona = caja.toAlignedRect() & destino->rect();
    if (zona.isEmpty())
        return;
    // A large surface is composited in bands, each layer within the cap. A band is drawn taller by the reach of the
    // element's own shadow, so its blur sees what lies beyond the band, and only its own rows are composited.
    const int solape = int(std::ceil(margen));
    // Rows per band, so that a band plus its overlap fits the cap; a zone 4000 pixels wide with a
    // reach of 10 gives 6000 − 20 = 5980 rows.
    const int filas = std::max(1, int(pixelesMaximosElemento / zona.width()) - 2 * solape);
    for (int b0 = zona.top(); b0 <= zona.bottom(); b0 += filas) {
        const int b1 = std::min(zona.bottom() + 1, b0 + filas);
        const QRect franja = QRect(zona.x(), b0 - solape, zona.width(), b1 - b0 + 2 * solape) & destino->rect();
        // desde is where the band's own rows begin inside the taller franja: solape, or less where
        // the franja was cut off at the top of the surface.
        fusionarFranja(p, *destino, franja, b0 - franja.y(), b1 - b0, luminosidad, dibujar);
    }
}

// One band of a hand blend: the element drawn on a layer over `franja`, and rows [desde, desde + cuantas) of it
// composited onto the surface.
void fusionarFranja(QPainter& p, QImage& destino, const QRect& franja, int desde, int cuantas, bool luminosidad,
                    const std::function<void(QPainter&)>& dibujar)
{
    const QRect zona = franja;
    QImage capa(zona.size(), QImage::Format_ARGB32_Premultiplied);
    if (capa.isNull())
        return;
    capa.fill(Qt::transparent);
    {
        // The layer painter copies the hints, the world transform (shifted to the layer corner)
        // and the opacity, so the element lands on the layer exactly where it would on the
        // surface.
        QPainter q(&capa);
        q.setRenderHints(p.renderHints());
        q.setTransform(p.worldTransform() * QTransform::fromTranslate(-zona.x(), -zona.y()));
        q.setOpacity(p.opacity());
        dibujar(q);
    }
    for (int y = desde; y < desde + cuantas && y < zona.height(); ++y) {
        const QRgb* fila = reinterpret_cast<const QRgb*>(capa.constScanLine(y));
        QRgb* abajo = reinterpret_cast<QRgb*>(destino.scanLine(zona.y() + y)) + zona.x();
        for (int x = 0; x < zona.width(); ++x) {
            const int as8 = qAlpha(fila[x]);
            if (as8 == 0)
                continue;
            // Pixels are premultiplied, so colours are recovered by dividing by alpha; a
            // transparent surface pixel counts as black with alpha 0.
            const double as = as8 / 255.0, ab = qAlpha(abajo[x]) / 255.0;
            double cs[3] = {qRed(fila[x]) / 255.0 / as, qGreen(fila[x]) / 255.0 / as, qBlue(fila[x]) / 255.0 / as};
            double cb[3] = {0, 0, 0};
            if (ab > 0)
                cb[0] = qRed(abajo[x]) / 255.0 / ab, cb[1] = qGreen(abajo[x]) / 255.0 / ab,
                cb[2] = qBlue(abajo[x]) / 255.0 / ab;
            double mezcla[3];
            // color keeps the element's hue and saturation with the backdrop's luma; luminosidad
            // keeps the backdrop's hue and saturation with the element's luma.
            std::copy(luminosidad ? cb : cs, (luminosidad ? cb : cs) + 3, mezcla);
            conLuma(mezcla, luminosidad ? luma(cs[0], cs[1], cs[2]) : luma(cb[0], cb[1], cb[2]));
            int canal[3];
            for (int i = 0; i < 3; ++i) {
                // Three terms: the element alone where the backdrop is empty, the blend where both
                // cover, and the backdrop alone where the element is clear. The result is
                // premultiplied.
                const double co = as * (1 - ab) * cs[i] + as * ab * mezcla[i] + (1 - as) * ab * cb[i];
                canal[i] = std::clamp(int(std::lround(co * 255)), 0, 255);
            }
            const int ao = std::clamp(int(std::lround((as + ab * (1 - as)) * 255)), 0, 255);
            // Each channel is capped at the alpha, so the stored pixel stays valid premultiplied
            // data after rounding.
            abajo[x] = qRgba(std::min(canal[0], ao), std::min(canal[1], ao), std::min(canal[2], ao), ao);
        }
    }
}

// Paints the page background: a gradient, or a colour with an optional stretched or tiled picture,
// then an optional texture over everything.
void fondo(QPainter& p, const Json& panel, const OpcionesPanel& o, double ancho, double alto)
{
    const QRectF papel(0, 0, ancho, alto);
    const Json& f = sub(panel, "fondo");
    const QString tipo = texto(f, "tipo");
    if (tipo == QLatin1String("degradado")) {
        p.fillRect(papel, gradientePanel(sub(f, "degradado"), papel));
    } else {
        p.fillRect(papel, color(f, "color", Qt::white));
        const bool mosaico = texto(f, "modo") == QLatin1String("mosaico");
        const QImage imagenFondo =
            tipo == QLatin1String("imagen")
                ? bitmapPara(o, texto(sub(f, "archivo"), "id"), sub(f, "archivo"),
                             [&](double aw, double ah) {
                                 // When tiled, one tile spans escala mm, so the device pixels per
                                 // file pixel are escala × pxPorMm / file width. When filled, the
                                 // scale is the page width in device pixels over the file width of
                                 // the cropped part.
                                 if (mosaico)
                                     return numero(f, "escala", 100) * o.pxPorMm / aw;
                                 const AjusteImagen a = fitImage(aw, ah, ancho, alto, QStringLiteral("rellenar"));
                                 return a.origen.width() > 0 ? ancho * o.pxPorMm / a.origen.width() : 1.0;
                             })
                : QImage();
        const QImage* bitmap = &imagenFondo;
        if (!imagenFondo.isNull()) {
            p.save();
            p.setOpacity(p.opacity() * numero(f, "opacidad", 1));
            p.setClipRect(papel, Qt::IntersectClip);
            if (mosaico) {
                // One repeating brush in the bitmap's own proportions: a stored size could ask for millions of
                // tiny tiles.
                QBrush pincel(*bitmap);
                // The brush maps the bitmap's width to escala mm and keeps its aspect: a tile 500
                // pixels wide with escala 100 is scaled by 0.2.
                const double escala = numero(f, "escala", 100) / bitmap->width();
                pincel.setTransform(QTransform::fromScale(escala, escala));
                p.fillRect(papel, pincel);
            } else {
                // The part that fitImage picks for rellenar is drawn over the whole page.
                const AjusteImagen ajuste =
                    fitImage(bitmap->width(), bitmap->height(), ancho, alto, QStringLiteral("rellenar"));
                p.drawImage(papel, *bitmap, ajuste.origen);
            }
            p.restore();
        }
    }
    // A texture on the background record wins over one on the panel itself; an empty object draws
    // none.
    if (f.contains("texturaFondo") || panel.contains("texturaFondo")) {
        const Json& textura = f.contains("texturaFondo") ? sub(f, "texturaFondo") : sub(panel, "texturaFondo");
        if (!textura.empty()) {
            QPainterPath camino;
            camino.addRect(papel);
            rellenarTextura(p, camino, textura);
        }
    }
}

} // namespace

QLinearGradient gradientePanel(const Json& degradado, const QRectF& caja)
{
    // Angle in degrees, default 90, in the painter's y-down axes, so 0 runs left to right and 90
    // top to bottom. l is half the box's extent along that direction, so stops 0 and 1 touch the
    // far corners: a 100 × 50 box at 0° runs from x 0 to x 100, and at 45° each end sits 53 units
    // from the centre.
    const double theta = numero(degradado, "angulo", 90) * M_PI / 180;
    const QPointF centro = caja.center();
    const double l = (std::abs(caja.width() * std::cos(theta)) + std::abs(caja.height() * std::sin(theta))) / 2;
    const QPointF u(std::cos(theta), std::sin(theta));
    QLinearGradient g(centro - l * u, centro + l * u);
    g.setColorAt(0, color(degradado, "de", Qt::white));
    g.setColorAt(1, color(degradado, "a", QColor(0xde, 0xde, 0xde)));
    return g;
}

// Gives nullopt when there is no shadow object or when its opacity is not above 0. Blur and
// offsets come in as mm (defaults 3, 1.5 and 1.5) and leave as device pixels.
std::optional<SombraLienzo> sombraElemento(const Json& e, double pxPorMm)
{
    const auto it = e.find("sombra");
    if (it == e.end() || !it->is_object())
        return std::nullopt;
    const double opacidad = numero(*it, "opacidad", 0.35);
    if (!(opacidad > 0))
        return std::nullopt;
    QColor c = color(*it, "color", Qt::black);
    // Opacity above 1 is clamped, and it replaces any alpha the colour had.
    c.setAlphaF(float(std::clamp(opacidad, 0.0, 1.0)));
    return SombraLienzo{c, numero(*it, "desenfoque", 3) * pxPorMm, numero(*it, "dx", 1.5) * pxPorMm,
                        numero(*it, "dy", 1.5) * pxPorMm};
}

// Runs dibujar up to twice: into a layer for the shadow, then on p. The layer holds the drawing's
// coverage filled with the shadow colour, blurred with sigma equal to half the blur, and drawn
// offset in device pixels. No shadow is made without colour alpha, with zero blur and zero offset,
// without a device, or when the layer would exceed the cap; the drawing itself is still done.
void conSombraLienzo(QPainter& p, const std::optional<SombraLienzo>& sombra, const QRectF& caja,
                     const std::function<void(QPainter&)>& dibujar)
{
    if (sombra && sombra->color.alpha() > 0 && (sombra->desenfoque > 0 || sombra->dx != 0 || sombra->dy != 0) &&
        p.device()) {
        const double sigma = sombra->desenfoque / 2;
        // A margin of three sigma plus two pixels lets the blur fade out inside the layer.
        const double margen = std::ceil(3 * sigma) + 2;
        const QRectF dispositivo(0, 0, p.device()->width(), p.device()->height());
        const QRectF fuente = p.worldTransform().mapRect(caja).adjusted(-margen, -margen, margen, margen);
        // Only the part that lands on the surface once offset is made.
        const QRect zona =
            fuente.intersected(dispositivo.translated(-sombra->dx, -sombra->dy).adjusted(-margen, -margen, margen, margen))
                .toAlignedRect();
        if (!zona.isEmpty() && double(zona.width()) * zona.height() <= pixelesMaximosElemento) {
            QImage capa(zona.size(), QImage::Format_ARGB32_Premultiplied);
            if (!capa.isNull()) {
                capa.fill(Qt::transparent);
                {
                    QPainter q(&capa);
                    q.setRenderHints(p.renderHints());
                    q.setTransform(p.worldTransform() * QTransform::fromTranslate(-zona.x(), -zona.y()));
                    dibujar(q);
                    q.resetTransform();
                    // Source-in replaces the colour of each covered pixel with the shadow colour,
                    // scaled by the drawing's coverage, which gives the shadow its shape.
                    q.setCompositionMode(QPainter::CompositionMode_SourceIn);
                    q.fillRect(capa.rect(), sombra->color);
                }
                if (sigma > 0)
                    desenfocar(capa, sigma);
                p.save();
                // The layer is positioned in device pixels, so the world transform is cleared for
                // this one draw.
                p.resetTransform();
                p.drawImage(QPointF(zona.x() + sombra->dx, zona.y() + sombra->dy), capa);
                p.restore();
            }
        }
    }
    dibujar(p);
}

void PintorPanel::dibujarTipo(QPainter& p, const Json& e, const Json& panel, const OpcionesPanel& o, bool conSombra)
{
    // Dispatches on tipo, and unknown kinds draw nothing. Plans and graphics take no shadow here,
    // whatever conSombra says.
    const QString tipo = texto(e, "tipo");
    if (tipo == QLatin1String("imagen"))
        dibujarImagen(p, e, o, conSombra);
    else if (tipo == QLatin1String("texto"))
        dibujarTexto(p, e, o, conSombra);
    else if (tipo == QLatin1String("forma"))
        dibujarForma(p, e, o, conSombra);
    else if (tipo == QLatin1String("plano"))
        dibujarPlano(p, e, o);
    else if (tipo == QLatin1String("grafico"))
        dibujarGrafico(p, e, panel);
}

void PintorPanel::dibujar(QPainter& p, const Json& panel, const OpcionesPanel& o)
{
    // Paints the panel in mm (default 594 × 841), clipped to the page, and reports progress before
    // the background and before each element. Each throw from avanzar restores the outer save
    // before it leaves, so the painter comes back as it was given.
    const double ancho = numero(panel, "ancho", 594), alto = numero(panel, "alto", 841);
    avanzar(o.progreso, 0, 1);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipRect(QRectF(0, 0, ancho, alto), Qt::IntersectClip);
    static const Json ninguno = Json::array();
    const auto lista = panel.find("elementos");
    const Json& elementos = lista != panel.end() && lista->is_array() ? *lista : ninguno;
    if (o.progreso && ancho > 0 && alto > 0 && o.pxPorMm > 0) {
        // A stop must not wait for a whole sheet's background: it is painted in strips of about two million
        // pixels, each clipped to its share so the strips meet exactly.
        const double franja = std::max(1.0, 2e6 / (ancho * o.pxPorMm) / o.pxPorMm);
        for (double y = 0; y < alto; y += franja) {
            try {
                avanzar(o.progreso, 0, 1);
            } catch (...) {
                p.restore();
                throw;
            }
            p.save();
            p.setClipRect(QRectF(0, y, ancho, std::min(franja, alto - y)), Qt::IntersectClip);
            fondo(p, panel, o, ancho, alto);
            p.restore();
        }
    } else {
        fondo(p, panel, o, ancho, alto);
    }
    qint64 hechos = 0;
    for (const Json& e : elementos) {
        // A stop leaves the painter as it found it.
        try {
            avanzar(o.progreso, hechos++, qint64(elementos.size()));
        } catch (...) {
            p.restore();
            throw;
        }
        // Non-objects and hidden elements still count toward progress but are skipped.
        if (!e.is_object() || marca(e, "oculto"))
            continue;
        const double w = numero(e, "ancho", 50), h = numero(e, "alto", 50);
        p.save();
        // Turns about the box centre: the origin moves to the centre, the painter rotates by the
        // angle in degrees, and the origin moves back to the top-left corner, so every painter
        // draws in the box's own 0..w × 0..h.
        p.translate(numero(e, "x", 0) + w / 2, numero(e, "y", 0) + h / 2);
        if (const double r = numero(e, "rotacion", 0); r != 0)
            p.rotate(r);
        p.translate(-w / 2, -h / 2);
        // Opacity multiplies with what is already set, so nested opacities compound.
        p.setOpacity(p.opacity() * numero(e, "opacidad", 1));
        if (const auto modo = modoQt(texto(e, "fusion")))
            p.setCompositionMode(*modo);
        const bool planCargado = texto(e, "tipo") == QLatin1String("plano") && o.planos &&
                                 o.planos->contains(texto(e, "dibujoId"));
        const auto dibujarElemento = [&](QPainter& q) {
            // Fades, and loaded plans when a cache is present, go through an element raster;
            // everything else is drawn directly with its shadow.
            if (e.contains("desvanecer") || (planCargado && o.cache))
                dibujarPorRaster(q, e, panel, o);
            else
                dibujarTipo(q, e, panel, o, true);
        };
        const QString fusion = texto(e, "fusion");
        // color and luminosidad are composited by hand; any other fusion value was already set on
        // the painter above.
        if (fusion == QLatin1String("color") || fusion == QLatin1String("luminosidad"))
            fusionarAMano(p, e, fusion == QLatin1String("luminosidad"), o.pxPorMm, dibujarElemento);
        else
            dibujarElemento(p);
        p.restore();
    }
    p.restore();
}

} // namespace vellisca
