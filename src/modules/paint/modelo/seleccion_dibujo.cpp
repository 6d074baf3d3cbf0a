/*
 * Provides hit-testing, handle editing and selection commands for a drawing's elements. The free
 * functions tell what lies under the pointer (tocaElemento, elementoEn) and reshape one element or
 * opening (moverPunto, deslizarAbertura). SeleccionDibujo keeps the selected ids and a clipboard
 * of element copies. Each command builds and returns a modified copy of the Dibujo it is given.
 * Commands that move, rotate, mirror, remove or paste elements run the element list through
 * ajustarAberturas afterwards, so openings are brought back in line with their walls. Layer
 * visibility and locking are read from the document passed in on each call.
 */
#include "modules/paint/modelo/seleccion_dibujo.h"

#include "models/geometria.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellisca {

namespace {

constexpr double dosPi = 2 * std::numbers::pi;

// Measures the distance from p to segment ab. The projection parameter u is clamped to [0, 1], so
// points beyond an end measure to that end. For example, a = (0,0), b = (2,0), p = (3,1) gives u =
// 1.5 → 1 and a distance of 1. A segment with squared length under 1e-24 is treated as the point
// a, which avoids dividing by a near-zero length.
double distanciaSegmento(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double l2 = QPointF::dotProduct(ab, ab);
    if (l2 < 1e-24)
        return distance(p, a);
    const double u = std::clamp(QPointF::dotProduct(p - a, ab) / l2, 0.0, 1.0);
    return distance(p, a + ab * u);
}

// A single point is hit within t of itself. Otherwise each consecutive pair is a segment. The
// closing segment back to the first point counts only for a closed shape of three or more points.
// An empty list is never hit.
bool cercaDeBordes(const QPointF& p, const std::vector<QPointF>& puntos, bool cerrada, double t)
{
    if (puntos.size() == 1)
        return distance(p, puntos[0]) <= t;
    for (size_t i = 0; i + 1 < puntos.size(); ++i)
        if (distanciaSegmento(p, puntos[i], puntos[i + 1]) <= t)
            return true;
    return cerrada && puntos.size() > 2 && distanciaSegmento(p, puntos.back(), puntos.front()) <= t;
}

// Uses even-odd ray casting: each edge that straddles p's y and crosses the horizontal ray to the
// right of p flips the result. Comparing with > on both ends keeps a vertex lying exactly on the
// ray from being counted twice.
bool dentro(const QPointF& p, const std::vector<QPointF>& puntos)
{
    bool adentro = false;
    for (size_t i = 0, j = puntos.size() - 1; i < puntos.size(); j = i++) {
        const QPointF& a = puntos[i];
        const QPointF& b = puntos[j];
        if ((a.y() > p.y()) != (b.y() > p.y()) && p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
            adentro = !adentro;
    }
    return adentro;
}

// Rotates q about the origin by angulo radians.
QPointF girarPunto(const QPointF& q, double angulo)
{
    const double c = std::cos(angulo);
    const double s = std::sin(angulo);
    return {q.x() * c - q.y() * s, q.x() * s + q.y() * c};
}

// Maps any angle into [0, 2π); for example, −π/2 becomes 3π/2.
double normalizar(double angulo)
{
    angulo = std::fmod(angulo, dosPi);
    return angulo < 0 ? angulo + dosPi : angulo;
}

bool esPuertaQueGira(const QString& abertura)
{
    return abertura == QLatin1String("puerta-simple") || abertura == QLatin1String("puerta-doble");
}

// Opening frames are found from walls, so hit tests are given only the walls instead of the whole
// element list.
std::vector<ElementoDibujo> soloMuros(const std::vector<ElementoDibujo>& elementos)
{
    std::vector<ElementoDibujo> muros;
    for (const ElementoDibujo& e : elementos)
        if (e.tipo == TipoElemento::muro)
            muros.push_back(e);
    return muros;
}

bool capaUsable(const Dibujo& dibujo, const QString& id)
{
    const CapaDibujo* capa = dibujo.capa(id);
    return capa && capa->visible && !capa->bloqueada;
}

// Returns the smallest box holding both boxes.
Limites unir(const Limites& a, const Limites& b)
{
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

} // namespace

bool tocaElemento(const ElementoDibujo& e, const QPointF& p, double t, const std::vector<ElementoDibujo>& muros,
                  double alturaTexto)
{
    switch (e.tipo) {
    case TipoElemento::trazo:
        // A freehand stroke is an open path and is never hit when it has no points.
        return !e.puntos.empty() && cercaDeBordes(p, e.puntosPlanos(), false, t);
    case TipoElemento::linea:
    case TipoElemento::flecha:
        return distanciaSegmento(p, e.a, e.b) <= t;
    case TipoElemento::cota: {
        // A dimension is hit on its measured segment a–b or on its drawn line, which is shifted by
        // desplazamiento along the left normal of a→b. A zero-length dimension uses (1,0) as its
        // direction, so the shift goes along (0,1).
        const double l = largo(e.b - e.a);
        const QPointF u = l > 0 ? (e.b - e.a) / l : QPointF(1, 0);
        const QPointF d = QPointF(-u.y(), u.x()) * e.desplazamiento;
        return distanciaSegmento(p, e.a + d, e.b + d) <= t || distanciaSegmento(p, e.a, e.b) <= t;
    }
    case TipoElemento::polilinea: {
        const auto puntos = e.puntosPlanos();
        // Only a closed, filled polyline with at least three points is also hit in its interior.
        return cercaDeBordes(p, puntos, e.cerrada, t) || (e.cerrada && e.relleno && puntos.size() > 2 && dentro(p, puntos));
    }
    case TipoElemento::ambiente: {
        const auto puntos = e.puntosPlanos();
        // A room is always hit inside its outline, and its outline is tested as closed.
        return (puntos.size() > 2 && dentro(p, puntos)) || cercaDeBordes(p, puntos, true, t);
    }
    case TipoElemento::rect: {
        const double x0 = std::min(e.a.x(), e.b.x());
        const double x1 = std::max(e.a.x(), e.b.x());
        const double y0 = std::min(e.a.y(), e.b.y());
        const double y1 = std::max(e.a.y(), e.b.y());
        // First, anything outside the box grown by t is rejected. After that, a filled rectangle
        // is hit anywhere, and an unfilled one only within t of an edge.
        if (p.x() < x0 - t || p.x() > x1 + t || p.y() < y0 - t || p.y() > y1 + t)
            return false;
        if (e.relleno)
            return true;
        return p.x() <= x0 + t || p.x() >= x1 - t || p.y() <= y0 + t || p.y() >= y1 - t;
    }
    case TipoElemento::circulo: {
        const double d = distance(p, e.c);
        // A filled circle is hit anywhere up to r + t from the centre; an unfilled one only in a
        // ring t wide on each side of r.
        return e.relleno ? d <= e.r + t : std::abs(d - e.r) <= t;
    }
    case TipoElemento::arco: {
        if (std::abs(distance(p, e.c) - e.r) > t)
            return false;
        // The sweep runs in increasing angle from desde to hasta, and equal angles mean a full
        // circle. The pointer's angle, measured from desde, is accepted up to the sweep plus 0.05
        // rad. For example, desde 0 and hasta π/2 accept up to about 1.62 rad.
        double barrido = normalizar(e.hasta - e.desde);
        if (barrido == 0)
            barrido = dosPi;
        const double angulo = normalizar(std::atan2(p.y() - e.c.y(), p.x() - e.c.x()) - e.desde);
        return angulo <= barrido + 0.05;
    }
    case TipoElemento::texto: {
        // The point is turned into the text's own frame, with the origin at p and no rotation. The
        // box is 0.55 × alturaTexto wide per character and one text height tall above the baseline
        // (negative y). Empty text still gets one character's width.
        const QPointF q = girarPunto(p - e.p, -e.rot);
        const double ancho = std::max<qsizetype>(1, e.texto.size()) * alturaTexto * 0.55;
        return q.x() >= -t && q.x() <= ancho + t && q.y() >= -alturaTexto - t && q.y() <= t;
    }
    case TipoElemento::muro:
        // A wall is hit within half its thickness plus t of its centre line.
        return distanciaSegmento(p, e.a, e.b) <= e.espesor / 2 + t;
    case TipoElemento::abertura: {
        // An opening with no frame on the walls is never hit. Outside the frame band, a swinging
        // door is also hit within its leaf width of the frame, but only on the side of n where the
        // leaf opens. That is the non-negative side, or the non-positive side when invertir is
        // set.
        const auto marco = marcoAbertura(e, muros);
        if (!marco)
            return false;
        const double d = distanciaSegmento(p, marco->inicio, marco->fin);
        if (d <= std::max(marco->espesor / 2 + t, 0.0))
            return true;
        if (!esPuertaQueGira(e.abertura) || d > e.ancho + t)
            return false;
        const double lado = QPointF::dotProduct(p - marco->centro, marco->n);
        return e.invertir ? lado <= 0 : lado >= 0;
    }
    case TipoElemento::simbolo: {
        const QPointF q = girarPunto(p - e.p, -e.rot);
        // A symbol is a box ancho × largo centred on p, tested in its own unrotated frame.
        return std::abs(q.x()) <= e.ancho / 2 + t && std::abs(q.y()) <= e.largo / 2 + t;
    }
    }
    // Reached only for a tipo outside the cases above.
    return false;
}

const ElementoDibujo* elementoEn(const Dibujo& dibujo, const QPointF& punto, double t)
{
    // Walls are collected once for every hit test. Each element's text height is its paper size
    // converted with the drawing scale.
    const auto muros = soloMuros(dibujo.elementos);
    auto toca = [&](const ElementoDibujo& e) {
        return tocaElemento(e, punto, t, muros, papelAMetros(e.tamano, dibujo.escala));
    };
    // Layers and elements are both walked from last to first, so later entries win. Within one
    // layer, three passes give openings priority over other elements and leave rooms for last, so
    // a room's area does not hide what lies on it.
    for (auto capa = dibujo.capas.rbegin(); capa != dibujo.capas.rend(); ++capa) {
        if (!capa->visible || capa->bloqueada)
            continue;
        for (int paso = 0; paso < 3; ++paso) {
            for (auto e = dibujo.elementos.rbegin(); e != dibujo.elementos.rend(); ++e) {
                if (e->capa != capa->id)
                    continue;
                const int grupo = e->tipo == TipoElemento::abertura ? 0 : e->tipo == TipoElemento::ambiente ? 2 : 1;
                if (grupo == paso && toca(*e))
                    return &*e;
            }
        }
    }
    return nullptr;
}

std::vector<QPointF> puntosEditables(const ElementoDibujo& e)
{
    switch (e.tipo) {
    case TipoElemento::muro:
    case TipoElemento::linea:
    case TipoElemento::flecha:
    case TipoElemento::cota:
    case TipoElemento::rect:
        return {e.a, e.b};
    case TipoElemento::polilinea:
    case TipoElemento::ambiente:
        return e.puntosPlanos();
    case TipoElemento::circulo:
        return {e.c + QPointF(e.r, 0)};
    default:
        return {};
    }
}

std::optional<QPointF> desplazamientoArrastre(const QPointF& d, bool iman, bool alt, bool mayus)
{
    QPointF r = d;
    // The magnet rounds each axis to 0.05 m unless Alt is held; for example, (0.137, −0.024)
    // becomes (0.15, 0). Shift then keeps only the larger axis, and x wins a tie.
    if (iman && !alt)
        r = {std::round(r.x() / 0.05) * 0.05, std::round(r.y() / 0.05) * 0.05};
    if (mayus) {
        if (std::abs(r.x()) >= std::abs(r.y()))
            r.setY(0);
        else
            r.setX(0);
    }
    // A displacement that rounds to nothing gives no move at all.
    if (std::abs(r.x()) < 1e-9 && std::abs(r.y()) < 1e-9)
        return std::nullopt;
    return r;
}

Dibujo deslizarAbertura(const Dibujo& base, const QString& id, const QPointF& puntero, bool redondear)
{
    Dibujo dibujo = base;
    for (ElementoDibujo& e : dibujo.elementos) {
        if (e.id != id || e.tipo != TipoElemento::abertura)
            continue;
        // Only the first element with this id is handled. A missing wall or one shorter than 1e-9
        // leaves the copy unchanged.
        const ElementoDibujo* muro = dibujo.elemento(e.muro);
        if (!muro)
            break;
        const double l = largoMuro(*muro);
        if (l < 1e-9)
            break;
        const QPointF dir = (muro->b - muro->a) / l;
        // The pointer is projected onto the wall's direction and kept between 0 and the wall's
        // length. For example, on a wall 4 m long, a pointer that projects 5 m along it gives 4,
        // before rounding and ajustarDistancia.
        double distancia = std::clamp(QPointF::dotProduct(puntero - muro->a, dir) / l, 0.0, 1.0) * l;
        if (redondear)
            distancia = std::round(distancia / 0.05) * 0.05;
        e.distancia = ajustarDistancia(*muro, distancia, e.ancho);
        break;
    }
    return dibujo;
}

QSet<QString> murosUnidosEn(const Dibujo& dibujo, const QString& id, const QPointF& punto)
{
    QSet<QString> ids;
    for (const ElementoDibujo& e : dibujo.elementos)
        if (e.tipo == TipoElemento::muro && e.id != id && (distance(e.a, punto) <= 1e-4 || distance(e.b, punto) <= 1e-4))
            ids.insert(e.id);
    return ids;
}

Dibujo moverPunto(const Dibujo& base, const QString& id, int indice, const QPointF& destino, bool soltar)
{
    Dibujo dibujo = base;
    QPointF anterior;
    bool esMuro = false;
    for (ElementoDibujo& e : dibujo.elementos) {
        if (e.id != id)
            continue;
        switch (e.tipo) {
        case TipoElemento::muro:
        case TipoElemento::linea:
        case TipoElemento::flecha:
        case TipoElemento::cota:
        case TipoElemento::rect:
            // Index 0 sets a and any other index sets b. The old position is kept so that walls
            // joined at it can be found afterwards.
            anterior = indice == 0 ? e.a : e.b;
            (indice == 0 ? e.a : e.b) = destino;
            esMuro = e.tipo == TipoElemento::muro;
            break;
        case TipoElemento::polilinea:
        case TipoElemento::ambiente:
            // An index outside the point list changes nothing.
            if (indice >= 0 && indice < static_cast<int>(e.puntos.size())) {
                e.puntos[indice].x = destino.x();
                e.puntos[indice].y = destino.y();
            }
            break;
        case TipoElemento::circulo:
            // Any index sets the radius to the distance from the centre, never below 0.01.
            e.r = std::max(0.01, distance(destino, e.c));
            break;
        default:
            break;
        }
        break;
    }
    // Other walls with an end at the old corner (within 1e-4) are moved to the new position,
    // unless soltar is set.
    if (esMuro && !soltar) {
        for (ElementoDibujo& e : dibujo.elementos) {
            if (e.tipo != TipoElemento::muro || e.id == id)
                continue;
            if (distance(e.a, anterior) <= 1e-4)
                e.a = destino;
            if (distance(e.b, anterior) <= 1e-4)
                e.b = destino;
        }
    }
    // Openings are refitted after every point move, since a wall end may have changed.
    dibujo.elementos = ajustarAberturas(std::move(dibujo.elementos));
    return dibujo;
}

bool SeleccionDibujo::contiene(const QString& id) const
{
    return std::find(ids_.begin(), ids_.end(), id) != ids_.end();
}

void SeleccionDibujo::depurar(const Dibujo& dibujo)
{
    // Drops every selected id that the given drawing no longer has.
    std::erase_if(ids_, [&](const QString& id) { return !dibujo.elemento(id); });
}

std::vector<QString> SeleccionDibujo::conGrupo(const Dibujo& dibujo, const QString& id)
{
    const ElementoDibujo* e = dibujo.elemento(id);
    if (!e)
        return {};
    // An empty group means the element stands alone. Otherwise every element sharing its group id
    // is returned in document order, including the element itself. An unknown id gives an empty
    // list.
    if (e->grupo.isEmpty())
        return {id};
    std::vector<QString> ids;
    for (const ElementoDibujo& otro : dibujo.elementos)
        if (otro.grupo == e->grupo)
            ids.push_back(otro.id);
    return ids;
}

void SeleccionDibujo::elegir(const Dibujo& dibujo, const QString& id, bool mayus)
{
    const auto grupo = conGrupo(dibujo, id);
    if (!mayus) {
        ids_ = grupo;
        return;
    }
    // With Shift, a group that is wholly selected is removed. A partly selected group is completed
    // without adding ids that are already selected.
    const bool todos = std::all_of(grupo.begin(), grupo.end(), [&](const QString& g) { return contiene(g); });
    if (todos) {
        std::erase_if(ids_, [&](const QString& s) { return std::find(grupo.begin(), grupo.end(), s) != grupo.end(); });
        return;
    }
    for (const QString& g : grupo)
        if (!contiene(g))
            ids_.push_back(g);
}

void SeleccionDibujo::ventana(const Dibujo& dibujo, const QPointF& p, const QPointF& q, bool mayus)
{
    // The drag direction picks the mode: dragging right (q.x ≥ p.x) needs the element's bounds
    // wholly inside the window, and dragging left accepts any overlap. Elements on hidden or
    // locked layers, and elements without bounds, are skipped. Each element taken brings its whole
    // group, with no id repeated.
    const bool derecha = q.x() >= p.x();
    const double x0 = std::min(p.x(), q.x());
    const double x1 = std::max(p.x(), q.x());
    const double y0 = std::min(p.y(), q.y());
    const double y1 = std::max(p.y(), q.y());
    std::vector<QString> hallados;
    for (const ElementoDibujo& e : dibujo.elementos) {
        if (!capaUsable(dibujo, e.capa))
            continue;
        const auto l = limitesElemento(e, dibujo.elementos);
        if (!l)
            continue;
        const bool toma = derecha ? (l->x0 >= x0 && l->x1 <= x1 && l->y0 >= y0 && l->y1 <= y1)
                                  : (l->x1 >= x0 && l->x0 <= x1 && l->y1 >= y0 && l->y0 <= y1);
        if (!toma)
            continue;
        for (const QString& id : conGrupo(dibujo, e.id))
            if (std::find(hallados.begin(), hallados.end(), id) == hallados.end())
                hallados.push_back(id);
    }
    if (!mayus) {
        ids_ = hallados;
        return;
    }
    const bool todos = std::all_of(hallados.begin(), hallados.end(), [&](const QString& g) { return contiene(g); });
    // With Shift, a window that finds only selected elements removes them; otherwise the ones not
    // yet selected are appended.
    if (todos && !hallados.empty()) {
        std::erase_if(ids_, [&](const QString& s) { return std::find(hallados.begin(), hallados.end(), s) != hallados.end(); });
        return;
    }
    for (const QString& g : hallados)
        if (!contiene(g))
            ids_.push_back(g);
}

void SeleccionDibujo::todo(const Dibujo& dibujo)
{
    // Selects every element on a visible, unlocked layer, replacing the current selection.
    ids_.clear();
    for (const ElementoDibujo& e : dibujo.elementos)
        if (capaUsable(dibujo, e.capa))
            ids_.push_back(e.id);
}

Dibujo SeleccionDibujo::girar(const Dibujo& dibujo, double angulo) const
{
    // The pivot is the centre of the combined bounds of the selected elements that have bounds.
    // With none, the document comes back unchanged.
    std::optional<Limites> caja;
    for (const ElementoDibujo& e : dibujo.elementos)
        if (contiene(e.id))
            if (const auto l = limitesElemento(e, dibujo.elementos))
                caja = caja ? unir(*caja, *l) : *l;
    if (!caja)
        return dibujo;
    const QPointF centro((caja->x0 + caja->x1) / 2, (caja->y0 + caja->y1) / 2);
    Dibujo nuevo = dibujo;
    for (ElementoDibujo& e : nuevo.elementos)
        if (contiene(e.id))
            e = girarElemento(e, centro, angulo);
    nuevo.elementos = ajustarAberturas(std::move(nuevo.elementos));
    return nuevo;
}

Dibujo SeleccionDibujo::espejar(const Dibujo& dibujo) const
{
    std::optional<Limites> caja;
    for (const ElementoDibujo& e : dibujo.elementos)
        if (contiene(e.id))
            if (const auto l = limitesElemento(e, dibujo.elementos))
                caja = caja ? unir(*caja, *l) : *l;
    if (!caja)
        return dibujo;
    Dibujo nuevo = dibujo;
    for (ElementoDibujo& e : nuevo.elementos)
        if (contiene(e.id))
            e = espejarElemento(e, (caja->x0 + caja->x1) / 2);
    nuevo.elementos = ajustarAberturas(std::move(nuevo.elementos));
    return nuevo;
}

Dibujo SeleccionDibujo::invertirAberturas(const Dibujo& dibujo) const
{
    Dibujo nuevo = dibujo;
    for (ElementoDibujo& e : nuevo.elementos)
        if (contiene(e.id) && e.tipo == TipoElemento::abertura)
            e.invertir = !e.invertir;
    return nuevo;
}

Dibujo SeleccionDibujo::agrupar(const Dibujo& dibujo) const
{
    Dibujo nuevo = dibujo;
    // All selected elements share one fresh group id, which replaces any group they were in.
    const QString grupo = nuevoId(QStringLiteral("g"));
    for (ElementoDibujo& e : nuevo.elementos)
        if (contiene(e.id))
            e.grupo = grupo;
    return nuevo;
}

Dibujo SeleccionDibujo::desagrupar(const Dibujo& dibujo) const
{
    Dibujo nuevo = dibujo;
    for (ElementoDibujo& e : nuevo.elementos)
        if (contiene(e.id))
            e.grupo.clear();
    return nuevo;
}

Dibujo SeleccionDibujo::alFrente(const Dibujo& dibujo) const
{
    Dibujo nuevo = dibujo;
    // stable_partition moves unselected elements to the front and selected ones to the end,
    // keeping the order within each part. Later elements are hit first in elementoEn, so this
    // brings the selection forward.
    std::stable_partition(nuevo.elementos.begin(), nuevo.elementos.end(),
                          [&](const ElementoDibujo& e) { return !contiene(e.id); });
    return nuevo;
}

Dibujo SeleccionDibujo::alFondo(const Dibujo& dibujo) const
{
    Dibujo nuevo = dibujo;
    // Moves the selected elements to the start of the list, in their own order.
    std::stable_partition(nuevo.elementos.begin(), nuevo.elementos.end(),
                          [&](const ElementoDibujo& e) { return contiene(e.id); });
    return nuevo;
}

Dibujo SeleccionDibujo::eliminar(const Dibujo& dibujo)
{
    Dibujo nuevo = dibujo;
    // Removes every selected element and clears the selection, since those ids no longer exist.
    std::erase_if(nuevo.elementos, [&](const ElementoDibujo& e) { return contiene(e.id); });
    // Openings of removed walls lose their wall and go with it.
    nuevo.elementos = ajustarAberturas(std::move(nuevo.elementos));
    ids_.clear();
    return nuevo;
}

Dibujo SeleccionDibujo::mover(const Dibujo& base, const QPointF& d) const
{
    Dibujo nuevo = base;
    for (ElementoDibujo& e : nuevo.elementos)
        if (contiene(e.id))
            e = moverElemento(e, d);
    nuevo.elementos = ajustarAberturas(std::move(nuevo.elementos));
    return nuevo;
}

std::vector<ElementoDibujo> SeleccionDibujo::copias(const Dibujo& dibujo) const
{
    // Selected walls are collected first so that each opening can follow its wall. An opening is
    // copied when its wall is, and never on its own, even when it is selected itself.
    QSet<QString> muros;
    for (const ElementoDibujo& e : dibujo.elementos)
        if (contiene(e.id) && e.tipo == TipoElemento::muro)
            muros.insert(e.id);
    std::vector<ElementoDibujo> lista;
    for (const ElementoDibujo& e : dibujo.elementos) {
        if (e.tipo == TipoElemento::abertura) {
            // An opening only makes sense on its wall: it travels with it or not at all.
            if (muros.contains(e.muro))
                lista.push_back(e);
        } else if (contiene(e.id)) {
            lista.push_back(e);
        }
    }
    return lista;
}

int SeleccionDibujo::copiar(const Dibujo& dibujo)
{
    // Replaces the clipboard with the current copies, even when there are none.
    portapapeles_ = copias(dibujo);
    return static_cast<int>(portapapeles_.size());
}

Dibujo SeleccionDibujo::cortar(const Dibujo& dibujo)
{
    // Copies first, because eliminar clears the selection that copias reads.
    copiar(dibujo);
    return eliminar(dibujo);
}

Dibujo SeleccionDibujo::pegarCopias(const Dibujo& dibujo, const std::vector<ElementoDibujo>& lista, bool alPortapapeles)
{
    if (lista.empty())
        return dibujo;
    Dibujo nuevo = dibujo;
    QHash<QString, QString> ids;
    QHash<QString, QString> grupos;
    // Every copy gets its new id up front, so an opening can be pointed at its wall's new id
    // whatever the order of the list. Each id prefix is the first three characters of claveTipo.
    for (const ElementoDibujo& e : lista)
        ids.insert(e.id, nuevoId(claveTipo(e.tipo).left(3)));
    const QString primera = nuevo.capas.empty() ? QString() : nuevo.capas.front().id;
    std::vector<ElementoDibujo> pegados;
    for (const ElementoDibujo& original : lista) {
        // Each copy is offset by 0.5 m on both axes from its source.
        ElementoDibujo e = moverElemento(original, {0.5, 0.5});
        e.id = ids.value(original.id);
        // A copy whose layer no longer exists goes to the first layer, or gets an empty layer id
        // when the drawing has none.
        if (!nuevo.capa(e.capa))
            e.capa = primera;
        if (!e.grupo.isEmpty()) {
            // Each source group maps to one fresh group, so pasted groups stay together but apart
            // from their originals.
            if (!grupos.contains(e.grupo))
                grupos.insert(e.grupo, nuevoId(QStringLiteral("g")));
            e.grupo = grupos.value(e.grupo);
        }
        if (e.tipo == TipoElemento::abertura)
            e.muro = ids.value(e.muro, e.muro);
        pegados.push_back(e);
    }
    // The pasted copies become the whole selection.
    ids_.clear();
    for (const ElementoDibujo& e : pegados) {
        nuevo.elementos.push_back(e);
        ids_.push_back(e.id);
    }
    // The pasted copies replace the clipboard, so the next paste is offset from them again;
    // duplicar passes false and leaves the clipboard alone.
    if (alPortapapeles)
        portapapeles_ = pegados;
    nuevo.elementos = ajustarAberturas(std::move(nuevo.elementos));
    return nuevo;
}

Dibujo SeleccionDibujo::pegar(const Dibujo& dibujo)
{
    // Copied first, since pegarCopias overwrites portapapeles_ while it is still reading the list.
    const auto lista = portapapeles_;
    return pegarCopias(dibujo, lista, true);
}

Dibujo SeleccionDibujo::duplicar(const Dibujo& dibujo)
{
    return pegarCopias(dibujo, copias(dibujo), false);
}

} // namespace vellisca
