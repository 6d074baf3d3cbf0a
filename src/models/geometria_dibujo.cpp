/*
 * Geometry of drawing elements built on the plane helpers. Walls are an axis a–b with a thickness;
 * an opening names its wall by id and is placed by a centre distance along it and a width, so
 * every function that places an opening takes the element list and looks the wall up there.
 * Bounding points per element type feed the bounds. The transforms return changed copies and leave
 * openings to follow their wall. Room outlines and polygon shrinking work on plain point lists,
 * using the signed area to tell the winding.
 */
#include "models/geometria_dibujo.h"

#include "models/geometria.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace vellisca {

namespace {

// Standard rotation of q about centro; the callers compute cosine and sine once per element, not
// once per point.
QPointF girar(const QPointF& q, const QPointF& centro, double coseno, double seno)
{
    const QPointF d = q - centro;
    return centro + QPointF(d.x() * coseno - d.y() * seno, d.x() * seno + d.y() * coseno);
}

// Linear scan in which the first wall with that id wins; non-walls sharing the id are passed over.
const ElementoDibujo* buscarMuro(const QString& id, const std::vector<ElementoDibujo>& muros)
{
    for (const ElementoDibujo& e : muros)
        if (e.tipo == TipoElemento::muro && e.id == id)
            return &e;
    return nullptr;
}

// Shoelace sum of cross products, kept signed so callers can read the winding: (0,0), (1,0), (0,1)
// gives (0 + 1 + 0) / 2 = 0.5.
double areaConSigno(const std::vector<QPointF>& puntos)
{
    if (puntos.size() < 3)
        return 0;
    double suma = 0;
    for (size_t i = 0; i < puntos.size(); ++i)
        suma += cruz(puntos[i], puntos[(i + 1) % puntos.size()]);
    return suma / 2;
}

} // namespace

double largoMuro(const ElementoDibujo& muro)
{
    return largo(muro.b - muro.a);
}

Cuadrilatero contornoMuro(const ElementoDibujo& muro)
{
    const double l = largoMuro(muro);
    // A zero-length wall takes the direction (1,0), so its outline is a thin sliver instead of a
    // division by zero.
    const QPointF r = l > 0 ? (muro.b - muro.a) / l : QPointF(1, 0);
    const QPointF n = QPointF(-r.y(), r.x()) * (muro.espesor / 2);
    return {muro.a + n, muro.b + n, muro.b - n, muro.a - n};
}

std::optional<MarcoAbertura> marcoAbertura(const ElementoDibujo& abertura, const std::vector<ElementoDibujo>& muros)
{
    const ElementoDibujo* muro = buscarMuro(abertura.muro, muros);
    if (!muro)
        return std::nullopt;
    const double l = largoMuro(*muro);
    // The direction below divides by l, so a wall this short gives no frame.
    if (l < 1e-6)
        return std::nullopt;
    MarcoAbertura m;
    m.dir = (muro->b - muro->a) / l;
    m.n = QPointF(-m.dir.y(), m.dir.x());
    // The width is clamped before the centre, because the centre clamp depends on the width.
    m.ancho = std::min(abertura.ancho, l);
    m.espesor = muro->espesor;
    m.centro = muro->a + m.dir * ajustarDistancia(*muro, abertura.distancia, m.ancho);
    m.inicio = m.centro - m.dir * (m.ancho / 2);
    m.fin = m.centro + m.dir * (m.ancho / 2);
    // The extra 0.002 pushes the cut-out past both faces: a 0.2 wall gives a half-depth of 0.102.
    const QPointF h = m.n * (muro->espesor / 2 + 0.002);
    m.vano = {m.inicio + h, m.fin + h, m.fin - h, m.inicio - h};
    return m;
}

double ajustarDistancia(const ElementoDibujo& muro, double distancia, double ancho)
{
    const double l = largoMuro(muro);
    if (ancho >= l)
        return l / 2;
    return std::clamp(distancia, ancho / 2, l - ancho / 2);
}

std::vector<ElementoDibujo> ajustarAberturas(std::vector<ElementoDibujo> elementos)
{
    // The wall map is filled in a first pass, so an opening listed before its wall still finds it.
    // Skipping ids already present keeps the first wall, as the single lookup does.
    QHash<QString, const ElementoDibujo*> muros;
    for (const ElementoDibujo& e : elementos)
        if (e.tipo == TipoElemento::muro && !muros.contains(e.id))
            muros.insert(e.id, &e);
    std::vector<ElementoDibujo> ajustados;
    ajustados.reserve(elementos.size());
    // Element order is kept. An opening whose wall is absent is dropped, not passed through.
    for (ElementoDibujo& e : elementos) {
        if (e.tipo == TipoElemento::abertura) {
            const ElementoDibujo* muro = muros.value(e.muro);
            if (!muro)
                continue;
            e.ancho = std::min(e.ancho, largoMuro(*muro));
            e.distancia = ajustarDistancia(*muro, e.distancia, e.ancho);
        }
        ajustados.push_back(std::move(e));
    }
    return ajustados;
}

