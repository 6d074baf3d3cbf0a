#include "render/filtros_imagen.h"

#include "models/panel.h"
#include "render/en_paralelo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <immintrin.h>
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

// The blur runs its running sums across this many rows at once, one pixel of each row side by side in a block: the
// rows' sums are independent, so the processor overlaps them instead of waiting on one chain of additions.
constexpr int filasJuntas = 4;
// Sixteen floats: one pixel of `filasJuntas` rows, or four pixels of one row. Byte-aligned, so that any float of a
// buffer may start one.
typedef float Bloque __attribute__((vector_size(64), aligned(4)));
static_assert(sizeof(Bloque) == filasJuntas * 4 * sizeof(float));
constexpr int flotantesBloque = 16;

// Sum over the window [centro − radio, centro + radio] of `muestra(i)`, the index clamped to [0, limite): the
// repeated edge samples are counted rather than added one by one, so a window far wider than the line costs no more
// than the line.
template <typename Muestra>
[[gnu::always_inline]] inline void sumaVentana(Bloque& suma, int centro, int radio, int limite, Muestra&& muestra)
{
    const int desde = std::max(0, centro - radio), hasta = std::min(limite - 1, centro + radio);
    suma = Bloque{};
    for (int i = desde; i <= hasta; ++i)
        suma += muestra(i);
    if (centro < radio)
        suma += muestra(0) * float(radio - centro);
    if (centro + radio > limite - 1)
        suma += muestra(limite - 1) * float(centro + radio - (limite - 1));
}

// One running box average across `filasJuntas` interleaved rows: output columns [desde, hasta) from the input
// columns starting at `inicio`, which must hold every clamped column the windows reach.
[[gnu::target_clones("avx512f", "avx2", "default")]] void pasadaHorizontal(const Bloque* entrada, int inicio,
                                                                          Bloque* salida, int desde, int hasta,
                                                                          int radio, int ancho)
{
    const auto en = [&](int x) -> const Bloque& { return entrada[x - inicio]; };
    const float inverso = 1.0f / float(2 * radio + 1);
    Bloque suma;
    sumaVentana(suma, desde, radio, ancho, en);
    salida[0] = suma * inverso;
    const auto paso = [&](int x) {
        suma += en(std::min(x + radio, ancho - 1)) - en(std::max(x - radio - 1, 0));
        salida[x - desde] = suma * inverso;
    };
    // Edge columns clamp what they read; in between, the window slides without any test.
    const int libreDesde = std::clamp(radio + 1, desde + 1, hasta), libreHasta = std::max(libreDesde, std::min(hasta, ancho - radio));
    int x = desde + 1;
    for (; x < libreDesde; ++x)
        paso(x);
    if (x < libreHasta) {
        const Bloque* entra = &en(x + radio);
        const Bloque* sale = &en(x - radio - 1);
        Bloque* fuera = salida + (x - desde);
        for (int i = 0, cuantas = libreHasta - x; i < cuantas; ++i) {
            suma += entra[i] - sale[i];
            fuera[i] = suma * inverso;
        }
        x = libreHasta;
    }
    for (; x < hasta; ++x)
        paso(x);
}

// The conversions between bytes and floats are written with the vector unit's own operations: the compiler turns
// the portable forms into one lane at a time. Plain loops remain for processors without it.
bool conAvx2()
{
    // Asked on first use: a static initialiser could run before the processor's features are read.
    static const bool si = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    }();
    return si;
}

