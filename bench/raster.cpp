// Raster exports: PNG encoding of an A1 sheet at 150 ppi (4967 x 3508) beside ImageMagick's convert encoding the
// same pixels from raw RGBA (time and size); then the peak memory of an A1 export at 300 ppi (9933 x 7016) to PNG
// and to PDF, each in its own process, against 1.5 times the raster's bytes plus 64 MB.
#include "medicion.h"

#include "files/cabe_raster.h"
#include "files/codificador_imagen.h"
#include "files/pdf_de_imagen.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>

using namespace vellisca;
using namespace vellisca::bench;

// The process environment, passed to posix_spawn so each child export runs with the same variables
// as this run.
extern char** environ;

namespace {

// A sheet that looks like a plan: a faint grid, rooms with hatches, thick walls, thin lines, circles and labels,
// antialiased. The same seed every run.
void pintarHoja(QImage& imagen)
{
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    // k scales every size against the 150 ppi sheet's width. At 4967 px it is 1, and at 9933 px it
    // is about 1.9998, so lines, rooms and labels take the same share of the sheet at either
    // resolution.
    const double w = imagen.width(), h = imagen.height(), k = w / 4967.0;
    QRandomGenerator azar(12345);
    // u(a, b) gives a uniform value in [a, b). Every call advances the one generator, so the order
    // of the calls below fixes the drawing, and reordering any of them changes the sheet.
    auto u = [&](double a, double b) { return a + (b - a) * azar.generateDouble(); };
    p.setPen(QPen(QColor(0, 0, 0, 18), 1 * k));
    // A grid line every 24·k px gives about 207 vertical lines across 4967 px.
    for (double x = 0; x < w; x += 24 * k)
        p.drawLine(QPointF(x, 0), QPointF(x, h));
    for (double y = 0; y < h; y += 24 * k)
        p.drawLine(QPointF(0, y), QPointF(w, y));
    for (int i = 0; i < 400; ++i) {
        // Origins stay within the first 90% of each side, so most rooms start on the sheet. Their
        // sizes scale with k.
        const QRectF sala(u(0, w * 0.9), u(0, h * 0.9), u(60, 500) * k, u(60, 400) * k);
        p.fillRect(sala, QColor(235, 228, 210));
        p.save();
        p.setClipRect(sala);
        p.setPen(QPen(QColor(85, 85, 85, 140), 0.8 * k));
        // t starts at minus the room's height so that diagonals beginning left of the room still
        // cover its lower left corner. For example, a 100 x 50 room at k = 1 gets 15 lines (t =
        // -50 … 90). The clip keeps them inside, and restore drops the clip before the next room.
        for (double t = -sala.height(); t < sala.width(); t += 10 * k)
            p.drawLine(sala.topLeft() + QPointF(t, sala.height()), sala.topLeft() + QPointF(t + sala.height(), 0));
        p.restore();
    }
    for (int i = 0; i < 2500; ++i) {
        const QPointF a(u(0, w), u(0, h));
        // Every third segment is a 9·k grey wall and the rest are 1.4·k dark lines. Odd i runs
        // horizontally and even i vertically, so walls come in both directions.
        const bool muro = i % 3 == 0;
        const QPointF b = a + (i % 2 ? QPointF(u(-400, 400) * k, 0) : QPointF(0, u(-400, 400) * k));
        p.setPen(QPen(muro ? QColor(0x4d, 0x4d, 0x4d) : QColor(0x11, 0x11, 0x11), (muro ? 9 : 1.4) * k,
                      Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawLine(a, b);
    }
    p.setPen(QPen(QColor(0x11, 0x11, 0x11), 1.2 * k));
    // The white brush fills each circle, so it hides whatever is under it.
    p.setBrush(Qt::white);
    for (int i = 0; i < 1500; ++i)
        p.drawEllipse(QPointF(u(0, w), u(0, h)), u(4, 40) * k, u(4, 40) * k);
    QFont fuente(QStringLiteral("Liberation Sans"));
    // The pixel size is truncated: 22 at 150 ppi, but int(22 × 1.9998) = 43 at 300 ppi.
    fuente.setPixelSize(int(22 * k));
    fuente.setBold(true);
    p.setFont(fuente);
    for (int i = 0; i < 600; ++i)
        p.drawText(QPointF(u(0, w), u(0, h)), QStringLiteral("DORMITORIO %1 · 12,50 m²").arg(i));
}

QImage hoja(int ancho, int alto)
{
    // Paints over the raster crearRaster builds with Qt::white, so both resolutions come from the
    // same routine.
    QImage imagen = crearRaster(ancho, alto, Qt::white);
    pintarHoja(imagen);
    return imagen;
}

// Runs this program again for one export and returns its peak resident memory in MiB (-1 when it failed).
double memoriaDeHijo(const char* programa, const char* modo, const QString& salida)
{
    // Kept alive until the spawn returns, because argv points into its buffer.
    const QByteArray ruta = salida.toLocal8Bit();
    // Program, mode and path, ending in nullptr: the exact shape main accepts as a child run (argc
    // == 3).
    char* argv[] = {const_cast<char*>(programa), const_cast<char*>(modo), const_cast<char*>(ruta.constData()),
                    nullptr};
    pid_t hijo = 0;
    // posix_spawn uses the path as given, without searching PATH, so programa has to be this
    // program's own usable path.
    if (posix_spawn(&hijo, programa, nullptr, nullptr, argv, environ) != 0)
        return -1;
    int estado = 0;
    rusage uso{};
    // Blocks until the child ends and fills uso with that child's usage alone.
    wait4(hijo, &estado, 0, &uso);
    // A child that was killed or exited non-zero yields -1, which the report counts as outside the
    // cap.
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        return -1;
    // ru_maxrss is taken as KiB, as Linux reports it, so dividing by 1024 gives MiB.
    return double(uso.ru_maxrss) / 1024.0;
}

// One A1 export at 300 ppi, as the export would run it: paint, encode, and for the PDF drop the raster before
// the PDF is written.
int exportarA1(const char* modo, const QString& salida)
{
    // 9933 × 7016 × 4 bytes is about 265.9 MiB of pixels.
    QImage raster = hoja(9933, 7016);
    if (std::strcmp(modo, "--png") == 0) {
        guardarImagen(raster, FormatoImagen::png, salida);
        return 0;
    }
    // The PNG is encoded while the raster still exists. Afterwards only the encoded bytes inside
    // pdf stay alive. 841 × 594 mm is A1 in landscape.
    PdfDeImagen pdf{milimetrosAPuntos(841), milimetrosAPuntos(594), codificarImagen(raster, FormatoImagen::png),
                    QStringLiteral("Hoja A1"), QStringLiteral("Dibujo arquitectónico a escala 1:50"),
                    QStringLiteral("Vellisca Studio · Paint"), QStringLiteral("Vellisca Studio")};
    // Replacing the image with an empty one lets the pixel buffer go before the PDF is written, so
    // that step's peak holds only the PNG bytes.
    raster = QImage();
    guardarPdfDeImagen(pdf, salida);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication aplicacion(argc, argv);
    // Child mode: a mode and an output path, as memoriaDeHijo passes them. The QGuiApplication
    // above is created first, so painting and fonts work in the child too.
    if (argc == 3 && (std::strcmp(argv[1], "--png") == 0 || std::strcmp(argv[1], "--pdf") == 0))
        return exportarA1(argv[1], QString::fromLocal8Bit(argv[2]));

    QTemporaryDir carpeta;
    // Empty when convert is not on the PATH. In that case only this program's PNG timings are
    // taken.
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    std::printf("Exportación de hojas\n");

    const QImage raster = hoja(4967, 3508);
    const QString crudo = carpeta.filePath(QStringLiteral("hoja.rgba"));
    {
        // RGBA8888 puts the bytes in the order convert's rgba: input reads. Raw data has no
        // header, so -size and -depth below give it the geometry.
        const QImage rgba = raster.convertToFormat(QImage::Format_RGBA8888);
        QFile archivo(crudo);
        // A failed open or a short write ends the run with status 1.
        if (!archivo.open(QIODevice::WriteOnly)
            || archivo.write(reinterpret_cast<const char*>(rgba.constBits()), rgba.sizeInBytes()) != rgba.sizeInBytes())
            return 1;
    }
    const QString nuestro = carpeta.filePath(QStringLiteral("nuestro.png"));
    const QString suyo = carpeta.filePath(QStringLiteral("convert.png"));
    std::vector<double> tiempos, tiemposPar;
    // Three runs of each encoder, reported by their median.
    for (int i = 0; i < 3; ++i) {
        tiempos.push_back(cronometrar([&] { guardarImagen(raster, FormatoImagen::png, nuestro); }));
        if (!convert.isEmpty())
            tiemposPar.push_back(ejecutarPar(convert, {QStringLiteral("-limit"), QStringLiteral("memory"),
                                                       QStringLiteral("4GiB"), QStringLiteral("-limit"),
                                                       QStringLiteral("map"), QStringLiteral("8GiB"),
                                                       QStringLiteral("-size"), QStringLiteral("4967x3508"),
                                                       QStringLiteral("-depth"), QStringLiteral("8"),
                                                       QStringLiteral("rgba:") + crudo, suyo}));
    }
    linea("PNG de 4967 x 3508 (A1, 150 ppp)", mediana(tiempos), mediana(tiemposPar), "convert rgba: → png");
    // File sizes in bytes, shown in MB through the 1e-6 factor.
    linea("  tamaño del archivo", double(QFileInfo(nuestro).size()), double(QFileInfo(suyo).size()), "convert",
          "MB", 1e-6);

    const double bytesRaster = 9933.0 * 7016.0 * 4 / (1024.0 * 1024.0);
    // 1.5 × 265.9 + 64 gives a cap of about 462.8 MiB.
    const double tope = 1.5 * bytesRaster + 64;
    for (const char* modo : {"--png", "--pdf"}) {
        // Each export gets its own process, so its peak excludes the 150 ppi sheet and the other
        // export. The output goes to a1--png or a1--pdf.
        const double pico = memoriaDeHijo(argv[0], modo, carpeta.filePath(QStringLiteral("a1") + modo));
        // modo + 2 skips the leading "--". A failed child (-1) prints FUERA.
        std::printf("  pico de memoria, A1 300 ppp %-16s %10.1f MiB   tope 1,5 x %.1f MiB + 64 MiB = %.1f MiB   %s\n",
                    modo + 2, pico, bytesRaster, tope, pico > 0 && pico <= tope ? "dentro" : "FUERA");
    }
    return 0;
}
