/*
 * Tests the raster side of image elements: how a picture is cropped and placed in its frame, the
 * brightness, contrast, saturation, greyscale and blur filters, the colour tints, the byte-bounded
 * LRU cache, and the processed and reduced rasters built on them. Filter and blur results are
 * checked within one colour level against small reference computations written out in doubles:
 * ajustado for the adjustments and desenfoqueIngenuo for the blur. Element JSON goes through
 * normalizeElement first, so defaults fill missing fields as they would for a real element. Tests
 * that touch the process-wide cacheRaster empty it before and after, so no entry leaks into
 * another test.
 */
#include "models/panel.h"
#include "render/ajuste_imagen.h"
#include "render/cache_lru.h"
#include "render/filtros_imagen.h"
#include "render/raster_procesado.h"

#include "impresion_qt.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

// A single-pixel RGBA8888 image, so each filter acts on exactly one known colour.
QImage pixel(QColor color)
{
    QImage imagen(1, 1, QImage::Format_RGBA8888);
    imagen.setPixelColor(0, 0, color);
    return imagen;
}

// Runs one processing step on that one pixel and returns its resulting colour.
QColor tras(QColor color, const std::function<void(QImage&)>& paso)
{
    QImage imagen = pixel(color);
    paso(imagen);
    return imagen.pixelColor(0, 0);
}

// Wraps the values in an image element and returns the normalized filtros object, so applyFilters
// sees them as a stored element would have them.
Json filtros(double brillo, double contraste, double saturacion, double grises, double desenfoque = 0)
{
    return normalizeElement(Json{{"tipo", "imagen"},
                                 {"filtros", Json{{"brillo", brillo}, {"contraste", contraste}, {"saturacion", saturacion},
                                                  {"grises", grises}, {"desenfoque", desenfoque}}}})
        ->at("filtros");
}

// The adjustments step by step, in doubles, as the user reads them.
QColor ajustado(QColor c, double b, double k, double s, double g)
{
    // Brightness scales each channel by b/100, then contrast stretches it around 127.5 by k/100:
    // with k = 200, a channel of 100 becomes (100 − 127.5) × 2 + 127.5 = 72.5.
    double v[3] = {double(c.red()), double(c.green()), double(c.blue())};
    for (double& x : v)
        x = (x * b / 100 - 127.5) * k / 100 + 127.5;
    const auto luma = [&] { return 0.299 * v[0] + 0.587 * v[1] + 0.114 * v[2]; };
    // Saturation moves each channel toward or away from the luma by s/100: at s = 0 all three
    // equal the luma, and above 100 they spread further apart.
    if (s != 100) {
        const double l = luma();
        for (double& x : v)
            x = l + (x - l) * s / 100;
    }
    // Greyscale works on the luma of the already saturated colour, and its share is capped at 1,
    // so 100 or more gives pure grey.
    if (g > 0) {
        const double l = luma();
        for (double& x : v)
            x = x + (l - x) * std::min(1.0, g / 100);
    }
    // Clamping comes before rounding half up; alpha passes through untouched.
    const auto canal = [](double x) { return int(std::floor(std::clamp(x, 0.0, 255.0) + 0.5)); };
    return QColor(canal(v[0]), canal(v[1]), canal(v[2]), c.alpha());
}

// Colour channels may differ by one level for rounding, but alpha must match exactly.
void cercano(QColor real, QColor esperado, const std::string& caso)
{
    EXPECT_NEAR(real.red(), esperado.red(), 1) << caso;
    EXPECT_NEAR(real.green(), esperado.green(), 1) << caso;
    EXPECT_NEAR(real.blue(), esperado.blue(), 1) << caso;
    EXPECT_EQ(real.alpha(), esperado.alpha()) << caso;
}

