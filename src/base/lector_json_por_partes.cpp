/*
 * Parses JSON from a QIODevice through a 2 MiB buffer that rellenar refills on demand, so callers
 * can walk objects key by key, take strings in pieces, capture a value's raw text, or check a
 * value and drop it. Bytes are reached only through mirar, which reads ahead without consuming,
 * and each method consumes by advancing pos_ itself. profundidad_ is shared by entrarEnObjeto,
 * siguienteClave and the iterative recorrerValor. primeros_ records, for each entered object,
 * whether a comma is due. Any fault goes through fallar and throws.
 */
#include "base/lector_json_por_partes.h"

#include "base/error.h"

#include <QIODevice>

#include <nlohmann/json.hpp>

namespace vellisca {

namespace {

// 1 << 21 is 2,097,152 bytes; longer strings and values still pass, since scanning goes on across
// refills.
constexpr size_t tamanoMemoria = 1 << 21;

int valorHex(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Only the character set is checked here: "1-2" is gathered whole and left to the library to
// refuse.
bool esNumero(int c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

} // namespace

LectorJsonPorPartes::LectorJsonPorPartes(QIODevice& origen, int profundidadMaxima, const QString& mensaje,
                                         std::function<void(qint64)> avance)
    : origen_(origen), maxima_(profundidadMaxima), mensaje_(mensaje), avance_(std::move(avance)),
      memoria_(tamanoMemoria)
{
    // A byte order mark may open the text, and nothing that merely starts like one.
    if (mirar() == 0xEF) {
        ++pos_;
        esperar(char(0xBB));
        esperar(char(0xBF));
    }
}

void LectorJsonPorPartes::fallar() const
{
    throw Error(mensaje_);
}

bool LectorJsonPorPartes::rellenar()
{
    if (agotado_)
        return false;
    // Refills happen only once pos_ has reached fin_, so everything from inicioCaptura_ to fin_
    // belongs to the captured value and must be saved before the read overwrites it.
    if (captura_)
        captura_->append(memoria_.data() + inicioCaptura_, qsizetype(fin_ - inicioCaptura_));
    const qint64 leidos = origen_.read(memoria_.data(), qint64(memoria_.size()));
    if (leidos < 0)
        fallar();
    pos_ = 0;
    fin_ = size_t(leidos);
    inicioCaptura_ = 0;
    // pos_ and fin_ are already 0, so mirar keeps returning -1, and agotado_ stops any further
    // read from the device.
    if (leidos == 0) {
        agotado_ = true;
        return false;
    }
    leidos_ += leidos;
    // leidos_ is a running total: a 5 MiB file reports 2097152, 4194304, then 5242880.
    if (avance_)
        avance_(leidos_);
    return true;
}

int LectorJsonPorPartes::mirar()
{
    // Returns the next byte as 0..255, or -1 at end, without consuming it; a caller advances pos_
    // only after a non-negative result, which guarantees the byte is in memory.
    if (pos_ == fin_ && !rellenar())
        return -1;
    return static_cast<unsigned char>(memoria_[pos_]);
}

void LectorJsonPorPartes::saltarEspacios()
{
    for (int c = mirar(); c == ' ' || c == '\t' || c == '\n' || c == '\r'; c = mirar())
        ++pos_;
}

void LectorJsonPorPartes::esperar(char c)
{
    if (mirar() != static_cast<unsigned char>(c))
        fallar();
    ++pos_;
}

void LectorJsonPorPartes::abrir()
{
    // Depth rises before the check: with profundidadMaxima 2, "[[" passes and the third "[" of
    // "[[[" fails.
    if (++profundidad_ > maxima_)
        fallar();
}

LectorJsonPorPartes::Tipo LectorJsonPorPartes::siguiente()
{
    saltarEspacios();
    // Leading white space is consumed; numbers, literals, end of input and invalid bytes all come
    // back as otro.
    switch (mirar()) {
    case '{':
        return Tipo::objeto;
    case '[':
        return Tipo::lista;
    case '"':
        return Tipo::texto;
    default:
        return Tipo::otro;
    }
}

void LectorJsonPorPartes::entrarEnObjeto()
{
    saltarEspacios();
    esperar('{');
    abrir();
    primeros_.push_back(true);
}

bool LectorJsonPorPartes::siguienteClave(std::string& clave)
{
    saltarEspacios();
    // The closing brace is checked before the comma, so it ends both "{}" and an object after its
    // last value; after a comma, "}" reaches esperar('"') and fails, refusing trailing commas.
    if (mirar() == '}') {
        ++pos_;
        --profundidad_;
        primeros_.pop_back();
        return false;
    }
    if (!primeros_.back()) {
        esperar(',');
        saltarEspacios();
    }
    // The caller must read or skip the value before calling again, or the next call expects a
    // comma.
    primeros_.back() = false;
    esperar('"');
    clave.clear();
    const std::function<void(std::string_view)> anadir = [&clave](std::string_view trozo) { clave.append(trozo); };
    recorrerTexto(&anadir);
    saltarEspacios();
    esperar(':');
    return true;
}

void LectorJsonPorPartes::leerTexto(const std::function<void(std::string_view)>& trozo)
{
    saltarEspacios();
    esperar('"');
    // Pieces are each plain ASCII run and each decoded escape or UTF-8 character: "ab\ncd" arrives
    // as "ab", a newline, "cd".
    recorrerTexto(&trozo);
}

QByteArray LectorJsonPorPartes::leerValor()
{
    saltarEspacios();
    QByteArray texto;
    // rellenar appends each buffer's captured part to texto before replacing it; the remainder is
    // appended below.
    captura_ = &texto;
    inicioCaptura_ = pos_;
    try {
        recorrerValor();
    } catch (...) {
        // Cleared before rethrowing, so no later refill writes through a pointer to this local.
        captura_ = nullptr;
        throw;
    }
    texto.append(memoria_.data() + inicioCaptura_, qsizetype(pos_ - inicioCaptura_));
    captura_ = nullptr;
    return texto;
}

void LectorJsonPorPartes::saltarValor()
{
    saltarEspacios();
    recorrerValor();
}

void LectorJsonPorPartes::terminar()
{
    saltarEspacios();
    // -1 comes only at end of input, so any byte left after white space, even a second value,
    // fails.
    if (mirar() != -1)
        fallar();
}

// Iterative, so that the depth limit and not the stack decides how deep a file may go.
void LectorJsonPorPartes::recorrerValor()
{
    // The closing byte expected for each container still open, innermost last.
    std::vector<char> abiertos;
    auto clave = [this] {
        saltarEspacios();
        esperar('"');
        recorrerTexto(nullptr);
        saltarEspacios();
        esperar(':');
    };
    while (true) {
        saltarEspacios();
        const int c = mirar();
        if (c == '{' || c == '[') {
            ++pos_;
            abrir();
            saltarEspacios();
            const char cierre = c == '{' ? '}' : ']';
            if (mirar() == cierre) {
                ++pos_;
                --profundidad_;
            } else {
                abiertos.push_back(cierre);
                // An object's first key is read here, so the loop comes back to read its value.
                if (cierre == '}')
                    clave();
                continue;
            }
        } else if (c == '"') {
            ++pos_;
            recorrerTexto(nullptr);
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            recorrerNumero();
        } else if (c >= 'a' && c <= 'z') {
            recorrerLiteral();
        } else {
            fallar();
        }
        // A value is complete: close what it completes, or go on to the next member.
        while (true) {
            // No container is open: the value just read is complete, and nothing after it is
            // looked at.
            if (abiertos.empty())
                return;
            saltarEspacios();
            const int siguiente = mirar();
            if (siguiente == ',') {
                ++pos_;
                if (abiertos.back() == '}')
                    clave();
                // After a comma the outer loop reads the next value, so "[1,]" fails there on "]".
                break;
            }
            if (siguiente != static_cast<unsigned char>(abiertos.back()))
                fallar();
            ++pos_;
            --profundidad_;
            // Trace "[[]]": the outer "[" opens at depth 1, the inner "[]" goes to 2 and closes at
            // once, then this "]" matches, empties abiertos and brings depth back to 0.
            abiertos.pop_back();
        }
    }
}

void LectorJsonPorPartes::recorrerTexto(const std::function<void(std::string_view)>* trozo)
{
    char unidad[4];
    auto emitir = [&](size_t cuantos) {
        if (trozo)
            (*trozo)(std::string_view(unidad, cuantos));
    };
    while (true) {
        if (pos_ == fin_ && !rellenar())
            fallar();
        // The common case, plain ASCII, in one pass over what is in memory.
        const char* datos = memoria_.data();
        size_t i = pos_;
        while (i < fin_) {
            const auto b = static_cast<unsigned char>(datos[i]);
            if (b < 0x20 || b >= 0x80 || b == '"' || b == '\\')
                break;
            ++i;
        }
        // The run is a view into memoria_, valid only until the next refill, which is why pieces
        // are valid only during the call.
        if (i > pos_ && trozo)
            (*trozo)(std::string_view(datos + pos_, i - pos_));
        pos_ = i;
        if (i == fin_)
            continue;
        const auto b = static_cast<unsigned char>(datos[i]);
        ++pos_;
        if (b == '"')
            return;
        if (b < 0x20)
            fallar();
        if (b == '\\') {
            const int c = mirar();
            if (c < 0)
                fallar();
            ++pos_;
            switch (c) {
            case '"':
            case '\\':
            case '/':
                unidad[0] = char(c);
                emitir(1);
                break;
            case 'b':
                unidad[0] = '\b';
                emitir(1);
                break;
            case 'f':
                unidad[0] = '\f';
                emitir(1);
                break;
            case 'n':
                unidad[0] = '\n';
                emitir(1);
                break;
            case 'r':
                unidad[0] = '\r';
                emitir(1);
                break;
            case 't':
                unidad[0] = '\t';
                emitir(1);
                break;
            case 'u': {
                unsigned punto = leerHex4();
                if (punto >= 0xD800 && punto <= 0xDBFF) {
                    esperar('\\');
                    esperar('u');
                    const unsigned bajo = leerHex4();
                    if (bajo < 0xDC00 || bajo > 0xDFFF)
                        fallar();
                    punto = 0x10000 + ((punto - 0xD800) << 10) + (bajo - 0xDC00);
                } else if (punto >= 0xDC00 && punto <= 0xDFFF) {
                    fallar();
                }
                if (punto < 0x80) {
                    unidad[0] = char(punto);
                    emitir(1);
                } else if (punto < 0x800) {
                    unidad[0] = char(0xC0 | punto >> 6);
                    unidad[1] = char(0x80 | (punto & 0x3F));
                    emitir(2);
                } else if (punto < 0x10000) {
                    unidad[0] = char(0xE0 | punto >> 12);
                    unidad[1] = char(0x80 | (punto >> 6 & 0x3F));
                    unidad[2] = char(0x80 | (punto & 0x3F));
                    emitir(3);
                } else {
                    unidad[0] = char(0xF0 | punto >> 18);
                    unidad[1] = char(0x80 | (punto >> 12 & 0x3F));
                    unidad[2] = char(0x80 | (punto >> 6 & 0x3F));
                    unidad[3] = char(0x80 | (punto & 0x3F));
                    emitir(4);
                }
                break;
            }
            default:
                fallar();
            }
            continue;
        }
        // A UTF-8 sequence: the ranges that make it well formed (no overlong forms, no surrogates, nothing past
        // U+10FFFF) depend on its first byte.
        unsigned char bajo = 0x80, alto = 0xBF;
        size_t siguen = 0;
        // For example E0 80 80 fails because E0 needs A0..BF next; C0, C1, F5..FF and a stray
        // 80..BF reach the final branch and fail outright.
        if (b >= 0xC2 && b <= 0xDF) {
            siguen = 1;
        } else if (b == 0xE0) {
            siguen = 2, bajo = 0xA0;
        } else if (b == 0xED) {
            siguen = 2, alto = 0x9F;
        } else if (b >= 0xE1 && b <= 0xEF) {
            siguen = 2;
        } else if (b == 0xF0) {
            siguen = 3, bajo = 0x90;
        } else if (b >= 0xF1 && b <= 0xF3) {
            siguen = 3;
        } else if (b == 0xF4) {
            siguen = 3, alto = 0x8F;
        } else {
            fallar();
        }
        unidad[0] = char(b);
        for (size_t k = 1; k <= siguen; ++k) {
            const int c = mirar();
            // End of input gives -1, below bajo, so a cut-off character fails, and the character
            // is emitted whole, never split between pieces.
            if (c < bajo || c > alto)
                fallar();
            ++pos_;
            unidad[k] = char(c);
            bajo = 0x80, alto = 0xBF;
        }
        emitir(siguen + 1);
    }
}

unsigned LectorJsonPorPartes::leerHex4()
{
    unsigned valor = 0;
    for (int k = 0; k < 4; ++k) {
        const int digito = valorHex(mirar());
        if (digito < 0)
            fallar();
        ++pos_;
        valor = valor << 4 | unsigned(digito);
    }
    return valor;
}

void LectorJsonPorPartes::recorrerNumero()
{
    // Gathered whole and judged by the library itself, so that grammar and range (a number too big for a double
    // is refused) are exactly its own.
    std::string numero;
    // The longest run of number characters is taken: "01" is gathered whole and refused, since
    // JSON allows no leading zero.
    for (int c = mirar(); esNumero(c); c = mirar()) {
        numero.push_back(char(c));
        ++pos_;
    }
    if (!nlohmann::json::accept(numero))
        fallar();
}

void LectorJsonPorPartes::recorrerLiteral()
{
    std::string palabra;
    // Stops after six letters: the longest literal has five, so a sixth is enough to refuse, and
    // "nulls" fails while a long word never grows the string.
    for (int c = mirar(); c >= 'a' && c <= 'z' && palabra.size() < 6; c = mirar()) {
        palabra.push_back(char(c));
        ++pos_;
    }
    if (palabra != "true" && palabra != "false" && palabra != "null")
        fallar();
}

} // namespace vellisca