bool aberturaSolapada(const ElementoDibujo& abertura, const std::vector<ElementoDibujo>& aberturas)
{
    return std::any_of(aberturas.begin(), aberturas.end(), [&](const ElementoDibujo& otra) {
        return otra.tipo == TipoElemento::abertura && otra.id != abertura.id && otra.muro == abertura.muro &&
               std::fabs(abertura.distancia - otra.distancia) < (abertura.ancho + otra.ancho) / 2 - 1e-6;
    });
}

std::optional<MuroCercano> muroCercano(const QPointF& punto, const std::vector<ElementoDibujo>& muros,
                                       double tolerancia)
{
    std::optional<MuroCercano> mejor;
    for (const ElementoDibujo& muro : muros) {
        if (muro.tipo != TipoElemento::muro)
            continue;
        const QPointF ab = muro.b - muro.a;
        const double l2 = QPointF::dotProduct(ab, ab);
        // The projection parameter is clamped to [0, 1], so the nearest point lies on the segment
        // and not on its extension. A zero-length wall measures from a.
        const double t = l2 > 0 ? std::clamp(QPointF::dotProduct(punto - muro.a, ab) / l2, 0.0, 1.0) : 0.0;
        const double separacion = largo(punto - (muro.a + ab * t));
        if (separacion > tolerancia + muro.espesor / 2)
            continue;
        // The strict comparison keeps the earlier wall on a tie. The distance along the wall is t
        // times the length.
        if (!mejor || separacion < mejor->separacion)
            mejor = MuroCercano{&muro, t * std::sqrt(l2), separacion};
    }
    return mejor;
}

double areaAmbiente(const std::vector<QPointF>& puntos)
{
    return std::fabs(areaConSigno(puntos));
}

double perimetroAmbiente(const std::vector<QPointF>& puntos)
{
    // The outline is always closed: (0,0), (3,0) gives 3 + 3 = 6.
    if (puntos.size() < 2)
        return 0;
    double suma = 0;
    for (size_t i = 0; i < puntos.size(); ++i)
        suma += largo(puntos[(i + 1) % puntos.size()] - puntos[i]);
    return suma;
}

QPointF centroide(const std::vector<QPointF>& puntos)
{
    if (puntos.empty())
        return {};
    const double area = areaConSigno(puntos);
    // A degenerate outline would divide by zero in the area-weighted formula, so it falls back to
    // the mean of the vertices.
    if (std::fabs(area) < 1e-9) {
        QPointF suma;
        for (const QPointF& q : puntos)
            suma += q;
        return suma / double(puntos.size());
    }
    double cx = 0;
    double cy = 0;
    for (size_t i = 0; i < puntos.size(); ++i) {
        const QPointF& p = puntos[i];
        const QPointF& q = puntos[(i + 1) % puntos.size()];
        const double f = cruz(p, q);
        cx += (p.x() + q.x()) * f;
        cy += (p.y() + q.y()) * f;
    }
    // The area-weighted polygon centroid. Using the signed area makes the result independent of
    // the winding.
    return {cx / (6 * area), cy / (6 * area)};
}