TEST(FitImage, RellenarYAjustar)
{
    struct Caso {
        const char* ajuste;
        double zoom, ex, ey;
        QRectF origen, destino;
    };
    // The source is 4000 × 3000 and the frame 100 × 100. Filling crops a 3000 square: centred (ex
    // 0.5) it starts at (4000 − 3000) × 0.5 = 500, and with ex 0 at the left edge. Zoom 2 halves
    // the crop to 1500, centred at 1250, 750. Zoom 0.5 gives the same 3000 crop as zoom 1, and ex
    // 7, ey −1 end up at the right and top edges. Fitting keeps the whole source and shrinks the
    // destination to 100 × 75, with (100 − 75) / 2 = 12.5 above.
    const Caso casos[] = {
        {"rellenar", 1, 0.5, 0.5, {500, 0, 3000, 3000}, {0, 0, 100, 100}},
        {"rellenar", 1, 0, 0.5, {0, 0, 3000, 3000}, {0, 0, 100, 100}},
        {"rellenar", 2, 0.5, 0.5, {1250, 750, 1500, 1500}, {0, 0, 100, 100}},
        {"rellenar", 0.5, 7, -1, {1000, 0, 3000, 3000}, {0, 0, 100, 100}},
        {"ajustar", 1, 0.5, 0.5, {0, 0, 4000, 3000}, {0, 12.5, 100, 75}},
    };
    for (const Caso& c : casos) {
        const AjusteImagen a = fitImage(4000, 3000, 100, 100, QString::fromUtf8(c.ajuste), c.zoom, c.ex, c.ey);
        EXPECT_EQ(a.origen, c.origen) << c.ajuste << " " << c.zoom;
        EXPECT_EQ(a.destino, c.destino) << c.ajuste << " " << c.zoom;
    }
    // A frame relatively narrower crops the sides; a relatively wider one crops top and bottom.
    EXPECT_EQ(fitImage(4000, 3000, 50, 100, QStringLiteral("rellenar")).origen, QRectF(1250, 0, 1500, 3000));
    EXPECT_EQ(fitImage(3000, 4000, 100, 50, QStringLiteral("rellenar")).origen, QRectF(0, 1250, 3000, 1500));
    EXPECT_EQ(containSize(400, 300, 100, 100), QSizeF(100, 75));
}

TEST(Filtros, ActivosYAjustes)
{
    // Neutral values (100 for brightness, contrast and saturation, 0 for greyscale and blur) mean
    // no filtering, as does a null object. Any departure, even 0.1 of blur, switches filtering on.
    EXPECT_FALSE(filtersActive(filtros(100, 100, 100, 0)));
    EXPECT_FALSE(filtersActive(Json()));
    EXPECT_TRUE(filtersActive(filtros(100, 100, 100, 0, 0.1)));
    EXPECT_TRUE(filtersActive(filtros(101, 100, 100, 0)));

    // The samples include half and nearly transparent pixels and both extremes; the settings reach
    // 0 and 300 to drive channels past the clamp.
    const QColor muestras[] = {QColor(200, 30, 40), QColor(0, 0, 0, 128), QColor(255, 255, 255), QColor(12, 130, 250, 7)};
    const double ajustes[][4] = {{150, 100, 100, 0}, {100, 200, 100, 0}, {100, 100, 0, 0}, {100, 100, 100, 100},
                                 {80, 140, 250, 30}, {0, 300, 300, 0}, {300, 0, 100, 50}};
    for (const QColor& c : muestras)
        for (const auto& a : ajustes)
            cercano(tras(c, [&](QImage& i) { applyFilters(i, filtros(a[0], a[1], a[2], a[3])); }),
                    ajustado(c, a[0], a[1], a[2], a[3]),
                    c.name(QColor::HexArgb).toStdString() + " " + std::to_string(a[0]) + "/" + std::to_string(a[1]) +
                        "/" + std::to_string(a[2]) + "/" + std::to_string(a[3]));

    // Greyscale 100 % and saturation 0 both leave every pixel at its luma.
    const QColor color(200, 30, 40);
    // For (200, 30, 40) the luma is 59.8 + 17.61 + 4.56 = 81.97, which rounds to 82.
    const int luma = int(std::floor(0.299 * 200 + 0.587 * 30 + 0.114 * 40 + 0.5));
    EXPECT_EQ(tras(color, [&](QImage& i) { applyFilters(i, filtros(100, 100, 100, 100)); }), QColor(luma, luma, luma));
    EXPECT_EQ(tras(color, [&](QImage& i) { applyFilters(i, filtros(100, 100, 0, 0)); }), QColor(luma, luma, luma));
}

