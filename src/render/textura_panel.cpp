/*
 * Generates the 256 × 256 tiles that repeat without a seam for panel textures, and the brushes
 * that paint with them. Material tiles combine layered value noise with optional weave, grain,
 * fibres and pores in opaque colour. Pattern tiles draw dots, hatching or a grid in one ink on
 * transparency. Every random value comes from Mulberry32 with fixed seeds, so a given kind and
 * colour always yields the same pixels. textureTile caches tiles by kind and colour under a mutex,
 * and texturePattern scales a tile into a brush.
 */
#include "render/textura_panel.h"

#include "models/panel.h"

#include <QHash>

#include <array>
#include <cmath>
#include <mutex>
#include <numbers>
#include <vector>

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace {

constexpr int S = ladoTextura;

// One noise layer: lattice cells per side of the tile and the layer's weight in the average.
struct Capa {
    int celdas;
    double peso;
};

// A material's base RGB, its noise layers and seed, the colour swing of the noise, and counts for
// fibres and pores; oscurecerFibra is how much each fibre step darkens. A brace list that stops
// early leaves the last three at zero.
struct Material {
    std::array<int, 3> base;
    std::vector<Capa> capas;
    quint32 semilla;
    double amplitud;
    int fibras = 0;
    int oscurecerFibra = 0;
    int poros = 0;
};

// Value noise over a lattice of `celdas` × `celdas` that wraps at the edges, so the tile repeats without a seam.
std::vector<double> ruido(int celdas, quint32 semilla)
{
    Mulberry32 azar(semilla);
    std::vector<double> red(std::size_t(celdas) * celdas);
    for (double& v : red)
        v = azar.siguiente();
    std::vector<double> valores(std::size_t(S) * S);
    // Smoothstep, so the interpolation eases in and out at lattice points.
    const auto suave = [](double t) { return t * t * (3 - 2 * t); };
    for (int y = 0; y < S; ++y) {
        const double fy = double(y) / S * celdas;
        // The modulo wraps the last cell back to the first: with 4 cells, y = 250 gives fy =
        // 3.906, j0 = 3 and j1 = 0, so the bottom row blends into the top.
        const int j0 = int(std::floor(fy)) % celdas, j1 = (j0 + 1) % celdas;
        const double ty = suave(fy - std::floor(fy));
        for (int x = 0; x < S; ++x) {
            const double fx = double(x) / S * celdas;
            const int i0 = int(std::floor(fx)) % celdas, i1 = (i0 + 1) % celdas;
            const double tx = suave(fx - std::floor(fx));
            const double arriba = red[j0 * celdas + i0] + (red[j0 * celdas + i1] - red[j0 * celdas + i0]) * tx;
            const double abajo = red[j1 * celdas + i0] + (red[j1 * celdas + i1] - red[j1 * celdas + i0]) * tx;
            valores[std::size_t(y) * S + x] = arriba + (abajo - arriba) * ty;
        }
    }
    return valores;
}

std::vector<double> ruidoEnCapas(const std::vector<Capa>& capas, quint32 semilla)
{
    std::vector<double> suma(std::size_t(S) * S, 0.0);
    double pesos = 0;
    for (std::size_t i = 0; i < capas.size(); ++i) {
        // Each layer's seed is offset by 101 × its index so that layers differ.
        const std::vector<double> capa = ruido(capas[i].celdas, semilla + 101 * quint32(i));
        for (std::size_t k = 0; k < suma.size(); ++k)
            suma[k] += capa[k] * capas[i].peso;
        pesos += capas[i].peso;
    }
    // Dividing by the total weight keeps the sum a weighted average of values in [0, 1).
    for (double& v : suma)
        v /= pesos;
    return suma;
}

std::optional<Material> material(const QString& tipo)
{
    if (tipo == QLatin1String("concreto"))
        return Material{{168, 166, 160}, {{4, 4}, {16, 2}, {64, 1}}, 11, 48, 0, 0, 160};
    if (tipo == QLatin1String("papel"))
        return Material{{244, 240, 231}, {{8, 1}, {64, 2}}, 23, 22, 50, 14, 0};
    if (tipo == QLatin1String("kraft"))
        return Material{{184, 145, 101}, {{16, 2}, {128, 1}}, 37, 34, 90, 26, 0};
    if (tipo == QLatin1String("grano"))
        return Material{{128, 128, 128}, {{128, 1}}, 41, 110};
    if (tipo == QLatin1String("lino"))
        return Material{{222, 214, 196}, {{128, 1}}, 41, 18};
    return std::nullopt;
}

// Rounds to nearest and clamps, e.g. 255.6 gives 255 and -3 gives 0.
uchar byte(double v)
{
    return uchar(std::clamp(std::floor(v + 0.5), 0.0, 255.0));
}

// Only the RGB channels darken, floored at 0; alpha is left alone.
void oscurecer(uchar* p, int cantidad)
{
    for (int c = 0; c < 3; ++c)
        p[c] = uchar(std::max(0, p[c] - cantidad));
}

QImage teselaMaterial(const QString& tipo, const Material& m, const std::optional<QColor>& color)
{
    QImage tesela(S, S, QImage::Format_RGBA8888);
    if (tesela.isNull())
        return tesela;
    // A given colour replaces the material's base tone, and the noise varies around that colour.
    const std::array<int, 3> base = color ? std::array<int, 3>{color->red(), color->green(), color->blue()} : m.base;
    const std::vector<double> campo = ruidoEnCapas(m.capas, m.semilla);
    const bool lino = tipo == QLatin1String("lino");
    const bool grano = tipo == QLatin1String("grano");
    // One generator with its own fixed seed feeds grain, fibres and pores in that order, so adding
    // or removing draws in one step shifts every later one.
    Mulberry32 azar(7919);
    for (int y = 0; y < S; ++y) {
        uchar* fila = tesela.scanLine(y);
        for (int x = 0; x < S; ++x) {
            // Centring on 0.5 makes the noise swing both ways: an amplitude of 48 moves each
            // channel by up to about ±24.
            double f = (campo[std::size_t(y) * S + x] - 0.5) * m.amplitud;
            if (lino)
                f += (std::sin(double(x) / S * 64 * std::numbers::pi) + std::sin(double(y) / S * 64 * std::numbers::pi)) * 9;
            if (grano)
                f += (azar.siguiente() - 0.5) * 40;
            for (int c = 0; c < 3; ++c)
                fila[4 * x + c] = byte(base[c] + f);
            fila[4 * x + 3] = 255;
        }
    }
    // Wraps any coordinate into the tile, negatives included (x = -1 lands on column 255), so
    // fibres and pores crossing an edge continue on the opposite side.
    const auto pixel = [&](int x, int y) {
        return tesela.scanLine(((y % S) + S) % S) + 4 * (((x % S) + S) % S);
    };
    for (int i = 0; i < m.fibras; ++i) {
        double x = azar.siguiente() * S;
        double y = azar.siguiente() * S;
        const double angulo = azar.siguiente() * std::numbers::pi;
        // A fibre is a straight walk of 8 to 38 one-pixel steps at an angle in [0, π), darkening
        // each pixel it lands on.
        const int pasos = 8 + int(std::floor(azar.siguiente() * 31));
        for (int k = 0; k < pasos; ++k) {
            x += std::cos(angulo);
            y += std::sin(angulo);
            oscurecer(pixel(int(std::floor(x)), int(std::floor(y))), m.oscurecerFibra);
        }
    }
    for (int i = 0; i < m.poros; ++i) {
        const int cx = int(std::floor(azar.siguiente() * S));
        const int cy = int(std::floor(azar.siguiente() * S));
        // About 85% of pores have radius 1 and the rest radius 2; the disc test dx² + dy² ≤ r²
        // keeps 5 or 13 pixels.
        const int radio = azar.siguiente() < 0.85 ? 1 : 2;
        for (int dy = -radio; dy <= radio; ++dy)
            for (int dx = -radio; dx <= radio; ++dx)
                if (dx * dx + dy * dy <= radio * radio)
                    oscurecer(pixel(cx + dx, cy + dy), 60);
    }
    return tesela;
}

QImage teselaTrama(const QString& tipo, const std::optional<QColor>& color)
{
    QImage tesela(S, S, QImage::Format_RGBA8888);
    if (tesela.isNull())
        return tesela;
    const QColor tinta = color.value_or(QColor(17, 17, 17));
    // The pattern repeats every 32 px, so it tiles evenly inside 256.
    const int e = S / 8;
    for (int y = 0; y < S; ++y) {
        uchar* fila = tesela.scanLine(y);
        for (int x = 0; x < S; ++x) {
            double alfa = 0;
            if (tipo == QLatin1String("puntos"))
                alfa = std::clamp(0.18 * e - std::hypot(x % e - e / 2.0, y % e - e / 2.0) + 0.5, 0.0, 1.0);
            else if (tipo == QLatin1String("rayado"))
                alfa = (x + y) % e < S / 64 ? 1 : 0;
            else
                alfa = x % e < 1 || y % e < 1 ? 1 : 0;
            fila[4 * x] = uchar(tinta.red());
            fila[4 * x + 1] = uchar(tinta.green());
            fila[4 * x + 2] = uchar(tinta.blue());
            fila[4 * x + 3] = byte(alfa * 255);
        }
    }
    return tesela;
}

} // namespace

