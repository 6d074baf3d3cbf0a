// Frames of the annotation editor's canvas panning a 6000 × 4000 plan with 2,000 annotations (50-point strokes,
// shapes, clouds, texts, measurements, highlights) on a 1280 × 800 surface, fitted and at zoom 1: median and 95th
// percentile per frame beside the 16 ms of a 60 Hz frame (budget: median ≤ 8 ms), and beside the same frames with
// every annotation painted each time.
#include "medicion.h"

#include "models/calibracion.h"
#include "models/documento_paint.h"
#include "render/pintor_anotacion.h"
#include "render/superficie_anotacion.h"
#include "render/vista.h"
#include "shell/lienzo.h"

#include <QApplication>
#include <QPainter>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>
#include <vector>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

// Times are in seconds: the 60 Hz frame, the median budget, then the number of frames timed per
// zoom.
constexpr double pisoCuadro = 0.016;
constexpr double presupuesto = 0.008;
constexpr int cuadros = 300;

// Takes a copy so the caller's order is kept. The index is floor(p × n) clamped to the last
// element: with 300 frames, p = 0.95 gives index 285 and p = 1.0 gives 299, the maximum. Empty
// input gives 0.
double percentil(std::vector<double> valores, double p)
{
    std::sort(valores.begin(), valores.end());
    return valores.empty() ? 0 : valores[std::min(valores.size() - 1, size_t(p * double(valores.size())))];
}