TEST(Filtros, TintesConColoresCortosYConAlfa)
{
    // Builds a tint object; only the duotone mode uses color2.
    const auto tinte = [](const char* modo, const char* color, double k, const char* color2 = "#111111") {
        return Json{{"modo", modo}, {"color", color}, {"color2", color2}, {"intensidad", k}};
    };
    const auto tenido = [&](QColor p, const Json& t) { return tras(p, [&](QImage& i) { applyTint(i, t); }); };
    const QColor blanco(255, 255, 255), gris(100, 100, 100);
    // #abc is #aabbcc; the alpha of #11223380 does not enter the tint.
    EXPECT_EQ(tenido(blanco, tinte("multiplicar", "#abc", 1)), QColor(0xaa, 0xbb, 0xcc));
    EXPECT_EQ(tenido(blanco, tinte("multiplicar", "#11223380", 1)), QColor(0x11, 0x22, 0x33));
    // Multiply at half strength on grey 100: red gives 100 × 170 / 255 = 66.7, and halfway back to
    // 100 is 83.3, so 83. Green and blue give 86.7 and 90 the same way.
    EXPECT_EQ(tenido(gris, tinte("multiplicar", "#abc", 0.5)), QColor(83, 87, 90));
    const double lumaAbc = 0.299 * 0xaa + 0.587 * 0xbb + 0.114 * 0xcc;
    // The colour mode shifts each tint channel by the grey's luma, 100, minus the tint's own luma,
    // so the pixel's brightness is kept.
    cercano(tenido(gris, tinte("color", "#abc", 1)),
            QColor(int(std::floor(0xaa + 100 - lumaAbc + 0.5)), int(std::floor(0xbb + 100 - lumaAbc + 0.5)),
                   int(std::floor(0xcc + 100 - lumaAbc + 0.5))),
            "color");
    // Duotone: black takes the second colour, white the first.
    EXPECT_EQ(tenido(QColor(0, 0, 0), tinte("duotono", "#abc", 1, "#11223380")), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(tenido(blanco, tinte("duotono", "#11223380", 1, "#abc")), QColor(0x11, 0x22, 0x33));
    // At intensity 0 the tint leaves the pixel as it was.
    EXPECT_EQ(tenido(gris, tinte("duotono", "#abc", 0)), gris);
    // Five digits name no colour: the field's default stands in.
    EXPECT_EQ(tenido(blanco, tinte("multiplicar", "#12345", 1)), QColor(0xfa, 0xd0, 0x2c));
    // The tint changes colour only; the pixel's own alpha of 40 survives.
    EXPECT_EQ(tenido(QColor(0, 0, 0, 40), tinte("multiplicar", "#abc", 1)).alpha(), 40);
}

TEST(BoxBlur, VentanaYBordesTransparentes)
{
    // A blur of 1 mm on a raster of 4 px/mm is 4 px: n = 2, a window of 5; three passes spread a dot 6 px.
    QImage fila(41, 1, QImage::Format_RGBA8888);
    // A black row with one white pixel in the middle, at x = 20.
    fila.fill(QColor(0, 0, 0));
    fila.setPixelColor(20, 0, QColor(255, 255, 255));
    boxBlur(fila, 4);
    // Three passes with n = 2 reach 3 × 2 = 6 pixels on each side: x = 26 is still lit, x = 27 is
    // not, and the spread is symmetric about 20.
    EXPECT_GT(fila.pixelColor(26, 0).red(), 0);
    EXPECT_EQ(fila.pixelColor(27, 0).red(), 0);
    EXPECT_EQ(fila.pixelColor(14, 0).red(), fila.pixelColor(26, 0).red());
    int suma = 0;
    for (int x = 0; x < 41; ++x)
        suma += fila.pixelColor(x, 0).red();
    EXPECT_NEAR(suma, 255, 7) << "a box average keeps the light it spreads";

    QImage sinCambio = fila;
    boxBlur(sinCambio, 0.8); // n = round(0.47) = 0: nothing
    EXPECT_EQ(sinCambio, fila);

    // An opaque red square on transparency: the blurred edge fades in alpha and stays red, not darker.
    QImage cuadro(30, 30, QImage::Format_RGBA8888);
    cuadro.fill(Qt::transparent);
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            cuadro.setPixelColor(x, y, QColor(255, 0, 0));
    // Radius 5 gives n = round(2.94) = 3, a reach of 9 pixels. (8, 15), two pixels outside the
    // square, gets partial alpha, while (0, 0), ten away on both axes, stays fully transparent.
    // Red staying at 254 or more shows that colour is averaged by alpha weight, so the transparent
    // black around the square does not darken it.
    boxBlur(cuadro, 5);
    const QColor borde = cuadro.pixelColor(8, 15);
    EXPECT_GT(borde.alpha(), 0);
    EXPECT_LT(borde.alpha(), 255);
    EXPECT_GE(borde.red(), 254);
    EXPECT_EQ(cuadro.pixelColor(0, 0).alpha(), 0);

    // Two threads or one, the same picture.
    QImage grande(600, 300, QImage::Format_RGBA8888);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 600; ++x)
            grande.setPixelColor(x, y, QColor((x * 7) % 256, (y * 3) % 256, (x ^ y) % 256, 255 - x % 200));
    // The copy keeps only the top 150 rows. Radius 12 gives n = 7 and a reach of 21 rows, so rows
    // under 100 never see the copy's cut edge and must match the full image.
    QImage porPartes = grande.copy(0, 0, 600, 150);
    boxBlur(grande, 12);
    boxBlur(porPartes, 12);
    // Rows far from the cut agree, however the work was split (running sums may differ in the last bit).
    int mayor = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 600; ++x) {
            const QColor a = grande.pixelColor(x, y), b = porPartes.pixelColor(x, y);
            mayor = std::max({mayor, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                              std::abs(a.blue() - b.blue()), std::abs(a.alpha() - b.alpha())});
        }
    // A difference of one level is allowed for rounding of the sums.
    EXPECT_LE(mayor, 1);
}

