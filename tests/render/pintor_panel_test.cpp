/*
 * Tests of panel rendering in millimetre coordinates. Covered are the scale-bar graphic, text
 * layout and measurement, justified text, short arrows, rotation, shadows of faded elements, blend
 * modes against reference formulas, gradient backgrounds and canvas sizing and refusal. Also
 * covered are the raster cache, banded compositing above the element raster limit and tiled image
 * backgrounds. Elements go through normalizeElement so defaults are filled before drawing. pintar
 * draws through a painter scaled by px/mm, and en samples the pixel under a millimetre point, so
 * expectations are written in panel millimetres.
 */
#include "render/pintor_panel.h"

#include "models/escala_plano.h"
#include "models/panel.h"
#include "render/disposicion_texto.h"
#include "render/lienzo_panel.h"
#include "render/raster_procesado.h"

#include "base/error.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

Json elemento(Json valor)
{
    // The check records a non-fatal failure if normalisation rejects the element.
    const auto e = normalizeElement(valor);
    EXPECT_TRUE(e.has_value());
    return *e;
}

// The panel defaults to 100 × 100 mm on white; width and height are in mm.
Json panelCon(std::vector<Json> elementos, Json fondo = Json{{"tipo", "color"}, {"color", "#ffffff"}},
              double ancho = 100, double alto = 100)
{
    return Json{{"ancho", ancho}, {"alto", alto}, {"fondo", fondo}, {"elementos", elementos}};
}

QImage pintar(const Json& panel, double pxPorMm = 10)
{
    // The image size is mm × px/mm, rounded: 100 mm at 10 px/mm is 1000 px. It starts transparent
    // so only what renderPanel paints shows.
    QImage imagen(int(std::lround(panel["ancho"].get<double>() * pxPorMm)),
                  int(std::lround(panel["alto"].get<double>() * pxPorMm)), QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    // The painter's scale lets renderPanel work in millimetres. The same factor also goes through
    // the options, so the renderer knows the device resolution.
    p.scale(pxPorMm, pxPorMm);
    OpcionesPanel opciones;
    opciones.pxPorMm = pxPorMm;
    renderPanel(p, panel, opciones);
    p.end();
    return imagen;
}

// The pixel under a point given in mm.
QColor en(const QImage& imagen, double x, double y, double pxPorMm = 10)
{
    // Coordinates are truncated, so at 10 px/mm the point (5, 6.04) reads pixel (50, 60).
    return imagen.pixelColor(int(x * pxPorMm), int(y * pxPorMm));
}

bool oscuro(const QColor& c)
{
    // Lightness is on a 0–255 scale, so this threshold accepts only near-black ink.
    return c.lightness() < 60;
}

bool blanco(const QColor& c)
{
    // All three channels must be above 240, which tolerates antialiasing near white.
    return c.red() > 240 && c.green() > 240 && c.blue() > 240;
}

} // namespace

