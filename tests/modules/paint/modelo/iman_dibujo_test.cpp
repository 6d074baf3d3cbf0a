/*
 * Checks snapping and the view. imantar moves a pointer to a point candidate, a guide, an angle
 * step or the grid, depending on the magnet flag, Shift, Alt and an optional reference point, and
 * reports which one won; puntosIman gathers the candidates. VistaDibujo fits a sheet to a
 * viewport, zooms about a fixed screen point within limits and reports the printed percentage.
 * interpretarRueda decides whether a wheel or touchpad event zooms or pans.
 */
#include "modules/paint/modelo/iman_dibujo.h"
#include "modules/paint/modelo/vista_dibujo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace vellisca;
using namespace Qt::StringLiterals;

namespace {

// Converts a length and an angle in degrees to a point from the origin, used to build pointers a
// few degrees off an axis.
QPointF polar(double largo, double grados)
{
    const double a = grados * std::numbers::pi / 180;
    return {largo * std::cos(a), largo * std::sin(a)};
}

// One snapping case: magnet on or off, Shift and Alt held, the pointer, an optional reference
// point, and the expected point and kind of snap.
struct CasoIman {
    const char* nombre;
    bool iman;
    bool mayus;
    bool alt;
    QPointF p;
    std::optional<QPointF> referencia;
    QPointF esperado;
    TipoIman tipo;
};

} // namespace

TEST(ImantarDibujo, MagnetShiftAndAltDecideTheSnap)
{
    // Grid 0.5 m, zoom 100 px/m: the point radius is 0.1 m.
    const std::vector<QPointF> candidatos = {{3, 3}};
    // With a reference, a near-level segment snaps to 0° and its length to grid / 5 = 0.1, so 2.03
    // becomes 2.0; a very short one is raised to one grid step, so 0.12 becomes 0.5. At 6° off it
    // falls back to the grid, where (2.019, 0.212) rounds to (2.0, 0). The candidate (3, 3) is
    // 0.064 from (3.05, 2.96), inside the 0.1 radius. Without a reference, (1.26, 0.74) rounds to
    // (1.5, 0.5).
    const CasoIman casos[] = {
        {"a wall 3° off snaps level, its length to grid/5", true, false, false, polar(2.03, 3), QPointF(0, 0), {2.0, 0}, TipoIman::angulo},
        {"a short one keeps at least one grid step", true, false, false, polar(0.12, 2), QPointF(0, 0), {0.5, 0}, TipoIman::angulo},
        {"6° off is past the tolerance: grid", true, false, false, polar(2.03, 6), QPointF(0, 0), {2.0, 0}, TipoIman::cuadricula},
        {"15° steps with the magnet", true, false, false, polar(1.0, 44), QPointF(0, 0), polar(1.0, 45), TipoIman::angulo},
        {"a candidate within the radius wins", true, false, false, {3.05, 2.96}, QPointF(0, 0), {3, 3}, TipoIman::punto},
        {"magnet off: Shift still forces 90°", false, true, false, polar(2.03, 30), QPointF(0, 0), {2.03, 0}, TipoIman::angulo},
        {"magnet off: no snap at all", false, false, false, {1.23, 4.56}, QPointF(0, 0), {1.23, 4.56}, TipoIman::libre},
        {"magnet off ignores candidates", false, false, false, {3.05, 2.96}, std::nullopt, {3.05, 2.96}, TipoIman::libre},
        {"Alt leaves the point alone", true, true, true, {3.05, 2.96}, QPointF(0, 0), {3.05, 2.96}, TipoIman::libre},
        {"without a reference: the grid", true, false, false, {1.26, 0.74}, std::nullopt, {1.5, 0.5}, TipoIman::cuadricula},
    };
    for (const CasoIman& c : casos) {
        Dibujo d = nuevoDibujo(u"Prueba"_s);
        d.iman = c.iman;
        d.cuadricula = 0.5;
        // Shift and Alt are passed as a pair, and 100 is the zoom in px per metre.
        const ResultadoIman r = imantar(d, c.p, {c.mayus, c.alt}, c.referencia, 100, candidatos);
        EXPECT_NEAR(r.punto.x(), c.esperado.x(), 1e-9) << c.nombre;
        EXPECT_NEAR(r.punto.y(), c.esperado.y(), 1e-9) << c.nombre;
        EXPECT_EQ(r.tipo, c.tipo) << c.nombre;
    }
}

TEST(ImantarDibujo, GuidesNearThePointerReplaceOneCoordinate)
{
    Dibujo d = nuevoDibujo(u"Prueba"_s);
    // The magnet is off, yet guides still pull the pointer.
    d.iman = false;
    d.guias = {{u"g1"_s, u"v"_s, 1.0, {}}, {u"g2"_s, u"h"_s, 5.0, {}}};
    // 7 px from the vertical guide at zoom 100, 20 px from the horizontal one.
    const ResultadoIman r = imantar(d, {1.07, 5.2}, {}, std::nullopt, 100, {});
    EXPECT_DOUBLE_EQ(r.punto.x(), 1.0);
    EXPECT_DOUBLE_EQ(r.punto.y(), 5.2);
    EXPECT_EQ(r.tipo, TipoIman::guia);
    // At 9 px the vertical guide no longer catches the pointer, so the point stays free.
    EXPECT_EQ(imantar(d, {1.09, 5.2}, {}, std::nullopt, 100, {}).tipo, TipoIman::libre);
}

