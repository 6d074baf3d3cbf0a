/*
 * Checks the widget-free helpers of the norm viewer: reading an "@page" suffix from a route id,
 * the stepped zoom and its labels, fit-to-width and render resolution, the page field parser,
 * highlight matching over text boxes, and the request bookkeeping that keeps only the latest
 * render. Each test feeds literal inputs and compares exact outputs, so the expected values spell
 * out the rules.
 */
#include "impresion_qt.h"

#include "modules/normativa/modelo/visor_norma.h"

#include <gtest/gtest.h>

using namespace vellisca;

TEST(VisorNorma, RutaConPagina)
{
    // Each case pairs route text with the id and page it must yield. Only a numeric suffix is cut
    // off, and "@0" is cut off but still gives page 1. An empty or non-numeric suffix stays in the
    // id. The "norma@a@12" case shows the split happens at the last '@'.
    const struct {
        QString texto;
        QString id;
        int pagina;
    } casos[] = {
        {QStringLiteral("norma-a-120"), QStringLiteral("norma-a-120"), 1},
        {QStringLiteral("norma-a-120@7"), QStringLiteral("norma-a-120"), 7},
        {QStringLiteral("norma-a-120@0"), QStringLiteral("norma-a-120"), 1},
        {QStringLiteral("norma-a-120@"), QStringLiteral("norma-a-120@"), 1},
        {QStringLiteral("norma-a-120@x7"), QStringLiteral("norma-a-120@x7"), 1},
        {QStringLiteral("norma@a@12"), QStringLiteral("norma@a"), 12},
    };
    for (const auto& c : casos) {
        const RutaNorma r = parseNormRoute(c.texto);
        // Streaming the input makes a failure name the case that broke.
        EXPECT_EQ(r.id, c.id) << c.texto.toStdString();
        EXPECT_EQ(r.pagina, c.pagina) << c.texto.toStdString();
    }
}

TEST(VisorNorma, ZoomSeDetieneEnSusLimites)
{
    double z = 1;
    std::vector<QString> etiquetas;
    // Eight steps out from 100 % go through 80 % first and 33 % at the fifth step. The last label
    // is 30 %, which is the floor, so further steps stay there.
    for (int i = 0; i < 8; ++i) {
        z = zoomOut(z);
        etiquetas.push_back(zoomLabel(z));
    }
    EXPECT_EQ(etiquetas.front(), QStringLiteral("80 %"));
    EXPECT_EQ(etiquetas[4], QStringLiteral("33 %"));
    EXPECT_EQ(etiquetas.back(), QStringLiteral("30 %"));
    EXPECT_DOUBLE_EQ(z, 0.3);
    // Twenty steps in from 0.3 are more than enough to reach the 4.0 ceiling.
    for (int i = 0; i < 20; ++i)
        z = zoomIn(z);
    EXPECT_DOUBLE_EQ(z, 4.0);
    EXPECT_EQ(zoomLabel(z), QStringLiteral("400 %"));
}

TEST(VisorNorma, AnchoAjusteYResolucion)
{
    // With no viewport width the fallback is 800. Otherwise 32 px are taken off (1000 gives 968),
    // but the result never drops below 300, as the case of 200 shows.
    EXPECT_EQ(availableWidth(std::nullopt), 800);
    EXPECT_EQ(availableWidth(1000), 968);
    EXPECT_EQ(availableWidth(200), 300);
    // An A4 page (595 pt = 793.3 px at 100 %) in 968 px.
    EXPECT_NEAR(fitZoom(968, 595), 968 / (595 * 96.0 / 72.0), 1e-9);
    // A zero page width would divide by zero, so the zoom falls back to 1.
    EXPECT_DOUBLE_EQ(fitZoom(968, 0), 1);
    // The dpi is 96 × zoom × pixel ratio, capped at 400: 1.5 × 2 gives 288, while 4 × 2 would give
    // 768 and is cut to 400.
    EXPECT_DOUBLE_EQ(renderDpi(1, 1), 96);
    EXPECT_DOUBLE_EQ(renderDpi(1.5, 2), 288);
    EXPECT_DOUBLE_EQ(renderDpi(4, 2), 400);
}