TEST(GraficoEscala, TotalDivisionesYLongitudSegunLaEscala)
{
    // 60 mm box: at 1:100 the bar spans 5 m in 5 divisions of 10 mm; at 1:50, 2.5 m in 4 of 12.5 mm. Both 50 mm.
    // The upper half of even segments is ink, odd ones paper; past the bar nothing.
    struct Caso {
        double escala;
        std::vector<std::pair<double, bool>> sondas; // x mm → ink expected in the upper half
    };
    const Caso casos[] = {
        {100, {{5, true}, {15, false}, {25, true}, {45, true}, {52, false}}},
        {50, {{6, true}, {18, false}, {31, true}, {44, false}, {52, false}}},
    };
    // The plan with id p1 is set to 1:50 and placed at y = 60, below the 20 mm bar box, so it
    // never covers the probes.
    const Json plano = setPlanScale(elemento(Json{{"tipo", "plano"}, {"id", "p1"}, {"x", 0}, {"y", 60},
                                                  {"ancho", 100}, {"alto", 30}, {"dibujoId", nullptr}}),
                                    50);
    for (const Caso& caso : casos) {
        const Json propia = elemento(Json{{"tipo", "grafico"}, {"grafico", "escala"}, {"x", 0}, {"y", 0}, {"ancho", 60},
                                          {"alto", 20}, {"escala", caso.escala}});
        // A link to a deleted plan falls back to the element's own scale; a live link takes the plan's (1:50).
        Json huerfana = propia;
        huerfana["vinculo"] = "borrado";
        Json vinculada = propia;
        // The linked copy claims 1:100 itself, yet it is probed with the 1:50 expectations, so the
        // live plan's scale must win.
        vinculada["escala"] = 100;
        vinculada["vinculo"] = "p1";
        std::vector<Json> variantes = {propia, huerfana};
        // The linked variant is only added for the 1:50 case, because its probes are the ones
        // matching the plan.
        if (caso.escala == 50)
            variantes.push_back(vinculada);
        for (const Json& grafico : variantes) {
            const QImage imagen = pintar(panelCon({plano, grafico}));
            // b = 4, s = 3.6, bar top 5.04 mm: probe the middle of the upper half.
            for (const auto& [x, tinta] : caso.sondas)
                EXPECT_EQ(oscuro(en(imagen, x, 6.04)), tinta) << caso.escala << " x=" << x << " " << grafico.dump();
        }
    }
}

TEST(LayoutText, ColumnasPalabrasLargasYParrafosVacios)
{
    const Json base = elemento(Json{{"tipo", "texto"}, {"ancho", 200}, {"tamano", 24}, {"interlineado", 1.2}});
    // Converts 24 pt to mm: 24 * 25.4 / 72 ≈ 8.47 mm, one em.
    const double m = 24 * 25.4 / 72;

    Json columnas = base;
    columnas["texto"] = "uno\ndos\ntres\ncuatro\ncinco";
    columnas["columnas"] = 2;
    columnas["medianil"] = 5;
    const DisposicionTexto d = layoutText(columnas);
    ASSERT_EQ(d.columnas.size(), 2u);
    // Five lines in two columns fill the first column before the second: 3 + 2.
    EXPECT_EQ(d.columnas[0].size(), 3u);
    EXPECT_EQ(d.columnas[1].size(), 2u);
    EXPECT_EQ(d.columnas[1][0].texto, QStringLiteral("cuatro"));
    // Column width is (200 − 5 mm gutter) / 2 = 97.5.
    EXPECT_NEAR(d.anchoColumna, 97.5, 1e-9);
    // The height is that of the taller column: a first line of one em, two more at 1.2 em each,
    // plus a quarter em. fitTextHeight must write the same value into "alto".
    EXPECT_NEAR(d.alto, m * (1 + 2 * 1.2) + 0.25 * m, 1e-9);
    EXPECT_NEAR(fitTextHeight(columnas)["alto"].get<double>(), d.alto, 1e-9);

    Json vacio = base;
    vacio["texto"] = "a\n\nb";
    const DisposicionTexto v = layoutText(vacio);
    ASSERT_EQ(v.lineas.size(), 3u);
    EXPECT_TRUE(v.lineas[1].texto.isEmpty());
    EXPECT_TRUE(v.lineas[1].finParrafo);
    // The empty middle paragraph still occupies a line that ends a paragraph, so the height
    // matches three full lines.
    EXPECT_NEAR(v.alto, m * (1 + 2 * 1.2) + 0.25 * m, 1e-9);

    // A 15 mm box cannot hold the word, so it must break inside it. Every piece fits the column,
    // the pieces rejoin to the word, and only the last piece ends the paragraph.
    Json larga = base;
    larga["ancho"] = 15;
    larga["texto"] = "Arquitectónicamente";
    const DisposicionTexto l = layoutText(larga);
    const FuentePanel fuente = FuentePanel::deElemento(larga);
    ASSERT_GT(l.lineas.size(), 1u);
    QString junta;
    for (const LineaTexto& linea : l.lineas) {
        EXPECT_LE(fuente.ancho(linea.texto), l.anchoColumna + 1e-9) << linea.texto.toStdString();
        junta += linea.texto;
    }
    EXPECT_EQ(junta, QStringLiteral("Arquitectónicamente"));
    EXPECT_TRUE(l.lineas.back().finParrafo);
    EXPECT_FALSE(l.lineas.front().finParrafo);
}

