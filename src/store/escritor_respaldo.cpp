/*
 * Builds the backup text as one string: the constructor writes the header fields and opens the
 * records array, agregar appends one record object, and terminar closes both and hands the string
 * over. Each stored document first goes through copiarCanonico, which copies it with new
 * indentation when its bytes are exactly the library's compact form; anything else is parsed and
 * dumped by the library. Either way the result must equal a dump of the whole document, so every
 * newline, space and escape here follows the library's layout.
 */
#include "store/escritor_respaldo.h"

#include "store/lector_json.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace {

bool esAscii(std::string_view bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool hexMinuscula(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

int valorHex(unsigned char c)
{
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

// The library writes a number back exactly as it reads it only in its own form: integers without a sign on
// zero, doubles in the shortest form that reads back.
bool numeroCanonico(std::string_view token)
{
    size_t i = 0;
    const auto digito = [&] { return i < token.size() && token[i] >= '0' && token[i] <= '9'; };
    const bool negativo = i < token.size() && token[i] == '-';
    if (negativo)
        ++i;
    if (!digito())
        return false;
    const size_t cifras = i;
    // A leading zero stands alone. In "01" the loop stops after the 0, the rest reads as a decimal
    // part, and the comparison below rejects it.
    if (token[i] == '0')
        ++i;
    else
        while (digito())
            ++i;
    const size_t cantidadCifras = i - cifras;
    const bool decimal = i < token.size();
    // Up to 18 digits always fits a 64-bit integer, so the value reads and writes back unchanged.
    // "-0" reads as 0 and would come back without its sign.
    if (!decimal)
        return cantidadCifras <= 18 && token != "-0";
    double valor = 0;
    // Anything with a fraction or exponent is parsed as a double and kept only if its shortest
    // form is the same text: "1.5" passes, while "1.50" becomes "1.5" and fails.
    const auto [fin, error] = std::from_chars(token.data(), token.data() + token.size(), valor);
    if (error != std::errc() || fin != token.data() + token.size() || !std::isfinite(valor))
        return false;
    std::array<char, 64> forma{};
    const char* finForma = nlohmann::detail::to_chars(forma.data(), forma.data() + forma.size(), valor);
    return std::string_view(forma.data(), size_t(finForma - forma.data())) == token;
}

} // namespace

EscritorRespaldo::EscritorRespaldo(std::string_view formato, int version, std::string_view fecha, int sangria)
    : sangria_(sangria)
{
    // Keys go in the order formato, version, fecha, registros, the order an ordered document dumps
    // them in.
    salida_.push_back('{');
    nuevaLinea(1);
    clave("formato");
    texto(formato);
    salida_.push_back(',');
    nuevaLinea(1);
    clave("version");
    salida_ += std::to_string(version);
    salida_.push_back(',');
    nuevaLinea(1);
    clave("fecha");
    texto(fecha);
    salida_.push_back(',');
    nuevaLinea(1);
    clave("registros");
    salida_.push_back('[');
}

void EscritorRespaldo::nuevaLinea(int nivel)
{
    // A negative indentation is the compact form: no line breaks and no spaces.
    if (sangria_ < 0)
        return;
    salida_.push_back('\n');
    salida_.append(size_t(nivel * sangria_), ' ');
}

void EscritorRespaldo::clave(std::string_view nombre)
{
    salida_.push_back('"');
    salida_ += nombre;
    salida_ += sangria_ < 0 ? "\":" : "\": ";
}

void EscritorRespaldo::texto(std::string_view bytes)
{
    // Keys and times are ASCII in practice; anything else takes the way the document form took (through
    // QString, so bytes that are not UTF-8 become replacement characters) and the library's escaping.
    if (!esAscii(bytes)) {
        salida_ += Json(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())).toStdString()).dump();
        return;
    }
    static constexpr char hex[] = "0123456789abcdef";
    salida_.push_back('"');
    for (const char c : bytes) {
        switch (c) {
        case '"': salida_ += "\\\""; break;
        case '\\': salida_ += "\\\\"; break;
        case '\b': salida_ += "\\b"; break;
        case '\f': salida_ += "\\f"; break;
        case '\n': salida_ += "\\n"; break;
        case '\r': salida_ += "\\r"; break;
        case '\t': salida_ += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                salida_ += "\\u00";
                salida_.push_back(hex[c >> 4]);
                salida_.push_back(hex[c & 0xF]);
            } else {
                salida_.push_back(c);
            }
        }
    }
    salida_.push_back('"');
}

