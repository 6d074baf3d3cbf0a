/*
 * Tests the measuring session. SesionMedicion holds the open plan, the chosen tool and the points
 * of the measurement in progress. clic adds points and completes measurements by tool, mover moves
 * the pointer, terminar finishes on demand, and reference or check clicks feed aceptarReferencia,
 * which sets or tests the calibration. The fixture counts alCambiarPlano calls to check exactly
 * which actions change the plan.
 */
#include "impresion_qt.h"

#include "base/error.h"
#include "modules/escala/modelo/sesion_medicion.h"

#include <gtest/gtest.h>

using namespace vellisca;
using namespace Qt::StringLiterals;

namespace {

// A 2000 × 1500 plan calibrated at 10 mm per pixel (200 px = 2 m).
PlanoMedido planoCalibrado()
{
    PlanoMedido plano;
    plano.nombre = u"planta.png"_s;
    plano.ancho = 2000;
    plano.alto = 1500;
    // Points 100 and 300 are 200 px apart and stand for 2 m, which gives 10 mm per pixel.
    plano.calibracion = createCalibration({{100, 100}, {300, 100}, 2, u"m"_s});
    return plano;
}

class SesionMedicionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counter is hooked before abrir. The last test expects 6 changes from six actions, so
        // opening a plan does not count.
        sesion.alCambiarPlano = [this] { ++cambios; };
        sesion.abrir(planoCalibrado());
    }

    // Only the last click's result is returned; that result carries the reference produced by a
    // completing click.
    ResultadoMedir clics(std::initializer_list<QPointF> puntos, double zoom = 1)
    {
        ResultadoMedir ultimo;
        for (const QPointF& p : puntos)
            ultimo = sesion.clic(p, false, zoom);
        return ultimo;
    }

    SesionMedicion sesion;
    int cambios = 0;
};

TEST_F(SesionMedicionTest, AbrirEligeLaHerramientaSegunLaCalibracion)
{
    // A calibrated plan opens on the distance tool and an uncalibrated one on calibration. elegir
    // then refuses exactly the tools that need a calibration.
    EXPECT_EQ(sesion.herramienta(), HerramientaMedir::distancia);
    PlanoMedido sinCalibrar = planoCalibrado();
    sinCalibrar.calibracion.reset();
    sesion.abrir(sinCalibrar);
    EXPECT_EQ(sesion.herramienta(), HerramientaMedir::calibrar);
    for (const DatosHerramienta& datos : herramientasMedir())
        EXPECT_EQ(sesion.elegir(datos.herramienta), !datos.necesitaCalibracion) << datos.id.toStdString();
}

TEST_F(SesionMedicionTest, ClicsPorHerramienta)
{
    struct Caso {
        const char* que;
        HerramientaMedir herramienta;
        double zoom;
        std::vector<QPointF> puntos;
        size_t mediciones;
        size_t enCurso;
    };
    // The first two points of the cancel case are about 0.85 px apart. The area closes at (5, 5),
    // about 7 px from the first point at zoom 1. At zoom 4, 8 image px are 32 screen px, so the
    // click is added as a fourth point instead. With only two points, a click near the first point
    // is simply added.
    const Caso casos[] = {
        {"distancia", HerramientaMedir::distancia, 1, {{10, 10}, {45, 10}}, 1, 0},
        {"segundo clic a menos de 1 px cancela", HerramientaMedir::distancia, 1, {{10, 10}, {10.6, 10.6}}, 0, 0},
        {"polilínea: clic sobre el último punto termina", HerramientaMedir::polilinea, 1,
         {{0, 0}, {100, 0}, {100, 100}, {103, 102}}, 1, 0},
        {"área: cerca del primero cierra", HerramientaMedir::area, 1, {{0, 0}, {100, 0}, {100, 100}, {5, 5}}, 1, 0},
        {"área: 8 px de imagen a zoom 4 son 32 de pantalla", HerramientaMedir::area, 4,
         {{0, 0}, {100, 0}, {100, 100}, {8, 0}}, 0, 4},
        {"área: dos puntos no cierran", HerramientaMedir::area, 1, {{0, 0}, {100, 0}, {3, 3}}, 0, 3},
        {"mano no marca", HerramientaMedir::mano, 1, {{0, 0}, {100, 0}}, 0, 0},
    };
    for (const Caso& c : casos) {
        // Calling SetUp again reopens a fresh plan, so each case starts with no measurements; the
        // counter is reset by hand because SetUp leaves it alone.
        SetUp();
        cambios = 0;
        ASSERT_TRUE(sesion.elegir(c.herramienta));
        for (const QPointF& p : c.puntos)
            sesion.clic(p, false, c.zoom);
        EXPECT_EQ(sesion.plano().mediciones.size(), c.mediciones) << c.que;
        EXPECT_EQ(sesion.enCurso().size(), c.enCurso) << c.que;
        // Each completed measurement fires one change, so the count matches the number of
        // measurements.
        EXPECT_EQ(cambios, int(c.mediciones)) << c.que;
    }
    ASSERT_TRUE(sesion.elegir(HerramientaMedir::distancia));
    clics({{0, 0}, {35, 0}});
    EXPECT_EQ(textoMedicion(sesion.plano().calibracion, sesion.plano().mediciones.back(), u"m"_s), u"0.35 m"_s);
}