TEST(FuentePanel, LoDibujadoAvanzaLoMedido)
{
    // With letter spacing the text is drawn character by character; its measure must be those same advances, or
    // right-aligned and justified lines overshoot their column.
    Json e = elemento(Json{{"tipo", "texto"}, {"tamano", 36}});
    const FuentePanel fuente = FuentePanel::deElemento(e);
    const QString texto = QStringLiteral("Planta típica W");
    const QString ultimo = QStringLiteral("W");
    for (const double espaciadoMil : {-100.0, 0.0, 300.0}) {
        // Spacing is given in thousandths of the font size: 300 at size 36 gives 10.8.
        const double espaciado = espaciadoMil / 1000 * fuente.tamano;
        const double total = fuente.ancho(texto, espaciado);
        const QRectF dibujado = fuente.camino(texto, QPointF(0, 0), espaciado).boundingRect();
        // The last glyph alone is drawn where the measured advances put it, at total minus its own
        // width. The full path must end at the same right edge, or the measure and the drawing
        // disagree.
        const QRectF soloUltimo =
            fuente.camino(ultimo, QPointF(total - fuente.ancho(ultimo, espaciado), 0), espaciado).boundingRect();
        EXPECT_NEAR(dibujado.right(), soloUltimo.right(), 0.01) << espaciadoMil;
        // The left edge of the whole string must match that of its first character drawn alone.
        EXPECT_NEAR(dibujado.left(), fuente.camino(texto.left(1), QPointF(0, 0), espaciado).boundingRect().left(),
                    0.01)
            << espaciadoMil;
    }
}

TEST(RenderPanel, JustificadoDejaLaUltimaLineaALaIzquierda)
{
    Json texto = elemento(Json{{"tipo", "texto"}, {"x", 5}, {"y", 5}, {"ancho", 60}, {"alto", 40},
                               {"tamano", 24}, {"alineacion", "justificado"}, {"color", "#000000"},
                               {"texto", "ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii"}});
    // One full line, then a short last line that has a space and would spread if it were justified.
    texto["texto"] = (layoutText(texto).lineas.front().texto + QStringLiteral(" ii ii")).toStdString();
    const DisposicionTexto d = layoutText(texto);
    ASSERT_EQ(d.lineas.size(), 2u);
    // Keeping the last line under half the 60 mm column means that, if it were spread, it would
    // visibly reach the edge.
    ASSERT_LT(FuentePanel::deElemento(texto).ancho(d.lineas.back().texto), 30);
    const QImage imagen = pintar(panelCon({texto}));
    const double m = d.tamano, interlinea = m * 1.2;
    // Ink within the last 1.5 mm of the column on the first line (spread to the edge), none on the last.
    const auto tintaCercaDelBorde = [&](double base) {
        for (double x = 5 + 60 - 1.5; x < 65; x += 0.1)
            for (double y = base - 0.5 * m; y < base; y += 0.1)
                if (oscuro(en(imagen, x, y)))
                    return true;
        return false;
    };
    EXPECT_TRUE(tintaCercaDelBorde(5 + 0.95 * m));
    EXPECT_FALSE(tintaCercaDelBorde(5 + 0.95 * m + double(d.lineas.size() - 1) * interlinea));
}

