// Structural schemes: tributary areas (cell 0.1) beside the plain every-cell-against-every-column count; the plan with
// every layer redrawn at 1600 × 1000 with and without the areas kept; a 40-storey steel frame turning in 3D; and
// the plan's PNG beside rsvg-convert -w 2400 of the same SVG, with the mean channel difference of the two pictures.
#include "medicion.h"

#include "models/areas_tributarias.h"
#include "models/predimensionado.h"
#include "render/svg_esquema.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

using namespace vellisca;
using namespace vellisca::bench;

namespace {

// Twelve axes each way (11 spans of 6 and 11 of 5.5, 4 as the last argument), with toggleColumn
// called at 4 × 3 = 12 axis crossings.
EsquemaEstructural grande()
{
    EsquemaEstructural e = newScheme(QStringLiteral("12 × 12"), std::vector<double>(11, 6), std::vector<double>(11, 5.5), 4);
    for (int i = 1; i < 11; i += 3)
        for (int j = 2; j < 11; j += 4)
            e = toggleColumn(e, e.ejesX[i].id, e.ejesY[j].id);
    e.volados = {2, 1.5, 2.5, 1};
    return e;
}

// The plain count: every cell's centre against every column.
double fuerzaBruta(const EsquemaEstructural& e, double celda)
{
    const auto columnas = schemeColumns(e);
    const RectanguloPlanta o = schemeOutline(e);
    // The cell count is rounded to the nearest integer, at least 1, and the cell size is then set
    // to tile the outline exactly: width 12.34 gives 123 cells of about 0.10033.
    const int nx = std::max(1, int(std::floor(o.ancho / celda + 0.5))), ny = std::max(1, int(std::floor(o.largo / celda + 0.5)));
    const double cw = o.ancho / nx, ch = o.largo / ny;
    std::vector<double> suma(columnas.size());
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const double cx = o.x + (i + 0.5) * cw, cy = o.y + (j + 0.5) * ch;
            int mejor = 0;
            double mejorD = INFINITY;
            for (int c = 0; c < int(columnas.size()); ++c) {
                const double dx = cx - columnas[c].x, dy = cy - columnas[c].y, d = dx * dx + dy * dy;
                // The 1e-12 margin means a tie keeps the lower-index column.
                if (d < mejorD - 1e-12) {
                    mejor = c;
                    mejorD = d;
                }
            }
            // Each cell's whole area goes to its nearest column.
            suma[mejor] += cw * ch;
        }
    // Only the first column's total is returned, and 0 when there are no columns.
    return suma.empty() ? 0 : suma[0];
}

// Runs trabajo veces times and returns the median time in seconds.
template <typename F>
double medianaDe(int veces, F&& trabajo)
{
    std::vector<double> t;
    for (int i = 0; i < veces; ++i)
        t.push_back(cronometrar(trabajo));
    return mediana(t);
}

