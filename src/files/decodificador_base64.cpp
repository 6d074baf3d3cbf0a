/*
 * Decodes Base64 text as it arrives in pieces. agregar first completes any group left over from
 * the previous piece, then decodes whole four-character groups on a fast path, and keeps the
 * remaining characters in pendiente_ for the next call. Any group with padding or a bad character,
 * and any group after padding, goes to decodificarGrupo. That method shares two flags with
 * agregar: it clears valido_ on bad text and sets cerrado_ after padding. Once valido_ is false,
 * no call writes anything more.
 */
#include "files/decodificador_base64.h"

#include <array>
#include <cstring>

namespace vellisca {

namespace {

// Marks '=' apart from -1, which every character outside the alphabet gets; both are negative, so
// one test on the fast path sends either to the slow path.
constexpr signed char relleno = -2;

// Evaluated at compile time: each of the 256 byte values maps to -1, except the 64 alphabet
// characters, which map to their index, and '='.
constexpr std::array<signed char, 256> tablaInversa()
{
    std::array<signed char, 256> tabla{};
    for (auto& valor : tabla)
        valor = -1;
    const char* alfabeto = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        tabla[static_cast<unsigned char>(alfabeto[i])] = static_cast<signed char>(i);
    tabla['='] = relleno;
    return tabla;
}

constexpr auto inversa = tablaInversa();

} // namespace

// The slow path: a group with padding, a bad character, or one cut between two pieces.
size_t DecodificadorBase64::decodificarGrupo(const unsigned char* grupo, char* salida)
{
    if (cerrado_) {
        valido_ = false;
        return 0;
    }
    int valores[4];
    int rellenos = 0;
    for (int j = 0; j < 4; ++j) {
        const signed char valor = inversa[grupo[j]];
        // Padding is accepted only in the third and fourth positions: "QQ==" gives two paddings
        // and the one byte 'A', "QUI=" gives 'A' 'B', and "Q=Q=" is rejected at the second
        // character.
        if (valor == relleno && j >= 2) {
            valores[j] = 0;
            ++rellenos;
            continue;
        }
        // Nothing but another '=' may follow a '=' inside the group.
        if (valor < 0 || rellenos > 0) {
            valido_ = false;
            return 0;
        }
        valores[j] = valor;
    }
    const unsigned bits = unsigned(valores[0]) << 18 | unsigned(valores[1]) << 12 | unsigned(valores[2]) << 6 |
                          unsigned(valores[3]);
    salida[0] = char(bits >> 16);
    if (rellenos < 2)
        salida[1] = char(bits >> 8 & 0xFF);
    if (rellenos < 1)
        salida[2] = char(bits & 0xFF);
    // After a padded group the text must end: any later group reaches this method through cerrado_
    // and is rejected at the check above.
    cerrado_ = rellenos > 0;
    return size_t(3 - rellenos);
}

size_t DecodificadorBase64::agregar(const char* texto, size_t cuantos, char* salida)
{
    // A text already found invalid ignores later pieces, so a caller may keep feeding it and check
    // valido() once.
    if (!valido_)
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(texto);
    const auto* fin = p + cuantos;
    char* escrito = salida;
    // First the group left unfinished by the previous piece.
    while (pendientes_ > 0 && p < fin) {
        pendiente_[pendientes_++] = *p++;
        if (pendientes_ == 4) {
            pendientes_ = 0;
            escrito += decodificarGrupo(pendiente_, escrito);
            if (!valido_)
                return 0;
        }
    }
    while (fin - p >= 4) {
        const int a = inversa[p[0]], b = inversa[p[1]], c = inversa[p[2]], d = inversa[p[3]];
        // The OR of the four values is negative if any is -1 or padding; cerrado_ also forces the
        // slow path so data after padding is refused.
        if ((a | b | c | d) < 0 || cerrado_) {
            escrito += decodificarGrupo(p, escrito);
            if (!valido_)
                return 0;
        } else {
            const unsigned bits = unsigned(a) << 18 | unsigned(b) << 12 | unsigned(c) << 6 | unsigned(d);
            escrito[0] = char(bits >> 16);
            escrito[1] = char(bits >> 8 & 0xFF);
            escrito[2] = char(bits & 0xFF);
            escrito += 3;
        }
        p += 4;
    }
    // Fewer than four characters are left here, and pendientes_ was 0 unless the first loop used
    // up the piece, so at most three wait for the next call.
    while (p < fin)
        pendiente_[pendientes_++] = *p++;
    return size_t(escrito - salida);
}

} // namespace vellisca
