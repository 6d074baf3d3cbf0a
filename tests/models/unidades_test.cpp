/*
 * Checks the unit tables and converters: the order of length, area and scale keys, and exact
 * conversion results. It also checks the area unit paired with each length unit, and the Error
 * raised, with its message, for an unknown key.
 */
#include "impresion_qt.h"

#include "base/error.h"
#include "base/numeros.h"
#include "mensaje_error.h"
#include "models/unidades.h"

#include <gtest/gtest.h>

using namespace vellisca;

namespace {

TEST(Unidades, TablasEnSuOrden)
{
    QStringList longitudes, areas;
    for (const auto& unidad : lengthUnits())
        longitudes << unidad.clave;
    // Each area entry is joined as key=label, so one comparison checks both.
    for (const auto& unidad : areaUnits())
        areas << unidad.clave + u'=' + unidad.etiqueta;
    EXPECT_EQ(longitudes.join(u','), QStringLiteral("mm,cm,m,km,in,ft"));
    EXPECT_EQ(areas.join(u','), QStringLiteral("mm2=mm²,cm2=cm²,m2=m²,ha=hectáreas,km2=km²,ft2=pies²"));
    EXPECT_EQ(scaleUnits().join(u','), QStringLiteral("mm,cm,m"));
}

TEST(Unidades, Conversiones)
{
    struct Caso {
        bool area;
        double valor;
        const char* desde;
        const char* hacia;
        double esperado;
    };
    // Results are compared with exact equality, so conversions between different units must come
    // out without floating noise. For example, 1 m² gives 10.7639104167 ft².
    const Caso casos[] = {
        {false, 1, "in", "cm", 2.54},
        {false, 1, "ft", "m", 0.3048},
        {false, 5, "m", "cm", 500},
        {false, 3.2, "cm", "m", 0.032},
        {false, 1, "km", "mm", 1e6},
        {true, 1, "ha", "m2", 10000},
        {true, 1, "m2", "ft2", 10.7639104167},
        {true, 1, "km2", "ha", 100},
        {true, 1, "m2", "cm2", 10000},
    };
    for (const Caso& caso : casos) {
        const QString desde = QString::fromLatin1(caso.desde), hacia = QString::fromLatin1(caso.hacia);
        const double resultado =
            caso.area ? convertArea(caso.valor, desde, hacia) : convertLength(caso.valor, desde, hacia);
        EXPECT_EQ(resultado, caso.esperado) << caso.valor << ' ' << caso.desde << " -> " << caso.hacia;
    }
    // The converter's row for square feet shows six decimals at most.
    EXPECT_EQ(formatearNumero(convertArea(1, QStringLiteral("m2"), QStringLiteral("ft2")), 6), QStringLiteral("10.76391"));
}

TEST(Unidades, LaMismaUnidadNoRecortaYLasDemasSi)
{
    // In double arithmetic this sum is 0.30000000000000004, not 0.3.
    const double ruidoso = 0.1 + 0.2;
    // With the same unit on both sides, the input comes back untouched, noise included.
    EXPECT_EQ(convertLength(ruidoso, QStringLiteral("m"), QStringLiteral("m")), ruidoso);
    EXPECT_EQ(convertArea(ruidoso, QStringLiteral("ha"), QStringLiteral("ha")), ruidoso);
    // A real conversion returns exactly 300 mm, with the noise removed.
    EXPECT_EQ(convertLength(ruidoso, QStringLiteral("m"), QStringLiteral("mm")), 300);
}

TEST(Unidades, UnidadDeAreaDeCadaLongitud)
{
    // Both inches and feet map to square feet, since the area table has no square-inch key.
    const std::pair<const char*, const char*> pares[] = {{"mm", "mm2"}, {"cm", "cm2"}, {"m", "m2"},
                                                         {"km", "km2"}, {"in", "ft2"}, {"ft", "ft2"}};
    for (const auto& [longitud, area] : pares)
        EXPECT_EQ(areaUnitFor(QString::fromLatin1(longitud)), QString::fromLatin1(area));
}

TEST(Unidades, UnaClaveDesconocidaEsUnError)
{
    // "yd" is not in the length table, "m2" is an area key rather than a length, and "m" is a
    // length rather than an area.
    EXPECT_THROW(convertLength(1, QStringLiteral("yd"), QStringLiteral("m")), Error);
    EXPECT_THROW(convertLength(1, QStringLiteral("m"), QStringLiteral("m2")), Error);
    EXPECT_THROW(convertArea(1, QStringLiteral("m"), QStringLiteral("m2")), Error);
    EXPECT_THROW(areaUnitFor(QStringLiteral("m2")), Error);
}

TEST(Unidades, ElMensajeNombraLaClaveDesconocida)
{
    const struct {
        const char* nombre;
        std::function<void()> operacion;
        QString mensaje;
    } casos[] = {
        {"longitud de origen", [] { convertLength(1, QStringLiteral("yd"), QStringLiteral("m")); },
         QStringLiteral("Unidad de longitud desconocida: «yd».")},
        {"longitud de destino", [] { convertLength(1, QStringLiteral("m"), QStringLiteral("m2")); },
         QStringLiteral("Unidad de longitud desconocida: «m2».")},
        {"área", [] { convertArea(1, QStringLiteral("m"), QStringLiteral("m2")); },
         QStringLiteral("Unidad de área desconocida: «m».")},
        {"área de una longitud", [] { areaUnitFor(QStringLiteral("m2")); },
         QStringLiteral("Unidad de longitud desconocida: «m2».")},
        {"área de una clave vacía", [] { areaUnitFor(QString()); },
         QStringLiteral("Unidad de longitud desconocida: «».")},
    };
    // The message names the key that failed, source or destination. In convertArea, "m" is named
    // while the valid "m2" is not, and an empty key is quoted as «».
    for (const auto& caso : casos)
        EXPECT_EQ(mensajeDe(caso.operacion), caso.mensaje) << caso.nombre;
}

} // namespace