// Three horizontal then vertical box passes in doubles, every sample read directly, on premultiplied colours;
// back to straight colours only at the end. Returns r, g, b, a per pixel.
std::vector<double> desenfoqueIngenuo(const QImage& imagen, double radio)
{
    // n = round(radio / 1.7), the window the blur test above derives; samples beyond the edge
    // repeat the edge pixel.
    const int w = imagen.width(), h = imagen.height(), n = int(std::floor(radio / 1.7 + 0.5));
    std::vector<double> p(size_t(w) * h * 4), t(p.size());
    const auto en = [&](std::vector<double>& v, int x, int y, int c) -> double& {
        return v[(size_t(y) * w + x) * 4 + c];
    };
    // Colour is premultiplied by alpha / 255 while alpha itself stays on 0–255, so transparent
    // pixels add nothing to the colour sums.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QColor c = imagen.pixelColor(x, y);
            const double a = c.alpha() / 255.0;
            en(p, x, y, 0) = c.red() * a;
            en(p, x, y, 1) = c.green() * a;
            en(p, x, y, 2) = c.blue() * a;
            en(p, x, y, 3) = c.alpha();
        }
    for (int pasada = 0; pasada < 3; ++pasada) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c) {
                    double s = 0;
                    for (int k = -n; k <= n; ++k)
                        s += en(p, std::clamp(x + k, 0, w - 1), y, c);
                    en(t, x, y, c) = s / (2 * n + 1);
                }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c) {
                    double s = 0;
                    for (int k = -n; k <= n; ++k)
                        s += en(t, x, std::clamp(y + k, 0, h - 1), c);
                    en(p, x, y, c) = s / (2 * n + 1);
                }
    }
    // Colour is divided back by alpha; where alpha ended at 0 it is set to 0, since no colour can
    // be recovered.
    for (size_t i = 0; i < p.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            p[i + c] = p[i + 3] > 0 ? p[i + c] * 255 / p[i + 3] : 0;
    return p;
}

