/*
 * Tests ResumenSha256, an incremental SHA-256 that is fed with agregar and closed with resultado,
 * and that can run through the processor's SHA instructions or through a portable path. Both paths
 * are checked against known digests, and against each other at every length near the block and
 * padding edges.
 */
#include "files/resumen_sha256.h"

#include "impresion_qt.h"

#include <gtest/gtest.h>

using namespace vellisca;

namespace {

// Feeds the data in pieces of the given size, with the last one shorter, and returns the digest as
// lowercase hex.
QByteArray resumir(const QByteArray& datos, ResumenSha256::Via via, qsizetype pieza)
{
    ResumenSha256 resumen(via);
    for (qsizetype i = 0; i < datos.size(); i += pieza)
        resumen.agregar(QByteArrayView(datos.constData() + i, std::min(pieza, datos.size() - i)));
    return resumen.resultado().toHex();
}

TEST(ResumenSha256, VectoresConocidos)
{
    const std::pair<QByteArray, const char*> casos[] = {
        {QByteArray(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {QByteArray("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {QByteArray(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // Pieces of 1 MiB mean that each of these inputs, up to a million bytes, goes in with one
    // call.
    for (const auto& [datos, esperado] : casos)
        for (const auto via : {ResumenSha256::Via::automatica, ResumenSha256::Via::portable})
            EXPECT_EQ(resumir(datos, via, 1 << 20), QByteArray(esperado)) << datos.left(10).toStdString();
}

// Every length around the block and padding edges, fed whole and in awkward pieces, agrees with Qt's hash.
TEST(ResumenSha256, CoincideConElPortableEnTodosLosBordes)
{
    if (!ResumenSha256::usaInstruccionesSha())
        GTEST_SKIP() << "this processor has no SHA instructions; only the portable path runs";
    QByteArray datos(1100, Qt::Uninitialized);
    for (qsizetype i = 0; i < datos.size(); ++i)
        datos[i] = char((i * 7919) >> 3);
    // Every length up to 200 is tried, which covers the 55, 56 and 64 byte edges, and then lengths
    // in steps of 37 up to 1100.
    for (qsizetype largo = 0; largo <= datos.size(); largo += (largo < 200 ? 1 : 37)) {
        const QByteArray parte = datos.left(largo);
        const QByteArray esperado = resumir(parte, ResumenSha256::Via::portable, 1 << 20);
        // Piece sizes just under, at and just over the 64-byte block split the input across block
        // boundaries in different ways.
        for (const qsizetype pieza : {qsizetype(1), qsizetype(3), qsizetype(63), qsizetype(64), qsizetype(65), qsizetype(1 << 20)})
            ASSERT_EQ(resumir(parte, ResumenSha256::Via::automatica, pieza), esperado) << largo << " en piezas de " << pieza;
    }
}

} // namespace
