// Frames of the canvas panning a 6000 × 4000 picture on a 1280 × 800 surface, at zoom 0.1, fitted, 1, 2, 8 and 40:
// median and 95th percentile per frame and the memory kept to draw the picture, beside the 16 ms of a 60 Hz frame
// (budget: median ≤ 4 ms at every zoom), and beside the same frames painted from the full picture each time.
#include "medicion.h"

#include "render/vista.h"
#include "shell/lienzo.h"

#include <QApplication>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <vector>

using namespace vellisca;

namespace {

constexpr double pisoCuadro = 0.016;
constexpr double presupuesto = 0.004;
constexpr int cuadros = 400;

double percentil(std::vector<double> valores, double p)
{
    std::sort(valores.begin(), valores.end());
    return valores.empty() ? 0 : valores[std::min(valores.size() - 1, size_t(p * double(valores.size())))];
}

// A plan-like picture: lines on paper, with noise, so that nothing compresses or repeats.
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

// The view before each frame: a steady pan of 12 px right and 5 px down per frame about a starting point.
Vista paso(const Vista& inicio, int i)
{
    return Vista{inicio.zoom, inicio.x - 12.0 * i, inicio.y - 5.0 * i};
}

// The old way, as the peer: the full picture scaled into the frame every time.
class LienzoSinCache : public QWidget {
public:
    QImage imagen;
    Vista vista;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter pintor(this);
        pintor.fillRect(rect(), QColor(0xe6, 0xe9, 0xef));
        pintor.translate(vista.x, vista.y);
        pintor.scale(vista.zoom, vista.zoom);
        pintor.setRenderHint(QPainter::SmoothPixmapTransform, vista.zoom < 2);
        pintor.drawImage(QRectF(0, 0, imagen.width(), imagen.height()), imagen);
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication aplicacion(argc, argv);
    const QImage imagen = planoGrande();

    Lienzo lienzo;
    lienzo.resize(1280, 800);
    lienzo.setTamanoPagina(6000, 4000);
    lienzo.setImagen(imagen);
    lienzo.show();
    QApplication::processEvents();
    const Vista ajustada = *ajustarVista(QSizeF(1280, 800), 6000, 4000);

    LienzoSinCache par;
    par.imagen = imagen;
    par.resize(1280, 800);
    par.show();
    QApplication::processEvents();

    // Every frame is painted into a picture of the surface, so that no platform can skip one.
    QImage cuadro(1280, 800, QImage::Format_ARGB32_Premultiplied);
    std::printf("Lienzo: desplazar una imagen de 6000 × 4000 en 1280 × 800, %d cuadros por zoom\n", cuadros);
    std::printf("  (piso: un cuadro a 60 Hz, 16 ms; presupuesto: mediana ≤ %.0f ms)\n", presupuesto * 1000);
    struct Zoom {
        const char* nombre;
        double zoom;
    };
    const Zoom zooms[] = {{"0.1", 0.1}, {"ajustado", ajustada.zoom}, {"1", 1}, {"2", 2}, {"8", 8}, {"40", 40}};
    for (const Zoom& z : zooms) {
        // Starting with the page's centre at the surface's centre.
        const Vista inicio{z.zoom, 640 - 3000 * z.zoom, 400 - 2000 * z.zoom};
        lienzo.setVista(inicio);
        lienzo.render(&cuadro); // the first frame at a zoom builds what the pan then copies
        std::vector<double> tiempos;
        qint64 memoria = 0;
        for (int i = 1; i <= cuadros; ++i) {
            tiempos.push_back(bench::cronometrar([&] {
                lienzo.setVista(paso(inicio, i));
                lienzo.render(&cuadro);
            }));
            memoria = std::max(memoria, lienzo.bytesCache());
        }
        std::vector<double> tiemposPar;
        for (int i = 1; i <= cuadros / 8; ++i) {
            tiemposPar.push_back(bench::cronometrar([&] {
                par.vista = paso(inicio, i);
                par.render(&cuadro);
            }));
        }
        const double mediana = bench::mediana(tiempos);
        char que[64];
        std::snprintf(que, sizeof que, "zoom %s: mediana por cuadro", z.nombre);
        bench::linea(que, mediana, pisoCuadro, "piso de cuadro (60 Hz)");
        std::snprintf(que, sizeof que, "zoom %s: sin caché (imagen entera)", z.nombre);
        bench::linea(que, mediana, bench::mediana(tiemposPar), "dibujar la imagen entera");
        std::printf("    p95 %.2f ms · máximo %.2f ms · caché %.1f MiB · reconstrucciones %d · presupuesto ≤ %.0f ms: %s\n",
                    percentil(tiempos, 0.95) * 1000, percentil(tiempos, 1.0) * 1000, double(memoria) / (1 << 20),
                    lienzo.pintura().reconstrucciones(), presupuesto * 1000, mediana <= presupuesto ? "dentro" : "EXCEDIDO");
    }
    std::printf("  memoria máxima del proceso: %.0f MiB\n", bench::memoriaMaximaMb());
    return 0;
}