TEST(BoxBlur, CercaDeLasTresPasadasIngenuas)
{
    // Noise with transparent stripes: pictures wide or tall enough to be split into strips of columns and shares
    // of rows, a single row or column, and windows from n = 1 up to far wider than the picture.
    struct Caso {
        QSize tamano;
        std::vector<double> radios;
    };
    // A radius of 1.7 gives n = 1; 400 gives n = 235, a window far wider than any of the pictures.
    const std::vector<double> todos = {1.7, 4, 10, 26, 400};
    // The two large sizes get three radii each; the small and one-pixel shapes take every radius.
    const Caso casos[] = {{{1500, 60}, {4, 10, 26}}, {{700, 150}, {1.7, 10, 26}}, {{29, 37}, todos},
                          {{1, 61}, todos},          {{67, 1}, todos},            {{1, 1}, todos}};
    for (const auto& [tamano, radios] : casos) {
        QImage imagen(tamano, QImage::Format_RGBA8888);
        // A fixed seed makes the noise the same on every run.
        QRandomGenerator azar(11);
        for (int y = 0; y < tamano.height(); ++y)
            for (int x = 0; x < tamano.width(); ++x) {
                // Diagonal bands where the pattern value falls under 30 of 97 are fully
                // transparent, so colour next to alpha 0 is exercised.
                const bool transparente = (x * 3 + y * 5) % 97 < 30;
                imagen.setPixelColor(x, y, QColor(int(azar.bounded(256)), int(azar.bounded(256)),
                                                  int(azar.bounded(256)), transparente ? 0 : int(azar.bounded(256))));
            }
        for (const double radio : radios) {
            QImage desenfocada = imagen.copy();
            boxBlur(desenfocada, radio);
            const std::vector<double> esperado = desenfoqueIngenuo(imagen, radio);
            const std::string caso = std::to_string(tamano.width()) + "x" + std::to_string(tamano.height()) +
                                     " radio " + std::to_string(radio);
            int peorAlfa = 0, peorColor = 0;
            for (int y = 0; y < tamano.height(); ++y)
                for (int x = 0; x < tamano.width(); ++x) {
                    const QColor real = desenfocada.pixelColor(x, y);
                    const double* e = &esperado[(size_t(y) * tamano.width() + x) * 4];
                    // Rounds half up after clamping, as ajustado does, so both sides are compared
                    // as 8-bit levels.
                    const auto nivel = [](double v) { return int(std::floor(std::clamp(v, 0.0, 255.0) + 0.5)); };
                    peorAlfa = std::max(peorAlfa, std::abs(real.alpha() - nivel(e[3])));
                    // Where almost nothing shows, the colour is a ratio of tiny sums and means little.
                    if (real.alpha() >= 16)
                        peorColor = std::max({peorColor, std::abs(real.red() - nivel(e[0])),
                                              std::abs(real.green() - nivel(e[1])),
                                              std::abs(real.blue() - nivel(e[2]))});
                }
            EXPECT_LE(peorAlfa, 1) << caso;
            EXPECT_LE(peorColor, 1) << caso;
        }
    }
}

TEST(CacheLru, OrdenYDesalojo)
{
    // A limit of 1200 bytes: three 10 × 10 RGBA images of 400 bytes each fit exactly.
    CacheLru cache(3 * 100 * 4);
    const QImage diez(10, 10, QImage::Format_RGBA8888);
    for (const char* clave : {"a", "b", "c"})
        cache.poner(QString::fromUtf8(clave), diez);
    // claves lists entries from least to most recently used, and obtener moves the entry it finds
    // to the end.
    EXPECT_EQ(cache.claves(), (QStringList{"a", "b", "c"}));
    ASSERT_TRUE(cache.obtener(QStringLiteral("a")));
    EXPECT_EQ(cache.claves(), (QStringList{"b", "c", "a"}));
    // A fourth entry would pass 1200 bytes, so b, the least recently used, is dropped.
    cache.poner(QStringLiteral("d"), diez);
    EXPECT_EQ(cache.claves(), (QStringList{"c", "a", "d"})) << "the least recently used goes first";
    EXPECT_EQ(cache.bytes(), 1200);
    EXPECT_FALSE(cache.obtener(QStringLiteral("b")));
    // A 40000-byte image exceeds the limit alone; every older entry is evicted, but the new one is
    // kept.
    cache.poner(QStringLiteral("grande"), QImage(100, 100, QImage::Format_RGBA8888));
    EXPECT_EQ(cache.claves(), QStringList{"grande"}) << "the newest entry stays, however large";
    // The shared raster cache holds 160 × 1024 × 1024 bytes.
    EXPECT_EQ(cacheRaster().limite(), 167772160);
}

