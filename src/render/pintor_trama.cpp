#include "render/pintor_trama.h"

#include <QLineF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vellisca {

namespace {

constexpr double opacidadTrama = 0.55;

// ⌊v⌋ₖ: v taken down to a multiple of k.
double piso(double v, double k)
{
    return std::floor(v / k) * k;
}

// What of the hatch the output can show: the outline's box within the device, in drawing units.
QRectF zonaVisible(const QPainter& pintor, const QRectF& caja)
{
    const QPaintDevice* dispositivo = pintor.device();
    if (!dispositivo)
        return caja;
    bool invertible = false;
    const QTransform inversa = pintor.combinedTransform().inverted(&invertible);
    if (!invertible)
        return {};
    const QRectF pantalla = inversa.mapRect(QRectF(0, 0, dispositivo->width(), dispositivo->height()));
    return caja.intersected(pantalla);
}

double pixelesPorUnidad(const QPainter& pintor)
{
    const QTransform t = pintor.combinedTransform();
    return std::sqrt(std::fabs(t.determinant()));
}

// The stipple's positions repeat on every redraw: a small linear congruential sequence restarted for each hatch.
class Semilla {
public:
    double siguiente()
    {
        estado_ = (estado_ * 1103515245u + 12345u) & 0x7fffffffu;
        return double(estado_) / 2147483647.0;
    }

private:
    quint64 estado_ = 12345;
};

struct Familia {
    double paso;      // distance between neighbouring lines, measured across them
    double cobertura; // share of the area its lines cover
};

// The segments of a hatch over `zona`, or false when there would be more than the cap.
bool generar(const QString& trama, const QRectF& caja, const QRectF& zona, double ancho, std::vector<QLineF>& lineas,
             std::vector<Familia>& familias)
{
    const double x0 = caja.left(), y0 = caja.top(), x1 = caja.right(), y1 = caja.bottom();
    const double vx0 = zona.left(), vy0 = zona.top(), vx1 = zona.right(), vy1 = zona.bottom();
    const auto cabe = [&](double estimado) { return estimado <= PintorTrama::segmentosMaximos; };
    const double raiz2 = std::sqrt(2.0);

    if (trama == QLatin1String("ceramico")) {
        familias = {{0.6, ancho / 0.6}, {0.6, ancho / 0.6}};
        if (!cabe((vx1 - vx0) / 0.6 + (vy1 - vy0) / 0.6 + 4))
            return false;
        // The same lines as from the whole box: both start on multiples of the tile.
        for (double x = piso(std::max(x0, vx0), 0.6); x <= std::min(x1, vx1); x += 0.6)
            lineas.emplace_back(x, vy0, x, vy1);
        for (double y = piso(std::max(y0, vy0), 0.6); y <= std::min(y1, vy1); y += 0.6)
            lineas.emplace_back(vx0, y, vx1, y);
    } else if (trama == QLatin1String("madera")) {
        familias = {{0.2, ancho / 0.2}, {0.2, ancho / 1.2}};
        if (!cabe((vy1 - vy0) / 0.2 * (2 + (vx1 - vx0) / 1.2) + 4))
            return false;
        const double inicio = piso(y0, 0.2);
        // Rows keep their number from the box's first row, so the joints' stagger does not depend on the view.
        const long long primera = std::max(0LL, (long long)std::floor((vy0 - 0.2 - inicio) / 0.2));
        for (long long r = primera;; ++r) {
            const double y = inicio + 0.2 * double(r);
            if (y > std::min(y1, vy1))
                break;
            lineas.emplace_back(vx0, y, vx1, y);
            const double desfase = piso(x0, 1.2) + double(r % 3) * 0.4;
            const double desde = desfase + 1.2 * std::max(0.0, std::floor((vx0 - desfase) / 1.2));
            for (double x = desde; x <= std::min(x1, vx1); x += 1.2)
                lineas.emplace_back(x, y, x, y + 0.2);
        }
    } else if (trama == QLatin1String("alfombra") || trama == QLatin1String("piedra")) {
        const double paso = trama == QLatin1String("alfombra") ? 0.12 : 0.4;
        const bool cruzadas = trama == QLatin1String("piedra");
        familias = {{paso / raiz2, ancho * raiz2 / paso}};
        if (cruzadas)
            familias.push_back(familias.front());
        if (!cabe(((vx1 - vx0) + (vy1 - vy0)) / paso * (cruzadas ? 2 : 1) + 4))
            return false;
        // x + y = t: only the values of t whose line crosses the visible box, on the box's lattice of t.
        const double origenSuma = piso(x0 + y0, paso);
        for (double t = origenSuma + paso * std::floor((vx0 + vy0 - origenSuma) / paso); t <= vx1 + vy1; t += paso)
            lineas.emplace_back(t - vy0, vy0, t - vy1, vy1);
        if (cruzadas) {
            const double origenResta = piso(x0 - y1, paso);
            for (double t = origenResta + paso * std::floor((vx0 - vy1 - origenResta) / paso); t <= vx1 - vy0;
                 t += paso)
                lineas.emplace_back(t + vy0, vy0, t + vy1, vy1);
        }
    } else if (trama == QLatin1String("cesped")) {
        const double trazo = std::hypot(0.04, 0.08);
        familias = {{0.3, 2 * trazo * ancho / 0.09}};
        if (!cabe(2 * ((vx1 - vx0) / 0.3 + 2) * ((vy1 - vy0) / 0.3 + 2)))
            return false;
        const double inicioY = piso(y0, 0.3);
        const double desdeY = inicioY + 0.3 * std::max(0.0, std::floor((vy0 - inicioY) / 0.3));
        // Tufts hang up to 0.08 above their row, so the row just below the view still shows.
        for (double y = desdeY; y <= std::min(y1, vy1 + 0.08); y += 0.3) {
            const long long fila = (long long)std::floor(y / 0.3 + 0.5);
            const double desfase = piso(x0, 0.3) + double(((fila % 2) + 2) % 2) * 0.15;
            const double desde = desfase + 0.3 * std::max(0.0, std::floor((vx0 - 0.04 - desfase) / 0.3));
            for (double x = desde; x <= std::min(x1, vx1 + 0.04); x += 0.3) {
                lineas.emplace_back(x, y, x - 0.04, y - 0.08);
                lineas.emplace_back(x, y, x + 0.04, y - 0.08);
            }
        }
    }
    return int(lineas.size()) <= PintorTrama::segmentosMaximos;
}

} // namespace

