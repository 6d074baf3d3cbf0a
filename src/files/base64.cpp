#include "files/base64.h"

#include "base/error.h"
#include "base/fallo_sistema.h"

#include <QByteArray>
#include <QIODevice>

#include <array>
#include <cerrno>

namespace vellisca {

namespace {

// A multiple of 3 bytes, so that every piece but the last encodes without padding.
constexpr qint64 bloqueCodificar = 3 * (1 << 18);
// A multiple of 4 characters.
constexpr size_t bloqueDecodificar = 4 * (1 << 18);

constexpr std::array<signed char, 256> tablaInversa()
{
    std::array<signed char, 256> tabla{};
    for (auto& valor : tabla)
        valor = -1;
    const char* alfabeto = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        tabla[static_cast<unsigned char>(alfabeto[i])] = static_cast<signed char>(i);
    return tabla;
}

constexpr auto inversa = tablaInversa();

} // namespace

void codificarBase64(QIODevice& origen, QIODevice& destino, const std::function<void(qint64)>& avance)
{
    QByteArray bloque(bloqueCodificar, Qt::Uninitialized);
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
        const QByteArray texto = QByteArray::fromRawData(bloque.constData(), lleno).toBase64();
        if (destino.write(texto) != texto.size())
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
    QByteArray bytes;
    bytes.reserve(qsizetype(std::min(texto.size(), bloqueDecodificar) / 4 * 3));
    for (size_t inicio = 0; inicio < texto.size(); inicio += bloqueDecodificar) {
        const size_t fin = std::min(texto.size(), inicio + bloqueDecodificar);
        bytes.resize(0);
        for (size_t i = inicio; i < fin; i += 4) {
            const bool ultimo = i + 4 == texto.size();
            int valores[4];
            int relleno = 0;
            for (int j = 0; j < 4; ++j) {
                const unsigned char c = static_cast<unsigned char>(texto[i + size_t(j)]);
                if (c == '=' && ultimo && j >= 2) {
                    valores[j] = 0;
                    ++relleno;
                    continue;
                }
                // Nothing may follow a '=' inside the last group.
                if (relleno > 0 || inversa[c] < 0)
                    return false;
                valores[j] = inversa[c];
            }
            const unsigned grupo = unsigned(valores[0]) << 18 | unsigned(valores[1]) << 12 | unsigned(valores[2]) << 6 |
                                   unsigned(valores[3]);
            bytes.append(char(grupo >> 16));
            if (relleno < 2)
                bytes.append(char(grupo >> 8 & 0xFF));
            if (relleno < 1)
                bytes.append(char(grupo & 0xFF));
        }
        salida(QByteArrayView(bytes));
    }
    return true;
}

} // namespace vellisca
