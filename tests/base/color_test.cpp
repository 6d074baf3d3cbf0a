/*
 * Checks how colours are written and read, and how the theme looks things up. esColorValido
 * decides which stored colour strings are accepted. leerColor reads them with their CSS meaning,
 * and escribirColor writes a QColor back. The theme tests pin the root font size for each
 * interface size and window width, and the colour of each role in the light and dark themes.
 */
#include "base/color.h"
#include "base/tema.h"

#include "impresion_qt.h"

#include <gtest/gtest.h>

using namespace vellisca;

namespace {

TEST(Color, FormaAlmacenada)
{
    // A '#' followed by 3 to 8 hex digits passes the storage check, including 5 and 7 digits,
    // which leerColor rejects further down. There must be no text around it and no colour names.
    for (const char* valido : {"#abc", "#ABCD", "#a1b2c", "#a1b2c3", "#a1b2c3d", "#a1b2c3d4"})
        EXPECT_TRUE(esColorValido(QString::fromLatin1(valido))) << valido;
    for (const char* invalido : {"abc", "#ab", "#a1b2c3d4e", "#ggg", "", "#", " #abc", "red", "rgb(0,0,0)"})
        EXPECT_FALSE(esColorValido(QString::fromLatin1(invalido))) << invalido;
}

TEST(Color, SignificadoCss)
{
    struct Caso {
        const char* texto;
        QColor esperado;
    };
    // Short forms double each digit, and a fourth or eighth digit is alpha: "#f008" gives red with
    // alpha 0x88.
    const Caso casos[] = {
        {"#fad02c", QColor(0xfa, 0xd0, 0x2c)},
        {"#FFF", QColor(255, 255, 255)},
        {"#f008", QColor(255, 0, 0, 0x88)},
        {"#11223380", QColor(0x11, 0x22, 0x33, 0x80)},
    };
    for (const Caso& caso : casos) {
        const auto color = leerColor(QString::fromLatin1(caso.texto));
        ASSERT_TRUE(color) << caso.texto;
        // rgba() is compared so that alpha takes part in the match, not only red, green and blue.
        EXPECT_EQ(color->rgba(), caso.esperado.rgba()) << caso.texto;
    }
    EXPECT_FALSE(leerColor(QStringLiteral("#12345")));
    EXPECT_FALSE(leerColor(QStringLiteral("#1234567")));
    // An opaque colour is written with six digits and a translucent one with eight, so the alpha
    // digits appear only when they are needed.
    EXPECT_EQ(escribirColor(QColor(0x11, 0x22, 0x33)), QStringLiteral("#112233"));
    EXPECT_EQ(escribirColor(QColor(0x11, 0x22, 0x33, 0x80)), QStringLiteral("#11223380"));
}

// compacto stays at 14 whatever the width. normal goes from 15 at 1440 to 16 at 2000 and 18 at
// 4000. grande goes from 17 to 18 and then 20 over the same widths.
TEST(Tema, TamanoDeFuenteRaizSegunAnchoDeVentana)
{
    struct Caso {
        TamanoInterfaz tamano;
        double ancho;
        double esperado;
    };
    const Caso casos[] = {
        {TamanoInterfaz::compacto, 1440, 14},  {TamanoInterfaz::compacto, 3000, 14},
        {TamanoInterfaz::normal, 1024, 15},    {TamanoInterfaz::normal, 1440, 15},
        {TamanoInterfaz::normal, 2000, 16},    {TamanoInterfaz::normal, 4000, 18},
        {TamanoInterfaz::grande, 1024, 17},    {TamanoInterfaz::grande, 2000, 18},
        {TamanoInterfaz::grande, 4000, 20},
    };
    for (const Caso& caso : casos)
        EXPECT_DOUBLE_EQ(tamanoFuenteRaiz(caso.tamano, caso.ancho), caso.esperado) << caso.ancho;
}

TEST(Tema, RolesDeAmbosTemas)
{
    EXPECT_EQ(colorRol(NombreTema::claro, Rol::fondo), QColor(0xf4, 0xf4, 0xf4));
    EXPECT_EQ(colorRol(NombreTema::oscuro, Rol::fondo), QColor(0x12, 0x12, 0x12));
    EXPECT_EQ(colorRol(NombreTema::claro, Rol::oscuro), QColor(0x11, 0x11, 0x11));
    EXPECT_EQ(colorRol(NombreTema::oscuro, Rol::oscuro), QColor(0xfa, 0xd0, 0x2c));
    EXPECT_EQ(colorRol(NombreTema::oscuro, Rol::amarilloTenue), QColor(0x2a, 0x24, 0x10));
    EXPECT_EQ(nombreRol(Rol::texto2), QStringLiteral("texto-2"));
    // Every role index below cantidadRoles must have a valid colour in both themes, so a role
    // added without colours fails here.
    for (int i = 0; i < cantidadRoles; ++i)
        for (NombreTema tema : {NombreTema::claro, NombreTema::oscuro})
            EXPECT_TRUE(colorRol(tema, static_cast<Rol>(i)).isValid()) << i;
    // Unknown names fall back to claro for the theme and to normal for the size, instead of
    // failing.
    EXPECT_EQ(leerNombreTema(QStringLiteral("oscuro")), NombreTema::oscuro);
    EXPECT_EQ(leerNombreTema(QStringLiteral("azul")), NombreTema::claro);
    EXPECT_EQ(leerTamanoInterfaz(QStringLiteral("enorme")), TamanoInterfaz::normal);
}

} // namespace
