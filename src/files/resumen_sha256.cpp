/*
 * Computes SHA-256 over data given in pieces, either through QCryptographicHash or, when the
 * processor has the x86 SHA extensions, through its own block compression. The constructor picks
 * the path once. On the fast path, agregar gathers input into 64-byte blocks in pendiente_ and
 * passes whole blocks to comprimirConSha. resultado then adds the padding and length through
 * agregar and reads estado_ out big-endian. estado_, pendiente_, enPendiente_ and total_ matter
 * only on the fast path.
 */
#include "files/resumen_sha256.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
// Defined only on x86 builds; without it the fast path and its tables are not compiled, and
// usaInstruccionesSha always returns false.
#define VELLISCA_SHA_X86 1
#endif

namespace vellisca {

namespace {

// The eight words the digest starts from; the constructor copies them into estado_.
constexpr std::array<std::uint32_t, 8> estadoInicial = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

#ifdef VELLISCA_SHA_X86

// Four constants are used per group of the round loop; the 16-byte alignment lets them be read
// with the aligned _mm_load_si128.
alignas(16) constexpr std::uint32_t constantes[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

bool procesadorConSha()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    // CPUID leaf 1 reports SSSE3 and SSE4.1 in ECX; if the leaf cannot be read, the fast path is
    // refused.
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    const bool ssse3 = c & (1u << 9), sse41 = c & (1u << 19);
    // Leaf 7, subleaf 0, reports the SHA extensions in EBX bit 29; comprimirConSha's target needs
    // all three features.
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return false;
    const bool sha = b & (1u << 29);
    return ssse3 && sse41 && sha;
}

// The 64 rounds over whole 64-byte blocks with the SHA extensions. The state travels as the instructions want
// it: ABEF in one register, CDGH in the other.
__attribute__((target("sha,sse4.1,ssse3"))) void comprimirConSha(std::uint32_t* estado, const std::uint8_t* datos,
                                                                 size_t bloques)
{
    // The _mm_shuffle_epi8 mask that reverses the bytes of each 32-bit word, since SHA-256 reads
    // its message words big-endian.
    const __m128i aBigEndian = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    __m128i tmp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(estado));
    __m128i estado1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(estado + 4));
    tmp = _mm_shuffle_epi32(tmp, 0xB1);         // CDAB
    estado1 = _mm_shuffle_epi32(estado1, 0x1B); // EFGH
    __m128i estado0 = _mm_alignr_epi8(tmp, estado1, 8); // ABEF
    estado1 = _mm_blend_epi16(estado1, tmp, 0xF0);      // CDGH

    for (; bloques > 0; --bloques, datos += 64) {
        // The state before this block, which is added back after the 64 rounds as SHA-256
        // requires.
        const __m128i guardado0 = estado0;
        const __m128i guardado1 = estado1;
        __m128i w[4];
        for (int i = 0; i < 4; ++i)
            w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(datos + 16 * i)), aBigEndian);
#pragma GCC unroll 16
        // Each group does four rounds as two _mm_sha256rnds2_epu32 calls, the second taking the
        // upper two message words moved down by the 0x0E shuffle; w is a ring of four registers
        // indexed by grupo & 3.
        for (int grupo = 0; grupo < 16; ++grupo) {
            // Words 4g..4g+3 of the schedule; from the fifth group on they come from the four before.
            __m128i& actual = w[grupo & 3];
            if (grupo >= 4) {
                const __m128i anterior = w[(grupo - 1) & 3];
                const __m128i siete = _mm_alignr_epi8(anterior, w[(grupo - 2) & 3], 4);
                actual = _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(actual, w[(grupo - 3) & 3]), siete),
                                              anterior);
            }
            __m128i mensaje =
                _mm_add_epi32(actual, _mm_load_si128(reinterpret_cast<const __m128i*>(constantes + 4 * grupo)));
            estado1 = _mm_sha256rnds2_epu32(estado1, estado0, mensaje);
            mensaje = _mm_shuffle_epi32(mensaje, 0x0E);
            estado0 = _mm_sha256rnds2_epu32(estado0, estado1, mensaje);
        }
        estado0 = _mm_add_epi32(estado0, guardado0);
        estado1 = _mm_add_epi32(estado1, guardado1);
    }

    // Undoes the ABEF/CDGH arrangement so estado_ holds A to H in order again, for the next call
    // or for resultado.
    tmp = _mm_shuffle_epi32(estado0, 0x1B);     // FEBA
    estado1 = _mm_shuffle_epi32(estado1, 0xB1); // DCHG
    estado0 = _mm_blend_epi16(tmp, estado1, 0xF0); // DCBA
    estado1 = _mm_alignr_epi8(estado1, tmp, 8);    // HGFE
    _mm_storeu_si128(reinterpret_cast<__m128i*>(estado), estado0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(estado + 4), estado1);
}

