/*
 * Tests decodificarBase64, which takes text and hands decoded bytes to a callback. It also tests
 * codificarBase64, which streams from one QIODevice to another and reports progress. The decoder
 * is held to strict standard base64, and the encoder is compared with QByteArray::toBase64.
 */
#include "files/base64.h"

#include "impresion_qt.h"

#include <gtest/gtest.h>

#include <QBuffer>

using namespace vellisca;

namespace {

// std::nullopt means the decoder returned false. Any pieces already appended are thrown away.
std::optional<QByteArray> decodificar(const QByteArray& texto)
{
    QByteArray bytes;
    if (!decodificarBase64(std::string_view(texto.constData(), size_t(texto.size())),
                           [&](QByteArrayView parte) { bytes.append(parte); }))
        return std::nullopt;
    return bytes;
}

TEST(Base64, SoloElAlfabetoEstandarConRellenoAlFinal)
{
    const std::pair<const char*, const char*> buenos[] = {
        {"", ""}, {"YQ==", "a"}, {"YWI=", "ab"}, {"YWJj", "abc"}, {"+/+/", "\xfb\xff\xbf"},
    };
    for (const auto& [texto, bytes] : buenos)
        EXPECT_EQ(decodificar(texto), QByteArray(bytes)) << texto;
    // Refused inputs: missing or extra padding, padding in the middle or followed by more,
    // whitespace, URL-safe characters.
    for (const char* malo : {"YQ=", "YQ", "Y===", "YQ==YQ==", "Y=Q=", "YW J", "YWJ\n", "-_-_", "YW=j", "YQ=a"})
        EXPECT_EQ(decodificar(malo), std::nullopt) << malo;
}

TEST(Base64, IdaYVueltaPorPartesAlrededorDelBloque)
{
    // The block size 786432 is a multiple of 3, so every full block encodes without padding. The
    // sizes test each side of one and two blocks.
    const qint64 bloque = 3 * (1 << 18);
    for (const qint64 tamano : {qint64(0), qint64(1), bloque - 1, bloque, bloque + 1, 2 * bloque + 2}) {
        QByteArray datos(tamano, Qt::Uninitialized);
        for (qint64 i = 0; i < tamano; ++i)
            datos[i] = char(i * 7 + i / 256);
        QBuffer origen(&datos);
        origen.open(QIODevice::ReadOnly);
        QBuffer destino;
        destino.open(QIODevice::WriteOnly);
        qint64 oido = -1;
        codificarBase64(origen, destino, [&](qint64 leidos) { oido = leidos; });
        EXPECT_EQ(destino.data(), datos.toBase64()) << tamano;
        EXPECT_EQ(decodificar(destino.data()), datos) << tamano;
        // The last progress value equals the bytes read. With empty input the callback is never
        // called, so oido stays at -1.
        EXPECT_EQ(oido, tamano == 0 ? -1 : tamano);
    }
}

} // namespace