TEST(RenderPanel, FlechaCortaSoloCabeza)
{
    // 3 mm wide, grosor 1: head L = 4, shaft max(0, 3 − 3.2) = 0. A drawn shaft would ink y = h/2 + 0.4 near the
    // tip, where the head is only 0.05 mm tall.
    const Json flecha = elemento(Json{{"tipo", "forma"}, {"forma", "flecha"}, {"x", 50}, {"y", 48}, {"ancho", 3},
                                      {"alto", 4}, {"grosor", 1}, {"trazo", "#000000"}});
    const QImage imagen = pintar(panelCon({flecha}), 20);
    // At 20 px/mm, the point (51, 50) lies inside the head near its base, so it must be inked.
    EXPECT_TRUE(oscuro(en(imagen, 51, 50, 20)));
    // Just short of the tip, 0.4 mm above and below the centre line, the paper must stay white on
    // both sides.
    EXPECT_TRUE(blanco(en(imagen, 52.9, 50.4, 20)));
    EXPECT_TRUE(blanco(en(imagen, 52.9, 49.6, 20)));
}

TEST(RenderPanel, RotacionSobreElCentro)
{
    // The centre of the 40 × 10 bar at (30, 45) is (50, 50). Turned 90° about it, the bar spans y
    // 30–70 and x 45–55.
    const Json barra = elemento(Json{{"tipo", "forma"}, {"forma", "rect"}, {"x", 30}, {"y", 45}, {"ancho", 40},
                                     {"alto", 10}, {"rotacion", 90}, {"relleno", "#000000"}, {"grosor", 0}});
    // The probes at y 33 and 67 fall inside the turned bar, and those at x 33 and 67 fall outside
    // it. Turning about a corner would fail these checks.
    const QImage imagen = pintar(panelCon({barra}));
    EXPECT_TRUE(oscuro(en(imagen, 50, 33)));
    EXPECT_TRUE(oscuro(en(imagen, 50, 67)));
    EXPECT_TRUE(blanco(en(imagen, 33, 50)));
    EXPECT_TRUE(blanco(en(imagen, 67, 50)));
}

TEST(RenderPanel, LaSombraDeUnDesvanecidoSigueAlDesvanecido)
{
    // Black box fading out to the right over its whole width, its shadow cast 30 mm down without blur.
    Json caja = elemento(Json{{"tipo", "forma"}, {"forma", "rect"}, {"x", 10}, {"y", 10}, {"ancho", 80},
                              {"alto", 20}, {"relleno", "#000000"}, {"grosor", 0}});
    caja["desvanecer"] = Json{{"direccion", "derecha"}, {"cantidad", 1}};
    // The shadow, 30 mm lower, lands on y 40–60 with no blur. Probes at y 50 read the shadow and
    // probes at y 20 read the box.
    caja["sombra"] = Json{{"color", "#000000"}, {"desenfoque", 0}, {"dx", 0}, {"dy", 30}, {"opacidad", 1}};
    const QImage imagen = pintar(panelCon({caja}));
    const int izquierda = en(imagen, 15, 50).lightness(), derecha = en(imagen, 85, 50).lightness();
    // Where the box is nearly gone its shadow is too.
    EXPECT_LT(izquierda, 40);
    EXPECT_GT(derecha, 200);
    // At each x the shadow's lightness must equal the box's within 3, so it fades exactly as the
    // box does.
    EXPECT_NEAR(en(imagen, 15, 20).lightness(), izquierda, 3);
    EXPECT_NEAR(en(imagen, 85, 20).lightness(), derecha, 3);
}