// Straight-alpha bytes of `filasJuntas` rows to premultiplied floats interleaved pixel by pixel.
[[gnu::target("avx2,fma")]] void aPremultiplicadoAvx2(const uchar* const* filas, Bloque* salida, int columnas)
{
    static_assert(filasJuntas == 4);
    const __m256 escala = _mm256_setr_ps(1 / 255.0f, 1 / 255.0f, 1 / 255.0f, 0, 1 / 255.0f, 1 / 255.0f, 1 / 255.0f, 0);
    const __m256 uno = _mm256_setr_ps(0, 0, 0, 1, 0, 0, 0, 1);
    for (int x = 0; x < columnas; ++x) {
        int w[4];
        for (int k = 0; k < 4; ++k)
            std::memcpy(&w[k], filas[k] + 4 * qsizetype(x), 4);
        const __m128i q = _mm_setr_epi32(w[0], w[1], w[2], w[3]);
        auto* destino = reinterpret_cast<float*>(salida + x);
        for (int mitad = 0; mitad < 2; ++mitad) {
            const __m256 v = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(mitad ? _mm_srli_si128(q, 8) : q));
            const __m256 m = _mm256_fmadd_ps(_mm256_permute_ps(v, 0xff), escala, uno);
            _mm256_storeu_ps(destino + 8 * mitad, _mm256_mul_ps(v, m));
        }
    }
}

void aPremultiplicado(const uchar* const* filas, Bloque* salida, int columnas)
{
    if (conAvx2()) {
        aPremultiplicadoAvx2(filas, salida, columnas);
        return;
    }
    for (int x = 0; x < columnas; ++x)
        for (int k = 0; k < filasJuntas; ++k) {
            const uchar* p = filas[k] + 4 * qsizetype(x);
            const float a = float(p[3]) * (1.0f / 255.0f);
            float* f = reinterpret_cast<float*>(salida + x) + 4 * k;
            f[0] = float(p[0]) * a;
            f[1] = float(p[1]) * a;
            f[2] = float(p[2]) * a;
            f[3] = float(p[3]);
        }
}

// Pixel by pixel from interleaved rows into one row each, zeros after the last pixel up to `flotantes`.
void separarFilas(const Bloque* juntas, int columnas, qsizetype flotantes, float* const* filas, int cuantas)
{
    for (int x = 0; x < columnas; ++x)
        for (int k = 0; k < cuantas; ++k)
            __builtin_memcpy(filas[k] + 4 * qsizetype(x), reinterpret_cast<const float*>(juntas + x) + 4 * k,
                             4 * sizeof(float));
    for (int k = 0; k < cuantas; ++k)
        std::fill(filas[k] + 4 * qsizetype(columnas), filas[k] + flotantes, 0.0f);
}

// Premultiplied floats back to straight-alpha bytes, clamped and rounded.
// Two pixels: the colours divided by their alpha, all four channels clamped and rounded, as whole numbers.
[[gnu::target("avx2,fma"), gnu::always_inline]] inline __m256i recto(__m256 v)
{
    const __m256 cero = _mm256_setzero_ps(), tope = _mm256_set1_ps(255);
    const __m256 a = _mm256_permute_ps(v, 0xff);
    const __m256 s = _mm256_and_ps(_mm256_div_ps(tope, a), _mm256_cmp_ps(a, cero, _CMP_GT_OQ));
    v = _mm256_mul_ps(v, _mm256_blend_ps(s, _mm256_set1_ps(1), 0x88));
    v = _mm256_min_ps(_mm256_max_ps(v, cero), tope);
    return _mm256_cvttps_epi32(_mm256_add_ps(v, _mm256_set1_ps(0.5f)));
}

// The same for two pixels whose colours are multiplied by `s` (255 / alpha, or 0 for no alpha).
[[gnu::target("avx2,fma"), gnu::always_inline]] inline __m256i recto(__m256 v, __m256 s)
{
    const __m256 cero = _mm256_setzero_ps(), tope = _mm256_set1_ps(255);
    v = _mm256_mul_ps(v, _mm256_blend_ps(s, _mm256_set1_ps(1), 0x88));
    v = _mm256_min_ps(_mm256_max_ps(v, cero), tope);
    return _mm256_cvttps_epi32(_mm256_add_ps(v, _mm256_set1_ps(0.5f)));
}

