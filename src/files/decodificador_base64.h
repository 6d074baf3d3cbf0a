#pragma once

#include <cstddef>

namespace vellisca {

// Strict standard Base64 (RFC 4648 alphabet, '=' padding only at the very end) decoded as its text arrives, in
// pieces cut anywhere: a value of any size passes through a buffer of the caller's choosing and is never held
// whole.
class DecodificadorBase64 {
public:
    // The most bytes `agregar` may write for `caracteres` characters of text.
    static constexpr size_t maximoBytes(size_t caracteres) { return (caracteres + 3) / 4 * 3; }

    // Decodes the next characters into `salida` (room for maximoBytes(cuantos)) and returns how many bytes it
    // wrote. Once the text has turned out not to be Base64 it writes nothing more and `valido` stays false.
    size_t agregar(const char* texto, size_t cuantos, char* salida);
    // Whether everything given so far is Base64 and ends a whole group: false for a cut text.
    bool terminar() const { return valido_ && pendientes_ == 0; }
    bool valido() const { return valido_; }

private:
    size_t decodificarGrupo(const unsigned char* grupo, char* salida);

    unsigned char pendiente_[4] = {};
    size_t pendientes_ = 0;
    bool valido_ = true;
    bool cerrado_ = false; // a group with padding was read: nothing may follow it
};

} // namespace vellisca