TEST(RenderPanel, ModosDeFusionSegunLasFormulas)
{
    const QColor fondo(200, 100, 50), capa(50, 150, 220);
    using F = double (*)(double, double);
    // Each entry pairs a mode name with its per-channel result, with backdrop b and layer s in
    // 0–1.
    const std::pair<const char*, F> modos[] = {
        {"normal", [](double, double s) { return s; }},
        {"multiplicar", [](double b, double s) { return b * s; }},
        {"trama", [](double b, double s) { return b + s - b * s; }},
        {"superponer",
         [](double b, double s) { return b <= 0.5 ? 2 * b * s : s + (2 * b - 1) - s * (2 * b - 1); }},
        {"oscurecer", [](double b, double s) { return std::min(b, s); }},
        {"aclarar", [](double b, double s) { return std::max(b, s); }},
        {"luz-suave",
         [](double b, double s) {
             if (s <= 0.5)
                 return b - (1 - 2 * s) * b * (1 - b);
             const double d = b <= 0.25 ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
             return b + (2 * s - 1) * (d - b);
         }},
        {"diferencia", [](double b, double s) { return std::abs(b - s); }},
    };
    for (const auto& [modo, formula] : modos) {
        Json e = elemento(Json{{"tipo", "forma"}, {"forma", "rect"}, {"x", 0}, {"y", 0}, {"ancho", 100},
                               {"alto", 100}, {"relleno", capa.name().toStdString()}, {"grosor", 0}});
        e["fusion"] = modo;
        // At 1 px/mm the 100 × 100 mm panel is 100 × 100 px. The layer covers it fully, so pixel
        // (50, 50) is a pure blend.
        const QImage imagen =
            pintar(panelCon({e}, Json{{"tipo", "color"}, {"color", fondo.name().toStdString()}}), 1);
        const QColor obtenido = imagen.pixelColor(50, 50);
        const int canales[3][3] = {{fondo.red(), capa.red(), obtenido.red()},
                                   {fondo.green(), capa.green(), obtenido.green()},
                                   {fondo.blue(), capa.blue(), obtenido.blue()}};
        // Each row holds backdrop, layer and result for one channel; the result may differ from
        // the formula by 1 unit.
        for (const auto& c : canales)
            EXPECT_NEAR(c[2], std::lround(255 * formula(c[0] / 255.0, c[1] / 255.0)), 1) << modo;
    }
}

TEST(RenderPanel, DegradadosSegunElAngulo)
{
    struct Caso {
        double angulo;
        QPointF negro, blanco, medio;
    };
    // Black should be near the start, white near the end, and mid grey (128 ± 6) on the
    // perpendicular through the centre. At 45°, (99, 1) projects to the middle of the (1, 1)–(99,
    // 99) diagonal.
    const Caso casos[] = {
        {0, {1, 50}, {99, 50}, {50, 5}},
        {90, {50, 1}, {50, 99}, {5, 50}},
        {45, {1, 1}, {99, 99}, {99, 1}},
    };
    for (const Caso& caso : casos) {
        const QImage imagen = pintar(panelCon(
            {}, Json{{"tipo", "degradado"}, {"degradado", {{"de", "#000000"}, {"a", "#ffffff"}, {"angulo", caso.angulo}}}}));
        EXPECT_LT(en(imagen, caso.negro.x(), caso.negro.y()).lightness(), 12) << caso.angulo;
        EXPECT_GT(en(imagen, caso.blanco.x(), caso.blanco.y()).lightness(), 243) << caso.angulo;
        EXPECT_NEAR(en(imagen, caso.medio.x(), caso.medio.y()).lightness(), 128, 6) << caso.angulo;
    }
}

