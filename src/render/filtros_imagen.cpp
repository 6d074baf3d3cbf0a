#include "render/filtros_imagen.h"

#include "models/panel.h"
#include "render/en_paralelo.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace {

constexpr float lumaR = 0.299f, lumaG = 0.587f, lumaB = 0.114f;
constexpr qsizetype pixelesPorHilo = 1 << 16;

double valor(const Json& objeto, const char* clave, double porDefecto)
{
    const auto it = objeto.find(clave);
    return it != objeto.end() && it->is_number() ? it->get<double>() : porDefecto;
}

void aRgba8888(QImage& imagen)
{
    if (imagen.format() != QImage::Format_RGBA8888)
        imagen.convertTo(QImage::Format_RGBA8888);
}

[[gnu::always_inline]] inline int byte(float x)
{
    return int(std::min(std::max(x, 0.0f), 255.0f) + 0.5f);
}

template <bool bgra, bool dos>
[[gnu::always_inline]] inline void bucle(const quint32* origen, quint32* destino, qsizetype n, const MatrizColor& a,
                                         const MatrizColor& b)
{
    // Coefficients in locals: read through a reference, the compiler must assume every store to the pixels may
    // change them, and then it neither keeps them in registers nor vectorises.
    const float a00 = a.m[0][0], a01 = a.m[0][1], a02 = a.m[0][2], a10 = a.m[1][0], a11 = a.m[1][1],
                a12 = a.m[1][2], a20 = a.m[2][0], a21 = a.m[2][1], a22 = a.m[2][2], ao0 = a.o[0], ao1 = a.o[1],
                ao2 = a.o[2];
    const float b00 = b.m[0][0], b01 = b.m[0][1], b02 = b.m[0][2], b10 = b.m[1][0], b11 = b.m[1][1],
                b12 = b.m[1][2], b20 = b.m[2][0], b21 = b.m[2][1], b22 = b.m[2][2], bo0 = b.o[0], bo1 = b.o[1],
                bo2 = b.o[2];
    for (qsizetype i = 0; i < n; ++i) {
        const quint32 p = origen[i];
        const float r = float(int(bgra ? (p >> 16) & 255u : p & 255u));
        const float g = float(int((p >> 8) & 255u));
        const float z = float(int(bgra ? p & 255u : (p >> 16) & 255u));
        int r1 = byte(a00 * r + a01 * g + a02 * z + ao0);
        int g1 = byte(a10 * r + a11 * g + a12 * z + ao1);
        int z1 = byte(a20 * r + a21 * g + a22 * z + ao2);
        if constexpr (dos) {
            const float r2 = float(r1), g2 = float(g1), z2 = float(z1);
            r1 = byte(b00 * r2 + b01 * g2 + b02 * z2 + bo0);
            g1 = byte(b10 * r2 + b11 * g2 + b12 * z2 + bo1);
            z1 = byte(b20 * r2 + b21 * g2 + b22 * z2 + bo2);
        }
        destino[i] = quint32(r1) | quint32(g1) << 8 | quint32(z1) << 16 | (p & 0xff000000u);
    }
}

// Compiled twice, for the wide vector unit and for any x86-64; the loader picks the one the processor runs.
[[gnu::target_clones("avx2", "default")]] void tramo(const quint32* origen, quint32* destino, qsizetype n, bool bgra,
                                                     const MatrizColor& a, const MatrizColor* b)
{
    if (bgra)
        b ? bucle<true, true>(origen, destino, n, a, *b) : bucle<true, false>(origen, destino, n, a, a);
    else
        b ? bucle<false, true>(origen, destino, n, a, *b) : bucle<false, false>(origen, destino, n, a, a);
}

// The four channels of one pixel as one vector register.
typedef float Canales __attribute__((vector_size(16)));

// One running box average along a line of `n` premultiplied pixels (four floats each), edges repeated.
[[gnu::target_clones("avx2", "default")]] void pasada(const float* entrada, float* salida, int n, int radio)
{
    const auto en = [&](int i) {
        Canales v;
        __builtin_memcpy(&v, entrada + 4 * qsizetype(i), sizeof v);
        return v;
    };
    const float inverso = 1.0f / float(2 * radio + 1);
    Canales suma = {0, 0, 0, 0};
    for (int i = -radio; i <= radio; ++i)
        suma += en(std::clamp(i, 0, n - 1));
    for (int i = 0; i < n; ++i) {
        const Canales media = suma * inverso;
        __builtin_memcpy(salida + 4 * qsizetype(i), &media, sizeof media);
        suma += en(std::min(i + radio + 1, n - 1)) - en(std::max(i - radio, 0));
    }
}

