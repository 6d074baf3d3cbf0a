#include "files/base64.h"

#include "base/error.h"
#include "base/fallo_sistema.h"
#include "files/decodificador_base64.h"

#include <QByteArray>
#include <QIODevice>

#include <array>
#include <cerrno>
#include <vector>

namespace vellisca {

namespace {

// A multiple of 3 bytes, so that every piece but the last encodes without padding: 1 MiB of text per write, few
// enough writes to cost little, small enough to stay in the processor's cache between encoding and writing.
constexpr qint64 bloqueCodificar = 3 * (1 << 18);
// A multiple of 4 characters.
constexpr size_t bloqueDecodificar = 4 * (1 << 18);

constexpr char alfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every 12 bits as their two characters: one look-up per half of a group.
constexpr std::array<char, 2 * 4096> tablaPares()
{
    std::array<char, 2 * 4096> tabla{};
    for (int i = 0; i < 4096; ++i) {
        tabla[size_t(2 * i)] = alfabeto[i >> 6];
        tabla[size_t(2 * i + 1)] = alfabeto[i & 63];
    }
    return tabla;
}

constexpr auto pares = tablaPares();

// Encodes `cuantos` bytes, padding the last group; returns the characters written (4 per started group).
size_t codificar(const unsigned char* datos, size_t cuantos, char* salida)
{
    char* escrito = salida;
    size_t i = 0;
    for (; i + 3 <= cuantos; i += 3) {
        const unsigned bits = unsigned(datos[i]) << 16 | unsigned(datos[i + 1]) << 8 | unsigned(datos[i + 2]);
        const char* alto = &pares[size_t(bits >> 12) * 2];
        const char* bajo = &pares[size_t(bits & 0xFFF) * 2];
        escrito[0] = alto[0];
        escrito[1] = alto[1];
        escrito[2] = bajo[0];
        escrito[3] = bajo[1];
        escrito += 4;
    }
    if (const size_t resto = cuantos - i; resto > 0) {
        const unsigned bits = unsigned(datos[i]) << 16 | (resto > 1 ? unsigned(datos[i + 1]) << 8 : 0u);
        escrito[0] = alfabeto[bits >> 18];
        escrito[1] = alfabeto[bits >> 12 & 63];
        escrito[2] = resto > 1 ? alfabeto[bits >> 6 & 63] : '=';
        escrito[3] = '=';
        escrito += 4;
    }
    return size_t(escrito - salida);
}

} // namespace

void codificarBase64(QIODevice& origen, QIODevice& destino, const std::function<void(qint64)>& avance)
{
    std::vector<char> bloque(static_cast<size_t>(bloqueCodificar));
    std::vector<char> texto(size_t(bloqueCodificar / 3 * 4));
    qint64 total = 0;
    while (true) {
        // Fill the whole block: a short read in the middle would put padding inside the text.
        qint64 lleno = 0;
        while (lleno < bloqueCodificar) {
            const qint64 leidos = origen.read(bloque.data() + lleno, bloqueCodificar - lleno);
            if (leidos < 0)
                throw Error(QStringLiteral("No se pudo leer el archivo: %1")
                                .arg(fallo_sistema::desdeDispositivo(origen, errno, AccesoArchivo::lectura)));
            if (leidos == 0)
                break;
            lleno += leidos;
        }
        if (lleno == 0)
            break;
        const qint64 caracteres =
            qint64(codificar(reinterpret_cast<const unsigned char*>(bloque.data()), size_t(lleno), texto.data()));
        if (destino.write(texto.data(), caracteres) != caracteres)
            throw Error(QStringLiteral("No se pudo escribir el archivo: %1")
                            .arg(fallo_sistema::desdeDispositivo(destino, errno, AccesoArchivo::escritura)));
        total += lleno;
        if (avance)
            avance(total);
        if (lleno < bloqueCodificar)
            break;
    }
}

bool decodificarBase64(std::string_view texto, const std::function<void(QByteArrayView)>& salida)
{
    if (texto.size() % 4 != 0)
        return false;
    DecodificadorBase64 decodificador;
    std::vector<char> bytes(DecodificadorBase64::maximoBytes(std::min(texto.size(), bloqueDecodificar)));
    for (size_t inicio = 0; inicio < texto.size(); inicio += bloqueDecodificar) {
        const size_t cuantos = std::min(texto.size() - inicio, bloqueDecodificar);
        const size_t escritos = decodificador.agregar(texto.data() + inicio, cuantos, bytes.data());
        if (!decodificador.valido())
            return false;
        salida(QByteArrayView(bytes.data(), qsizetype(escritos)));
    }
    return decodificador.terminar();
}

} // namespace vellisca
