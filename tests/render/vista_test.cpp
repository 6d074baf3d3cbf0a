/*
 * Checks the pure viewport arithmetic behind the canvas. Fitting a page centres it with a margin,
 * and the zoom stays within its limits. Zooming keeps the page point under the cursor fixed, each
 * wheel notch is a fixed factor, and the screen and page transforms are inverses.
 */
#include "render/vista.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vellisca;

namespace {

TEST(Vista, AjustarCentraLaPaginaConSuMargen)
{
    struct Caso {
        QSizeF superficie;
        double ancho, alto;
        std::optional<Vista> esperada;
    };
    // With a 24-unit margin, 1248 × 848 leaves 1200 × 800, and 1200 / 6000 = 800 / 4000 = 0.2. For
    // a 10 × 10 page the zoom stops at 40, and the 400-unit page is centred at (1000 − 400) / 2 =
    // 300 and (800 − 400) / 2 = 200. Zero sizes give no view.
    const Caso casos[] = {
        {{1248, 848}, 6000, 4000, Vista{0.2, 24, 24}},
        // Narrower than the two margins: the smallest zoom, never a negative one.
        {{40, 40}, 100, 100, Vista{0.02, 19, 19}},
        {{1000, 800}, 10, 10, Vista{40, 300, 200}},
        {{1248, 848}, 0, 4000, std::nullopt},
        {{1248, 848}, 6000, 0, std::nullopt},
        {{0, 0}, 6000, 4000, std::nullopt},
    };
    for (const Caso& c : casos) {
        const auto vista = ajustarVista(c.superficie, c.ancho, c.alto);
        ASSERT_EQ(vista.has_value(), c.esperada.has_value()) << c.ancho << "×" << c.alto;
        if (!vista)
            continue;
        EXPECT_NEAR(vista->zoom, c.esperada->zoom, 1e-12);
        EXPECT_NEAR(vista->x, c.esperada->x, 1e-9);
        EXPECT_NEAR(vista->y, c.esperada->y, 1e-9);
    }
}

TEST(Vista, ElZoomSeDetieneEnSusLimitesSinMoverElPuntoBajoElCursor)
{
    const QPointF cursor(310, 170);
    for (const double factor : {1.25, 1 / 1.25}) {
        Vista vista{1, 40, -25};
        const QPointF bajoCursor = pantallaAPagina(vista, cursor);
        // Sixty steps of 1.25, or of its inverse, are enough to reach the limit. At every step the
        // page point under the cursor must stay within 1e-6.
        for (int i = 0; i < 60; ++i) {
            vista = zoomSobrePunto(vista, cursor, factor);
            const QPointF ahora = pantallaAPagina(vista, cursor);
            EXPECT_NEAR(ahora.x(), bajoCursor.x(), 1e-6);
            EXPECT_NEAR(ahora.y(), bajoCursor.y(), 1e-6);
        }
        EXPECT_EQ(vista.zoom, factor > 1 ? zoomMaximo : zoomMinimo);
        // At the limit nothing moves any more (k = 1).
        EXPECT_EQ(zoomSobrePunto(vista, QPointF(5, 900), factor), vista);
    }
}

TEST(Vista, UnaMuescaDeLaRuedaEsUnFactorFijo)
{
    // A −120 notch is a scroll of 100, which gives a factor of exp(−0.15). The opposite notch
    // gives exp(0.15), and no scroll gives a factor of 1.
    EXPECT_DOUBLE_EQ(desplazamientoRueda(-120), 100);
    EXPECT_NEAR(factorRueda(desplazamientoRueda(-120)), std::exp(-0.15), 1e-12);
    EXPECT_NEAR(factorRueda(desplazamientoRueda(120)), std::exp(0.15), 1e-12);
    EXPECT_EQ(factorRueda(0), 1);
}

TEST(Vista, PantallaYPaginaSonInversas)
{
    const Vista vista{2.5, -130, 48};
    const QPointF pagina(123.4, -7);
    const QPointF pantalla = paginaAPantalla(vista, pagina);
    // Screen = page × zoom + offset, applied to each axis.
    EXPECT_EQ(pantalla, QPointF(123.4 * 2.5 - 130, -7 * 2.5 + 48));
    EXPECT_NEAR(pantallaAPagina(vista, pantalla).x(), pagina.x(), 1e-9);
    EXPECT_NEAR(pantallaAPagina(vista, pantalla).y(), pagina.y(), 1e-9);
}

} // namespace