typedef int Enteros __attribute__((vector_size(16)));

// A row of straight-alpha bytes to premultiplied floats, and back (clamped and rounded).
[[gnu::target_clones("avx2", "default")]] void aPremultiplicado(const uchar* fila, float* f, int ancho)
{
    for (int x = 0; x < ancho; ++x) {
        const uchar* p = fila + 4 * x;
        const Canales v = {float(p[0]), float(p[1]), float(p[2]), float(p[3])};
        const float a = v[3] * (1.0f / 255.0f);
        const Canales m = {a, a, a, 1.0f};
        const Canales r = v * m;
        __builtin_memcpy(f + 4 * qsizetype(x), &r, sizeof r);
    }
}

[[gnu::target_clones("avx2", "default")]] void aBytesRectos(const float* f, uchar* fila, int ancho)
{
    const Canales cero = {0, 0, 0, 0}, tope = {255, 255, 255, 255}, medio = {0.5f, 0.5f, 0.5f, 0.5f};
    for (int x = 0; x < ancho; ++x) {
        Canales v;
        __builtin_memcpy(&v, f + 4 * qsizetype(x), sizeof v);
        const float s = v[3] > 0 ? 255.0f / v[3] : 0.0f;
        const Canales m = {s, s, s, 1.0f};
        v *= m;
        v = v < cero ? cero : v;
        v = v > tope ? tope : v;
        const Enteros e = __builtin_convertvector(v + medio, Enteros);
        uchar* p = fila + 4 * x;
        p[0] = uchar(e[0]);
        p[1] = uchar(e[1]);
        p[2] = uchar(e[2]);
        p[3] = uchar(e[3]);
    }
}

// Three passes along a line, ending in `a`.
void tresPasadas(float* a, float* b, int n, int radio)
{
    pasada(a, b, n, radio);
    pasada(b, a, n, radio);
    pasada(a, b, n, radio);
    std::copy(b, b + 4 * qsizetype(n), a);
}

// One running box average down the columns of a band of rows: output rows [desde, hasta) from the input rows
// starting at `inicioEntrada`, rows beyond the picture read as its first or last row. Whole rows at a time, so
// the memory is read in order and the loop vectorises.
[[gnu::target_clones("avx2", "default")]] void pasadaVertical(const float* entrada, int inicioEntrada, float* salida, int desde, int hasta, int radio, int alto,
                    qsizetype largo, float* suma)
{
    const auto fila = [&](int y) { return entrada + qsizetype(std::clamp(y, 0, alto - 1) - inicioEntrada) * largo; };
    const float inverso = 1.0f / float(2 * radio + 1);
    std::fill(suma, suma + largo, 0.0f);
    for (int d = -radio; d <= radio; ++d) {
        const float* f = fila(desde + d);
        for (qsizetype i = 0; i < largo; ++i)
            suma[i] += f[i];
    }
    for (int y = desde; y < hasta; ++y) {
        float* s = salida + qsizetype(y - desde) * largo;
        for (qsizetype i = 0; i < largo; ++i)
            s[i] = suma[i] * inverso;
        // The band holds just the rows its last output needs: the window moves on only while there is a next row.
        if (y + 1 == hasta)
            break;
        const float* entra = fila(y + radio + 1);
        const float* sale = fila(y - radio);
        for (qsizetype i = 0; i < largo; ++i)
            suma[i] += entra[i] - sale[i];
    }
}

// Working memory for the blur, kept between calls: fresh pages cost more to touch than the blur itself. Only
// modest buffers are kept, so a huge blur does not hold its memory afterwards.
class Borradores {
public:
    std::vector<float> tomar()
    {
        std::lock_guard bloqueo(cerrojo_);
        if (libres_.empty())
            return {};
        std::vector<float> v = std::move(libres_.back());
        libres_.pop_back();
        return v;
    }
    void devolver(std::vector<float>&& v)
    {
        std::lock_guard bloqueo(cerrojo_);
        if (v.capacity() * sizeof(float) <= (16u << 20) && libres_.size() < 8)
            libres_.push_back(std::move(v));
    }

private:
    std::mutex cerrojo_;
    std::vector<std::vector<float>> libres_;
};

