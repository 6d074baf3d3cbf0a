/*
 * Works on plan annotations kept as JSON objects whose "tipo" picks the geometry, reading their
 * "puntos", "a", "b" and "p" fields into Qt points in page pixels. tocaAnotacion is the single hit
 * test for all types. anotacionEn runs it over the list from the end backwards, first on outlines
 * and then on interiors. borrarEnRecorrido runs it at every point of a densified eraser path.
 * desplazarAnotacion and limitesAnotacion read and rewrite the same point fields, and the label
 * functions turn point pairs or lists into text through a calibration when one is given. Inputs
 * are never edited in place; each change returns a new JSON value.
 */
#include "models/anotaciones_plano.h"

#include "base/campos_json.h"
#include "base/numeros.h"
#include "models/geometria.h"
#include "models/unidades.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace {

// A missing or non-string "tipo" gives an empty string, which matches no type branch: such an
// annotation is never hit, and limitesAnotacion gives it the "a"/"b" box.
std::string tipoDe(const Json& anotacion)
{
    const auto it = anotacion.find("tipo");
    return it != anotacion.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Falls back to `predeterminado` whenever numeroCampo yields no value for the key.
double numero(const Json& objeto, const char* clave, double predeterminado)
{
    return numeroCampo(objeto, clave).value_or(predeterminado);
}

// t is the fraction along a→b of p's projection, clamped to [0,1] so points beyond an end measure
// to that end. Example: a=(0,0), b=(10,0), p=(15,3): t=150/100, clamped to 1, so the distance to
// (10,0) is √34 ≈ 5.83. A zero-length segment is measured as the point a, which avoids dividing by
// zero.
double distanciaASegmento(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF d = b - a;
    const double largo2 = d.x() * d.x() + d.y() * d.y();
    if (largo2 <= 0)
        return distance(p, a);
    const double t = std::clamp(QPointF::dotProduct(p - a, d) / largo2, 0.0, 1.0);
    return distance(p, a + t * d);
}

// An empty list is infinitely far, so no tolerance matches it. A single point is measured as a
// point. `cerrada` adds the edge from the last point back to the first.
double distanciaAPolilinea(const QPointF& p, const std::vector<QPointF>& puntos, bool cerrada)
{
    if (puntos.empty())
        return INFINITY;
    if (puntos.size() == 1)
        return distance(p, puntos.front());
    double menor = INFINITY;
    for (size_t i = 0; i + 1 < puntos.size(); ++i)
        menor = std::min(menor, distanciaASegmento(p, puntos[i], puntos[i + 1]));
    if (cerrada)
        menor = std::min(menor, distanciaASegmento(p, puntos.back(), puntos.front()));
    return menor;
}

// Even-odd ray casting: each edge that straddles p's height and crosses to the right of p flips
// the flag. The straddle test guarantees a.y ≠ b.y, so the division is defined. The only caller
// passes more than two points.
bool dentroPoligono(const QPointF& p, const std::vector<QPointF>& puntos)
{
    bool dentro = false;
    for (size_t i = 0, j = puntos.size() - 1; i < puntos.size(); j = i++) {
        const QPointF& a = puntos[i];
        const QPointF& b = puntos[j];
        if ((a.y() > p.y()) != (b.y() > p.y()) &&
            p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
            dentro = !dentro;
    }
    return dentro;
}

// The rectangle spanned by corners "a" and "b" in either order. normalized() makes width and
// height non-negative: a=(10,5), b=(2,8) gives x=2, y=5, w=8, h=3.
QRectF caja(const Json& anotacion)
{
    return QRectF(puntoAnotacion(anotacion.value("a", Json())), puntoAnotacion(anotacion.value("b", Json())))
        .normalized();
}

// Measures to the outline only, so a point at the centre of a large box is as far away as its
// nearest edge.
double distanciaABorde(const QPointF& p, const QRectF& r)
{
    const std::vector<QPointF> esquinas = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    return distanciaAPolilinea(p, esquinas, true);
}

// Inserts points so that no step exceeds `paso`: a 10-pixel segment with paso 4 becomes
// ceil(2.5)=3 steps of 3.33 pixels. Each segment adds its far end but not its start, which is
// already there, so joints are not duplicated. paso must be positive; borrarEnRecorrido passes at
// least 1.
void densificar(const std::vector<QPointF>& recorrido, double paso, std::vector<QPointF>& salida)
{
    if (recorrido.empty())
        return;
    salida.push_back(recorrido.front());
    for (size_t i = 1; i < recorrido.size(); ++i) {
        const QPointF a = recorrido[i - 1];
        const QPointF b = recorrido[i];
        const int pasos = std::max(1, int(std::ceil(distance(a, b) / paso)));
        for (int k = 1; k <= pasos; ++k)
            salida.push_back(a + (b - a) * (double(k) / pasos));
    }
}

// One Douglas–Peucker step on the points strictly between `desde` and `hasta`. It finds the one
// farthest from their chord, keeping the first on a tie because of the strict >. If that point
// lies beyond the tolerance, it is marked and both halves recurse. Neighbouring ends have nothing
// between them and stop the recursion.
void simplificarEntre(const std::vector<QPointF>& puntos, size_t desde, size_t hasta, double tolerancia,
                      std::vector<bool>& quedan)
{
    if (hasta <= desde + 1)
        return;
    double mayor = -1;
    size_t indice = desde;
    for (size_t i = desde + 1; i < hasta; ++i) {
        const double d = distanciaASegmento(puntos[i], puntos[desde], puntos[hasta]);
        if (d > mayor) {
            mayor = d;
            indice = i;
        }
    }
    if (mayor > tolerancia) {
        quedan[indice] = true;
        simplificarEntre(puntos, desde, indice, tolerancia, quedan);
        simplificarEntre(puntos, indice, hasta, tolerancia, quedan);
    }
}

// An empty list gives a null QRectF; a single point gives a zero-size rectangle at that point.
QRectF limitesDe(const std::vector<QPointF>& puntos)
{
    if (puntos.empty())
        return {};
    double x0 = puntos.front().x(), x1 = x0, y0 = puntos.front().y(), y1 = y0;
    for (const QPointF& p : puntos) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

} // namespace

// Non-object values, including the null read for a missing field, become (0,0); a missing "x" or
// "y" becomes 0.
QPointF puntoAnotacion(const Json& valor)
{
    if (!valor.is_object())
        return {};
    return {numero(valor, "x", 0), numero(valor, "y", 0)};
}

Json jsonPuntoAnotacion(const QPointF& p)
{
    return Json{{"x", p.x()}, {"y", p.y()}};
}

// A non-array gives an empty list. Malformed elements become (0,0) rather than being dropped, so
// indices stay aligned with the JSON.
std::vector<QPointF> puntosAnotacion(const Json& lista)
{
    std::vector<QPointF> puntos;
    if (lista.is_array()) {
        puntos.reserve(lista.size());
        for (const Json& p : lista)
            puntos.push_back(puntoAnotacion(p));
    }
    return puntos;
}

Json jsonPuntosAnotacion(const std::vector<QPointF>& puntos)
{
    Json lista = Json::array();
    for (const QPointF& p : puntos)
        lista.push_back(jsonPuntoAnotacion(p));
    return lista;
}

// A layer without "visible" counts as visible, and one without "bloqueada" as unlocked. A layer
// without "id" adds the empty string, which matches annotations without "capa", because
// anotacionEn reads that same default.
IdsCapas capasUsables(const Json& capas)
{
    IdsCapas ids;
    for (const Json& capa : capas)
        if (capa.value("visible", true) && !capa.value("bloqueada", false))
            ids.insert(capa.value("id", std::string()));
    return ids;
}

IdsCapas capasVisibles(const Json& capas)
{
    IdsCapas ids;
    for (const Json& capa : capas)
        if (capa.value("visible", true))
            ids.insert(capa.value("id", std::string()));
    return ids;
}

// Only a "nota" has padding: 0.8 × tamano, which is 19.2 pixels at the default size of 24.
double margenTextoAnotacion(const Json& anotacion)
{
    return tipoDe(anotacion) == "nota" ? 0.8 * numero(anotacion, "tamano", 24) : 0;
}

// Lengths count code points through toUcs4. Example: a nota with text "hola\nmundo" at size 24 is
// 5×24×0.56 + 2×19.2 = 105.6 wide and 2×24×1.3 + 38.4 = 100.8 high, with its top-left corner at
// "p". Empty text still splits into one line, so it is one line high.
QRectF cajaTextoAnotacion(const Json& anotacion)
{
    const double tamano = numero(anotacion, "tamano", 24);
    const double m = margenTextoAnotacion(anotacion);
    const QStringList lineas = QString::fromStdString(anotacion.value("texto", std::string())).split(u'\n');
    qsizetype mayor = 0;
    for (const QString& linea : lineas)
        mayor = std::max(mayor, qsizetype(linea.toUcs4().size()));
    const QPointF p = puntoAnotacion(anotacion.value("p", Json()));
    return QRectF(p.x(), p.y(), double(mayor) * tamano * factorAnchoCaracter + 2 * m,
                  double(lineas.size()) * tamano * factorInterlinea + 2 * m);
}

// The radius of a comment's round marker: 14.4 at the default size of 24.
double radioComentario(const Json& anotacion)
{
    return 0.6 * numero(anotacion, "tamano", 24);
}

// Grows with line width but never drops below 10: grosor 3 gives 15, grosor 1 gives 10.
double radioNube(double grosor)
{
    return std::max(10.0, 5 * grosor);
}

bool tocaAnotacion(const Json& anotacion, const QPointF& p, double t, bool interior)
{
    const std::string tipo = tipoDe(anotacion);
    // The tolerance is widened by half the stroke (1.5 at the default grosor of 3), so the painted
    // edge counts as a hit. Texts and comments use t alone.
    const double i = t + numero(anotacion, "grosor", 3) / 2;
    if (tipo == "trazo")
        return distanciaAPolilinea(p, puntosAnotacion(anotacion.value("puntos", Json())), false) <= i;
    if (tipo == "medida") {
        const auto puntos = puntosAnotacion(anotacion.value("puntos", Json()));
        const bool cerrada = anotacion.value("cerrada", false);
        // With `interior`, a closed measurement of at least three points is hit anywhere inside.
        // Otherwise only its outline counts, including the closing edge when it is closed.
        if (cerrada && interior && puntos.size() > 2 && dentroPoligono(p, puntos))
            return true;
        return distanciaAPolilinea(p, puntos, cerrada) <= i;
    }
    if (tipo == "linea" || tipo == "flecha" || tipo == "cota")
        return distanciaASegmento(p, puntoAnotacion(anotacion.value("a", Json())),
                                  puntoAnotacion(anotacion.value("b", Json()))) <= i;
    if (tipo == "rect" || tipo == "nube") {
        const QRectF r = caja(anotacion);
        // Only a filled "rect" accepts interior hits, on its box grown by i. A "nube" outline gets
        // margenNube more for its bulging arcs.
        if (tipo == "rect" && interior && anotacion.value("relleno", false))
            return r.adjusted(-i, -i, i, i).contains(p);
        return distanciaABorde(p, r) <= i + (tipo == "nube" ? margenNube : 0);
    }
    if (tipo == "elipse") {
        const QRectF r = caja(anotacion);
        // An ellipse less than one pixel across is tested as its grown box, which keeps a and b
        // away from zero in q.
        if (r.width() < 1 || r.height() < 1)
            return r.adjusted(-i, -i, i, i).contains(p);
        const double a = r.width() / 2;
        const double b = r.height() / 2;
        // q is the normalised radius: 1 on the curve and below 1 inside. |q−1| × shorter semi-axis
        // approximates the distance to the curve. With a=50, b=20 and p 55 from the centre along
        // the major axis, q=1.1 and the estimate is 2.
        const double q = std::hypot((p.x() - r.center().x()) / a, (p.y() - r.center().y()) / b);
        const double menor = std::min(a, b);
        if (interior && anotacion.value("relleno", false))
            return q <= 1 + i / menor;
        return std::abs(q - 1) * menor <= i;
    }
    if (tipo == "texto" || tipo == "nota")
        return cajaTextoAnotacion(anotacion).adjusted(-t, -t, t, t).contains(p);
    if (tipo == "comentario")
        return distance(p, puntoAnotacion(anotacion.value("p", Json()))) <= radioComentario(anotacion) + t;
    // Unknown types are never hit.
    return false;
}

// Outlines are tried first and interiors second. Within each pass the last annotation, drawn on
// top, is tried first. Annotations whose "capa" is not in `capas` are skipped.
std::optional<size_t> anotacionEn(const Json& anotaciones, const QPointF& p, double tolerancia, const IdsCapas& capas)
{
    for (const bool interior : {false, true})
        for (size_t k = anotaciones.size(); k-- > 0;) {
            const Json& anotacion = anotaciones[k];
            if (capas.count(anotacion.value("capa", std::string())) && tocaAnotacion(anotacion, p, tolerancia, interior))
                return k;
        }
    return std::nullopt;
}

Json borrarEnRecorrido(const Json& anotaciones, const std::vector<QPointF>& recorrido, double tolerancia,
                       const IdsCapas& capas)
{
    std::vector<QPointF> puntos;
    // The step is half the tolerance but at least one pixel: tolerance 10 gives 5, tolerance 0.5
    // gives 1. An empty path yields no points, so every annotation survives.
    densificar(recorrido, std::max(tolerancia / 2, 1.0), puntos);
    Json quedan = Json::array();
    for (const Json& anotacion : anotaciones) {
        bool tocada = false;
        if (capas.count(anotacion.value("capa", std::string())))
            for (const QPointF& p : puntos)
                if ((tocada = tocaAnotacion(anotacion, p, tolerancia)))
                    break;
        if (!tocada)
            quedan.push_back(anotacion);
    }
    // Survivors keep their original order.
    return quedan;
}

std::vector<QPointF> simplificarTrazo(const std::vector<QPointF>& puntos, double tolerancia)
{
    // Fewer than three points have no interior to drop and are returned unchanged.
    if (puntos.size() < 3)
        return puntos;
    std::vector<bool> quedan(puntos.size(), false);
    quedan.front() = quedan.back() = true;
    simplificarEntre(puntos, 0, puntos.size() - 1, tolerancia, quedan);
    std::vector<QPointF> resultado;
    for (size_t i = 0; i < puntos.size(); ++i)
        if (quedan[i])
            resultado.push_back(puntos[i]);
    return resultado;
}

// Each present point field is shifted. A non-array "puntos" is rewritten as an empty array, and a
// non-object "a", "b" or "p" becomes `d` itself. Other fields are left as they are, in their
// positions.
Json desplazarAnotacion(const Json& anotacion, const QPointF& d)
{
    Json copia = anotacion;
    if (copia.contains("puntos")) {
        auto puntos = puntosAnotacion(copia["puntos"]);
        for (QPointF& p : puntos)
            p += d;
        copia["puntos"] = jsonPuntosAnotacion(puntos);
    }
    for (const char* clave : {"a", "b", "p"})
        if (copia.contains(clave))
            copia[clave] = jsonPuntoAnotacion(puntoAnotacion(copia[clave]) + d);
    return copia;
}

// Types not listed here ("linea", "flecha", "cota", "rect", "elipse" or unknown) use their "a"/"b"
// box.
QRectF limitesAnotacion(const Json& anotacion)
{
    const std::string tipo = tipoDe(anotacion);
    if (tipo == "trazo" || tipo == "medida")
        return limitesDe(puntosAnotacion(anotacion.value("puntos", Json())));
    if (tipo == "texto" || tipo == "nota")
        return cajaTextoAnotacion(anotacion);
    if (tipo == "comentario") {
        const double r = radioComentario(anotacion);
        const QPointF c = puntoAnotacion(anotacion.value("p", Json()));
        return QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r);
    }
    const QRectF r = caja(anotacion);
    if (tipo == "nube") {
        // A cloud's arcs reach past its box, so it grows by the arc radius: 15 on every side at
        // grosor 3.
        const double radio = radioNube(numero(anotacion, "grosor", 3));
        return r.adjusted(-radio, -radio, radio, radio);
    }
    return r;
}

// Non-comments are ignored and numbers are truncated to int. An empty list gives 1; comments
// numbered 1, 4 and 2 give 5.
int siguienteNumeroComentario(const Json& anotaciones)
{
    int mayor = 0;
    for (const Json& anotacion : anotaciones)
        if (tipoDe(anotacion) == "comentario")
            mayor = std::max(mayor, int(numero(anotacion, "numero", 0)));
    return mayor + 1;
}

// With a calibration, the real distance is shown in the chosen unit. Without one, the pixel length
// is rounded to whole pixels: a=(0,0), b=(30,40) gives "50 px (sin calibrar)".
QString etiquetaCota(const Json& cota, const OpcionesEtiqueta& opciones)
{
    const QPointF a = puntoAnotacion(cota.value("a", Json()));
    const QPointF b = puntoAnotacion(cota.value("b", Json()));
    if (opciones.calibracion)
        return QStringLiteral("%1 %2").arg(formatearNumero(measuredDistance(*opciones.calibracion, a, b, opciones.unidad)),
                                          opciones.unidad);
    return formatearNumero(redondearA(distance(a, b), 0), 0) + QStringLiteral(" px (sin calibrar)");
}

// An open measurement shows its length. A closed one shows its area, converted from m2 to the area
// unit that matches the length unit, followed by its perimeter including the closing edge.
QString etiquetaMedida(const Json& medida, const OpcionesEtiqueta& opciones)
{
    if (!opciones.calibracion)
        return QStringLiteral("sin calibrar");
    const auto puntos = puntosAnotacion(medida.value("puntos", Json()));
    const Calibracion& c = *opciones.calibracion;
    if (!medida.value("cerrada", false))
        return QStringLiteral("%1 %2").arg(formatearNumero(measuredLength(c, puntos, false, opciones.unidad)),
                                          opciones.unidad);
    const double area = convertArea(measuredArea(c, puntos), QStringLiteral("m2"), areaUnitFor(opciones.unidad));
    return QStringLiteral("%1 %2² · P %3 %2")
        .arg(formatearNumero(area), opciones.unidad, formatearNumero(measuredLength(c, puntos, true, opciones.unidad)));
}

// Sizes scale with the longer side and have floors for small pages. A 2100×2970 page gives pen
// round(4.24)=4, highlighter round(24.75)=25, text round(42.43)=42 and label round(33)=33.
TamanosPagina tamanosParaPagina(double ancho, double alto)
{
    const double lado = std::max(ancho, alto);
    return {std::max(2.0, redondearA(lado / 700, 0)), std::max(12.0, redondearA(lado / 120, 0)),
            std::max(16.0, redondearA(lado / 70, 0)), std::max(12.0, redondearA(lado / 90, 0))};
}

} // namespace vellisca
