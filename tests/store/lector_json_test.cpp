/*
 * Checks that leerJson agrees with the nlohmann parser. Each valid text must give the same value,
 * member order and number type at every depth, and each invalid text must make both throw
 * Json::exception.
 */
#include "store/lector_json.h"

#include <gtest/gtest.h>

#include <string>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

// Same value, same member order and the same number types all the way down (5 read as unsigned, -5 as signed).
void esperarIguales(const Json& leido, const Json& esperado, const std::string& donde)
{
    // Types are compared first because Json equality alone can treat numbers of different types as
    // equal, such as 5 as unsigned and 5 as signed.
    ASSERT_EQ(leido.type(), esperado.type()) << donde;
    if (leido.is_object()) {
        ASSERT_EQ(leido.size(), esperado.size()) << donde;
        // Walks both objects in step, which works only because ordered_json keeps members in the
        // order they were read.
        auto otro = esperado.begin();
        for (auto it = leido.begin(); it != leido.end(); ++it, ++otro) {
            ASSERT_EQ(it.key(), otro.key()) << donde;
            esperarIguales(it.value(), otro.value(), donde + "/" + it.key());
        }
    } else if (leido.is_array()) {
        ASSERT_EQ(leido.size(), esperado.size()) << donde;
        for (size_t i = 0; i < leido.size(); ++i)
            esperarIguales(leido[i], esperado[i], donde + "/" + std::to_string(i));
    } else {
        EXPECT_EQ(leido, esperado) << donde;
    }
}

TEST(LeerJson, DaLoMismoQueLaBibliotecaYFallaDondeElla)
{
    // Three hundred nested arrays, to check deep nesting.
    const std::string profundo = std::string(300, '[') + "1" + std::string(300, ']');
    const std::string validos[] = {
        R"({"nombre":"Vivienda","avance":0.37,"n":5,"m":-5,"cero":-0,"grande":123456789012345678901,"e":1E5,"f":-2.5e-3})",
        R"(  { "a" : [ 1 , true , false , null , { } , [ ] ] , "b" : "x" }  )",
        R"({"a":1,"b":2,"a":3})", // a repeated key keeps its place, takes the later value
        R"({"t":"Diseño ñ 😀 \"c\" \\ \/ \b\f\n\r\t","u":"\u00e9 \ud83d\ude00 \u0001"})",
        R"("solo texto")", "17", "-17", "0", "1.0", "null", "[]", "{}", "\t\n\r 3 ",
        "\xEF\xBB\xBF{\"bom\":1}",
        profundo,
        std::string("1\0basura", 8), // the library stops at a zero byte
    };
    for (const std::string& texto : validos) {
        Json esperado;
        // The library must accept each of these texts.
        ASSERT_NO_THROW(esperado = Json::parse(texto)) << texto;
        esperarIguales(leerJson(texto), esperado, texto.substr(0, 60));
    }

    const std::string invalidos[] = {
        "", " ", "{", "[1,]", "{\"a\":1,}", "01", "1.", ".5", "-", "+1", "1e", "tru", "nulo", "\"abierta",
        "{\"a\" 1}", "{a:1}", "[1 2]", "1 2", "\"\\x\"", "\"\\u12\"", "\"\\udc00\"", "\"a\x01\"", "\"\xFF\"",
        "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "1e400",
    };
    for (const std::string& texto : invalidos) {
        // The library must reject each of these texts too, so both parsers fail on exactly the
        // same input.
        EXPECT_THROW(Json::parse(texto), Json::exception) << texto;
        EXPECT_THROW(leerJson(texto), Json::exception) << texto;
    }
}

} // namespace