void pintarEn(QImage& lienzo, const VistaEsquema& vista)
{
    const Escena escena = enEscena(vista);
    QPainter p(&lienzo);
    // One uniform scale that fits both sides: a 80 × 40 scene on 1600 × 1000 gives min(20, 25) =
    // 20.
    const double f = std::min(lienzo.width() / escena.ancho(), lienzo.height() / escena.alto());
    p.scale(f, f);
    escena.pintar(p, false);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    std::printf("Esquemas estructurales\n");

    const EsquemaEstructural porDefecto = newScheme(QString());
    const EsquemaEstructural doce = grande();
    for (const auto& [nombre, e] : {std::pair{"áreas tributarias, esquema por defecto", porDefecto},
                                    std::pair{"áreas tributarias, 12 × 12 ejes", doce}}) {
        // Clearing the cache before each run times the full computation; the last run leaves it
        // filled for the cached timings next.
        const double nuestro = medianaDe(15, [&] {
            vaciarCacheAreasTributarias();
            tributaryAreas(e, 0.1);
        });
        const double guardado = medianaDe(15, [&] { tributaryAreas(e, 0.1); });
        const double par = medianaDe(5, [&] { fuerzaBruta(e, 0.1); });
        linea(nombre, nuestro, par, "celda × columna");
        linea("  (ya calculadas)", guardado, par, "celda × columna");
    }

    QImage lienzo(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    EstadoVistaEsquema estado;
    estado.tributarias = true;
    estado.transmision = true;
    // The first loop clears the areas before every frame; the second reuses those the last cleared
    // run computed.
    const double sinCache = medianaDe(15, [&] {
        vaciarCacheAreasTributarias();
        lienzo.fill(Qt::white);
        pintarEn(lienzo, schemeView(doce, VistaEstructural::planta, estado));
    });
    const double conCache = medianaDe(15, [&] {
        lienzo.fill(Qt::white);
        pintarEn(lienzo, schemeView(doce, VistaEstructural::planta, estado));
    });
    // 0.016 s is one 60 Hz frame; the cached plan is held to 0.004 s.
    linea("planta 12 × 12, todas las capas, 1600 × 1000", sinCache, 0.016, "límite");
    linea("  (áreas ya calculadas)", conCache, 0.004, "límite");

    EsquemaEstructural oficinas = newScheme(QStringLiteral("Oficinas"), {8, 8, 8, 8}, {7.5, 6, 7.5}, 40, 3.6,
                                            QStringLiteral("acero"));
    // The boxes are computed once; each timed frame only projects and paints them.
    const auto cajas = structureBoxes(oficinas, effectiveSections(oficinas));
    std::vector<double> cuadros;
    for (int paso = 0; paso < 60; ++paso)
        cuadros.push_back(cronometrar([&] {
            // The first angle runs 35, 38, … 212 over the 60 frames; the second stays at 32.
            const auto caras = projectFaces(cajas, AngulosVista{35.0 + paso * 3, 32});
            lienzo.fill(Qt::white);
            pintarEn(lienzo, axonometricView(caras, QStringLiteral("AXONOMETRÍA"), QString(), 0.35));
        }));
    std::printf("  (%zu cajas)\n", cajas.size());
    linea("oficinas, 40 niveles, girando (cuadro)", mediana(cuadros), 0.016, "límite");

    // Empty when rsvg-convert is not on the PATH.
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    QTemporaryDir carpeta;
    const SvgEsquema svg = schemeSvg(porDefecto, VistaEstructural::planta, {});
    QFile archivo(carpeta.filePath(QStringLiteral("planta.svg")));
    archivo.open(QIODevice::WriteOnly);
    archivo.write(svg.texto.toUtf8());
    archivo.close();
    QByteArray png;
    // Our PNG is timed before the rsvg check, but without rsvg-convert nothing is printed for it.
    const double nuestro = medianaDe(5, [&] { png = schemePng(porDefecto, VistaEstructural::planta, {}); });
    if (rsvg.isEmpty()) {
        std::printf("  rsvg-convert no está instalado\n");
        return 0;
    }
    std::vector<double> tiempos;
    QByteArray suyo;
    for (int i = 0; i < 5; ++i)
        tiempos.push_back(ejecutarPar(rsvg, {QStringLiteral("-w"), QStringLiteral("2400"), QStringLiteral("-b"),
                                             QStringLiteral("white"), archivo.fileName()},
                                      {}, &suyo));
    linea("PNG de la planta (2400 px)", nuestro, mediana(tiempos), "rsvg-convert -w 2400");
    // Both pictures are converted to RGB32 so each pixel reads as one QRgb.
    const QImage a = QImage::fromData(png).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage::fromData(suyo).convertToFormat(QImage::Format_RGB32);
    // Different sizes can't be compared pixel by pixel, so the run ends with 1.
    if (a.size() != b.size()) {
        std::printf("  tamaños distintos: %dx%d y %dx%d\n", a.width(), a.height(), b.width(), b.height());
        return 1;
    }
    double diferencia = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* fa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* fb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            diferencia += std::abs(qRed(fa[x]) - qRed(fb[x])) + std::abs(qGreen(fa[x]) - qGreen(fb[x])) +
                          std::abs(qBlue(fa[x]) - qBlue(fb[x]));
    }
    // Divides by 3 channels × 255 × pixels: a total of 3 · 255 · N would print 100 %.
    std::printf("  diferencia media por canal: %.2f %% (%dx%d)\n",
                100 * diferencia / (3.0 * 255 * a.width() * a.height()), a.width(), a.height());
    return 0;
}