std::vector<QPointF> puntosElemento(const ElementoDibujo& e, const std::vector<ElementoDibujo>& muros)
{
    // Each type yields points that enclose what it draws, used for bounds. An arc gives its full
    // circle's box, and an opening without its wall gives none.
    switch (e.tipo) {
    case TipoElemento::trazo:
    case TipoElemento::polilinea:
    case TipoElemento::ambiente:
        return e.puntosPlanos();
    case TipoElemento::linea:
    case TipoElemento::flecha:
    case TipoElemento::rect:
        return {e.a, e.b};
    case TipoElemento::cota: {
        const double l = largo(e.b - e.a);
        const QPointF u = l > 0 ? (e.b - e.a) / l : QPointF(1, 0);
        // A dimension also counts its offset line, shifted along the left normal by
        // desplazamiento.
        const QPointF d = QPointF(-u.y(), u.x()) * e.desplazamiento;
        return {e.a, e.b, e.a + d, e.b + d};
    }
    case TipoElemento::circulo:
    case TipoElemento::arco:
        return {e.c + QPointF(-e.r, -e.r), e.c + QPointF(e.r, -e.r), e.c + QPointF(e.r, e.r),
                e.c + QPointF(-e.r, e.r)};
    case TipoElemento::texto:
        return {e.p};
    case TipoElemento::muro: {
        const Cuadrilatero c = contornoMuro(e);
        return {c.begin(), c.end()};
    }
    case TipoElemento::abertura: {
        const auto marco = marcoAbertura(e, muros);
        if (!marco)
            return {};
        std::vector<QPointF> lista(marco->vano.begin(), marco->vano.end());
        // Two more points, one width to each side of the opening's start along the wall normal,
        // widen the box beyond the cut-out.
        lista.push_back(marco->inicio + marco->n * e.ancho);
        lista.push_back(marco->inicio - marco->n * e.ancho);
        return lista;
    }
    case TipoElemento::simbolo: {
        const double c = std::cos(e.rot);
        const double s = std::sin(e.rot);
        std::vector<QPointF> lista;
        // The ancho × largo box is centred on p and turned by rot.
        for (const QPointF& esquina : {QPointF(-e.ancho / 2, -e.largo / 2), QPointF(e.ancho / 2, -e.largo / 2),
                                       QPointF(e.ancho / 2, e.largo / 2), QPointF(-e.ancho / 2, e.largo / 2)})
            lista.push_back(girar(e.p + esquina, e.p, c, s));
        return lista;
    }
    }
    return {};
}

std::optional<Limites> limitesElemento(const ElementoDibujo& elemento, const std::vector<ElementoDibujo>& muros)
{
    const auto puntos = puntosElemento(elemento, muros);
    // No points, as for an opening whose wall is gone, means no bounds.
    if (puntos.empty())
        return std::nullopt;
    Limites l{puntos[0].x(), puntos[0].y(), puntos[0].x(), puntos[0].y()};
    for (const QPointF& q : puntos) {
        l.x0 = std::min(l.x0, q.x());
        l.y0 = std::min(l.y0, q.y());
        l.x1 = std::max(l.x1, q.x());
        l.y1 = std::max(l.y1, q.y());
    }
    return l;
}

namespace {

// Applies f to every stored point of the element.
template <typename F>
ElementoDibujo transformarPuntos(ElementoDibujo e, F f)
{
    // Every point field is transformed whatever the type, and the element is taken by value so the
    // caller's copy stays untouched.
    e.a = f(e.a);
    e.b = f(e.b);
    e.c = f(e.c);
    e.p = f(e.p);
    for (PuntoElemento& q : e.puntos) {
        const QPointF movido = f(q.punto());
        q.x = movido.x();
        q.y = movido.y();
    }
    return e;
}

} // namespace

ElementoDibujo moverElemento(const ElementoDibujo& elemento, const QPointF& d)
{
    // An opening is kept as it is, since its position is a distance along its wall.
    if (elemento.tipo == TipoElemento::abertura)
        return elemento;
    return transformarPuntos(elemento, [&](const QPointF& q) { return q + d; });
}

ElementoDibujo girarElemento(const ElementoDibujo& elemento, const QPointF& centro, double angulo)
{
    if (elemento.tipo == TipoElemento::abertura)
        return elemento;
    const double c = std::cos(angulo);
    const double s = std::sin(angulo);
    const auto f = [&](const QPointF& q) { return girar(q, centro, c, s); };
    // At multiples of 90°, sin 2θ is 0: at 90°, sin 180° ≈ 1.2e-16 stays below 1e-9, so the two
    // turned corners still describe an upright rectangle. Any other angle needs all four corners.
    if (elemento.tipo == TipoElemento::rect && std::fabs(std::sin(2 * angulo)) >= 1e-9) {
        ElementoDibujo poligono = elemento;
        poligono.tipo = TipoElemento::polilinea;
        poligono.cerrada = true;
        poligono.puntos.clear();
        for (const QPointF& q : {elemento.a, QPointF(elemento.b.x(), elemento.a.y()), elemento.b,
                                 QPointF(elemento.a.x(), elemento.b.y())}) {
            const QPointF g = f(q);
            // Each corner is stored with 0.5 as its third field.
            poligono.puntos.push_back({g.x(), g.y(), 0.5});
        }
        poligono.a = poligono.b = QPointF();
        return poligono;
    }
    ElementoDibujo e = transformarPuntos(elemento, f);
    if (e.tipo == TipoElemento::arco) {
        // An arc's start and end angles turn with its centre.
        e.desde += angulo;
        e.hasta += angulo;
    }
    if (e.tipo == TipoElemento::texto || e.tipo == TipoElemento::simbolo)
        e.rot += angulo;
    return e;
}

