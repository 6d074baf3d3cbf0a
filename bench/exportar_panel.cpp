// Panel export: an A1 panel at 300 ppi (7016 x 9933) with five 24 MP photos, texts and a faded photo, exported to
// PNG from the stored files (decode, compose, encode), beside ImageMagick's convert encoding the same raw raster;
// then the export's peak memory, in its own process, against 1.5 times the raster's bytes.
#include "medicion.h"

#include "files/almacen_archivos.h"
#include "files/codificador_imagen.h"
#include "models/panel.h"
#include "modules/paneles/exportar_panel.h"
#include "render/imagenes_panel.h"
#include "render/lienzo_panel.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>

using namespace vellisca;
using namespace vellisca::bench;
using Json = nlohmann::ordered_json;

// environ is passed to posix_spawn so the child runs with this process's environment.
extern char** environ;

namespace {

// A 6000 x 4000 photo-like JPEG: soft gradients, shapes and grain, so it neither compresses to nothing nor is noise.
QByteArray foto(int semilla)
{
    QImage imagen(6000, 4000, QImage::Format_RGB32);
    // Each seed, 100 to 104 from the panel, gives its own hues and shapes.
    QRandomGenerator azar(semilla);
    QPainter p(&imagen);
    QLinearGradient cielo(0, 0, 0, 4000);
    cielo.setColorAt(0, QColor::fromHsv(int(azar.bounded(360)), 90, 230));
    cielo.setColorAt(1, QColor::fromHsv(int(azar.bounded(360)), 140, 90));
    p.fillRect(imagen.rect(), cielo);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 300; ++i) {
        p.setBrush(QColor::fromHsv(int(azar.bounded(360)), int(azar.bounded(255)), int(azar.bounded(255)), 120));
        p.setPen(Qt::NoPen);
        // Ellipse radii run from 20 to under 420 across and from 20 to under 320 down; alpha 120
        // keeps them translucent.
        p.drawEllipse(QPointF(azar.bounded(6000), azar.bounded(4000)), azar.bounded(400) + 20, azar.bounded(300) + 20);
    }
    p.end();
    for (int y = 0; y < imagen.height(); ++y) {
        QRgb* fila = reinterpret_cast<QRgb*>(imagen.scanLine(y));
        for (int x = 0; x < imagen.width(); ++x) {
            // Grain adds the same offset, from −8 to +8, to all three channels, each clamped to
            // 0–255.
            const int g = int(azar.bounded(17)) - 8;
            fila[x] = qRgb(std::clamp(qRed(fila[x]) + g, 0, 255), std::clamp(qGreen(fila[x]) + g, 0, 255),
                           std::clamp(qBlue(fila[x]) + g, 0, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The photo is kept as JPEG at quality 90, the bytes the panel then imports.
    escribirJpeg(imagen, buffer, 90);
    return bytes;
}

Json panelDePrueba(ImagenesPanel& imagenes)
{
    Json panel = createPanel(QStringLiteral("Bench A1"), QStringLiteral("A1"));
    Json elementos = Json::array();
    for (int i = 0; i < 5; ++i) {
        const Json archivo = imagenes.importar(foto(100 + i), QStringLiteral("foto%1.jpg").arg(i));
        // Photos go in two columns at x 20 and 305 and rows at y 20, 220 and 420, each 270 × 180;
        // the fifth, alone at (20, 420), also gets a fade with direction "abajo" and amount 0.5.
        Json e = newImageElement(20 + (i % 2) * 285, 20 + (i / 2) * 200, 270, 180, archivo);
        if (i == 4)
            e["desvanecer"] = Json{{"direccion", "abajo"}, {"cantidad", 0.5}};
        elementos.push_back(e);
    }
    for (int i = 0; i < 12; ++i)
        elementos.push_back(newTextElement(
            20, 630 + i * 16,
            QStringLiteral("Memoria descriptiva %1: la vivienda se organiza en torno a un patio central que ventila "
                           "e ilumina todos los ambientes.")
                .arg(i),
            Json{{"ancho", 550}, {"tamano", 14}}));
    panel["elementos"] = elementos;
    return panel;
}

FuentesExportacion fuentes(const std::shared_ptr<ImagenesPanel>& imagenes)
{
    FuentesExportacion f;
    // The callback holds its own shared_ptr, so the image store stays alive as long as the
    // callback; in the child it is the only owner.
    f.imagen = [imagenes](const QString& id, int lado) { return imagenes->paraExportar(id, lado); };
    return f;
}

double memoriaDeHijo(const char* programa, const QString& carpeta, const QString& salida)
{
    const QByteArray c = carpeta.toLocal8Bit(), s = salida.toLocal8Bit();
    // posix_spawn takes non-const strings, hence the casts; the child gets --exportar, the folder
    // and the output path, which is the four-argument form main checks for.
    char* argv[] = {const_cast<char*>(programa), const_cast<char*>("--exportar"), const_cast<char*>(c.constData()),
                    const_cast<char*>(s.constData()), nullptr};
    pid_t hijo = 0;
    if (posix_spawn(&hijo, programa, nullptr, nullptr, argv, environ) != 0)
        return -1;
    int estado = 0;
    rusage uso{};
    // wait4 returns the child's own resource use, so the peak counts only the export and not the
    // parent's photos and raw raster.
    wait4(hijo, &estado, 0, &uso);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        return -1;
    // ru_maxrss is read as KiB, so dividing by 1024 gives MiB; -1 marks a failed spawn or a child
    // that did not exit with 0.
    return double(uso.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication aplicacion(argc, argv);
    // Child mode: the same program, started by memoriaDeHijo, exports the panel from the stored
    // files and exits.
    if (argc == 4 && std::strcmp(argv[1], "--exportar") == 0) {
        const QString carpeta = QString::fromLocal8Bit(argv[2]);
        QFile archivo(carpeta + QStringLiteral("/panel.json"));
        if (!archivo.open(QIODevice::ReadOnly))
            return 1;
        // The panel comes from the panel.json the parent wrote, and a new ImagenesPanel over the
        // same folder reads the photos back from disk.
        const Json panel = Json::parse(archivo.readAll().toStdString());
        exportarPanel(panel, 300, QStringLiteral("png"), QString::fromLocal8Bit(argv[3]),
                      fuentes(std::make_shared<ImagenesPanel>(AlmacenArchivos(carpeta))));
        return 0;
    }

    QTemporaryDir carpeta;
    const auto imagenes = std::make_shared<ImagenesPanel>(AlmacenArchivos(carpeta.path()));
    const Json panel = panelDePrueba(*imagenes);
    {
        // panel.json goes beside the stored photos so the child can rebuild the same export; the
        // block closes it before the child starts.
        QFile archivo(carpeta.filePath(QStringLiteral("panel.json")));
        if (!archivo.open(QIODevice::WriteOnly))
            return 1;
        archivo.write(QByteArray::fromStdString(panel.dump()));
    }
    std::printf("Exportación de paneles\n");

    const QString nuestro = carpeta.filePath(QStringLiteral("panel.png"));
    const double tiempo = cronometrar(
        [&] { exportarPanel(panel, 300, QStringLiteral("png"), nuestro, fuentes(imagenes)); });

    // The same raster, raw, for the peer.
    const QString crudo = carpeta.filePath(QStringLiteral("panel.raw"));
    {
        OpcionesPanel opciones;
        opciones.pxPorMm = 300 / 25.4;
        opciones.cargarImagen = fuentes(imagenes).imagen;
        // RGBA8888 has 4 bytes per pixel and so no row padding, which makes the raw file exactly
        // width × height × 4 bytes, the layout convert reads as rgba: at depth 8. The -size below
        // is fixed at 7016x9933 and has to match this render.
        const QImage rgba = renderPanelToCanvas(panel, opciones).convertToFormat(QImage::Format_RGBA8888);
        QFile archivo(crudo);
        if (!archivo.open(QIODevice::WriteOnly) ||
            archivo.write(reinterpret_cast<const char*>(rgba.constBits()), rgba.sizeInBytes()) != rgba.sizeInBytes())
            return 1;
    }
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    // The memory and map limits are raised for the roughly 279 MB raster; without convert the
    // peer's time is -1.
    const double par = convert.isEmpty()
                           ? -1
                           : ejecutarPar(convert, {QStringLiteral("-limit"), QStringLiteral("memory"),
                                                   QStringLiteral("4GiB"), QStringLiteral("-limit"),
                                                   QStringLiteral("map"), QStringLiteral("8GiB"),
                                                   QStringLiteral("-size"), QStringLiteral("7016x9933"),
                                                   QStringLiteral("-depth"), QStringLiteral("8"),
                                                   QStringLiteral("rgba:") + crudo,
                                                   carpeta.filePath(QStringLiteral("convert.png"))});
    // Seconds with factor 1, in place of the default milliseconds.
    linea("PNG de 7016 x 9933 (A1, 300 ppp), exportación", tiempo, par, "convert rgba: → png", "s", 1);

    // 7016 × 9933 × 4 bytes is about 278.8 MB, so the ceiling is about 418.1 MB.
    const double bytesRaster = 7016.0 * 9933.0 * 4 / 1e6;
    // The child's MiB are turned into decimal MB to match bytesRaster.
    const double pico = memoriaDeHijo(argv[0], carpeta.path(), carpeta.filePath(QStringLiteral("hijo.png"))) *
                        1024 * 1024 / 1e6;
    std::printf("  pico de memoria de la exportación %10.1f MB   tope 1,5 x %.1f MB = %.1f MB   %s\n", pico,
                bytesRaster, 1.5 * bytesRaster, pico > 0 && pico <= 1.5 * bytesRaster ? "dentro" : "FUERA");
    return 0;
}