double Mulberry32::siguiente()
{
    // One mulberry32 step; dividing the 32-bit result by 2^32 maps it into [0, 1).
    estado_ += 0x6D2B79F5u;
    quint32 t = estado_;
    t = (t ^ (t >> 15)) * (t | 1u);
    t ^= t + (t ^ (t >> 7)) * (t | 61u);
    return double(t ^ (t >> 14)) / 4294967296.0;
}

QImage textureTile(const QString& tipo, const std::optional<QColor>& color)
{
    static std::mutex cerrojo;
    static QHash<QString, QImage> teselas;
    // The key is the kind and the colour as #rrggbb, or "-" when no colour is given; alpha is not
    // part of the key.
    const QString clave = tipo + u'|' + (color ? color->name(QColor::HexRgb) : QStringLiteral("-"));
    {
        std::lock_guard bloqueo(cerrojo);
        // The lock is released before generating, so two threads can build the same tile at once;
        // the later insert simply replaces the earlier one.
        if (const auto it = teselas.constFind(clave); it != teselas.constEnd())
            return *it;
    }
    QImage tesela;
    if (const auto m = material(tipo))
        tesela = teselaMaterial(tipo, *m, color);
    else if (tipo == QLatin1String("puntos") || tipo == QLatin1String("rayado") || tipo == QLatin1String("cuadricula"))
        tesela = teselaTrama(tipo, color);
    // A null tile, from an unknown kind or a failed allocation, is returned without being cached.
    if (tesela.isNull())
        return tesela;
    std::lock_guard bloqueo(cerrojo);
    // At 40 entries the whole cache is dropped before the new tile goes in.
    if (teselas.size() >= 40)
        teselas.clear();
    teselas.insert(clave, tesela);
    return tesela;
}

QBrush texturePattern(const QImage& tile, const Json& textura)
{
    QBrush pincel(tile);
    // With the default escala of 40 the scale is 40 / 256 = 0.15625, so one 256 px tile spans 40
    // units.
    const double escala = textura.value("escala", 40.0) / ladoTextura;
    pincel.setTransform(QTransform::fromScale(escala, escala));
    return pincel;
}

} // namespace vellisca
