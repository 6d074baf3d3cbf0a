/*
 * Checks how the window's geometry and flags are written to bytes and read back, how a saved
 * rectangle is tested against the current screens, and how the data folder is prepared. Reading
 * refuses anything malformed rather than returning a partial state.
 */
#include "base/error.h"
#include "host/carpeta_datos.h"
#include "host/estado_ventana.h"

#include "impresion_qt.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace vellisca;

namespace {

TEST(EstadoVentana, IdaYVuelta)
{
    const EstadoVentana estado{QRect(40, 30, 1500, 950), true, false};
    // Writing a state and reading it back must give an equal state.
    EXPECT_EQ(leerEstadoVentana(escribirEstadoVentana(estado)), estado);
}

TEST(EstadoVentana, ArchivosMalosNoDanEstado)
{
    // Empty text, broken JSON, an array, null, a missing height, a string coordinate, a negative
    // width and a coordinate too large for an integer all give no state.
    const char* casos[] = {
        "",
        "{",
        "[]",
        "null",
        R"({"x": 1, "y": 2, "ancho": 1200})",
        R"({"x": "1", "y": 2, "ancho": 1200, "alto": 800})",
        R"({"x": 1, "y": 2, "ancho": -5, "alto": 800})",
        R"({"x": 1e300, "y": 2, "ancho": 1200, "alto": 800})",
    };
    for (const char* caso : casos)
        EXPECT_FALSE(leerEstadoVentana(QByteArray(caso))) << caso;
}

TEST(EstadoVentana, NuncaMasPequenaQueElMinimo)
{
    // Sizes below the minimum are raised to 1024 by 680 rather than refused.
    const auto estado = leerEstadoVentana(R"({"x": 0, "y": 0, "ancho": 300, "alto": 200})");
    ASSERT_TRUE(estado);
    EXPECT_EQ(estado->geometria.size(), QSize(1024, 680));
}

TEST(EstadoVentana, FueraDePantalla)
{
    const QList<QRect> pantallas{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    EXPECT_TRUE(estaEnPantalla(QRect(100, 100, 1440, 900), pantallas));
    EXPECT_TRUE(estaEnPantalla(QRect(2000, 50, 1100, 800), pantallas));     // on the second screen
    EXPECT_FALSE(estaEnPantalla(QRect(5000, 100, 1440, 900), pantallas));   // screen unplugged
    EXPECT_FALSE(estaEnPantalla(QRect(100, -2000, 1440, 900), pantallas));  // above every screen
    // Overlapping a screen by only a corner is not enough to count as on screen.
    EXPECT_FALSE(estaEnPantalla(QRect(1880, 1050, 1440, 900), pantallas));  // only a corner shows
    // With no screens known, no rectangle is on screen.
    EXPECT_FALSE(estaEnPantalla(QRect(100, 100, 1440, 900), {}));
}

TEST(CarpetaDatos, SeCreaYSeCompruebaQueSePuedeEscribir)
{
    QTemporaryDir raiz;
    // Missing parent folders are created along the way.
    const QString carpeta = prepararCarpetaDatos(raiz.filePath(QStringLiteral("a/b/datos")));
    EXPECT_TRUE(QFileInfo(carpeta).isDir());
    EXPECT_TRUE(QDir(carpeta).entryList(QDir::Files | QDir::Hidden).isEmpty()); // the probe is gone

    // A regular file where the folder should be cannot become a data folder, whatever the user's rights.
    QFile archivo(raiz.filePath(QStringLiteral("archivo")));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    // Both a regular file and a path below one make prepararCarpetaDatos throw Error.
    EXPECT_THROW(prepararCarpetaDatos(archivo.fileName()), Error);
    EXPECT_THROW(prepararCarpetaDatos(archivo.fileName() + QStringLiteral("/dentro")), Error);
}

} // namespace