ElementoDibujo espejarElemento(const ElementoDibujo& elemento, double k)
{
    if (elemento.tipo == TipoElemento::abertura) {
        ElementoDibujo e = elemento;
        e.espejo = !e.espejo;
        return e;
    }
    // x becomes 2k − x: with k = 2, x = 5 maps to −1.
    ElementoDibujo e = transformarPuntos(elemento, [&](const QPointF& q) { return QPointF(2 * k - q.x(), q.y()); });
    switch (e.tipo) {
    case TipoElemento::cota:
        // Reflection flips the left normal, so swapping the ends keeps the offset on the same
        // side.
        std::swap(e.a, e.b);
        break;
    case TipoElemento::arco: {
        const double desde = e.desde;
        // Angles map θ → π − θ and the ends swap so the arc still runs from desde to hasta: 0..π/2
        // becomes π/2..π.
        e.desde = M_PI - e.hasta;
        e.hasta = M_PI - desde;
        break;
    }
    case TipoElemento::texto:
        e.rot = -e.rot;
        break;
    case TipoElemento::simbolo:
        e.rot = -e.rot;
        e.espejo = !e.espejo;
        break;
    default:
        break;
    }
    return e;
}

ElementoDibujo fijarLargoMuro(const ElementoDibujo& muro, double nuevoLargo)
{
    ElementoDibujo e = muro;
    const double l = largoMuro(muro);
    const QPointF r = l > 0 ? (muro.b - muro.a) / l : QPointF(1, 0);
    // a and the direction are kept and b is moved; lengths under 0.05 are raised to 0.05.
    e.b = muro.a + r * std::max(0.05, nuevoLargo);
    return e;
}

ContornoHabitacion contornoHabitacion(const QString& forma, const QPointF& p, const QPointF& q)
{
    // The corners are ordered first, so p and q may be any two opposite corners.
    const double x0 = std::min(p.x(), q.x());
    const double x1 = std::max(p.x(), q.x());
    const double y0 = std::min(p.y(), q.y());
    const double y1 = std::max(p.y(), q.y());
    const double xm = (x0 + x1) / 2;
    const double ym = (y0 + y1) / 2;
    if (forma == QLatin1String("L"))
        return {{{x0, y0}, {xm, y0}, {xm, ym}, {x1, ym}, {x1, y1}, {x0, y1}}, true};
    if (forma == QLatin1String("U"))
        return {{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}, false};
    return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, true};
}

std::vector<QPointF> contraerPoligono(const std::vector<QPointF>& puntos, double distancia)
{
    if (puntos.size() < 3)
        return puntos;
    // s flips the left normals for the other winding, so that they always point into the polygon.
    const double s = areaConSigno(puntos) > 0 ? 1 : -1;
    const size_t n = puntos.size();
    std::vector<QPointF> resultado;
    resultado.reserve(n);
    const auto normal = [](const QPointF& d) {
        const double l = largo(d);
        return l > 0 ? QPointF(-d.y(), d.x()) / l : QPointF();
    };
    for (size_t i = 0; i < n; ++i) {
        const QPointF& previo = puntos[(i + n - 1) % n];
        const QPointF& actual = puntos[i];
        const QPointF& siguiente = puntos[(i + 1) % n];
        const QPointF d1 = actual - previo;
        const QPointF d2 = siguiente - actual;
        // Each vertex is where the shifted previous and next edges meet: for the square (0,0),
        // (1,0), (1,1), (0,1) shrunk by 0.1, vertex (1,0) gets p1 = (0, 0.1), p2 = (0.9, 0) and t
        // = 0.9, giving (0.9, 0.1).
        const QPointF p1 = previo + normal(d1) * (s * distancia);
        const QPointF p2 = actual + normal(d2) * (s * distancia);
        const double c = cruz(d1, d2);
        // Parallel edges have no single meeting point, so the vertex is shifted along the normal
        // instead.
        if (std::fabs(c) < 1e-9) {
            resultado.push_back(actual + normal(d1) * (s * distancia));
            continue;
        }
        const double t = cruz(p2 - p1, d2) / c;
        resultado.push_back(p1 + d1 * t);
    }
    return resultado;
}

} // namespace vellisca