TEST(RasterProcesado, TamanoClaveYUnaSolaPasada)
{
    QImage foto(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            foto.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    // The element carries a 64-character file id, filters and a duotone tint, all normalized so
    // missing fields take their defaults.
    Json e = *normalizeElement(Json{{"tipo", "imagen"},
                                    {"archivo", Json{{"id", std::string(64, 'a')}}},
                                    {"filtros", Json{{"brillo", 120}, {"saturacion", 40}}},
                                    {"tinte", Json{{"modo", "duotono"}, {"intensidad", 0.6}}}});

    // Shown larger than the source: never more pixels than it has.
    const QRectF todo(0, 0, 400, 300);
    // 100 mm at 10 px/mm asks for 1000 pixels across, but the result is capped at the 400 × 300
    // source.
    const QImage entero = processedRaster(foto, e, todo, QRectF(0, 0, 100, 75), {10, false});
    EXPECT_EQ(entero.size(), QSize(400, 300));
    // The fused pass matches adjusting and then tinting.
    QImage paso = foto.convertToFormat(QImage::Format_RGBA8888);
    applyFilters(paso, e["filtros"]);
    applyTint(paso, e["tinte"]);
    EXPECT_EQ(entero, paso);

    // A 200 × 200 crop shown 50 mm wide at 2 px/mm comes out 100 × 100.
    const QImage chico = processedRaster(foto, e, QRectF(100, 0, 200, 200), QRectF(0, 0, 50, 50), {2, false});
    EXPECT_EQ(chico.size(), QSize(100, 100));
    // The key joins the file id, the source width, the dumped filter and tint JSON, the crop with
    // one decimal, the output size and a final factor, so a change to any of these yields a new
    // entry.
    EXPECT_EQ(claveRasterProcesado(foto, e, QRectF(100, 0, 200, 200), QRectF(0, 0, 50, 50), {2, false}),
              QStringLiteral("img|%1|400|%2|%3|100.0,0.0,200.0,200.0|100x100|1.000")
                  .arg(QString(64, u'a'), QString::fromStdString(e["filtros"].dump()),
                       QString::fromStdString(e["tinte"].dump())));

    cacheRaster().vaciar();
    // With the second field true the result goes into cacheRaster, and the same call again returns
    // that very image, with the same pixel buffer.
    const QImage guardado = processedRaster(foto, e, todo, QRectF(0, 0, 40, 30), {2, true});
    EXPECT_EQ(cacheRaster().cantidad(), 1);
    EXPECT_EQ(processedRaster(foto, e, todo, QRectF(0, 0, 40, 30), {2, true}).constBits(), guardado.constBits())
        << "a cached raster is handed back as it is";

    // Twelve megapixels at most.
    const QImage enorme(6000, 4000, QImage::Format_RGB32);
    // 1000 mm at 10 px/mm asks for 10000 pixels, which is capped at the 24-megapixel source and
    // then cut to just under twelve megapixels.
    const QSize tope = processedRaster(enorme, e, QRectF(0, 0, 6000, 4000), QRectF(0, 0, 1000, 1000), {10, false}).size();
    EXPECT_LE(qint64(tope.width()) * tope.height(), 12'000'000);
    EXPECT_GT(qint64(tope.width()) * tope.height(), 11'900'000);
    // Emptied so the next test starts with no entries.
    cacheRaster().vaciar();
}

TEST(RasterProcesado, CopiaReducidaEnPotenciasDeDos)
{
    const QImage foto(4000, 3000, QImage::Format_RGB32);
    const Json e = *normalizeElement(Json{{"tipo", "imagen"}, {"archivo", Json{{"id", std::string(64, 'b')}}}});
    cacheRaster().vaciar();
    // 100 mm at 3 px/mm are 300 device pixels: 1.25 × 300 = 375 → 512.
    const QImage copia = reducedCopy(foto, e, QRectF(0, 0, 4000, 3000), QRectF(0, 0, 100, 75), {3, true});
    // Height follows the source's proportion: 512 × 3000 / 4000 = 384.
    EXPECT_EQ(copia.size(), QSize(512, 384));
    // Reduced copies are cached under a key of the file id, the source width, the crop and the
    // power-of-two width.
    EXPECT_TRUE(cacheRaster().obtener(QStringLiteral("red|%1|4000|0.0,0.0,4000.0,3000.0|512").arg(QString(64, u'b'))));
    // For a 300-wide source the 512 step is cut back to 300.
    EXPECT_EQ(reducedCopy(foto, e, QRectF(0, 0, 300, 300), QRectF(0, 0, 100, 100), {3, true}).width(), 300)
        << "never wider than the source";
    cacheRaster().vaciar();
}

} // namespace