bool EscritorRespaldo::agregar(std::string_view coleccion, std::string_view id, std::string_view datos,
                               std::string_view creado, std::string_view actualizado)
{
    // Everything from here is cut back if the stored document cannot be parsed, so a failed record
    // leaves no comma or partial object behind.
    const size_t marca = salida_.size();
    if (registros_ > 0)
        salida_.push_back(',');
    nuevaLinea(2);
    salida_.push_back('{');
    nuevaLinea(3);
    clave("coleccion");
    texto(coleccion);
    salida_.push_back(',');
    nuevaLinea(3);
    clave("id");
    texto(id);
    salida_.push_back(',');
    nuevaLinea(3);
    clave("datos");
    // On failure copiarCanonico has already removed what it wrote, so the parsed form starts right
    // after the key.
    if (!copiarCanonico(datos, 3)) {
        Json valor;
        try {
            valor = leerJson(datos);
        } catch (const Json::exception&) {
            salida_.resize(marca);
            return false;
        }
        // Dumped alone, then indented to where it stands: its strings hold no raw line ends.
        const std::string propio = valor.dump(sangria_);
        // Every line of the separate dump is shifted by three levels, the depth of the datos
        // value. With indentation 2, a line at 2 spaces lands at 8.
        const std::string margen(size_t(sangria_ > 0 ? 3 * sangria_ : 0), ' ');
        for (const char c : propio) {
            salida_.push_back(c);
            if (c == '\n')
                salida_ += margen;
        }
    }
    salida_.push_back(',');
    nuevaLinea(3);
    clave("creado");
    texto(creado);
    salida_.push_back(',');
    nuevaLinea(3);
    clave("actualizado");
    texto(actualizado);
    nuevaLinea(2);
    salida_.push_back('}');
    ++registros_;
    return true;
}

std::string EscritorRespaldo::terminar() &&
{
    // An empty array closes on the same line as its opening bracket, as the library writes [].
    if (registros_ > 0)
        nuevaLinea(1);
    salida_.push_back(']');
    nuevaLinea(0);
    salida_.push_back('}');
    // The && qualifier means the writer is consumed here and its buffer is moved out.
    return std::move(salida_);
}