Borradores& borradores()
{
    static Borradores b;
    return b;
}

} // namespace

MatrizColor matrizFiltros(const Json& filtros)
{
    const float b = float(valor(filtros, "brillo", 100) / 100);
    const float c = float(valor(filtros, "contraste", 100) / 100);
    const float s = float(valor(filtros, "saturacion", 100) / 100);
    const float g = float(std::min(1.0, valor(filtros, "grises", 0) / 100));
    // v' = a·v + k after brightness and contrast; saturation then greyscale leave L' + s(1 − g)(v' − L').
    const float a = b * c;
    const float k = 127.5f * (1 - c);
    const float mezcla = s * (1 - g);
    const float pesos[3] = {lumaR, lumaG, lumaB};
    MatrizColor m;
    for (int fila = 0; fila < 3; ++fila) {
        for (int col = 0; col < 3; ++col)
            m.m[fila][col] = a * ((1 - mezcla) * pesos[col] + (fila == col ? mezcla : 0));
        m.o[fila] = k;
    }
    return m;
}

MatrizColor matrizTinte(const Json& tinte)
{
    const QColor uno = colorPanel(tinte.value("color", Json()), QColor(0xfa, 0xd0, 0x2c));
    const QColor dos = colorPanel(tinte.value("color2", Json()), QColor(0x11, 0x11, 0x11));
    const float k = float(std::clamp(valor(tinte, "intensidad", 1), 0.0, 1.0));
    const std::string modo = tinte.value("modo", std::string("color"));
    const float c1[3] = {float(uno.red()), float(uno.green()), float(uno.blue())};
    const float c2[3] = {float(dos.red()), float(dos.green()), float(dos.blue())};
    const float pesos[3] = {lumaR, lumaG, lumaB};
    // result = p + (target − p)·k, with a target affine in p.
    MatrizColor m;
    for (int fila = 0; fila < 3; ++fila) {
        for (int col = 0; col < 3; ++col) {
            float objetivo = 0;
            if (modo == "multiplicar")
                objetivo = fila == col ? c1[fila] / 255 : 0;
            else if (modo == "duotono")
                objetivo = (c1[fila] - c2[fila]) / 255 * pesos[col];
            else
                objetivo = pesos[col];
            m.m[fila][col] = (fila == col ? 1 - k : 0) + k * objetivo;
        }
        float fijo = 0;
        if (modo == "duotono")
            fijo = c2[fila];
        else if (modo != "multiplicar")
            fijo = c1[fila] - (lumaR * c1[0] + lumaG * c1[1] + lumaB * c1[2]);
        m.o[fila] = k * fijo;
    }
    return m;
}

void transformarPixeles(const uchar* origen, uchar* destino, qsizetype pixeles, bool bgra, const MatrizColor& primera,
                        const MatrizColor* segunda)
{
    const auto* o = reinterpret_cast<const quint32*>(origen);
    auto* d = reinterpret_cast<quint32*>(destino);
    enParalelo(pixeles, pixelesPorHilo,
               [&](qsizetype desde, qsizetype hasta) { tramo(o + desde, d + desde, hasta - desde, bgra, primera, segunda); });
}

bool filtersActive(const Json& filtros)
{
    if (!filtros.is_object())
        return false;
    return valor(filtros, "brillo", 100) != 100 || valor(filtros, "contraste", 100) != 100 ||
           valor(filtros, "saturacion", 100) != 100 || valor(filtros, "grises", 0) > 0 ||
           valor(filtros, "desenfoque", 0) > 0;
}

void applyFilters(QImage& imagen, const Json& filtros)
{
    aRgba8888(imagen);
    transformarPixeles(imagen.constBits(), imagen.bits(), qsizetype(imagen.width()) * imagen.height(), false,
                       matrizFiltros(filtros));
}

void applyTint(QImage& imagen, const Json& tinte)
{
    aRgba8888(imagen);
    transformarPixeles(imagen.constBits(), imagen.bits(), qsizetype(imagen.width()) * imagen.height(), false,
                       matrizTinte(tinte));
}

void boxBlur(QImage& imagen, double radio)
{
    aRgba8888(imagen);
    if (imagen.bytesPerLine() == imagen.width() * 4)
        boxBlur(imagen.bits(), imagen.width(), imagen.height(), radio);
}