[[gnu::target("avx2,fma")]] void aBytesRectosAvx2(const float* f, uchar* fila, int ancho)
{
    const __m256i orden = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const __m256 cero = _mm256_setzero_ps(), tope = _mm256_set1_ps(255);
    int x = 0;
    // Eight pixels share one division: their alphas gathered in one register, the quotients spread back.
    for (; x + 8 <= ancho; x += 8) {
        const float* p = f + 4 * qsizetype(x);
        const __m256 v0 = _mm256_loadu_ps(p), v1 = _mm256_loadu_ps(p + 8), v2 = _mm256_loadu_ps(p + 16),
                     v3 = _mm256_loadu_ps(p + 24);
        const __m256 a = _mm256_shuffle_ps(_mm256_shuffle_ps(v0, v1, 0xff), _mm256_shuffle_ps(v2, v3, 0xff), 0x88);
        const __m256 s = _mm256_and_ps(_mm256_div_ps(tope, a), _mm256_cmp_ps(a, cero, _CMP_GT_OQ));
        const __m256i c0 = recto(v0, _mm256_permute_ps(s, 0x00)), c1 = recto(v1, _mm256_permute_ps(s, 0x55)),
                      c2 = recto(v2, _mm256_permute_ps(s, 0xaa)), c3 = recto(v3, _mm256_permute_ps(s, 0xff));
        const __m256i b01 = _mm256_permutevar8x32_epi32(
            _mm256_packus_epi16(_mm256_packus_epi32(c0, c1), _mm256_packus_epi32(c0, c1)), orden);
        const __m256i b23 = _mm256_permutevar8x32_epi32(
            _mm256_packus_epi16(_mm256_packus_epi32(c2, c3), _mm256_packus_epi32(c2, c3)), orden);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(fila + 4 * qsizetype(x)), _mm256_castsi256_si128(b01));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(fila + 4 * qsizetype(x) + 16), _mm256_castsi256_si128(b23));
    }
    for (; x + 4 <= ancho; x += 4) {
        const __m256i a = recto(_mm256_loadu_ps(f + 4 * qsizetype(x)));
        const __m256i b = recto(_mm256_loadu_ps(f + 4 * qsizetype(x) + 8));
        const __m256i cortos = _mm256_packus_epi32(a, b);
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(cortos, cortos), orden);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(fila + 4 * qsizetype(x)), _mm256_castsi256_si128(bytes));
    }
    for (; x < ancho; ++x) {
        alignas(32) int e[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(e), recto(_mm256_castps128_ps256(_mm_loadu_ps(f + 4 * qsizetype(x)))));
        for (int c = 0; c < 4; ++c)
            fila[4 * qsizetype(x) + c] = uchar(e[c]);
    }
}

void aBytesRectos(const float* f, uchar* fila, int ancho)
{
    if (conAvx2()) {
        aBytesRectosAvx2(f, fila, ancho);
        return;
    }
    for (int x = 0; x < ancho; ++x) {
        const float* v = f + 4 * qsizetype(x);
        const float s = v[3] > 0 ? 255.0f / v[3] : 0.0f;
        for (int c = 0; c < 4; ++c)
            fila[4 * qsizetype(x) + c] = uchar(int(std::clamp(c == 3 ? v[3] : v[c] * s, 0.0f, 255.0f) + 0.5f));
    }
}

// The vertical running sums work on whole rows of a strip, `bloques` blocks long.
[[gnu::target_clones("avx512f", "avx2", "default")]] void avanzarSuma(Bloque* suma, const Bloque* entra,
                                                                     const Bloque* sale, Bloque* salida,
                                                                     qsizetype bloques, float inverso)
{
    for (qsizetype i = 0; i < bloques; ++i) {
        const Bloque s = suma[i] + (entra[i] - sale[i]);
        suma[i] = s;
        salida[i] = s * inverso;
    }
}