TEST(VisorNorma, CampoDePagina)
{
    // Only whole numbers from 1 to the page count (12 here) pass, after trimming spaces. Zero, 13,
    // negatives, decimals, empty text and letters all give nullopt.
    const struct {
        QString texto;
        std::optional<int> pagina;
    } casos[] = {{QStringLiteral("abc"), std::nullopt}, {QStringLiteral("0"), std::nullopt},
                 {QStringLiteral("13"), std::nullopt}, {QStringLiteral("-1"), std::nullopt},
                 {QStringLiteral("2.5"), std::nullopt}, {QString(), std::nullopt},
                 {QStringLiteral(" 12 "), 12},        {QStringLiteral("1"), 1}};
    for (const auto& c : casos)
        EXPECT_EQ(pageFromField(c.texto, 12), c.pagina) << c.texto.toStdString();
}

TEST(VisorNorma, ResaltadosConRespaldoDePalabras)
{
    // Four text runs with their geometry. "MÍNIMO" and "Artículo" show that matching ignores case
    // and accents.
    const std::vector<CajaTexto> cajas = {
        {QStringLiteral("La rampa tendrá un ancho"), 0.1, 0.1, 0.5, 0.02},
        {QStringLiteral("MÍNIMO de 90 cm"), 0.1, 0.12, 0.3, 0.02},
        {QStringLiteral("Artículo 14.- Rampas"), 0.1, 0.05, 0.3, 0.02},
        {QStringLiteral("otra cosa"), 0.1, 0.5, 0.2, 0.02},
    };
    const auto textos = [](const std::vector<CajaTexto>& r) {
        QStringList t;
        for (const CajaTexto& c : r)
            t.push_back(c.texto);
        return t;
    };
    // With no terms there is nothing to highlight.
    EXPECT_TRUE(highlightBoxes(cajas, {}).empty());
    // The phrase is split over two runs: its words are highlighted instead.
    EXPECT_EQ(textos(highlightBoxes(cajas, {QStringLiteral("ancho mínimo")})),
              (QStringList{QStringLiteral("La rampa tendrá un ancho"), QStringLiteral("MÍNIMO de 90 cm")}));
    // Each term is matched separately, and the result follows box order rather than term order.
    EXPECT_EQ(textos(highlightBoxes(cajas, {QStringLiteral("articulo 14"), QStringLiteral("rampa")})),
              (QStringList{QStringLiteral("La rampa tendrá un ancho"), QStringLiteral("Artículo 14.- Rampas")}));
    // "articulo" and short words never stand in for a phrase.
    EXPECT_TRUE(highlightBoxes(cajas, {QStringLiteral("articulo 99 de")}).empty());
}

TEST(VisorNorma, SoloSeMuestraLaUltimaSolicitud)
{
    // Each pedir stamps a rising generation, and aceptar takes an answer only when it carries the
    // newest one. Before any answer is accepted the view counts as stale.
    SolicitudesRender s;
    EXPECT_TRUE(s.desactualizada());
    const SolicitudRender primera = s.pedir({1, 1.0, 800}, 96);
    const SolicitudRender segunda = s.pedir({2, 1.0, 800}, 96);
    EXPECT_GT(segunda.generacion, primera.generacion);
    // The first answer arrives late: it is dropped and the shown page stays stale until the second.
    EXPECT_FALSE(s.aceptar(primera));
    EXPECT_TRUE(s.desactualizada());
    EXPECT_TRUE(s.aceptar(segunda));
    EXPECT_FALSE(s.desactualizada());
    EXPECT_EQ(s.mostrada()->pagina, 2);
    // Any new request after an accepted one makes the view stale again.
    s.pedir({2, 1.25, 800}, 120);
    EXPECT_TRUE(s.desactualizada()); // zooming: the old bitmap is shown faded until the new one comes
}
