#include "store/lector_json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace vellisca {

using Json = nlohmann::ordered_json;

int largoUtf8(const unsigned char* p, const unsigned char* fin)
{
    const auto enRango = [&](int i, unsigned char desde, unsigned char hasta) {
        return p + i < fin && p[i] >= desde && p[i] <= hasta;
    };
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        return enRango(1, 0x80, 0xBF) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const unsigned char desde = c == 0xE0 ? 0xA0 : 0x80;
        const unsigned char hasta = c == 0xED ? 0x9F : 0xBF;
        return enRango(1, desde, hasta) && enRango(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned char desde = c == 0xF0 ? 0x90 : 0x80;
        const unsigned char hasta = c == 0xF4 ? 0x8F : 0xBF;
        return enRango(1, desde, hasta) && enRango(2, 0x80, 0xBF) && enRango(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

namespace {

// Bytes that end a plain run inside a string: the quote, the backslash, control characters and the start of a
// multi-byte sequence.
constexpr auto bytesEspeciales = [] {
    std::array<bool, 256> tabla{};
    for (int c = 0; c < 256; ++c)
        tabla[size_t(c)] = c < 0x20 || c >= 0x80 || c == '"' || c == '\\';
    return tabla;
}();

// Reads the common shape of a stored document. Any answer of false means "not sure": the caller hands the
// whole text to the library, which then decides, so this reader never has to reproduce an error.
class Lector {
public:
    Lector(std::string_view texto, std::vector<std::pair<std::string, Json>>& miembros)
        : p_(reinterpret_cast<const unsigned char*>(texto.data())), fin_(p_ + texto.size()), miembros_(miembros)
    {
        miembros_.clear();
    }

    bool leer(Json& destino)
    {
        espacios();
        if (!valor(destino, 0))
            return false;
        espacios();
        return p_ == fin_;
    }

private:
    // Deeper documents are rare; the library reads them without recursion.
    static constexpr int profundidadMaxima = 128;

    void espacios()
    {
        while (p_ != fin_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }

    bool valor(Json& destino, int profundidad)
    {
        if (p_ == fin_)
            return false;
        switch (*p_) {
        case '{':
            return objeto(destino, profundidad);
        case '[':
            return lista(destino, profundidad);
        case '"': {
            ++p_;
            destino = Json::string_t();
            return cadena(*destino.get_ptr<Json::string_t*>());
        }
        case 't':
            return literal("true", destino, Json(true));
        case 'f':
            return literal("false", destino, Json(false));
        case 'n':
            return literal("null", destino, Json(nullptr));
        default:
            return numero(destino);
        }
    }

    bool objeto(Json& destino, int profundidad)
    {
        if (profundidad >= profundidadMaxima)
            return false;
        ++p_;
        espacios();
        if (p_ != fin_ && *p_ == '}') {
            ++p_;
            destino = Json::object();
            return true;
        }
        // Members gather on a shared stack first: the object's own vector holds const keys, so letting it grow
        // member by member would copy every key at each growth.
        const size_t primero = miembros_.size();
        for (;;) {
            espacios();
            if (p_ == fin_ || *p_ != '"')
                return false;
            ++p_;
            std::string clave;
            if (!cadena(clave))
                return false;
            espacios();
            if (p_ == fin_ || *p_ != ':')
                return false;
            ++p_;
            espacios();
            Json hijo;
            if (!valor(hijo, profundidad + 1))
                return false;
            // As the library does: a repeated key keeps its place and takes the later value.
            auto repetida = std::find_if(miembros_.begin() + std::ptrdiff_t(primero), miembros_.end(),
                                         [&](const auto& miembro) { return miembro.first == clave; });
            if (repetida != miembros_.end())
                repetida->second = std::move(hijo);
            else
                miembros_.emplace_back(std::move(clave), std::move(hijo));
            espacios();
            if (p_ == fin_)
                return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != '}')
                return false;
            ++p_;
            break;
        }
        destino = Json::object();
        auto& miembros = *destino.get_ptr<Json::object_t*>();
        miembros.reserve(miembros_.size() - primero);
        for (size_t i = primero; i < miembros_.size(); ++i)
            miembros.Container::emplace_back(std::move(miembros_[i].first), std::move(miembros_[i].second));
        miembros_.resize(primero);
        return true;
    }

    bool lista(Json& destino, int profundidad)
    {
        if (profundidad >= profundidadMaxima)
            return false;
        ++p_;
        destino = Json::array();
        auto& elementos = *destino.get_ptr<Json::array_t*>();
        espacios();
        if (p_ != fin_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            espacios();
            if (!valor(elementos.emplace_back(), profundidad + 1))
                return false;
            espacios();
            if (p_ == fin_)
                return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != ']')
                return false;
            ++p_;
            return true;
        }
    }

    // Skips plain bytes eight at a time while no byte of the word can be special; the byte loop after it
    // settles the exact place.
    void saltarLlano()
    {
        constexpr std::uint64_t unos = 0x0101010101010101ULL;
        constexpr std::uint64_t altos = 0x8080808080808080ULL;
        const auto tieneCero = [](std::uint64_t v) { return (v - unos) & ~v & altos; };
        while (fin_ - p_ >= 8) {
            std::uint64_t palabra;
            std::memcpy(&palabra, p_, 8);
            const std::uint64_t especial = (palabra & altos) | ((palabra - 0x20 * unos) & ~palabra & altos) |
                                           tieneCero(palabra ^ ('"' * unos)) | tieneCero(palabra ^ ('\\' * unos));
            if (especial)
                return;
            p_ += 8;
        }
    }

    // After the opening quote; leaves p_ after the closing one.
    bool cadena(std::string& destino)
    {
        const unsigned char* tramo = p_;
        for (;;) {
            saltarLlano();
            while (p_ != fin_ && !bytesEspeciales[*p_])
                ++p_;
            if (p_ == fin_ || *p_ < 0x20)
                return false;
            if (*p_ >= 0x80) {
                const int largo = largoUtf8(p_, fin_);
                if (largo == 0)
                    return false;
                p_ += largo;
                continue;
            }
            destino.append(reinterpret_cast<const char*>(tramo), size_t(p_ - tramo));
            if (*p_ == '"') {
                ++p_;
                return true;
            }
            // A backslash. \u escapes are left to the library: they need surrogate pairing.
            if (++p_ == fin_)
                return false;
            char escapado = 0;
            switch (*p_) {
            case '"': escapado = '"'; break;
            case '\\': escapado = '\\'; break;
            case '/': escapado = '/'; break;
            case 'b': escapado = '\b'; break;
            case 'f': escapado = '\f'; break;
            case 'n': escapado = '\n'; break;
            case 'r': escapado = '\r'; break;
            case 't': escapado = '\t'; break;
            default: return false;
            }
            destino.push_back(escapado);
            tramo = ++p_;
        }
    }

    bool literal(std::string_view palabra, Json& destino, Json valor)
    {
        if (size_t(fin_ - p_) < palabra.size() ||
            std::string_view(reinterpret_cast<const char*>(p_), palabra.size()) != palabra)
            return false;
        p_ += palabra.size();
        destino = std::move(valor);
        return true;
    }

    bool digito() const { return p_ != fin_ && *p_ >= '0' && *p_ <= '9'; }

    bool numero(Json& destino)
    {
        const unsigned char* inicio = p_;
        const bool negativo = *p_ == '-';
        if (negativo)
            ++p_;
        if (!digito())
            return false;
        const unsigned char* cifras = p_;
        if (*p_ == '0')
            ++p_;
        else
            while (digito())
                ++p_;
        const size_t cantidadCifras = size_t(p_ - cifras);
        bool decimal = false;
        if (p_ != fin_ && *p_ == '.') {
            decimal = true;
            ++p_;
            if (!digito())
                return false;
            while (digito())
                ++p_;
        }
        if (p_ != fin_ && (*p_ == 'e' || *p_ == 'E')) {
            decimal = true;
            ++p_;
            if (p_ != fin_ && (*p_ == '+' || *p_ == '-'))
                ++p_;
            if (!digito())
                return false;
            while (digito())
                ++p_;
        }
        if (!decimal) {
            // Longer integers may not fit in 64 bits, where the library turns to a double.
            if (cantidadCifras > 18)
                return false;
            std::uint64_t valor = 0;
            for (const unsigned char* c = cifras; c != p_; ++c)
                valor = valor * 10 + std::uint64_t(*c - '0');
            // The library keeps the sign in the type: unsigned unless there is a minus.
            if (negativo)
                destino = Json(Json::number_integer_t(-std::int64_t(valor)));
            else
                destino = Json(Json::number_unsigned_t(valor));
            return true;
        }
        double valor = 0;
        const auto [fin, error] =
            std::from_chars(reinterpret_cast<const char*>(inicio), reinterpret_cast<const char*>(p_), valor);
        if (error != std::errc() || fin != reinterpret_cast<const char*>(p_))
            return false;
        destino = Json(Json::number_float_t(valor));
        return true;
    }

    const unsigned char* p_;
    const unsigned char* fin_;
    std::vector<std::pair<std::string, Json>>& miembros_;
};

} // namespace

Json leerJson(std::string_view texto)
{
    // Kept between calls: a listing reads thousands of documents in a row.
    thread_local std::vector<std::pair<std::string, Json>> miembros;
    Json valor;
    if (Lector(texto, miembros).leer(valor))
        return valor;
    return Json::parse(texto);
}

} // namespace vellisca
