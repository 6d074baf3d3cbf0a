// A 5,000-element drawing (every kind, every opening, every hatch) painted to PNG on an A1 sheet at 150 ppi
// (4967 x 3508), beside rsvg-convert rendering the same sheet written as SVG from the same paths at that size.
// Both pictures are compared by their ink (pixels that are not paper white).
#include "medicion.h"

#include "files/codificador_imagen.h"
#include "models/catalogo_simbolos.h"
#include "models/dibujo.h"
#include "render/dispositivo_svg.h"
#include "render/hoja_dibujo.h"
#include "render/raster_hoja.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

using namespace vellisca;
using namespace vellisca::bench;

namespace {

// A plan 84 x 59 m at 1:100: rows of rooms with walls, openings and furniture, annotated, sketched over.
Dibujo dibujoGrande()
{
    Dibujo d = nuevoDibujo(QStringLiteral("Conjunto habitacional"), QStringLiteral("A1"));
    // The fixed seed 12345 makes every run build the same drawing.
    QRandomGenerator azar(12345);
    const auto& tramas = tramasPiso();
    const auto& aberturas = tiposAbertura();
    const auto& simbolos = catalogoSimbolos();
    int n = 0;
    const auto nuevo = [&](TipoElemento tipo) {
        ElementoDibujo e;
        e.id = QStringLiteral("e%1").arg(n++);
        e.tipo = tipo;
        e.capa = capaPorTipo(tipo);
        return e;
    };
    // Cells fill a 13 × 9 grid spaced 6.3 m across and 6.4 m down, so cell 117 lands back on cell
    // 0 and later cells draw over earlier ones; cell 25, for example, is column 12, row 1, at
    // (76.6, 7.4). Each cell adds 21 elements.
    for (int celda = 0; n < 5000; ++celda) {
        const double x0 = 1 + (celda % 13) * 6.3;
        const double y0 = 1 + (celda / 13 % 9) * 6.4;
        ElementoDibujo amb = nuevo(TipoElemento::ambiente);
        amb.puntos = {{x0, y0}, {x0 + 6, y0}, {x0 + 6, y0 + 6}, {x0, y0 + 6}};
        // Hatches rotate with the cell; the openings below rotate with cell × 4 + wall and the
        // symbols with cell × 3 + slot.
        amb.trama = tramas[size_t(celda) % tramas.size()].clave;
        amb.nombre = QStringLiteral("Ambiente %1").arg(celda);
        d.elementos.push_back(amb);
        const QPointF esquinas[] = {{x0, y0}, {x0 + 6, y0}, {x0 + 6, y0 + 6}, {x0, y0 + 6}};
        for (int k = 0; k < 4; ++k) {
            ElementoDibujo muro = nuevo(TipoElemento::muro);
            muro.a = esquinas[k];
            muro.b = esquinas[(k + 1) % 4];
            // Walls 0 and 2, the edges at y0 and y0 + 6, are exterior; the two sides are not.
            muro.exterior = k % 2 == 0;
            d.elementos.push_back(muro);
            ElementoDibujo ab = nuevo(TipoElemento::abertura);
            ab.muro = muro.id;
            ab.abertura = aberturas[size_t(celda * 4 + k) % aberturas.size()].clave;
            ab.ancho = std::min(1.8, aberturas[size_t(celda * 4 + k) % aberturas.size()].ancho);
            ab.distancia = 3;
            d.elementos.push_back(ab);
        }
        for (int k = 0; k < 3; ++k) {
            ElementoDibujo s = nuevo(TipoElemento::simbolo);
            const EntradaCatalogo& entrada = simbolos[size_t(celda * 3 + k) % simbolos.size()];
            s.simbolo = entrada.id;
            s.ancho = std::min(2.0, entrada.ancho);
            s.largo = std::min(2.0, entrada.largo);
            // Symbols sit at x0 + 1.5, 3.1 and 4.7, at y0 + 2 plus a random 0 to under 2; k stops
            // at 2, so rotations are 0, 90 and 180 degrees.
            s.p = QPointF(x0 + 1.5 + k * 1.6, y0 + 2 + azar.bounded(2.0));
            s.rot = (k % 4) * M_PI / 2;
            d.elementos.push_back(s);
        }
        ElementoDibujo cota = nuevo(TipoElemento::cota);
        cota.a = {x0, y0};
        cota.b = {x0 + 6, y0};
        cota.desplazamiento = -0.4;
        d.elementos.push_back(cota);
        ElementoDibujo texto = nuevo(TipoElemento::texto);
        texto.p = {x0 + 0.5, y0 + 5.5};
        texto.texto = QStringLiteral("Nota %1\nsegunda línea").arg(celda);
        d.elementos.push_back(texto);
        // Each of these kinds gets both points, a centre, a radius and a twelve-point path, so
        // whichever fields it uses are filled; dashes alternate by cell.
        const TipoElemento otros[] = {TipoElemento::linea, TipoElemento::flecha, TipoElemento::polilinea,
                                      TipoElemento::rect, TipoElemento::circulo, TipoElemento::arco,
                                      TipoElemento::trazo};
        for (const TipoElemento tipo : otros) {
            ElementoDibujo e = nuevo(tipo);
            const QPointF c(x0 + 1 + azar.bounded(4.0), y0 + 1 + azar.bounded(4.0));
            e.a = c;
            e.b = c + QPointF(0.8, 0.5);
            e.c = c;
            e.r = 0.4;
            e.discontinua = celda % 2 == 0;
            e.cerrada = true;
            for (int i = 0; i < 12; ++i)
                e.puntos.push_back({c.x() + 0.1 * i, c.y() + 0.2 * std::sin(i), 0.3 + 0.05 * i});
            d.elementos.push_back(e);
        }
    }
    // The count is checked only at the start of a cell, so the last cell overshoots: 238 cells
    // give 4998 elements, cell 238 brings the total to 5019, and cutting to 5000 keeps only that
    // cell's room and first wall.
    d.elementos.resize(5000);
    // The drawing is serialized and normalized before use, so the benchmark paints
    // normalizarDibujo's result.
    return normalizarDibujo(dibujoAJson(d));
}

// Share of pixels that differ from white once composed over paper.
double tinta(const QImage& imagen)
{
    // Non-premultiplied ARGB32 lets the blend below use the stored channels with straight alpha.
    const QImage rgb = imagen.convertToFormat(QImage::Format_ARGB32);
    qint64 entintados = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* fila = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = fila[x];
            const int a = qAlpha(p);
            // Over white: channel + (255 - alpha) of white.
            const int r = (qRed(p) * a + 255 * (255 - a)) / 255;
            const int g = (qGreen(p) * a + 255 * (255 - a)) / 255;
            const int b = (qBlue(p) * a + 255 * (255 - a)) / 255;
            // Ink means the composed channels average below 250: half-transparent black composes
            // to 127 per channel and counts, while black at alpha 5 composes to 250 per channel,
            // sums to 750 and does not.
            entintados += (r + g + b) < 3 * 250;
        }
    }
    return double(entintados) / double(rgb.width()) / double(rgb.height());
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication aplicacion(argc, argv);
    QTemporaryDir carpeta;
    const Dibujo d = dibujoGrande();
    const TamanoRaster t = tamanoRaster(d, 150);
    std::printf("Dibujo de %zu elementos en A1 a 150 ppp (%lld x %lld)\n", d.elementos.size(), t.ancho, t.alto);

    const QString nuestro = carpeta.filePath(QStringLiteral("nuestro.png"));
    const QString svg = carpeta.filePath(QStringLiteral("hoja.svg"));
    const QString suyo = carpeta.filePath(QStringLiteral("rsvg.png"));
    {
        // The painter is scaled by t.pxPorM on a t.ancho × t.alto device, so the SVG sheet has the
        // size rsvg-convert is asked for.
        DispositivoSvg dispositivo(int(t.ancho), int(t.alto));
        QPainter pintor(&dispositivo);
        pintor.scale(t.pxPorM, t.pxPorM);
        OpcionesHoja opciones;
        opciones.pxPorM = t.pxPorM;
        dibujarHoja(pintor, d, opciones);
        // Painting ends before the text is read, and leaving the block closes the file before
        // rsvg-convert opens it.
        pintor.end();
        QFile archivo(svg);
        if (!archivo.open(QIODevice::WriteOnly) || archivo.write(dispositivo.texto().toUtf8()) < 0)
            return 1;
    }
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    std::vector<double> tiempos, tiemposPar;
    // Each of our runs paints, encodes and writes the PNG; the peer's time also covers starting
    // its process.
    for (int i = 0; i < 3; ++i) {
        tiempos.push_back(cronometrar([&] {
            OpcionesRaster opciones;
            opciones.ppp = 150;
            guardarImagen(rasterHoja(d, opciones), FormatoImagen::png, nuestro);
        }));
        if (!rsvg.isEmpty())
            tiemposPar.push_back(ejecutarPar(rsvg, {QStringLiteral("-w"), QString::number(t.ancho), QStringLiteral("-h"),
                                                    QString::number(t.alto), QStringLiteral("-o"), suyo, svg}));
    }
    // With no rsvg-convert the peer's list is empty, its median is 0, and linea prints a ratio of
    // 0.
    linea("pintar y guardar PNG", mediana(tiempos), mediana(tiemposPar), "rsvg-convert SVG → PNG");
    const double nuestraTinta = tinta(QImage(nuestro));
    const double suTinta = rsvg.isEmpty() ? 0 : tinta(QImage(suyo));
    // The difference is relative to rsvg-convert's ink: 0.0520 against 0.0500 prints 4.0 %;
    // without the peer it prints 0.
    std::printf("  tinta: nuestra %.4f, rsvg-convert %.4f, diferencia %.1f %%\n", nuestraTinta, suTinta,
                suTinta > 0 ? 100 * std::fabs(nuestraTinta - suTinta) / suTinta : 0.0);
    return 0;
}
