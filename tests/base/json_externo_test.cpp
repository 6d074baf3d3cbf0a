/*
 * Checks leerJsonExterno, which parses JSON from bytes or from a stream under a nesting limit and
 * throws the caller's message on any failure. Also checks citarValorJson, which quotes a value
 * briefly in a script-like form. mensajeAlLeer sends the same text through both readers and
 * requires both to give the same message.
 */
#include "impresion_qt.h"
#include "mensaje_error.h"

#include "base/json_externo.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace vellisca;
using nlohmann::ordered_json;

namespace {

const QString mensaje = QStringLiteral("El archivo no es un JSON válido.");

// anidado(3) is "[[[]]]", which needs a depth limit of 3.
std::string anidado(int niveles)
{
    return std::string(size_t(niveles), '[') + std::string(size_t(niveles), ']');
}

// Both ways in, so that the stream reader used for big packages is held to the same rule.
QString mensajeAlLeer(const std::string& texto, int profundidad)
{
    const QString deBytes =
        mensajeDe([&] { leerJsonExterno(QByteArray::fromStdString(texto), profundidad, mensaje); });
    std::istringstream flujo(texto);
    const QString deFlujo = mensajeDe([&] { leerJsonExterno(flujo, profundidad, mensaje); });
    EXPECT_EQ(deBytes, deFlujo) << texto.substr(0, 80);
    return deBytes;
}

TEST(JsonExterno, LeeLoValidoComoElLectorDeLaBiblioteca)
{
    // The last key holds the largest 64-bit unsigned value, which must round-trip without loss.
    const std::string texto = R"({"z":1,"a":[true,null,2.5,"ñ",{"b":{}}],"m":-3,"u":18446744073709551615})";
    const ordered_json leido = leerJsonExterno(QByteArray::fromStdString(texto), 4, mensaje);
    EXPECT_EQ(leido, ordered_json::parse(texto));
    EXPECT_EQ(leido.dump(), texto); // key order kept
    std::istringstream flujo(texto);
    EXPECT_EQ(leerJsonExterno(flujo, 4, mensaje), leido);
    // A limit of 0 still admits a scalar, and 64 nested lists pass with a limit of 64.
    EXPECT_EQ(leerJsonExterno(QByteArray("  7 "), 0, mensaje), 7);
    EXPECT_EQ(leerJsonExterno(QByteArray::fromStdString(anidado(64)), 64, mensaje).dump(), anidado(64));
}

TEST(JsonExterno, LoRotoOMuyAnidadoDaElMensajeDelQueLee)
{
    struct Caso {
        const char* nombre;
        std::string texto;
        int profundidad;
    };
    // Objects count toward the depth as lists do: four nested objects fail with a limit of 3, and
    // "[]" fails with a limit of 0. The huge rows must end in the message and not in a crash or an
    // exhausted stack.
    const Caso casos[] = {
        {"vacío", "", 10},
        {"no es JSON", "esto no es json", 10},
        {"cortado", R"({"a":[1,2)", 10},
        {"algo después", "{} {}", 10},
        {"un nivel de más", anidado(65), 64},
        {"objetos de más", R"({"a":{"b":{"c":{}}}})", 3},
        {"lista en un escalar", "[]", 0},
        {"100 KB de [", std::string(100000, '['), 256},
        {"50 000 niveles cerrados", anidado(50000), 512},
        {"profundo tras algo válido", R"({"ok":1,"x":)" + anidado(1000) + "}", 256},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(mensajeAlLeer(caso.texto, caso.profundidad), mensaje) << caso.nombre;

    // The caller's own words, not the library's English.
    EXPECT_EQ(mensajeDe([] { leerJsonExterno(QByteArray("[1,"), 5, QStringLiteral("Paquete dañado.")); }),
              QStringLiteral("Paquete dañado."));
}

TEST(JsonExterno, LaCitaDeUnValorEsCortaYComoLaEscribeUnScript)
{
    // Passing the address lets nullptr stand for a missing value, which is quoted as "undefined".
    const auto cita = [](const ordered_json& valor) { return citarValorJson(&valor); };
    EXPECT_EQ(citarValorJson(nullptr), QStringLiteral("undefined"));
    struct Caso {
        ordered_json valor;
        QString esperado;
    };
    const QString cuarenta(largoMaximoCita, QLatin1Char('x'));
    // Lists are joined with commas, with null shown as nothing and inner lists flattened. An
    // object is quoted as "[object Object]". A text exactly largoMaximoCita long is kept whole,
    // and one character more is cut and closed with "…".
    const Caso casos[] = {
        {nullptr, QStringLiteral("null")},
        {true, QStringLiteral("true")},
        {-2, QStringLiteral("-2")},
        {18446744073709551615u, QStringLiteral("18446744073709551615")},
        {1.5, QStringLiteral("1.5")},
        {"texto", QStringLiteral("texto")},
        {ordered_json::array({1, nullptr, "b", ordered_json::array({2, 3})}), QStringLiteral("1,,b,2,3")},
        {ordered_json::object(), QStringLiteral("[object Object]")},
        {cuarenta.toStdString(), cuarenta},
        {cuarenta.toStdString() + "y", cuarenta + QChar(0x2026)},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(cita(caso.valor), caso.esperado) << caso.valor.dump();

    // A 50 MB text or a list of a million items is quoted by its start, at once.
    const QString largo = cita(std::string(50'000'000, 'v'));
    EXPECT_EQ(largo, QString(largoMaximoCita, QLatin1Char('v')) + QChar(0x2026));
    // The quote holds largoMaximoCita characters plus the one ellipsis.
    EXPECT_EQ(cita(ordered_json(std::vector<int>(1'000'000, 7))).size(), largoMaximoCita + 1);

    // Cut characters never show as broken ones: neither a UTF-8 sequence nor a surrogate pair is split.
    std::string enes = "a";
    std::string emojis = "x";
    for (int i = 0; i < 100; ++i) {
        enes += "\xc3\xb1";
        emojis += "\xf0\x9f\x98\x80";
    }
    // The limit counts UTF-16 units. "a" followed by 39 ñ fills 40 units. "x" followed by 19 emoji
    // takes 39 units, because a 20th emoji would need two more units and split its pair.
    EXPECT_EQ(cita(enes), QString::fromUtf8(enes.substr(0, 1 + 39 * 2)) + QChar(0x2026));
    EXPECT_EQ(cita(emojis), QString::fromUtf8(emojis.substr(0, 1 + 19 * 4)) + QChar(0x2026));
}

} // namespace