// Copies `datos` when it is exactly the compact text the library would write for its value, re-indented for
// `nivel`; otherwise writes nothing and answers false.
bool EscritorRespaldo::copiarCanonico(std::string_view datos, int nivel)
{
    // One open container: whether it is an object, and where its keys start in claves_.
    struct Marco {
        bool objeto;
        size_t primeraClave;
    };
    // Objects this wide are rare; checking their keys for repeats pairwise would cost more than parsing.
    constexpr size_t clavesMaximas = 64;

    const size_t marca = salida_.size();
    // Every failure returns through here, which undoes this call's output and forgets the keys
    // seen so far.
    const auto fallar = [&] {
        salida_.resize(marca);
        claves_.clear();
        return false;
    };
    const auto* p = reinterpret_cast<const unsigned char*>(datos.data());
    const auto* const fin = p + datos.size();
    std::vector<Marco> marcos;

    // One string, quotes included, copied when every byte and escape is the library's own form.
    const auto cadena = [&]() -> bool {
        const unsigned char* inicio = p++;
        for (;;) {
            if (p == fin || *p < 0x20)
                return false;
            if (*p == '"') {
                ++p;
                salida_.append(reinterpret_cast<const char*>(inicio), size_t(p - inicio));
                return true;
            }
            if (*p == '\\') {
                if (++p == fin)
                    return false;
                switch (*p) {
                case '"': case '\\': case 'b': case 'f': case 'n': case 'r': case 't':
                    ++p;
                    continue;
                case 'u': {
                    if (fin - p < 5 || p[1] != '0' || p[2] != '0' || !hexMinuscula(p[3]) || !hexMinuscula(p[4]))
                        return false;
                    const int codigo = valorHex(p[3]) * 16 + valorHex(p[4]);
                    if (codigo >= 0x20 || codigo == '\b' || codigo == '\f' || codigo == '\n' || codigo == '\r' ||
                        codigo == '\t')
                        return false;
                    p += 5;
                    continue;
                }
                default:
                    return false;
                }
            }
            // Other bytes must start a well-formed sequence by largoUtf8's measure; a length of
            // zero rejects the string.
            const int largo = largoUtf8(p, fin);
            if (largo == 0)
                return false;
            p += largo;
        }
    };

    for (;;) {
        // A value.
        if (p == fin)
            return fallar();
        const unsigned char c = *p;
        if (c == '{' || c == '[') {
            ++p;
            const char cierre = c == '{' ? '}' : ']';
            // An empty container is written as {} or [] with no line break inside, as the library
            // dumps it.
            if (p != fin && *p == cierre) {
                ++p;
                salida_.push_back(char(c));
                salida_.push_back(cierre);
            } else {
                // The frame records how many keys were already open, so closing it drops only its
                // own keys.
                marcos.push_back({c == '{', claves_.size()});
                salida_.push_back(char(c));
                // Contents sit one level deeper than the container for each open frame, counted
                // from nivel.
                nuevaLinea(nivel + int(marcos.size()));
                // An object's first key is read here and the loop then parses its value; later
                // keys are read after each comma below.
                if (c == '{') {
                    if (p == fin || *p != '"')
                        return fallar();
                    const unsigned char* inicio = p;
                    if (!cadena())
                        return fallar();
                    claves_.emplace_back(reinterpret_cast<const char*>(inicio), size_t(p - inicio));
                    if (p == fin || *p != ':')
                        return fallar();
                    ++p;
                    salida_ += sangria_ < 0 ? ":" : ": ";
                }
                continue;
            }
        } else if (c == '"') {
            if (!cadena())
                return fallar();
        } else if (c == 't' || c == 'f' || c == 'n') {
            // The first letter picks the only word it may start, and anything else beginning with
            // t, f or n fails.
            const std::string_view palabra = c == 't' ? "true" : c == 'f' ? "false" : "null";
            if (size_t(fin - p) < palabra.size() ||
                std::string_view(reinterpret_cast<const char*>(p), palabra.size()) != palabra)
                return fallar();
            salida_ += palabra;
            p += palabra.size();
        } else {
            const unsigned char* inicio = p;
            // The token takes every byte a number may hold and numeroCanonico decides. A stray
            // character such as x ends the token and then fails as what follows a value.
            while (p != fin && ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.' || *p == 'e' ||
                                *p == 'E'))
                ++p;
            const std::string_view token(reinterpret_cast<const char*>(inicio), size_t(p - inicio));
            if (!numeroCanonico(token))
                return fallar();
            salida_ += token;
        }

        // What follows a value: the end, a comma, or the close of its container.
        for (;;) {
            // With no container open, the value is the whole document, and any byte after it, even
            // whitespace, fails.
            if (marcos.empty()) {
                if (p != fin)
                    return fallar();
                return true;
            }
            if (p == fin)
                return fallar();
            const Marco marco = marcos.back();
            // Closing a container also ends its value, so the loop goes on to what follows that
            // container.
            if (*p == (marco.objeto ? '}' : ']')) {
                ++p;
                claves_.resize(marco.primeraClave);
                marcos.pop_back();
                nuevaLinea(nivel + int(marcos.size()));
                salida_.push_back(marco.objeto ? '}' : ']');
                continue;
            }
            if (*p != ',')
                return fallar();
            ++p;
            salida_.push_back(',');
            nuevaLinea(nivel + int(marcos.size()));
            if (marco.objeto) {
                if (p == fin || *p != '"')
                    return fallar();
                const unsigned char* inicio = p;
                if (!cadena())
                    return fallar();
                const std::string_view nombre(reinterpret_cast<const char*>(inicio), size_t(p - inicio));
                // The text of a key in this form is one-to-one with its value, so equal text is a repeat.
                if (claves_.size() - marco.primeraClave >= clavesMaximas)
                    return fallar();
                // Each later key is compared with every earlier key of the same object; past 64
                // keys the whole copy falls back to parsing.
                for (size_t i = marco.primeraClave; i < claves_.size(); ++i)
                    if (claves_[i] == nombre)
                        return fallar();
                claves_.push_back(nombre);
                if (p == fin || *p != ':')
                    return fallar();
                ++p;
                salida_ += sangria_ < 0 ? ":" : ": ";
            }
            break;
        }
    }
}

} // namespace vellisca