TEST_F(SesionMedicionTest, MayusculasAjustaA45GradosDesdeElUltimoPunto)
{
    sesion.clic({0, 0}, false, 1);
    // With Shift held, (100, 3) from (0, 0) snaps to the horizontal, so y becomes 0.
    sesion.mover({100, 3}, true);
    EXPECT_NEAR(sesion.puntero()->y(), 0, 1e-9);
    // (100, 90) is nearer the diagonal, so the stored end point has x equal to y; the second click
    // of a distance completes it.
    sesion.clic({100, 90}, true, 1);
    ASSERT_EQ(sesion.plano().mediciones.size(), 1u);
    const QPointF fin = sesion.plano().mediciones[0].puntos[1];
    EXPECT_NEAR(fin.x(), fin.y(), 1e-9);
}

TEST_F(SesionMedicionTest, IntroTerminaSoloLoQueTieneSusPuntos)
{
    sesion.elegir(HerramientaMedir::polilinea);
    sesion.clic({10, 10}, false, 1);
    // One point cannot make a polyline or a distance, so terminar discards it and clears the
    // points in progress.
    EXPECT_FALSE(sesion.terminar().agregada);
    EXPECT_TRUE(sesion.enCurso().empty());
    EXPECT_TRUE(sesion.plano().mediciones.empty());

    sesion.elegir(HerramientaMedir::distancia);
    sesion.clic({10, 10}, false, 1);
    EXPECT_FALSE(sesion.terminar().agregada);
    EXPECT_TRUE(sesion.enCurso().empty());

    sesion.elegir(HerramientaMedir::polilinea);
    clics({{0, 0}, {50, 0}, {50, 50}});
    // Removing the third point leaves two, which is enough for a polyline, so terminar then adds
    // it.
    EXPECT_TRUE(sesion.quitarUltimoPunto());
    EXPECT_TRUE(sesion.terminar().agregada);
    EXPECT_EQ(sesion.plano().mediciones.back().puntos.size(), 2u);
}

TEST_F(SesionMedicionTest, UnAreaQueSeCruzaSeRechaza)
{
    sesion.elegir(HerramientaMedir::area);
    // The points (0,0), (100,100), (100,0), (0,100) form a bow tie whose edges cross, so the area
    // is refused with a message and the points are dropped.
    clics({{0, 0}, {100, 100}, {100, 0}, {0, 100}});
    const ResultadoMedir resultado = sesion.terminar();
    EXPECT_FALSE(resultado.agregada);
    EXPECT_EQ(resultado.error,
              u"El polígono se cruza consigo mismo: su área no es válida. Dibújalo siguiendo el contorno."_s);
    EXPECT_TRUE(sesion.enCurso().empty());
    EXPECT_TRUE(sesion.plano().mediciones.empty());
}

