/*
 * Checks LectorJsonPorPartes, a pull reader over a QIODevice that walks JSON without holding all
 * of it. siguiente reports the kind of the next value; entrarEnObjeto and siguienteClave step
 * through the keys of an object. leerTexto hands a string over in chunks, leerValor returns a
 * value's raw text, saltarValor skips a value, and terminar ends the read. Failures throw the
 * message the caller passed in. The reference results come from nlohmann::json::accept and from
 * leerJsonExterno.
 */
#include "base/lector_json_por_partes.h"

#include "base/json_externo.h"

#include "impresion_qt.h"
#include "mensaje_error.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <nlohmann/json.hpp>

using namespace vellisca;

namespace {

const QString roto = QStringLiteral("roto");

// Whether the reader takes the text as one JSON value, walking it without keeping it.
bool acepta(const QByteArray& texto, int profundidad = 64)
{
    QBuffer buffer;
    buffer.setData(texto);
    buffer.open(QIODevice::ReadOnly);
    return mensajeDe([&] {
               LectorJsonPorPartes lector(buffer, profundidad, roto);
               lector.saltarValor();
               lector.terminar();
           }) == sinError;
}

TEST(LectorJsonPorPartes, AceptaLoMismoQueLaBiblioteca)
{
    // The table covers byte order marks whole and partial, escapes including lone surrogates,
    // malformed and out-of-range UTF-8, raw control characters, number grammar, literals, trailing
    // commas and blank input. Each verdict comes from the library, so the table states none of
    // them itself.
    const QByteArray textos[] = {
        "{}", "[]", " \t\r\n{ \"a\" : [1, -2.5e+3, 0, -0, 1E2, true, false, null, \"x\"] } \n", "\"\"", "0", "{\"a\":{}}",
        "\xEF\xBB\xBF{}",                                   // byte order mark
        "\xEF\xBB{}", "\xEF{}",                             // half of one
        "\"\\\" \\\\ \\/ \\b \\f \\n \\r \\t \\u00e9 \\uD83D\\uDE00\"",
        "\"\\uD83D\"", "\"\\uDE00\"", "\"\\uD83D\\u0041\"", "\"\\u12G4\"", "\"\\x\"", "\"\\u00\"",
        "\"ñ €  \xF0\x9F\x98\x80\"",                        // two, three and four bytes
        "\"\xC0\x80\"", "\"\xC3\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xE0\x80\xAF\"", "\"\xFF\"",
        "\"a\tb\"", QByteArray("\"a\0b\"", 5), "\"sin cerrar",
        "01", "-", "1.", ".5", "1e", "1e+", "+1", "1e999", "-1e999", "1e-999", "123456789012345678901234567890",
        "1.5.2", "[1-2]", "[1 2]",
        "tru", "nulll", "truefalse", "True",
        "[1,]", "{\"a\":1,}", "{\"a\" 1}", "{a:1}", "{\"a\":1 \"b\":2}", "[}", "{]", "[[]", "[]]", "",
        "   ", "{} {}", "{} x", "[1]\n",
    };
    for (const QByteArray& texto : textos)
        EXPECT_EQ(acepta(texto), nlohmann::json::accept(texto.toStdString())) << texto.toStdString();
}

TEST(LectorJsonPorPartes, LaProfundidadSeCuentaComoAlLeerEntero)
{
    // Each pair is a text and a depth limit; every bracket or brace counts one level, so "[[[]]]"
    // needs 3 and a scalar needs 0.
    const std::pair<const char*, int> casos[] = {
        {"0", 0}, {"[]", 0}, {"[]", 1}, {"[[]]", 1}, {"[[[]]]", 3}, {"[[[[]]]]", 3}, {"{\"a\":[[]]}", 3},
        {"{\"a\":{\"b\":[[]]}}", 3}, {"[{},[],{\"a\":[]}]", 2}, {"[{},[],{\"a\":[0]}]", 2},
    };
    for (const auto& [texto, profundidad] : casos) {
        const bool entero = mensajeDe([&] { leerJsonExterno(QByteArray(texto), profundidad, roto); }) == sinError;
        EXPECT_EQ(acepta(texto, profundidad), entero) << texto << " " << profundidad;
    }
    EXPECT_TRUE(acepta("[[[]]]", 3));
    EXPECT_FALSE(acepta("[[[[]]]]", 3));
    // A million brackets cost counting, not memory nor stack.
    EXPECT_FALSE(acepta(QByteArray(1'000'000, '['), 256));
}

// Texts longer than the reader's memory, so that every piece of them crosses a refill somewhere.
TEST(LectorJsonPorPartes, TextosPorPartesYValoresEnterosAlCruzarLaMemoria)
{
    std::string largo;
    while (largo.size() < 5'000'000)
        largo += "abcdefgh ñandú \\u20ac \\uD83D\\uDE00 \\n \xF0\x9F\x8F\x9B ";
    const QByteArray valor = QByteArray::fromStdString("[1,{\"x\":\"" + largo + "\"},2.5]");
    const QByteArray texto = QByteArray::fromStdString("{\"largo\":\"" + largo + "\",\"valor\":") + valor +
                             QByteArray(",\"vacio\":{},\"fin\":true}");
    QBuffer buffer;
    buffer.setData(texto);
    buffer.open(QIODevice::ReadOnly);
    std::vector<qint64> avances;
    // The callback receives the number of bytes read so far, and the last value reported must
    // equal the size of the whole text.
    LectorJsonPorPartes lector(buffer, 8, roto, [&](qint64 leidos) { avances.push_back(leidos); });
    ASSERT_EQ(lector.siguiente(), LectorJsonPorPartes::Tipo::objeto);
    lector.entrarEnObjeto();
    std::string clave;
    ASSERT_TRUE(lector.siguienteClave(clave));
    EXPECT_EQ(clave, "largo");
    std::string leido;
    size_t trozos = 0;
    // More than one chunk proves that the long string was streamed; the chunks joined must equal
    // what the library decodes from the same text.
    lector.leerTexto([&](std::string_view trozo) {
        leido.append(trozo);
        ++trozos;
    });
    EXPECT_EQ(leido, nlohmann::json::parse("\"" + largo + "\"").get<std::string>());
    EXPECT_GT(trozos, 1u);
    ASSERT_TRUE(lector.siguienteClave(clave));
    EXPECT_EQ(clave, "valor");
    // leerValor returns the nested value's bytes exactly as they were written, including the 5 MB
    // string inside it.
    EXPECT_EQ(lector.leerValor(), valor);
    ASSERT_TRUE(lector.siguienteClave(clave));
    EXPECT_EQ(clave, "vacio");
    EXPECT_EQ(lector.siguiente(), LectorJsonPorPartes::Tipo::objeto);
    lector.saltarValor();
    ASSERT_TRUE(lector.siguienteClave(clave));
    // A literal such as true is reported as Tipo::otro, and its raw text is read as it stands.
    EXPECT_EQ(lector.siguiente(), LectorJsonPorPartes::Tipo::otro);
    EXPECT_EQ(lector.leerValor(), QByteArray("true"));
    // siguienteClave returns false at the closing brace of the object.
    EXPECT_FALSE(lector.siguienteClave(clave));
    lector.terminar();
    ASSERT_GT(avances.size(), 2u);
    EXPECT_EQ(avances.back(), texto.size());

    // Cut anywhere, the same text fails with the caller's message.
    for (const qsizetype corte : {qsizetype(3), qsizetype(2'100'000), texto.size() - 1}) {
        QBuffer cortado;
        cortado.setData(texto.left(corte));
        cortado.open(QIODevice::ReadOnly);
        EXPECT_EQ(mensajeDe([&] {
                      LectorJsonPorPartes otro(cortado, 8, roto);
                      otro.saltarValor();
                      otro.terminar();
                  }),
                  roto)
            << corte;
    }
}

} // namespace