#endif

} // namespace

bool ResumenSha256::usaInstruccionesSha()
{
#ifdef VELLISCA_SHA_X86
    // The CPUID probe runs once per process; a function-local static is initialised thread-safely.
    static const bool disponible = procesadorConSha();
    return disponible;
#else
    return false;
#endif
}

// Via::portable forces Qt's hash even where the SHA instructions exist; portable_ is built either
// way but is fed only when rapido_ is false.
ResumenSha256::ResumenSha256(Via via)
    : rapido_(via == Via::automatica && usaInstruccionesSha()), portable_(QCryptographicHash::Sha256), estado_(estadoInicial)
{
}

void ResumenSha256::comprimir(const std::uint8_t* bloques, size_t cuantos)
{
#ifdef VELLISCA_SHA_X86
    // Reached only when rapido_ is true, which needs the x86 build.
    comprimirConSha(estado_.data(), bloques, cuantos);
#else
    Q_UNUSED(bloques);
    Q_UNUSED(cuantos);
#endif
}

void ResumenSha256::agregar(QByteArrayView datos)
{
    if (!rapido_) {
        portable_.addData(datos);
        return;
    }
    auto* p = reinterpret_cast<const std::uint8_t*>(datos.data());
    size_t resto = size_t(datos.size());
    // Counted before buffering, so resultado knows the message length in bytes.
    total_ += resto;
    // A partly filled block is topped up first. For example, with 10 bytes pending and 100 new
    // ones, 54 complete the block, it is compressed, and 46 remain.
    if (enPendiente_ > 0) {
        const size_t tomar = std::min(resto, 64 - enPendiente_);
        std::memcpy(pendiente_.data() + enPendiente_, p, tomar);
        enPendiente_ += tomar;
        p += tomar;
        resto -= tomar;
        if (enPendiente_ < 64)
            return;
        comprimir(pendiente_.data(), 1);
        enPendiente_ = 0;
    }
    // Whole blocks are hashed straight from the caller's memory without copying; in the example,
    // 46 bytes is less than a block, so none go here.
    if (resto >= 64) {
        comprimir(p, resto / 64);
        p += resto / 64 * 64;
        resto %= 64;
    }
    // At most 63 bytes are left; they wait for the next call or for resultado.
    std::memcpy(pendiente_.data(), p, resto);
    enPendiente_ = resto;
}

QByteArray ResumenSha256::resultado()
{
    if (!rapido_)
        return portable_.result();
    // Taken before the padding goes in, because agregar also counts the padding into total_.
    const std::uint64_t bits = total_ * 8;
    // 0x80, zeros up to 56 bytes into a block, then the length in bits, big-endian.
    std::uint8_t relleno[128] = {0x80};
    // The padding plus the 8 length bytes must end on a block boundary. With 20 pending, largo is
    // 36 and 20+36+8 = 64; with 60 pending, largo is 60 and 60+68 = 128, which spills into a
    // second block.
    const size_t largo = enPendiente_ < 56 ? 56 - enPendiente_ : 120 - enPendiente_;
    for (int i = 0; i < 8; ++i)
        relleno[largo + size_t(i)] = std::uint8_t(bits >> (56 - 8 * i));
    // Goes through agregar so the last one or two blocks are compressed, which leaves enPendiente_
    // at zero.
    agregar(QByteArrayView(reinterpret_cast<const char*>(relleno), qsizetype(largo + 8)));
    QByteArray resumen(32, Qt::Uninitialized);
    // Each state word is written most significant byte first.
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j)
            resumen[4 * i + j] = char(estado_[size_t(i)] >> (24 - 8 * j));
    return resumen;
}

} // namespace vellisca