TEST_F(SesionMedicionTest, ReferenciaYComprobacion)
{
    PlanoMedido sinCalibrar = planoCalibrado();
    sinCalibrar.calibracion.reset();
    sesion.abrir(sinCalibrar);
    // On the calibration tool, two clicks give a reference of 200 px that is not a check;
    // accepting it as 2 m gives 10 mm/px and switches to distance.
    const ResultadoMedir marcada = clics({{0, 0}, {200, 0}});
    ASSERT_TRUE(marcada.referencia);
    EXPECT_FALSE(marcada.referencia->comprobacion);
    EXPECT_DOUBLE_EQ(marcada.referencia->pixeles, 200);
    sesion.aceptarReferencia(*marcada.referencia, 2, u"m"_s);
    EXPECT_DOUBLE_EQ(sesion.plano().calibracion->mmPorPx, 10);
    EXPECT_EQ(sesion.herramienta(), HerramientaMedir::distancia);
    clics({{0, 0}, {35, 0}});

    // A perpendicular check 3 % off makes the calibration untrustworthy.
    ASSERT_TRUE(sesion.elegir(HerramientaMedir::comprobar));
    // 100 px at 10 mm/px is 1 m; entering 1.03 m is 3 % off, which rates the calibration as an
    // error while mmPorPx stays at 10.
    const ResultadoMedir comprobacion = clics({{0, 0}, {0, 100}});
    ASSERT_TRUE(comprobacion.referencia && comprobacion.referencia->comprobacion);
    sesion.aceptarReferencia(*comprobacion.referencia, 1.03, u"m"_s);
    EXPECT_EQ(sesion.evaluacion().nivel, NivelCalibracion::error);
    EXPECT_DOUBLE_EQ(sesion.plano().calibracion->mmPorPx, 10);

    // Removing it keeps the scale and every value.
    sesion.quitarComprobacion();
    EXPECT_FALSE(sesion.plano().calibracion->comprobacion);
    EXPECT_DOUBLE_EQ(sesion.plano().calibracion->mmPorPx, 10);
    EXPECT_EQ(sesion.evaluacion().nivel, NivelCalibracion::info);
    EXPECT_EQ(textoMedicion(sesion.plano().calibracion, sesion.plano().mediciones[0], u"m"_s), u"0.35 m"_s);

    // A rejected length leaves the calibration as it was.
    const Calibracion antes = *sesion.plano().calibracion;
    // A length of 0 throws Error, and the unchanged fecha shows that the calibration was not
    // rewritten.
    EXPECT_THROW(sesion.aceptarReferencia(*marcada.referencia, 0, u"m"_s), Error);
    EXPECT_EQ(sesion.plano().calibracion->fecha, antes.fecha);
}

TEST_F(SesionMedicionTest, LaEtiquetaEnCursoLlevaLaLongitudHastaElPuntero)
{
    sesion.clic({0, 0}, false, 1);
    // From (0, 0) to (30, 40) is 50 px, which is 500 mm: 0.5 m, or 50 cm after the unit change. An
    // area in progress shows no label.
    sesion.mover({30, 40}, false);
    EXPECT_EQ(sesion.textoEnCurso(), u"0.5 m"_s);
    sesion.setUnidad(u"cm"_s);
    EXPECT_EQ(sesion.textoEnCurso(), u"50 cm"_s);
    sesion.elegir(HerramientaMedir::area);
    sesion.clic({0, 0}, false, 1);
    EXPECT_TRUE(sesion.textoEnCurso().isEmpty());
}

TEST_F(SesionMedicionTest, DeshacerEliminarYBorrar)
{
    // Three distances of 10, 20 and 30 px are made in turn. Deleting the first leaves 20 and 30,
    // and deshacerUltima removes the last in the list, leaving 20.
    clics({{0, 0}, {10, 0}, {0, 0}, {20, 0}, {0, 0}, {30, 0}});
    ASSERT_EQ(sesion.plano().mediciones.size(), 3u);
    EXPECT_TRUE(sesion.eliminar(sesion.plano().mediciones[0].id));
    EXPECT_FALSE(sesion.eliminar(u"no-existe"_s));
    EXPECT_TRUE(sesion.deshacerUltima());
    ASSERT_EQ(sesion.plano().mediciones.size(), 1u);
    EXPECT_EQ(sesion.plano().mediciones[0].puntos[1], QPointF(20, 0));
    sesion.borrarTodas();
    EXPECT_TRUE(sesion.plano().mediciones.empty());
    EXPECT_FALSE(sesion.deshacerUltima());
    // Three additions plus delete, undo and clear make 6; the failed delete and the undo on an
    // empty list add nothing.
    EXPECT_EQ(cambios, 3 + 3);
}

} // namespace
