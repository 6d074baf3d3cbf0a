#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellisca {

// Writes the text of a backup record by record, byte for byte what dumping the whole backup document with the
// same indentation gives (a negative indentation is the compact form). A stored document is usually already
// in the compact form the store writes: it is then checked and re-indented as it is copied, never parsed into
// a tree. Any other text is parsed and written by the JSON library, as before.
class EscritorRespaldo {
public:
    EscritorRespaldo(std::string_view formato, int version, std::string_view fecha, int sangria);

    // False, and nothing written, when `datos` is not JSON. The other fields are the stored column bytes.
    bool agregar(std::string_view coleccion, std::string_view id, std::string_view datos, std::string_view creado,
                 std::string_view actualizado);
    int registros() const { return registros_; }
    std::string terminar() &&;

private:
    void nuevaLinea(int nivel);
    void clave(std::string_view nombre);
    void texto(std::string_view bytes);
    bool copiarCanonico(std::string_view datos, int nivel);

    int sangria_;
    int registros_ = 0;
    std::string salida_;
    // Keys of the objects open while copying, to catch a repeated one.
    std::vector<std::string_view> claves_;
};

} // namespace vellisca