TEST(ImantarDibujo, SnapPointsComeFromVisibleLayersAndSkipTheDraggedElement)
{
    Dibujo d = nuevoDibujo(u"Prueba"_s);
    ElementoDibujo linea;
    linea.id = u"li1"_s;
    linea.tipo = TipoElemento::linea;
    linea.capa = capaPorTipo(TipoElemento::linea);
    linea.a = {1, 1};
    linea.b = {2, 1};
    ElementoDibujo circulo;
    circulo.id = u"ci1"_s;
    circulo.tipo = TipoElemento::circulo;
    circulo.capa = capaPorTipo(TipoElemento::circulo);
    circulo.c = {5, 5};
    d.elementos = {linea, circulo};
    // The line gives its two ends and the circle its centre, three points in all; excluding li1
    // leaves only the centre.
    EXPECT_EQ(puntosIman(d, {}).size(), 3u);
    EXPECT_EQ(puntosIman(d, {}, {u"li1"_s}), (std::vector<QPointF>{{5, 5}}));
    for (CapaDibujo& c : d.capas)
        c.visible = false;
    // Points come only from visible layers, so hiding every layer leaves none.
    EXPECT_TRUE(puntosIman(d, {}).empty());
}

TEST(VistaDibujo, FitZoomAboutAPointAndThePrintedPercentage)
{
    const VistaDibujo v = VistaDibujo::ajustada({1000, 700}, {42, 29.7});
    // The zoom uses the viewport less 82 px on each side's length: 918 / 42 ≈ 21.86 against 618 /
    // 29.7 ≈ 20.81, so the height decides. The sheet is then centred in the space after a 22 px
    // offset.
    EXPECT_NEAR(v.zoom, std::min(918 / 42.0, 618 / 29.7), 1e-9);
    EXPECT_NEAR(v.x, 22 + (978 - 42 * v.zoom) / 2, 1e-9);
    EXPECT_NEAR(v.y, 22 + (678 - 29.7 * v.zoom) / 2, 1e-9);
    // A viewport far too small for a 420 × 297 sheet gives 0.5 rather than the computed 18 / 420.
    EXPECT_DOUBLE_EQ(VistaDibujo::ajustada({100, 100}, {420, 297}).zoom, 0.5);

    const VistaDibujo inicial;
    // The default view has zoom 20 and both offsets at 60.
    EXPECT_EQ(inicial, (VistaDibujo{20, 60, 60}));
    const VistaDibujo cerca = inicial.zoomSobre({300, 200}, 1.25);
    // zoomSobre keeps the metre under the screen point fixed, so the same pixel maps to the same
    // place before and after.
    EXPECT_NEAR(cerca.aMetros({300, 200}).x(), inicial.aMetros({300, 200}).x(), 1e-9);
    EXPECT_NEAR(cerca.aMetros({300, 200}).y(), inicial.aMetros({300, 200}).y(), 1e-9);
    // The zoom is clamped between 0.2 and 20000 however large or small the factor.
    EXPECT_DOUBLE_EQ(inicial.zoomSobre({0, 0}, 1e9).zoom, 20000);
    EXPECT_DOUBLE_EQ(inicial.zoomSobre({0, 0}, 1e-9).zoom, 0.2);
    // 1:100 on a 96-dpi screen: 37.795… px per metre is the printed size.
    EXPECT_EQ((VistaDibujo{96 / 25.4 * 10, 0, 0}).porcentaje(100), 100);
    // 96 / 25.4 × 10 ≈ 37.795 px per metre is 100 % at 1:100, so zoom 20 gives 20 / 37.795 ≈
    // 0.529, shown as 53 %.
    EXPECT_EQ((VistaDibujo{20, 0, 0}).porcentaje(100), 53);
}

TEST(VistaDibujo, WheelNotchOrCtrlZoomsTouchpadScrollingPans)
{
    struct Caso {
        const char* nombre;
        QPoint angulo;
        QPoint pixeles;
        bool ctrl;
        bool fase;
        std::optional<double> factor;
        QPointF paneo;
    } casos[] = {
        {"a notch away zooms in", {0, 120}, {}, false, false, std::pow(1.0015, 100), {}},
        {"a notch toward zooms out", {0, -120}, {}, false, false, std::pow(1.0015, -100), {}},
        {"Ctrl + touchpad zooms", {0, 6}, {0, 4}, true, true, std::pow(1.0015, 4), {}},
        {"two-finger scroll pans", {12, -6}, {9, -5}, false, true, std::nullopt, {9, -5}},
        {"a scroll phase without pixels pans", {0, 120}, {}, false, true, std::nullopt, {0, 100}},
        {"a small step is no notch", {0, 24}, {}, false, false, std::nullopt, {0, 20}},
        {"a horizontal wheel pans", {120, 0}, {}, false, false, std::nullopt, {100, 0}},
    };
    // A full notch of 120 zooms by 1.0015 to the power 100, so the exponent is the angle / 1.2.
    // With Ctrl and pixel data the pixel delta is the exponent, 4 here. Otherwise the event pans
    // by the pixel delta or, without pixels, by angle / 1.2, so 120 pans 100 and 24 pans 20. A
    // step below a notch, a horizontal wheel, or a scroll phase without Ctrl all pan.
    for (const Caso& c : casos) {
        const GiroRueda g = interpretarRueda(c.angulo, c.pixeles, c.ctrl, c.fase);
        ASSERT_EQ(g.factor.has_value(), c.factor.has_value()) << c.nombre;
        if (c.factor)
            EXPECT_NEAR(*g.factor, *c.factor, 1e-9) << c.nombre;
        else
            EXPECT_EQ(g.paneo, c.paneo) << c.nombre;
    }
}
