/*
 * Turns raw pointer samples into pen strokes: pressure is normalised per device, each new sample
 * is thinned and smoothed against the last, and the finished stroke is simplified. EntradaLapiz
 * holds the stroke in progress; agregar does nothing until empezar, and terminar or cancelar ends
 * the stroke. FiltroPalma drops finger touches that come soon after a pen sample or are too large,
 * while pellizco measures a two-finger pinch and tocaTrazo tests whether a point touches a stroke.
 */
#include "modules/paint/modelo/entrada_lapiz.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vellisca {

namespace {

double distanciaSegmento(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double l2 = QPointF::dotProduct(ab, ab);
    if (l2 < 1e-24)
        return std::hypot(p.x() - a.x(), p.y() - a.y());
    // u projects p onto the segment, clamped so points past an end measure to that end.
    const double u = std::clamp(QPointF::dotProduct(p - a, ab) / l2, 0.0, 1.0);
    const QPointF q = a + ab * u;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

} // namespace

double presionMuestra(TipoPuntero tipo, double reportada, bool botones)
{
    // A mouse has no pressure: a fixed 0.5 while a button is down, 0 while hovering.
    if (tipo == TipoPuntero::raton)
        return botones ? 0.5 : 0;
    if (!std::isfinite(reportada) || reportada <= 0)
        return 0.5;
    return std::min(1.0, reportada);
}

PuntoElemento suavizarMuestra(const std::optional<PuntoElemento>& previa, const PuntoElemento& nueva, double s)
{
    if (!previa)
        return nueva;
    // Position moves 1 − s of the way to the new sample (s = 0.25, from x 0 to 4 gives 3);
    // pressure always moves half-way.
    return {previa->x + (nueva.x - previa->x) * (1 - s), previa->y + (nueva.y - previa->y) * (1 - s),
            previa->p + (nueva.p - previa->p) / 2};
}

std::vector<PuntoElemento> simplificarTrazo(const std::vector<PuntoElemento>& m, double tolerancia)
{
    // A Ramer–Douglas–Peucker simplification run with an explicit stack and with pressure in the
    // measure; fewer than three samples come back as they are.
    if (m.size() < 3)
        return m;
    std::vector<bool> guardar(m.size(), false);
    guardar.front() = guardar.back() = true;
    std::vector<std::pair<size_t, size_t>> pila{{0, m.size() - 1}};
    while (!pila.empty()) {
        const auto [i, j] = pila.back();
        pila.pop_back();
        if (j <= i + 1)
            continue;
        const QPointF a = m[i].punto();
        const QPointF b = m[j].punto();
        const QPointF ab = b - a;
        const double cuerda = std::hypot(ab.x(), ab.y());
        double mayor = -1;
        size_t k = i;
        for (size_t n = i + 1; n < j; ++n) {
            const QPointF q = m[n].punto();
            const double d = cuerda < 1e-12 ? std::hypot(q.x() - a.x(), q.y() - a.y())
                                            : std::abs(ab.x() * (q.y() - a.y()) - ab.y() * (q.x() - a.x())) / cuerda;
            // Pressure off the straight interpolation between the ends counts as distance weighted
            // by 2 × tolerancia, so a pressure deviation over 0.5 alone keeps a sample.
            const double interpolada = m[i].p + (m[j].p - m[i].p) * double(n - i) / double(j - i);
            const double medida = d + std::abs(m[n].p - interpolada) * tolerancia * 2;
            if (medida > mayor) {
                mayor = medida;
                k = n;
            }
        }
        if (mayor > tolerancia) {
            guardar[k] = true;
            pila.push_back({i, k});
            pila.push_back({k, j});
        }
    }
    std::vector<PuntoElemento> kept;
    for (size_t n = 0; n < m.size(); ++n)
        if (guardar[n])
            kept.push_back(m[n]);
    return kept;
}

bool tocaTrazo(const std::vector<PuntoElemento>& m, const QPointF& punto, double radio)
{
    for (size_t i = 0; i < m.size(); ++i) {
        const QPointF a = m[i].punto();
        // The last sample pairs with itself, so a one-sample stroke is hit-tested as a dot.
        const QPointF b = i + 1 < m.size() ? m[i + 1].punto() : a;
        if (distanciaSegmento(punto, a, b) <= radio)
            return true;
    }
    return false;
}

Pellizco pellizco(const QPointF& a0, const QPointF& b0, const QPointF& a1, const QPointF& b1)
{
    const double antes = std::hypot(b0.x() - a0.x(), b0.y() - a0.y());
    const double despues = std::hypot(b1.x() - a1.x(), b1.y() - a1.y());
    // Coincident fingers give factor 1 rather than a division by zero.
    const double factor = antes == 0 || despues == 0 ? 1 : despues / antes;
    return {factor, (a0 + b0) / 2, (a1 + b1) / 2};
}

void FiltroPalma::registrar(TipoPuntero tipo, qint64 ms)
{
    if (tipo == TipoPuntero::lapiz)
        ultimoLapiz_ = ms;
}

bool FiltroPalma::aceptar(TipoPuntero tipo, qint64 ms, const QSizeF& contacto) const
{
    if (tipo != TipoPuntero::dedo)
        return true;
    if (ultimoLapiz_ && ms - *ultimoLapiz_ < margenMs)
        return false;
    // Non-positive contact sides count as 1, so such a touch has area 1.
    const double w = contacto.width() > 0 ? contacto.width() : 1;
    const double h = contacto.height() > 0 ? contacto.height() : 1;
    return w * h < areaPalma;
}

void EntradaLapiz::empezar(const QPointF& metros, double presion)
{
    muestras_ = {{metros.x(), metros.y(), presion}};
    activa_ = true;
}

bool EntradaLapiz::agregar(const QPointF& metros, double presion, double zoom, double suavizado)
{
    if (!activa_)
        return false;
    const PuntoElemento& ultima = muestras_.back();
    // The step is measured after multiplying by zoom, so the threshold stays the same on screen at
    // any zoom.
    if (std::hypot(metros.x() - ultima.x, metros.y() - ultima.y) * zoom < 0.6)
        return false;
    muestras_.push_back(suavizarMuestra(ultima, {metros.x(), metros.y(), presion}, suavizado));
    return true;
}

std::vector<PuntoElemento> EntradaLapiz::terminar(double zoom)
{
    activa_ = false;
    // The tolerance shrinks with zoom (zoom 100 gives 0.0035); exchange leaves the sample list
    // empty for the next stroke.
    return simplificarTrazo(std::exchange(muestras_, {}), 0.35 / zoom);
}

void EntradaLapiz::cancelar()
{
    activa_ = false;
    muestras_.clear();
}

} // namespace vellisca