void PintorTrama::dibujar(QPainter& pintor, const QPainterPath& contorno, const QString& trama, const QColor& color,
                        double m)
{
    if (trama.isEmpty() || trama == QLatin1String("ninguna"))
        return;
    const QRectF caja = contorno.boundingRect();
    pintor.save();
    pintor.setClipPath(contorno, Qt::IntersectClip);
    pintor.setOpacity(opacidadTrama);
    const double ancho = 0.13 * m;

    if (trama == QLatin1String("concreto")) {
        const double area = caja.width() * caja.height();
        const int cuantos = int(std::min<double>(puntosMaximosConcreto, std::floor(area * 60 + 0.5)));
        const double lado = 0.25 * m;
        Semilla semilla;
        std::vector<QRectF> puntos;
        puntos.reserve(size_t(std::max(cuantos, 0)));
        for (int i = 0; i < cuantos; ++i) {
            const double x = caja.left() + semilla.siguiente() * caja.width();
            const double y = caja.top() + semilla.siguiente() * caja.height();
            puntos.emplace_back(x, y, lado, lado);
        }
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(color);
        pintor.drawRects(puntos.data(), int(puntos.size()));
        pintor.restore();
        return;
    }

    const QRectF zona = zonaVisible(pintor, caja);
    if (zona.isEmpty()) {
        pintor.restore();
        return;
    }
    std::vector<QLineF> lineas;
    std::vector<Familia> familias;
    const bool enLineas = generar(trama, caja, zona, ancho, lineas, familias);
    const double pixeles = pixelesPorUnidad(pintor);
    const bool demasiadoFina = std::any_of(familias.begin(), familias.end(),
                                           [&](const Familia& f) { return f.paso * pixeles < 2; });
    if (!enLineas || demasiadoFina) {
        // Lines this close read as a tone anyway; one fill of the same coverage costs nothing.
        double libre = 1;
        for (const Familia& f : familias)
            libre *= 1 - std::clamp(f.cobertura, 0.0, 1.0);
        QColor tono = color;
        tono.setAlphaF(float(color.alphaF() * (1 - libre)));
        pintor.fillRect(zona, tono);
    } else if (!lineas.empty()) {
        QPen pluma(color, ancho, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pintor.setPen(pluma);
        pintor.setBrush(Qt::NoBrush);
        pintor.drawLines(lineas.data(), int(lineas.size()));
    }
    pintor.restore();
}

} // namespace vellisca