TEST(RenderPanelToCanvas, TamanoRedondeadoYMensajeSinReservar)
{
    const Json caja = elemento(Json{{"tipo", "forma"}, {"forma", "rect"}, {"x", 0}, {"y", 0}, {"ancho", 50},
                                    {"alto", 100}, {"relleno", "#000000"}, {"grosor", 0}});
    const QImage lienzo = renderPanelToCanvas(panelCon({caja}), 2.345, {});
    // 100 mm × 2.345 = 234.5 rounds to 235. The black box covers the left 50 mm, about 117 px, so
    // x = 50 is dark and x = 180 is white.
    EXPECT_EQ(lienzo.size(), QSize(235, 235));
    EXPECT_TRUE(oscuro(lienzo.pixelColor(50, 100)));
    EXPECT_TRUE(blanco(lienzo.pixelColor(180, 100)));
    // 0.01 px still yields a 1 × 1 canvas rather than an empty one.
    EXPECT_EQ(renderPanelToCanvas(panelCon({}), 0.0001, {}).size(), QSize(1, 1));

    // A0 at 100 px/mm would be 10 gigapixels: refused up front, before any allocation is attempted.
    for (const double px : {100.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        try {
            renderPanelToCanvas(panelCon({}, Json{{"tipo", "color"}, {"color", "#ffffff"}}, 841, 1189), px, {});
            ADD_FAILURE() << px;
        } catch (const Error& error) {
            EXPECT_EQ(error.mensaje(), mensajeMemoriaLienzo) << px;
        }
    }
}

TEST(RenderPanel, RasterDeDesvanecidoReusadoPorContenido)
{
    Json caja = elemento(Json{{"tipo", "forma"}, {"forma", "rect"}, {"x", 10}, {"y", 10}, {"ancho", 40},
                              {"alto", 20}, {"relleno", "#000000"}, {"grosor", 0}});
    caja["desvanecer"] = Json{{"direccion", "abajo"}, {"cantidad", 0.5}};
    // Collects only the cache keys with the "ais|" prefix, which hold the fade rasters counted
    // here.
    const auto clavesAis = [] {
        QStringList claves;
        for (const QString& clave : cacheRaster().claves())
            if (clave.startsWith(QLatin1String("ais|")))
                claves << clave;
        return claves;
    };
    const auto pintarConCache = [](const Json& panel) {
        QImage imagen(100, 100, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&imagen);
        OpcionesPanel opciones;
        // The cache flag enables reuse of element rasters across calls; the global cache is
        // emptied first so the count starts at zero.
        opciones.cache = true;
        renderPanel(p, panel, opciones);
        return imagen;
    };
    cacheRaster().vaciar();
    const QImage primera = pintarConCache(panelCon({caja}));
    ASSERT_EQ(clavesAis().size(), 1);
    // The single key ends with the box's 40 × 20 size followed by one more field.
    EXPECT_TRUE(clavesAis().front().endsWith(QLatin1String("|40x20|0")));

    // Moving, turning or fading the whole element reuses the raster; a new colour makes another.
    Json movida = caja;
    movida["x"] = 30;
    movida["rotacion"] = 15;
    movida["opacidad"] = 0.5;
    pintarConCache(panelCon({movida}));
    EXPECT_EQ(clavesAis().size(), 1);
    Json roja = caja;
    roja["relleno"] = "#ff0000";
    pintarConCache(panelCon({roja}));
    // A new fill colour produces a second key, so colour is part of the key while position,
    // rotation and opacity are not.
    EXPECT_EQ(clavesAis().size(), 2);

    // A hit draws what a fresh raster draws.
    EXPECT_EQ(pintarConCache(panelCon({caja})), primera);
    // The cache is global, so it is emptied again to keep other tests unaffected.
    cacheRaster().vaciar();
}

TEST(RenderPanel, ColorYLuminosidadCompuestosAMano)
{
    // Non-separable: colour keeps the backdrop's luma with the layer's hue and saturation, luminosity the reverse.
    const QColor fondo(200, 100, 50), capa(50, 150, 220);
    // Luma is weighted 0.3 R, 0.59 G and 0.11 B.
    const auto luma = [](double r, double g, double b) { return 0.3 * r + 0.59 * g + 0.11 * b; };
    const auto conLuma = [&](std::array<double, 3> c, double l) {
        // The colour is shifted by the luma difference. Any channel pushed below 0 or above 1 is
        // then pulled toward the new luma, keeping the luma while bringing every channel back into
        // range.
        const double d = l - luma(c[0], c[1], c[2]);
        for (double& v : c)
            v += d;
        const double lc = luma(c[0], c[1], c[2]);
        const double menor = std::min({c[0], c[1], c[2]}), mayor = std::max({c[0], c[1], c[2]});
        for (double& v : c) {
            if (menor < 0)
                v = lc + (v - lc) * lc / (lc - menor);
            if (mayor > 1)
                v = lc + (v - lc) * (1 - lc) / (mayor - lc);
        }
        return c;
    };
    const std::array<double, 3> b = {fondo.redF(), fondo.greenF(), fondo.blueF()};
    const std::array<double, 3> s = {capa.redF(), capa.greenF(), capa.blueF()};
    // Colour mode is the layer's colour moved to the backdrop's luma; luminosity is the backdrop's
    // colour moved to the layer's luma.
    const std::pair<const char*, std::array<double, 3>> casos[] = {
        {"color", conLuma(s, luma(b[0], b[1], b[2]))},
        {"luminosidad", conLuma(b, luma(s[0], s[1], s[2]))},
    };
    for (const auto& [modo, esperado] : casos) {
        Json e = elemento(Json{{"tipo", "forma"}, {"forma", "rect"}, {"x", 0}, {"y", 0}, {"ancho", 100},
                               {"alto", 100}, {"relleno", capa.name().toStdString()}, {"grosor", 0}});
        e["fusion"] = modo;
        const QColor obtenido =
            pintar(panelCon({e}, Json{{"tipo", "color"}, {"color", fondo.name().toStdString()}}), 1).pixelColor(50, 50);
        EXPECT_NEAR(obtenido.red(), std::lround(255 * esperado[0]), 1) << modo;
        EXPECT_NEAR(obtenido.green(), std::lround(255 * esperado[1]), 1) << modo;
        EXPECT_NEAR(obtenido.blue(), std::lround(255 * esperado[2]), 1) << modo;
        // Guards against a blend that simply painted the layer colour.
        EXPECT_NE(obtenido, capa) << modo; // not simply painted over
    }
}

TEST(RenderPanel, SinCacheUnDesvanecidoMayorQueElTopeSeHaceEnBandasAResolucionCompleta)
{
    // A 520 × 480 mm photo of one-pixel stripes at 10 px/mm is 5200 × 4800 px, above the 24 MP of an element raster:
    // drawn in bands, the stripes stay sharp and the fade runs on without a seam where the bands meet (row 4611).
    QImage rayas(5200, 4800, QImage::Format_Grayscale8);
    for (int y = 0; y < rayas.height(); ++y) {
        uchar* fila = rayas.scanLine(y);
        for (int x = 0; x < rayas.width(); ++x)
            fila[x] = x % 2 ? 255 : 0;
    }
    // Any 64-character string serves as the id, because the bitmap is handed over through
    // opciones.imagenes instead of storage.
    const QString id = QString(64, u'b');
    Json foto = elemento(Json{{"tipo", "imagen"}, {"x", 0}, {"y", 0}, {"ancho", 520}, {"alto", 480},
                              {"archivo", {{"id", id.toStdString()}, {"nombre", "rayas.png"}, {"ancho", 5200},
                                           {"alto", 4800}}}});
    foto["desvanecer"] = Json{{"direccion", "arriba"}, {"cantidad", 1}};
    // Only the rows from 420 mm down are looked at: the canvas shows that strip.
    QImage lienzo(5200, 600, QImage::Format_ARGB32_Premultiplied);
    lienzo.fill(Qt::transparent);
    {
        QPainter p(&lienzo);
        p.scale(10, 10);
        // The shift makes panel y = 420 mm the canvas top, so the 600 rows show 420–480 mm, that
        // is, full-size rows 4200–4799.
        p.translate(0, -420);
        OpcionesPanel opciones;
        opciones.pxPorMm = 10;
        opciones.imagenes.insert(id, rayas);
        renderPanel(p, panelCon({foto}, Json{{"tipo", "color"}, {"color", "#ffffff"}}, 520, 480), opciones);
    }
    for (const int y : {0, 200, 409, 410, 411, 412, 413, 599}) {
        // Alpha grows downward over the full 4800 rows, sampled at the pixel centre. Row 0 of the
        // canvas is full row 4200: alfa = 4200.5 / 4800 ≈ 0.875, so the black stripe reads about
        // 32 red over white. Rows 409–413 straddle the band seam.
        const double alfa = (y + 4200 + 0.5) / 4800;
        SCOPED_TRACE(y);
        EXPECT_NEAR(lienzo.pixelColor(1000, y).red(), 255 * (1 - alfa), 2);
        // The neighbouring white stripe must stay white, which shows the photo was not scaled down
        // and smeared.
        EXPECT_GE(lienzo.pixelColor(1001, y).red(), 253);
    }
}

TEST(RenderPanel, UnaFusionAManoMayorQueElTopeSeComponeEnBandas)
{
    const QColor fondo(200, 100, 50), capa(50, 150, 220);
    const auto hoja = [&](double ancho, double alto) {
        Json e = elemento(Json{{"tipo", "forma"}, {"forma", "rect"}, {"x", 0}, {"y", 0}, {"ancho", ancho},
                               {"alto", alto}, {"relleno", capa.name().toStdString()}, {"grosor", 0}});
        e["fusion"] = "color";
        return panelCon({e}, Json{{"tipo", "color"}, {"color", fondo.name().toStdString()}}, ancho, alto);
    };
    // The reference comes from a small panel drawn in one pass. The check that follows makes sure
    // colour mode actually changed the pixel, so a skipped blend would be caught.
    const QColor esperado = pintar(hoja(100, 100), 1).pixelColor(50, 50);
    ASSERT_NE(esperado, capa);
    // 5200 × 4800 px: the layer would be 25 MP, so it is composited in two bands.
    const QImage grande = pintar(hoja(520, 480), 10);
    // Rows on both sides of the band seam at 4611 must all match the single-pass reference within
    // 1.
    for (const int y : {0, 2000, 4610, 4611, 4612, 4799}) {
        SCOPED_TRACE(y);
        const QColor c = grande.pixelColor(2600, y);
        EXPECT_NEAR(c.red(), esperado.red(), 1);
        EXPECT_NEAR(c.green(), esperado.green(), 1);
        EXPECT_NEAR(c.blue(), esperado.blue(), 1);
    }
}

TEST(RenderPanel, FondoEnMosaicoConLasProporcionesDelMapaDeBits)
{
    // A 40 × 20 px picture, red on its left half and blue on its right, in tiles 20 mm wide: each tile is 10 mm
    // tall whatever size the file record claims, and rows start at the top-left corner.
    QImage baldosa(40, 20, QImage::Format_RGB32);
    baldosa.fill(Qt::blue);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            baldosa.setPixelColor(x, y, Qt::red);
    const QString id = QString(64, u'c');
    // The record claims 1 × 100000, but the tile height must follow the bitmap's own 2:1 ratio.
    const Json fondo{{"tipo", "imagen"}, {"color", "#ffffff"}, {"modo", "mosaico"}, {"escala", 20}, {"opacidad", 1},
                     {"archivo", {{"id", id.toStdString()}, {"nombre", "baldosa.png"}, {"ancho", 1}, {"alto", 100000}}}};
    const Json panel = panelCon({}, fondo);
    // The bitmap is either handed in up front or fetched through cargarImagen at draw time; the
    // callback returns nothing for any other id.
    for (const bool aDemanda : {false, true}) {
        SCOPED_TRACE(aDemanda ? "loaded when drawn" : "given");
        QImage imagen(1000, 1000, QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        {
            QPainter p(&imagen);
            p.scale(10, 10);
            OpcionesPanel opciones;
            opciones.pxPorMm = 10;
            if (aDemanda)
                opciones.cargarImagen = [&](const QString& pedido, int) -> std::optional<QImage> {
                    return pedido == id ? std::optional<QImage>(baldosa) : std::nullopt;
                };
            else
                opciones.imagenes.insert(id, baldosa);
            renderPanel(p, panel, opciones);
        }
        struct Muestra {
            double x, y;
            QColor color;
        };
        // Tiles are 20 × 10 mm from the top-left corner. (25, 15) is the left half of the second
        // tile in the second row, so red; (35, 95) is a right half, so blue; (85, 55) is the left
        // half of the tile at x 80–100, so red.
        for (const Muestra& m : {Muestra{5, 5, Qt::red}, Muestra{15, 5, Qt::blue}, Muestra{25, 15, Qt::red},
                                 Muestra{35, 95, Qt::blue}, Muestra{85, 55, Qt::red}}) {
            SCOPED_TRACE(testing::Message() << m.x << "," << m.y);
            EXPECT_EQ(en(imagen, m.x, m.y), m.color);
        }
    }
}
