/*
 * Computes where panel elements sit and how they respond to the pointer, all in sheet millimetres
 * read from JSON fields. Each element is an axis-aligned box rotated about its centre by girar, so
 * corners, handles and the rotation handle are found in the element's own frame and turned back
 * onto the sheet. Hit tests work the other way, turning the pointer by the negative angle and
 * comparing it with the unrotated box. Picking, marquee selection and group expansion walk the
 * panel's "elementos" array, while resizing and rotating return a changed copy or an angle without
 * touching the panel.
 */
#include "modules/paneles/modelo/geometria_panel.h"

#include "base/campos_json.h"
#include "base/numeros.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellisca::geometria_panel {

using namespace Qt::StringLiterals;

namespace {

// A field with no number yields porDefecto, so a missing x, y, ancho, alto or rotacion counts as
// 0.
double num(const Json& e, const char* clave, double porDefecto = 0)
{
    return numeroCampo(e, clave).value_or(porDefecto);
}

constexpr double radianes = std::numbers::pi / 180;

} // namespace

QPointF centro(const Json& e)
{
    return {num(e, "x") + num(e, "ancho") / 2, num(e, "y") + num(e, "alto") / 2};
}

QPointF girar(const QPointF& p, const QPointF& c, double grados)
{
    // An angle of exactly 0 returns the point unchanged, skipping cosine and sine rounding.
    if (grados == 0)
        return p;
    const double a = grados * radianes;
    const double dx = p.x() - c.x();
    const double dy = p.y() - c.y();
    // The usual rotation matrix; with y growing downwards a positive angle turns clockwise, e.g.
    // (1, 0) about the origin by 90° gives (0, 1), below the centre.
    return {c.x() + dx * std::cos(a) - dy * std::sin(a), c.y() + dx * std::sin(a) + dy * std::cos(a)};
}

std::array<QPointF, 4> esquinas(const Json& e)
{
    const double x = num(e, "x"), y = num(e, "y"), w = num(e, "ancho"), h = num(e, "alto");
    const QPointF c = centro(e);
    const double r = num(e, "rotacion");
    return {girar({x, y}, c, r), girar({x + w, y}, c, r), girar({x + w, y + h}, c, r), girar({x, y + h}, c, r)};
}