// One row through the three vertical sums at once (`sumas` holds them `entre` blocks apart): each stage takes in the
// row the one before it has just given and lets go of its oldest.
[[gnu::target_clones("avx512f", "avx2", "default")]] void avanzarTres(Bloque* sumas, qsizetype entre,
                                                                     qsizetype bloques, const Bloque* entra,
                                                                     const Bloque* sale0, Bloque* nueva1,
                                                                     const Bloque* sale1, Bloque* nueva2,
                                                                     const Bloque* sale2, Bloque* salida,
                                                                     float inverso)
{
    Bloque* s1 = sumas;
    Bloque* s2 = sumas + entre;
    Bloque* s3 = sumas + 2 * entre;
    for (qsizetype i = 0; i < bloques; ++i) {
        const Bloque a = s1[i] + (entra[i] - sale0[i]);
        s1[i] = a;
        const Bloque p1 = a * inverso;
        nueva1[i] = p1;
        const Bloque b = s2[i] + (p1 - sale1[i]);
        s2[i] = b;
        const Bloque p2 = b * inverso;
        nueva2[i] = p2;
        const Bloque c = s3[i] + (p2 - sale2[i]);
        s3[i] = c;
        salida[i] = c * inverso;
    }
}

[[gnu::target_clones("avx512f", "avx2", "default")]] void sumarFila(Bloque* suma, const Bloque* fila, float peso,
                                                                   qsizetype bloques)
{
    for (qsizetype i = 0; i < bloques; ++i)
        suma[i] += fila[i] * peso;
}

