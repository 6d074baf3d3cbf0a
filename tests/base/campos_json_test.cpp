/*
 * Checks two JSON field helpers against tables of cases. numeroCampo reads a key of an object as a
 * double only when the value is a finite number. fijarOQuitar writes a text under a key, or
 * removes the key when the text is empty. Each row carries a name that is streamed into the
 * failure message, so a failing row can be found inside the loop.
 */
#include "impresion_qt.h"

#include "base/campos_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vellisca;
using nlohmann::ordered_json;

namespace {

// Signed, unsigned and floating values all come back as doubles; 4000000000u is past the int range
// and still converts exactly. A string of digits, a boolean, null, a list, a missing key, NaN or
// either infinity gives nullopt, and so does a document that is not an object, so callers never
// receive a non-finite number.
TEST(CamposJson, NumeroCampoSoloDaNumerosFinitos)
{
    struct Caso {
        const char* nombre;
        ordered_json datos;
        std::optional<double> esperado;
    };
    const Caso casos[] = {
        {"entero", {{"n", 3}}, 3.0},
        {"negativo", {{"n", -4}}, -4.0},
        {"sin signo grande", {{"n", 4000000000u}}, 4000000000.0},
        {"decimal", {{"n", 2.5}}, 2.5},
        {"cero", {{"n", 0}}, 0.0},
        {"texto con cifras", {{"n", "5"}}, std::nullopt},
        {"booleano", {{"n", true}}, std::nullopt},
        {"nulo", {{"n", nullptr}}, std::nullopt},
        {"lista", {{"n", {1, 2}}}, std::nullopt},
        {"ausente", {{"m", 1}}, std::nullopt},
        {"no finito", {{"n", std::numeric_limits<double>::quiet_NaN()}}, std::nullopt},
        {"infinito", {{"n", std::numeric_limits<double>::infinity()}}, std::nullopt},
        {"menos infinito", {{"n", -std::numeric_limits<double>::infinity()}}, std::nullopt},
        {"documento que no es objeto", ordered_json::array({3}), std::nullopt},
        {"documento numérico", ordered_json(3), std::nullopt},
        {"documento nulo", ordered_json(), std::nullopt},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(numeroCampo(caso.datos, "n"), caso.esperado) << caso.nombre;
}

// A new key is appended after the existing ones, and an existing key is overwritten where it
// stands, even when it held another type. Only an empty QString removes the key; a single space is
// stored as it is.
TEST(CamposJson, FijarOQuitarDejaFueraLosTextosVacios)
{
    struct Caso {
        const char* nombre;
        const char* antes;
        QString valor;
        const char* despues;
    };
    const Caso casos[] = {
        {"nuevo campo", R"({"titulo":"A"})", QStringLiteral("Revisar cortes"),
         R"({"titulo":"A","notas":"Revisar cortes"})"},
        {"reemplaza en su sitio", R"({"notas":"viejo","titulo":"A"})", QStringLiteral("nuevo"),
         R"({"notas":"nuevo","titulo":"A"})"},
        {"reemplaza otro tipo", R"({"notas":3})", QStringLiteral("tres"), R"({"notas":"tres"})"},
        {"vacío quita el campo", R"({"titulo":"A","notas":"viejo"})", QString(), R"({"titulo":"A"})"},
        {"vacío sin campo no cambia nada", R"({"titulo":"A"})", QString(), R"({"titulo":"A"})"},
        {"espacios no son vacío", R"({})", QStringLiteral(" "), R"({"notas":" "})"},
        {"acentos intactos", R"({})", QStringLiteral("Maqueta año 1"), R"({"notas":"Maqueta año 1"})"},
    };
    for (const Caso& caso : casos) {
        auto datos = ordered_json::parse(caso.antes);
        fijarOQuitar(datos, "notas", caso.valor);
        // Comparing the dumps makes key order part of the check, so a replaced key that moved to
        // the end would fail the "reemplaza en su sitio" row.
        EXPECT_EQ(datos.dump(), ordered_json::parse(caso.despues).dump()) << caso.nombre;
    }
}

} // namespace