QRectF cajaEnvolvente(const Json& e)
{
    const auto p = esquinas(e);
    // Bounds start at the first corner and grow to cover the other three, giving the axis-aligned
    // box of the rotated element.
    double x0 = p[0].x(), x1 = x0, y0 = p[0].y(), y1 = y0;
    for (const QPointF& q : p) {
        x0 = std::min(x0, q.x());
        x1 = std::max(x1, q.x());
        y0 = std::min(y0, q.y());
        y1 = std::max(y1, q.y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

std::optional<QRectF> cajaUnion(const std::vector<QRectF>& cajas)
{
    // An empty list has no union, so callers get nullopt rather than an empty rectangle at the
    // origin.
    if (cajas.empty())
        return std::nullopt;
    double x0 = cajas[0].left(), x1 = cajas[0].right(), y0 = cajas[0].top(), y1 = cajas[0].bottom();
    for (const QRectF& c : cajas) {
        x0 = std::min(x0, c.left());
        x1 = std::max(x1, c.right());
        y0 = std::min(y0, c.top());
        y1 = std::max(y1, c.bottom());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

bool contiene(const Json& e, const QPointF& p, double t)
{
    // Turning the point by minus the element's angle brings it into the element's own frame, where
    // a plain box test with margin t suffices.
    const QPointF q = girar(p, centro(e), -num(e, "rotacion"));
    const double x = num(e, "x"), y = num(e, "y");
    return q.x() >= x - t && q.x() <= x + num(e, "ancho") + t && q.y() >= y - t && q.y() <= y + num(e, "alto") + t;
}

const std::vector<Asa>& asas()
{
    // hx and hy are -1, 0 or 1 for left/centre/right and top/middle/bottom; the list is built once
    // and shared.
    static const std::vector<Asa> lista = {
        {u"no"_s, -1, -1, u"nwse-resize"_s}, {u"n"_s, 0, -1, u"ns-resize"_s},  {u"ne"_s, 1, -1, u"nesw-resize"_s},
        {u"e"_s, 1, 0, u"ew-resize"_s},      {u"se"_s, 1, 1, u"nwse-resize"_s}, {u"s"_s, 0, 1, u"ns-resize"_s},
        {u"so"_s, -1, 1, u"nesw-resize"_s},  {u"o"_s, -1, 0, u"ew-resize"_s}};
    return lista;
}

bool esLinea(const Json& e)
{
    const QString forma = textoCampo(e, "forma");
    return textoCampo(e, "tipo") == u"forma"_s
        && (forma == u"linea"_s || forma == u"flecha"_s || forma == u"flecha-doble"_s);
}

std::vector<Asa> asasDe(const Json& e)
{
    const QString tipo = textoCampo(e, "tipo");
    std::vector<Asa> lista;
    for (const Asa& a : asas()) {
        const bool esquina = a.hx != 0 && a.hy != 0;
        // Lines and texts keep only the two side handles (hy 0); plans and north arrows keep the
        // four corners; every other element gets all eight.
        if (esLinea(e) || tipo == u"texto"_s) {
            if (a.hy == 0)
                lista.push_back(a);
        } else if (tipo == u"plano"_s || (tipo == u"grafico"_s && textoCampo(e, "grafico") == u"norte"_s)) {
            if (esquina)
                lista.push_back(a);
        } else {
            lista.push_back(a);
        }
    }
    return lista;
}

QPointF posicionAsa(const Json& e, int hx, int hy)
{
    const QPointF c = centro(e);
    // Offsets the centre by half the size along the handle's direction, then rotates, e.g. (1, 1)
    // with no rotation is the bottom-right corner.
    return girar({c.x() + hx * num(e, "ancho") / 2, c.y() + hy * num(e, "alto") / 2}, c, num(e, "rotacion"));
}

QPointF posicionGiro(const Json& e, double distancia)
{
    const QPointF c = centro(e);
    return girar({c.x(), c.y() - num(e, "alto") / 2 - distancia}, c, num(e, "rotacion"));
}

std::optional<QString> elegir(const Json& panel, const QPointF& p, double tolerancia)
{
    // Walking the array backwards means the last matching entry wins; at() throws if the panel has
    // no "elementos".
    const Json& elementos = panel.at("elementos");
    for (auto it = elementos.rbegin(); it != elementos.rend(); ++it) {
        if (marcaCampo(*it, "oculto") || marcaCampo(*it, "bloqueado"))
            continue;
        const double t = esLinea(*it) ? std::max(tolerancia, 2.0) : tolerancia;
        if (contiene(*it, p, t))
            return textoCampo(*it, "id");
    }
    return std::nullopt;
}

QStringList enMarco(const Json& panel, const QRectF& marco)
{
    QStringList ids;
    for (const Json& e : panel.at("elementos")) {
        if (marcaCampo(e, "oculto") || marcaCampo(e, "bloqueado"))
            continue;
        const QRectF c = cajaEnvolvente(e);
        // The element must fit wholly inside the marquee, so touching or overlapping it is not
        // enough.
        if (c.left() >= marco.left() && c.right() <= marco.right() && c.top() >= marco.top()
            && c.bottom() <= marco.bottom())
            ids.push_back(textoCampo(e, "id"));
    }
    return ids;
}

QStringList expandirGrupos(const Json& panel, const QStringList& ids)
{
    QStringList grupos;
    // First pass collects the groups of the given ids; an empty group name is skipped, so
    // ungrouped elements never pull in others.
    for (const Json& e : panel.at("elementos"))
        if (ids.contains(textoCampo(e, "id")) && !textoCampo(e, "grupo").isEmpty())
            grupos.push_back(textoCampo(e, "grupo"));
    QStringList resultado = ids;
    for (const Json& e : panel.at("elementos")) {
        const QString id = textoCampo(e, "id");
        // Second pass adds unlocked members of those groups once each; the given ids stay even if
        // locked, and hidden members are not excluded.
        if (!resultado.contains(id) && !marcaCampo(e, "bloqueado") && grupos.contains(textoCampo(e, "grupo")))
            resultado.push_back(id);
    }
    return resultado;
}

bool mantieneProporcion(const Json& e, int hx, int hy, bool mayus)
{
    const QString tipo = textoCampo(e, "tipo");
    if (tipo == u"plano"_s || (tipo == u"grafico"_s && textoCampo(e, "grafico") == u"norte"_s))
        return true;
    // Images keep proportion on corner drags unless Shift is held, and on edge drags only with
    // Shift.
    if (tipo == u"imagen"_s)
        return (hx != 0 && hy != 0) ? !mayus : mayus;
    return mayus;
}

Json redimensionar(const Json& e, int hx, int hy, const QPointF& puntero, bool k)
{
    const QPointF c = centro(e);
    const double r = num(e, "rotacion");
    const double ancho = num(e, "ancho"), alto = num(e, "alto");
    // The pointer is brought into the element's unrotated frame; lx and ly are the opposite edge's
    // offsets from the centre.
    const QPointF local = girar(puntero, c, -r);
    const double s = local.x() - c.x();
    const double t = local.y() - c.y();
    const double lx = -hx * ancho / 2;
    const double ly = -hy * alto / 2;
    // Size is the distance from the opposite edge along the handle, at least 1 mm, so dragging
    // past that edge does not flip the box; e.g. ancho 100, hx 1, s 70 gives w = 120.
    double w = hx != 0 ? std::max(1.0, (s - lx) * hx) : ancho;
    double h = hy != 0 ? std::max(1.0, (t - ly) * hy) : alto;
    // Corner drags scale both sides by the larger factor; an edge drag derives the other side; a
    // zero size skips this to avoid dividing by zero.
    if (k && ancho > 0 && alto > 0) {
        if (hx != 0 && hy != 0) {
            const double f = std::max(w / ancho, h / alto);
            w = std::max(1.0, ancho * f);
            h = std::max(1.0, alto * f);
        } else if (hx != 0) {
            h = std::max(1.0, w * alto / ancho);
        } else {
            w = std::max(1.0, h * ancho / alto);
        }
    }
    // The new centre sits half the new size beyond the fixed edge, e.g. -50 + 60 = 10 mm; turned
    // back and offset by half the size, the opposite edge keeps its sheet position.
    const QPointF nuevoLocal(hx != 0 ? lx + hx * w / 2 : 0, hy != 0 ? ly + hy * h / 2 : 0);
    const QPointF nuevo = girar(c + nuevoLocal, c, r);
    Json resultado = e;
    resultado["x"] = nuevo.x() - w / 2;
    resultado["y"] = nuevo.y() - h / 2;
    resultado["ancho"] = w;
    resultado["alto"] = h;
    return resultado;
}

double anguloGiro(const Json& e, const QPointF& puntero, double paso)
{
    const QPointF c = centro(e);
    // atan2 measures from the +x axis; adding 90 makes a pointer straight above the centre read 0°
    // and one to its right 90°.
    double a = std::atan2(puntero.y() - c.y(), puntero.x() - c.x()) / radianes + 90;
    // Snaps to the nearest multiple of paso, e.g. paso 15 and 52° give 45°.
    if (paso > 0)
        a = std::floor(a / paso + 0.5) * paso;
    // Rounded before it is brought into range, so 359.96° is stored as 0, never as 360.
    a = redondearA(a, 1);
    // fmod keeps the sign, so a negative angle such as -45° is lifted to 315°.
    a = std::fmod(a, 360.0);
    if (a < 0)
        a += 360;
    a = redondearA(a, 1);
    // Adding 0.0 turns a -0 result into +0.
    return a >= 360 ? 0.0 : a + 0.0;
}

QRectF zonaUtil(const Json& panel)
{
    const Json& m = panel.at("margenes");
    const double izq = num(m, "izquierdo"), der = num(m, "derecho"), sup = num(m, "superior"), inf = num(m, "inferior");
    // The usable rectangle starts at the left and top margins and is the sheet's size minus both
    // margins on each axis, e.g. width 210 with 20 mm sides gives 170.
    return QRectF(izq, sup, num(panel, "ancho") - izq - der, num(panel, "alto") - sup - inf);
}

} // namespace vellisca::geometria_panel
