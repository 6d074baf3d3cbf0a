/*
 * Checks the study-block registry backed by a temporary store. Counts are kept per local date
 * string, and each date is its own record whose JSON keeps "fecha" before "bloques". leerBloques
 * turns whatever was stored into a usable count.
 */
#include "impresion_qt.h"

#include "almacen_temporal.h"
#include "models/registro_estudio_almacen.h"
#include "store/colecciones.h"

#include <gtest/gtest.h>

using namespace vellisca;
using nlohmann::ordered_json;

namespace {

TEST(RegistroEstudioAlmacen, UnDiaPorFechaLocal)
{
    AlmacenTemporal almacen;
    RegistroEstudioAlmacen registro(*almacen);
    EXPECT_EQ(registro.bloques(QStringLiteral("2025-03-07")), 0);
    registro.guardar(QStringLiteral("2025-03-07"), 3);
    registro.guardar(QStringLiteral("2025-03-08"), 1);
    EXPECT_EQ(registro.bloques(QStringLiteral("2025-03-07")), 3);

    const auto guardado = almacen->obtener(colecciones::estudio, QStringLiteral("2025-03-07"));
    ASSERT_TRUE(guardado.has_value());
    EXPECT_EQ(guardado->datos.dump(), R"({"fecha":"2025-03-07","bloques":3})");
    EXPECT_EQ(almacen->listar(colecciones::estudio).size(), 2u);
}

TEST(RegistroEstudioAlmacen, ReparaLoQueLee)
{
    struct Caso {
        ordered_json datos;
        int bloques;
    };
    // The cases pin the repair: 2.7 truncates to 2, and a negative number, the text "5", a missing
    // key or a non-object each give 0. 1e300 is clamped to one below the int maximum.
    const Caso casos[] = {
        {{{"fecha", "2025-03-07"}, {"bloques", 4}}, 4},
        {{{"bloques", 2.7}}, 2},
        {{{"bloques", -3}}, 0},
        {{{"bloques", "5"}}, 0},
        {{{"fecha", "2025-03-07"}}, 0},
        {ordered_json::array({1, 2}), 0},
        {{{"bloques", 1e300}}, std::numeric_limits<int>::max() - 1},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(RegistroEstudioAlmacen::leerBloques(caso.datos), caso.bloques) << caso.datos.dump();
}

} // namespace
