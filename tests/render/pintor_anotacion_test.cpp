#include "render/pintor_anotacion.h"

#include "base/error.h"
#include "models/documento_paint.h"

#include <QImage>

#include <cmath>

#include <gtest/gtest.h>

using namespace vellisca;
using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

Json resaltado(const char* capa)
{
    return Json{{"id", "a-1"}, {"tipo", "trazo"}, {"capa", capa}, {"color", "#f5d90a"}, {"grosor", 20},
                {"opacidad", 1}, {"resaltador", true},
                {"puntos", Json::array({Json{{"x", 0}, {"y", 50}}, Json{{"x", 200}, {"y", 50}}})}};
}

TEST(RasterPaint, ElResaltadorMultiplicaSobreElPlano)
{
    // A plan 100 × 50 with a black vertical line at x = 50, stretched over a 200 × 100 page.
    QImage plan(100, 50, QImage::Format_RGB32);
    plan.fill(Qt::white);
    for (int y = 0; y < 50; ++y)
        for (int x = 49; x <= 51; ++x)
            plan.setPixel(x, y, qRgb(0, 0, 0));
    PlanoAnotado plano = PlanoAnotado::nuevo(u"p"_s, 200, 100, std::nullopt);
    plano.anotaciones.push_back(resaltado("capa-1"));
    const QImage imagen = rasterPaint(plano, plan, {});
    ASSERT_EQ(imagen.size(), QSize(200, 100));
    // Yellow over white, black stays black under the highlighter, and white where nothing is drawn.
    EXPECT_EQ(QColor(imagen.pixel(20, 50)).name(), u"#f5d90a"_s);
    EXPECT_LT(qGray(imagen.pixel(100, 50)), 10);
    EXPECT_EQ(QColor(imagen.pixel(20, 10)).name(), u"#ffffff"_s);
}

TEST(RasterPaint, DejaFueraLasCapasOcultas)
{
    PlanoAnotado plano = PlanoAnotado::nuevo(u"p"_s, 200, 100, std::nullopt);
    plano.capas.push_back(Json{{"id", "oculta"}, {"nombre", "Oculta"}, {"visible", false}, {"bloqueada", false}});
    plano.anotaciones.push_back(resaltado("oculta"));
    const QImage imagen = rasterPaint(plano, {}, {});
    EXPECT_EQ(QColor(imagen.pixel(20, 50)).name(), u"#ffffff"_s);
}

TEST(RasterPaint, UnaPaginaEnormeSeReduceAlMayorRasterPosible)
{
    // The record does not bound its size: a side beyond 16384 pixels is drawn smaller, not refused.
    const PlanoAnotado plano = PlanoAnotado::nuevo(u"p"_s, 20000, 100, std::nullopt);
    const QImage imagen = rasterPaint(plano, {}, {});
    EXPECT_EQ(imagen.size(), QSize(16384, 82));
    PlanoAnotado infinito = plano;
    infinito.ancho = INFINITY;
    EXPECT_THROW(rasterPaint(infinito, {}, {}), Error);
}

} // namespace
