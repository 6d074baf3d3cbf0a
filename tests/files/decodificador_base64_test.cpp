#include "files/decodificador_base64.h"

#include "impresion_qt.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <optional>
#include <vector>

using namespace vellisca;

namespace {

// Decodes the text given in pieces of the sizes listed, the last size repeated to the end.
std::optional<QByteArray> porPartes(const QByteArray& texto, const std::vector<qsizetype>& tamanos)
{
    DecodificadorBase64 decodificador;
    QByteArray bytes;
    qsizetype inicio = 0;
    for (size_t i = 0; inicio < texto.size(); ++i) {
        const qsizetype cuantos = std::min(tamanos[std::min(i, tamanos.size() - 1)], texto.size() - inicio);
        std::vector<char> salida(DecodificadorBase64::maximoBytes(size_t(cuantos)));
        const size_t escritos = decodificador.agregar(texto.constData() + inicio, size_t(cuantos), salida.data());
        bytes.append(salida.data(), qsizetype(escritos));
        inicio += cuantos;
    }
    if (!decodificador.terminar())
        return std::nullopt;
    return bytes;
}

TEST(DecodificadorBase64, CortadoEnCualquierSitioDaLoMismoQueEntero)
{
    QByteArray datos;
    for (int i = 0; i < 50; ++i)
        datos.append(char(i * 37 + 11));
    for (const qsizetype largo : {0, 1, 2, 3, 49, 50}) {
        const QByteArray texto = datos.left(largo).toBase64();
        for (qsizetype primero = 0; primero <= texto.size(); ++primero) {
            EXPECT_EQ(porPartes(texto, {primero, 1}), datos.left(largo)) << largo << " " << primero;
            EXPECT_EQ(porPartes(texto, {primero, 5}), datos.left(largo)) << largo << " " << primero;
        }
    }
    // Refused however it is cut: a bad character, padding in the middle or padding followed by more, a text cut
    // short of a whole group.
    for (const char* malo : {"YW*j", "YQ==YQ==", "YQ=a", "Y===", "YWJjYQ", "YWJjY", "-_-_", "YW J"}) {
        for (qsizetype primero = 0; primero <= qsizetype(strlen(malo)); ++primero)
            EXPECT_EQ(porPartes(malo, {primero, 1}), std::nullopt) << malo << " " << primero;
    }
}

} // namespace
