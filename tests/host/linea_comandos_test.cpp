/*
 * Checks leerLineaComandos, which turns an argument list into either filled opciones or an error
 * message. Valid forms set the data folder, route, capture file, size and theme. Each malformed
 * form yields no opciones and a non-empty error.
 */
#include "host/linea_comandos.h"

#include "impresion_qt.h"

#include <gtest/gtest.h>

using namespace vellisca;

namespace {

// Splits on single spaces and drops empty pieces, so a test line reads like a shell command; an
// argument containing a space cannot be written this way.
QStringList partes(const char* linea)
{
    return QString::fromUtf8(linea).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

TEST(LineaComandos, FormasValidas)
{
    auto lectura = leerLineaComandos(partes("--datos /tmp/d #/escala/calculadora"));
    ASSERT_TRUE(lectura.opciones) << lectura.error.toStdString();
    EXPECT_EQ(lectura.opciones->carpetaDatos, QStringLiteral("/tmp/d"));
    EXPECT_EQ(lectura.opciones->ruta, QStringLiteral("#/escala/calculadora"));
    EXPECT_FALSE(lectura.opciones->captura);

    lectura = leerLineaComandos(partes("--datos=/tmp/d --captura #/ x.png --tamano 1280x800 --tema oscuro"));
    ASSERT_TRUE(lectura.opciones) << lectura.error.toStdString();
    EXPECT_TRUE(lectura.opciones->captura);
    EXPECT_EQ(lectura.opciones->ruta, QStringLiteral("#/"));
    EXPECT_EQ(lectura.opciones->archivoCaptura, QStringLiteral("x.png"));
    EXPECT_EQ(lectura.opciones->tamanoCaptura, QSize(1280, 800));
    EXPECT_EQ(lectura.opciones->tema, NombreTema::oscuro);

    // An upper-case .PNG extension is accepted, and without --tamano the capture size falls back
    // to 1440x900.
    lectura = leerLineaComandos(partes("--captura #/ x.PNG"));
    ASSERT_TRUE(lectura.opciones);
    EXPECT_EQ(lectura.opciones->tamanoCaptura, QSize(1440, 900));

    EXPECT_TRUE(leerLineaComandos(partes("--version")).opciones->version);
    // An empty list still yields opciones, with an empty route.
    EXPECT_TRUE(leerLineaComandos({}).opciones->ruta.isEmpty());
}

TEST(LineaComandos, ErroresConMensaje)
{
    // Rejected forms include --tema without --captura, two routes, a capture with no file or a
    // non-PNG file, and a 100x100 or non-numeric size.
    const char* casos[] = {
        "--desconocida",
        "-x",
        "--datos",
        "--captura #/",
        "--captura #/ x.jpg",
        "--captura #/ x.png --tamano 100x100",
        "--captura #/ x.png --tamano grande",
        "--captura #/ x.png --tema azul",
        "--tema oscuro",
        "#/a #/b",
        "--captura #/ x.png #/otra",
    };
    for (const char* caso : casos) {
        const auto lectura = leerLineaComandos(partes(caso));
        EXPECT_FALSE(lectura.opciones) << caso;
        EXPECT_FALSE(lectura.error.isEmpty()) << caso;
    }
}

} // namespace