// Black lines cross the whole page in both directions, so any part of it in view has something to
// draw.
QImage planoGrande()
{
    QImage imagen(6000, 4000, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    pintor.setPen(QPen(Qt::black, 3));
    for (int i = 0; i < 6000; i += 37)
        pintor.drawLine(i, 0, (i * 7) % 6000, 4000);
    for (int j = 0; j < 4000; j += 53)
        pintor.drawLine(0, j, 6000, (j * 3) % 4000);
    return imagen;
}

Json punto(double x, double y)
{
    return Json{{"x", x}, {"y", y}};
}

PlanoAnotado planoAnotado()
{
    PlanoAnotado plano = PlanoAnotado::nuevo(QStringLiteral("Banco"), 6000, 4000, std::nullopt);
    plano.calibracion = calibracionAJson(createCalibration({{0, 0}, {200, 0}, 2, QStringLiteral("m")}));
    // The fixed seed gives the same 2,000 positions every run.
    QRandomGenerator azar(18);
    const char* tipos[] = {"trazo", "resaltador", "linea", "flecha", "rect", "elipse", "nube", "texto", "nota",
                           "comentario", "cota", "medida"};
    for (int i = 0; i < 2000; ++i) {
        // Types cycle by i % 12, so the first eight types get 167 annotations each and the last
        // four 166.
        const std::string tipo = tipos[i % 12];
        // Positions keep a margin: x from 100 to 5700 and y from 100 to 3700, leaving room for the
        // up to 200 px that shapes extend right.
        const double x = azar.bounded(5600.0) + 100;
        const double y = azar.bounded(3600.0) + 100;
        Json a{{"id", "a-" + std::to_string(i + 1)}, {"capa", "capa-1"}, {"color", "#d62828"}, {"grosor", 4},
               {"opacidad", 1}};
        if (tipo == "trazo" || tipo == "resaltador") {
            Json puntos = Json::array();
            for (int k = 0; k < 50; ++k)
                puntos.push_back(punto(x + k * 4, y + 20 * std::sin(k / 5.0)));
            // Highlighters are stored as "trazo" with the resaltador flag and wider, translucent
            // settings; the 50 points follow a sine wave 196 px long.
            a["tipo"] = "trazo";
            a["puntos"] = puntos;
            a["resaltador"] = tipo == "resaltador";
            if (tipo == "resaltador") {
                a["color"] = "#f5d90a";
                a["grosor"] = 50;
                a["opacidad"] = 0.45;
            }
        } else if (tipo == "texto" || tipo == "nota" || tipo == "comentario") {
            a["tipo"] = tipo;
            a["p"] = punto(x, y);
            a["texto"] = "Revisar detalle " + std::to_string(i);
            a["tamano"] = 40;
            if (tipo == "comentario")
                a["numero"] = i;
        } else if (tipo == "medida") {
            a["tipo"] = "medida";
            // Measurements fall on i % 12 == 11, and i % 24 == 11 picks every other one, so half
            // of them are closed.
            a["cerrada"] = i % 24 == 11;
            a["puntos"] = Json::array({punto(x, y), punto(x + 200, y), punto(x + 200, y + 150)});
        } else {
            a["tipo"] = tipo;
            a["a"] = punto(x, y);
            a["b"] = punto(x + 180, y + 120);
            // Rectangles fall on i % 12 == 4, always even, and ellipses on i % 12 == 5, always
            // odd. So every rectangle gets relleno true and every ellipse false.
            if (tipo == "rect" || tipo == "elipse")
                a["relleno"] = i % 2 == 0;
        }
        plano.anotaciones.push_back(std::move(a));
    }
    return plano;
}

// A pan of 12 px right and 5 px down per frame that turns back every 40 frames, so the page stays in view at
// every zoom and the fitted frames are not frames of an empty desk.
Vista paso(const Vista& inicio, int i)
{
    // n climbs from 0 to 40 and back to 1 over 80 frames. For example, i = 50 gives n = 30 and an
    // offset of (-360, -150); the largest is (-480, -200) at phase 40.
    const int fase = i % 80;
    const double n = fase < 40 ? fase : 80 - fase;
    return Vista{inicio.zoom, inicio.x - 12.0 * n, inicio.y - 5.0 * n};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication aplicacion(argc, argv);
    const QImage imagen = planoGrande();
    const PlanoAnotado plano = planoAnotado();
    OpcionesEtiqueta opciones;
    opciones.calibracion = leerCalibracion(plano.calibracion);
    opciones.tamanoEtiqueta = 67;

    // As the editor draws: the cached surface, then (here empty) the annotation in progress and overlays.
    SuperficieAnotacion superficie;
    superficie.setFondo(imagen);
    bool conCache = true;
    Lienzo lienzo;
    lienzo.resize(1280, 800);
    lienzo.setTamanoPagina(6000, 4000);
    // The lambda reads conCache by reference, so switching it between loops changes the drawing
    // path without rebuilding the canvas.
    lienzo.setDibujar([&](QPainter& pintor, const Vista& vista) {
        // The page-space rectangle under the whole 1280 × 800 canvas, taken from its top-left and
        // bottom-right corners.
        const QRectF visible(pantallaAPagina(vista, {0, 0}), pantallaAPagina(vista, QPointF(1280, 800)));
        if (conCache) {
            superficie.pintar(pintor, plano, opciones, vista.zoom, 1, visible);
            return;
        }
        // The uncached path draws the full image and all annotations, whatever part is in view.
        pintor.drawImage(QRectF(0, 0, 6000, 4000), imagen);
        dibujarAnotaciones(pintor, plano, opciones);
    });
    lienzo.show();
    QApplication::processEvents();
    // The fitted view is dereferenced, so ajustarVista must return one for this size.
    const Vista ajustada = *ajustarVista(QSizeF(1280, 800), 6000, 4000);

    QImage cuadro(1280, 800, QImage::Format_ARGB32_Premultiplied);
    std::printf("Anotación: desplazar un plano de 6000 × 4000 con 2000 anotaciones en 1280 × 800, %d cuadros por zoom\n",
                cuadros);
    std::printf("  (piso: un cuadro a 60 Hz, 16 ms; presupuesto: mediana ≤ %.0f ms)\n", presupuesto * 1000);
    struct Zoom {
        const char* nombre;
        double zoom;
    };
    const Zoom zooms[] = {{"ajustado", ajustada.zoom}, {"1", 1}};
    for (const Zoom& z : zooms) {
        // Places the page's centre (3000, 2000) at the canvas centre (640, 400) for this zoom; at
        // zoom 1 the origin is (-2360, -1600).
        const Vista inicio{z.zoom, 640 - 3000 * z.zoom, 400 - 2000 * z.zoom};
        conCache = true;
        // The surface is invalidated and rendered once untimed, so no timed frame is the one that
        // builds it. antes lets the printed count cover only rebuilds during the timed frames.
        superficie.invalidar();
        lienzo.setVista(inicio);
        lienzo.render(&cuadro);
        const int antes = superficie.reconstrucciones();
        std::vector<double> tiempos;
        for (int i = 1; i <= cuadros; ++i)
            tiempos.push_back(bench::cronometrar([&] {
                lienzo.setVista(paso(inicio, i));
                lienzo.render(&cuadro);
            }));
        conCache = false;
        std::vector<double> tiemposPar;
        // The uncached path is timed over ten frames only.
        for (int i = 1; i <= 10; ++i)
            tiemposPar.push_back(bench::cronometrar([&] {
                lienzo.setVista(paso(inicio, i));
                lienzo.render(&cuadro);
            }));
        const double mediana = bench::mediana(tiempos);
        char que[80];
        std::snprintf(que, sizeof que, "zoom %s: mediana por cuadro", z.nombre);
        bench::linea(que, mediana, pisoCuadro, "piso de cuadro (60 Hz)");
        std::snprintf(que, sizeof que, "zoom %s: sin superficie (todo cada cuadro)", z.nombre);
        bench::linea(que, mediana, bench::mediana(tiemposPar), "pintar plano y anotaciones");
        // The percentile at 1.0 is the slowest frame, and the surface's bytes are shown in MiB.
        std::printf("    p95 %.2f ms · máximo %.2f ms · superficie %.1f MiB · reconstrucciones %d · presupuesto ≤ %.0f ms: %s\n",
                    percentil(tiempos, 0.95) * 1000, percentil(tiempos, 1.0) * 1000,
                    double(superficie.bytes()) / (1 << 20), superficie.reconstrucciones() - antes, presupuesto * 1000,
                    mediana <= presupuesto ? "dentro" : "EXCEDIDO");
    }
    std::printf("  memoria máxima del proceso: %.0f MiB\n", bench::memoriaMaximaMb());
    return 0;
}