[[gnu::target_clones("avx512f", "avx2", "default")]] void escalarFila(const Bloque* suma, Bloque* salida,
                                                                     float factor, qsizetype bloques)
{
    for (qsizetype i = 0; i < bloques; ++i)
        salida[i] = suma[i] * factor;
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

// A buffer from the kept ones, carved into pieces each starting on a cache line.
class Reparto {
public:
    explicit Reparto(qsizetype flotantes) : memoria_(borradores().tomar())
    {
        memoria_.resize(flotantes + flotantesBloque);
        libre_ = memoria_.data();
        libre_ += (flotantesBloque - (reinterpret_cast<quintptr>(libre_) / sizeof(float)) % flotantesBloque) %
                  flotantesBloque;
    }
    ~Reparto() { borradores().devolver(std::move(memoria_)); }
    Reparto(const Reparto&) = delete;
    Reparto& operator=(const Reparto&) = delete;

    // Room for `flotantes` floats, rounded up to whole blocks.
    float* tomar(qsizetype flotantes)
    {
        float* p = libre_;
        libre_ += redondear(flotantes);
        return p;
    }
    static qsizetype redondear(qsizetype flotantes)
    {
        return (flotantes + flotantesBloque - 1) / flotantesBloque * flotantesBloque;
    }

private:
    std::vector<float> memoria_;
    float* libre_ = nullptr;
};

// Rows a share of the picture reads beyond its own, copied before any share starts writing.
struct Borde {
    int desde = 0;
    int filas = 0;
    const uchar* datos = nullptr;
};

// The blur of one picture, worked in shares of rows and, within a share, in strips of columns. A strip flows down
// its rows once: each input row is premultiplied and averaged across three times, then goes through three vertical
// running sums, each keeping only the rows its window still needs in a ring; what leaves the last one is a finished
// row of the strip. A strip reads three radii of columns beyond its sides and a share three radii of rows beyond
// its ends, so the picture can be overwritten in place: the rows of neighbouring shares are read from copies, and
// the columns left of a strip, already written by the strip before it, from what that strip saved as it read them.
struct Desenfoque {
    uchar* pixeles;
    int ancho, alto, radio, tiras;
    qsizetype largo;
    std::vector<Borde> bordes;

    void parte(int primera, int ultima) const;
};

void Desenfoque::parte(int primera, int ultima) const
{
    const int n = radio;
    // The rows of each stage this share needs: the input, then after one, two and three vertical averages.
    int lo[4], hi[4];
    for (int s = 0; s < 4; ++s) {
        const qint64 margen = qint64(3 - s) * n;
        lo[s] = int(std::max<qint64>(0, primera - margen));
        hi[s] = int(std::min<qint64>(alto, ultima + margen));
    }
    const auto entrada = [&](int y) -> const uchar* {
        if (y < primera || y >= ultima)
            for (const Borde& borde : bordes)
                if (y >= borde.desde && y < borde.desde + borde.filas)
                    return borde.datos + qsizetype(y - borde.desde) * largo;
        return pixeles + qsizetype(y) * largo;
    };

    const int anchoMax = (ancho + tiras - 1) / tiras;
    const int halo = int(std::min<qint64>(qint64(3) * n, ancho));
    const int tramoMax = int(std::min<qint64>(ancho, anchoMax + qint64(2) * halo));
    const qsizetype largoTira = Reparto::redondear(qsizetype(anchoMax) * 4);
    // A ring holds a window, the row that leaves it and what its stage writes before the next stage reads: a group
    // of rows across, a single row further down (each row is handed on at once).
    int anillo[3];
    for (int s = 0; s < 3; ++s)
        anillo[s] = int(std::min<qint64>(qint64(2) * n + 1 + (s == 0 ? filasJuntas : 1), hi[s] - lo[s]));
    const int anchoLado = tiras > 1 ? halo : 0;
    const qsizetype lado = qsizetype(hi[0] - lo[0]) * anchoLado; // one float holds one pixel's bytes

    const qsizetype juntas = qsizetype(tramoMax) * flotantesBloque;
    Reparto reparto(2 * Reparto::redondear(juntas) +
                    qsizetype(anillo[0] + anillo[1] + anillo[2] + 4) * largoTira + 2 * Reparto::redondear(lado));
    auto* juntasA = reinterpret_cast<Bloque*>(reparto.tomar(juntas));
    auto* juntasB = reinterpret_cast<Bloque*>(reparto.tomar(juntas));
    float* anillos[3];
    for (int s = 0; s < 3; ++s)
        anillos[s] = reparto.tomar(anillo[s] * largoTira);
    auto* sumas = reinterpret_cast<Bloque*>(reparto.tomar(3 * largoTira));
    auto* filaFinal = reinterpret_cast<Bloque*>(reparto.tomar(largoTira));
    uchar* lados[2] = {reinterpret_cast<uchar*>(reparto.tomar(lado)), reinterpret_cast<uchar*>(reparto.tomar(lado))};

    const auto fila = [&](int s, int y) {
        return reinterpret_cast<Bloque*>(anillos[s] + qsizetype((y - lo[s]) % anillo[s]) * largoTira);
    };
    const float inverso = 1.0f / float(2 * n + 1);

    for (int t = 0; t < tiras; ++t) {
        const int x0 = int(qint64(ancho) * t / tiras), x1 = int(qint64(ancho) * (t + 1) / tiras);
        const int columnas = x1 - x0;
        const qsizetype bloques = Reparto::redondear(qsizetype(columnas) * 4) / flotantesBloque;
        // Columns of the input, and of the first and second averages across, that the strip needs.
        const auto desde = [&](int k) { return int(std::max<qint64>(0, x0 - qint64(k) * n)); };
        const auto hasta = [&](int k) { return int(std::min<qint64>(ancho, x1 + qint64(k) * n)); };
        const int c0 = desde(3), c1 = hasta(3);
        const uchar* ladoLee = lados[t % 2];
        uchar* ladoGuarda = lados[(t + 1) % 2];
        const int guardaDesde = int(std::max<qint64>(0, x1 - qint64(3) * n));

        int siguiente[4] = {lo[0], lo[1], lo[2], lo[3]}; // the next row each stage gives
        // Gives every row of stage `s` that the rows before it allow, each handed on to the next stage at once.
        const auto avanzar = [&](const auto& propia, int s) -> void {
            Bloque* suma = sumas + (s - 1) * largoTira / flotantesBloque;
            const auto previa = [&](qint64 y) { return fila(s - 1, int(std::clamp<qint64>(y, 0, alto - 1))); };
            while (siguiente[s] < hi[s]) {
                const int j = siguiente[s];
                if (std::min<qint64>(qint64(j) + n, alto - 1) >= siguiente[s - 1])
                    break;
                // Away from the ends, the new first-stage row is exactly what lets each later stage give its next
                // row: the three move on together, each row in registers as it passes from one sum to the next.
                const int j2 = siguiente[2], j3 = siguiente[3];
                if (s == 1 && j != lo[1] && j2 != lo[2] && j3 != lo[3] && j2 < hi[2] && j3 < hi[3] &&
                    qint64(j2) + n == j && qint64(j3) + n == j2) {
                    const auto de = [&](int etapa, qint64 y) {
                        return fila(etapa, int(std::clamp<qint64>(y, 0, alto - 1)));
                    };
                    avanzarTres(sumas, largoTira / flotantesBloque, bloques, de(0, qint64(j) + n),
                                de(0, qint64(j) - 1 - n), fila(1, j), de(1, qint64(j2) - 1 - n), fila(2, j2),
                                de(2, qint64(j3) - 1 - n), filaFinal, inverso);
                    aBytesRectos(reinterpret_cast<const float*>(filaFinal), pixeles + qsizetype(j3) * largo + 4 * x0,
                                 columnas);
                    ++siguiente[1];
                    ++siguiente[2];
                    ++siguiente[3];
                    propia(propia, 2);
                    continue;
                }
                Bloque* salida = s < 3 ? fila(s, j) : filaFinal;
                if (j == lo[s]) {
                    std::fill(suma, suma + bloques, Bloque{});
                    const int a = int(std::max<qint64>(0, qint64(j) - n)), b = int(std::min<qint64>(alto - 1, qint64(j) + n));
                    for (int y = a; y <= b; ++y)
                        sumarFila(suma, previa(y), 1.0f, bloques);
                    if (j < n)
                        sumarFila(suma, previa(0), float(n - j), bloques);
                    if (qint64(j) + n > alto - 1)
                        sumarFila(suma, previa(alto - 1), float(qint64(j) + n - (alto - 1)), bloques);
                    escalarFila(suma, salida, inverso, bloques);
                } else {
                    avanzarSuma(suma, previa(qint64(j) + n), previa(qint64(j) - 1 - n), salida, bloques, inverso);
                }
                ++siguiente[s];
                if (s == 3)
                    aBytesRectos(reinterpret_cast<const float*>(salida), pixeles + qsizetype(j) * largo + 4 * x0,
                                 columnas);
                else
                    propia(propia, s + 1);
            }
        };

        for (int y0 = lo[0]; y0 < hi[0]; y0 += filasJuntas) {
            const int cuantas = std::min(filasJuntas, hi[0] - y0);
            // Columns left of the strip from what the strip before saved, the rest from the picture. A group
            // short of rows repeats its first in the unused lanes.
            const uchar* izquierda[filasJuntas];
            const uchar* derecha[filasJuntas];
            for (int k = 0; k < filasJuntas; ++k) {
                const int y = y0 + (k < cuantas ? k : 0);
                const qsizetype filaLado = qsizetype(y - lo[0]) * anchoLado * 4;
                izquierda[k] = ladoLee + filaLado;
                derecha[k] = entrada(y) + qsizetype(x0) * 4;
                if (k >= cuantas || t + 1 == tiras)
                    continue;
                // What the next strip reads left of it, before this one overwrites it.
                uchar* guarda = ladoGuarda + filaLado;
                if (guardaDesde < x0) {
                    std::memcpy(guarda, izquierda[k] + qsizetype(guardaDesde - c0) * 4, size_t(x0 - guardaDesde) * 4);
                    guarda += qsizetype(x0 - guardaDesde) * 4;
                }
                const int desdeDerecha = std::max(guardaDesde, x0);
                std::memcpy(guarda, derecha[k] + qsizetype(desdeDerecha - x0) * 4, size_t(x1 - desdeDerecha) * 4);
            }
            if (x0 > c0)
                aPremultiplicado(izquierda, juntasA, x0 - c0);
            aPremultiplicado(derecha, juntasA + (x0 - c0), c1 - x0);
            pasadaHorizontal(juntasA, c0, juntasB, desde(2), hasta(2), n, ancho);
            pasadaHorizontal(juntasB, desde(2), juntasA, desde(1), hasta(1), n, ancho);
            pasadaHorizontal(juntasA, desde(1), juntasB, x0, x1, n, ancho);
            float* destinos[filasJuntas];
            for (int k = 0; k < cuantas; ++k)
                destinos[k] = reinterpret_cast<float*>(fila(0, y0 + k));
            separarFilas(juntasB, columnas, bloques * flotantesBloque, destinos, cuantas);
            siguiente[0] = y0 + cuantas;
            avanzar(avanzar, 1);
        }
    }
}

// Strips narrow enough for the three rings of a share to stay in a core's own cache, yet not so narrow that the
// columns read beside them outweigh their own; and never so wide that the rings take more than a few megabytes.
int tirasDesenfoque(int ancho, int alto, int radio)
{
    const qint64 anillo = std::min<qint64>(qint64(2) * radio + 1 + filasJuntas, alto);
    const qint64 porColumna = 3 * anillo * 4 * qint64(sizeof(float));
    qint64 columnas = std::max<qint64>((qint64(384) << 10) / porColumna, qint64(6) * radio);
    columnas = std::max<qint64>(64, std::min<qint64>(columnas, (qint64(8) << 20) / porColumna));
    return int(std::clamp<qint64>((ancho + columnas / 2) / columnas, 1, ancho));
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
    // Also refuses a radius that is not a number. A window past a quarter of a billion pixels is kept there, so that
    // the row and column arithmetic stays within int.
    const double ventana = std::floor(radio / 1.7 + 0.5);
    if (!(ventana >= 1) || ancho < 1 || alto < 1)
        return;
    Desenfoque d;
    d.pixeles = pixeles;
    d.ancho = ancho;
    d.alto = alto;
    d.radio = int(std::min(ventana, double(1 << 28)));
    d.largo = qsizetype(ancho) * 4;
    d.tiras = tirasDesenfoque(ancho, alto, d.radio);
    const qsizetype minimo = std::max(1, (1 << 15) / ancho);
    const qsizetype partes = partesParalelas(alto, minimo);
    const int halo = int(std::min<qint64>(qint64(3) * d.radio, alto));
    qsizetype copias = 0;
    for (qsizetype i = 1; i < partes; ++i) {
        const int limite = int(alto * i / partes);
        copias += Reparto::redondear(qsizetype(std::min(alto, limite + halo) - std::max(0, limite - halo)) * ancho);
    }
    Reparto reparto(copias);
    for (qsizetype i = 1; i < partes; ++i) {
        const int limite = int(alto * i / partes);
        Borde borde;
        borde.desde = std::max(0, limite - halo);
        borde.filas = std::min(alto, limite + halo) - borde.desde;
        auto* copia = reinterpret_cast<uchar*>(reparto.tomar(qsizetype(borde.filas) * ancho));
        std::memcpy(copia, pixeles + qsizetype(borde.desde) * d.largo, size_t(borde.filas) * size_t(d.largo));
        borde.datos = copia;
        d.bordes.push_back(borde);
    }
    enParalelo(alto, minimo, [&](qsizetype primera, qsizetype ultima) { d.parte(int(primera), int(ultima)); });
}

} // namespace vellisca