void boxBlur(uchar* pixeles, int ancho, int alto, double radio)
{
    const int n = int(std::floor(radio / 1.7 + 0.5));
    if (n < 1 || ancho < 1 || alto < 1)
        return;
    const qsizetype largo = qsizetype(ancho) * 4;
    const int halo = 3 * n;
    // The picture is blurred in place, in bands of output rows, each from the rows three radii around it: only a
    // band is ever held in floats, and a row is blurred across before it is blurred down, as over the whole
    // picture. A band reads rows its neighbours write, so what a share reads across its edges is copied before any
    // share starts, and a share writes a row only once its own later bands no longer read it.
    const int banda = std::clamp(int((1 << 20) / largo), 16, 64);
    const qsizetype minimo = std::max(1, (1 << 15) / ancho);
    const qsizetype partes = partesParalelas(alto, minimo);
    struct Borde {
        int desde = 0;
        std::vector<uchar> filas;
    };
    std::vector<Borde> bordes;
    for (qsizetype i = 1; i < partes; ++i) {
        const int limite = int(alto * i / partes);
        Borde borde;
        borde.desde = std::max(0, limite - halo);
        const int hasta = std::min(alto, limite + halo);
        borde.filas.assign(pixeles + qsizetype(borde.desde) * largo, pixeles + qsizetype(hasta) * largo);
        bordes.push_back(std::move(borde));
    }
    enParalelo(alto, minimo, [&](qsizetype primera, qsizetype ultima) {
        const auto entrada = [&](int y) -> const uchar* {
            if (y >= primera && y < ultima)
                return pixeles + qsizetype(y) * largo;
            for (const Borde& borde : bordes) {
                const int filas = int(borde.filas.size() / largo);
                if (y >= borde.desde && y < borde.desde + filas)
                    return borde.filas.data() + qsizetype(y - borde.desde) * largo;
            }
            return pixeles + qsizetype(y) * largo; // not reached: every row a share reads is its own or copied
        };
        std::vector<float> a = borradores().tomar(), b = borradores().tomar(), linea = borradores().tomar();
        a.resize(qsizetype(banda + 6 * n) * largo);
        b.resize(qsizetype(banda + 4 * n) * largo);
        linea.resize(2 * largo);
        float* suma = linea.data();
        float* otra = linea.data() + largo;
        // Finished rows waiting until no later band of this share reads them.
        std::vector<uchar> pendientes;
        int pendienteDesde = int(primera);
        const auto escribirHasta = [&](int y) {
            const int filas = std::max(0, y - pendienteDesde);
            if (filas == 0)
                return;
            std::copy(pendientes.begin(), pendientes.begin() + qsizetype(filas) * largo,
                      pixeles + qsizetype(pendienteDesde) * largo);
            pendientes.erase(pendientes.begin(), pendientes.begin() + qsizetype(filas) * largo);
            pendienteDesde = y;
        };
        for (int y0 = int(primera); y0 < int(ultima); y0 += banda) {
            const int y1 = std::min(y0 + banda, int(ultima));
            const int hDesde = std::max(0, y0 - halo), hHasta = std::min(alto, y1 + halo);
            for (int y = hDesde; y < hHasta; ++y) {
                float* f = a.data() + qsizetype(y - hDesde) * largo;
                aPremultiplicado(entrada(y), f, ancho);
                tresPasadas(f, otra, ancho, n);
            }
            const int p1Desde = std::max(0, y0 - 2 * n), p1Hasta = std::min(alto, y1 + 2 * n);
            pasadaVertical(a.data(), hDesde, b.data(), p1Desde, p1Hasta, n, alto, largo, suma);
            const int p2Desde = std::max(0, y0 - n), p2Hasta = std::min(alto, y1 + n);
            pasadaVertical(b.data(), p1Desde, a.data(), p2Desde, p2Hasta, n, alto, largo, suma);
            pasadaVertical(a.data(), p2Desde, b.data(), y0, y1, n, alto, largo, suma);
            const qsizetype antes = qsizetype(pendientes.size());
            pendientes.resize(antes + qsizetype(y1 - y0) * largo);
            for (int y = y0; y < y1; ++y)
                aBytesRectos(b.data() + qsizetype(y - y0) * largo, pendientes.data() + antes + qsizetype(y - y0) * largo,
                             ancho);
            escribirHasta(std::max(pendienteDesde, y1 - halo));
        }
        escribirHasta(int(ultima));
        borradores().devolver(std::move(a));
        borradores().devolver(std::move(b));
        borradores().devolver(std::move(linea));
    });
}

} // namespace vellisca
