// Panel images beside ImageMagick and memcpy, in one run: importing a 24 MP camera photo with its screen copy
// against `convert photo.jpg -resize 3000x3000 ppm:/dev/null`; a processed raster of 12 MP with every adjustment
// and a tint against one memcpy of the same bytes; a 10 px blur of it against six memcpys.
#include "medicion.h"

#include "files/almacen_archivos.h"
#include "models/panel.h"
#include "render/filtros_imagen.h"
#include "render/imagenes_panel.h"
#include "render/raster_procesado.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

using namespace vellisca;
using namespace vellisca::bench;
using Json = nlohmann::ordered_json;

namespace {

constexpr int repeticiones = 7;

// A photo-like picture: smooth light with fine grain, which JPEG does not compress away.
QImage foto(int ancho, int alto)
{
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    QRandomGenerator azar(24);
    for (int y = 0; y < alto; ++y) {
        auto* fila = reinterpret_cast<QRgb*>(imagen.scanLine(y));
        for (int x = 0; x < ancho; ++x) {
            const int grano = int(azar.bounded(24));
            fila[x] = qRgb((x * 200 / ancho + grano) & 255, (y * 180 / alto + grano) & 255, (90 + (x ^ y) % 64 + grano) & 255);
        }
    }
    return imagen;
}

QString programaConvert()
{
    // The package's own program: a wrapper earlier on the PATH would add its own start-up to the peer's time.
    return QFile::exists(QStringLiteral("/usr/bin/convert")) ? QStringLiteral("/usr/bin/convert")
                                                             : QStringLiteral("convert");
}

void presupuesto(double razon, double tope)
{
    std::printf("  presupuesto: ≤ %.2f×  → %s\n", tope, razon <= tope ? "dentro" : "EXCEDIDO");
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication aplicacion(argc, argv);
    QTemporaryDir carpeta;

    // 1. Import with the screen copy, beside ImageMagick reading and reducing the same file.
    QByteArray jpeg;
    {
        QBuffer destino(&jpeg);
        destino.open(QIODevice::WriteOnly);
        QImageWriter escritor(&destino, "jpeg");
        escritor.setQuality(90);
        escritor.write(foto(6000, 4000));
    }
    const QString ruta = carpeta.filePath(QStringLiteral("foto.jpg"));
    {
        QFile archivo(ruta);
        archivo.open(QIODevice::WriteOnly);
        archivo.write(jpeg);
    }
    const QStringList argumentos = {QStringLiteral("-limit"), QStringLiteral("memory"), QStringLiteral("4GiB"),
                                    QStringLiteral("-limit"), QStringLiteral("map"),    QStringLiteral("8GiB"),
                                    ruta, QStringLiteral("-resize"), QStringLiteral("3000x3000"),
                                    QStringLiteral("ppm:/dev/null")};
    std::vector<double> importar, convertir;
    QSize copia;
    for (int i = 0; i < repeticiones; ++i) {
        // A new data folder each time, so the bytes are hashed and written every time.
        const QString datos = carpeta.filePath(QStringLiteral("datos%1").arg(i));
        auto imagenes = std::make_shared<ImagenesPanel>(AlmacenArchivos(datos));
        importar.push_back(cronometrar([&] {
            const Json referencia = imagenes->importar(jpeg, QStringLiteral("foto.jpg"));
            copia = imagenes->cachePantalla().obtener(QString::fromStdString(referencia["id"])).value_or(QImage()).size();
        }));
        convertir.push_back(ejecutarPar(programaConvert(), argumentos));
    }
    const double nuestroImportar = mediana(importar), parImportar = mediana(convertir);
    std::printf("\nImportar una foto de 24 MP (%.1f MB JPEG) con su copia de pantalla %dx%d (mediana de %d):\n",
                jpeg.size() / 1e6, copia.width(), copia.height(), repeticiones);
    linea("importImage + copia de pantalla", nuestroImportar, parImportar, "convert -resize 3000x3000");
    presupuesto(nuestroImportar / parImportar, 1.0);

    // 2. A processed raster of 12 MP, every adjustment and a tint, beside one copy of its bytes.
    const QImage fuente = foto(4000, 3000).convertToFormat(QImage::Format_RGBA8888);
    const qsizetype bytes = fuente.sizeInBytes();
    const Json elemento = *normalizeElement(Json::parse(R"({"tipo":"imagen",
        "filtros":{"brillo":110,"contraste":120,"saturacion":80,"grises":20},
        "tinte":{"modo":"duotono","color":"#fad02c","color2":"#111111","intensidad":0.7}})"));
    const QRectF todo(0, 0, 4000, 3000);
    std::vector<double> procesar, copiarNueva, copiarCaliente;
    std::unique_ptr<uchar[]> caliente(new uchar[bytes]);
    std::memset(caliente.get(), 1, bytes);
    for (int i = 0; i < repeticiones; ++i) {
        procesar.push_back(cronometrar([&] {
            const QImage r = processedRaster(fuente, elemento, todo, QRectF(0, 0, 400, 300), {10, false});
            if (r.size() != fuente.size())
                std::abort();
        }));
        // The same work shape: new memory, filled with the source's bytes.
        copiarNueva.push_back(cronometrar([&] {
            std::unique_ptr<uchar[]> nueva(new uchar[bytes]);
            std::memcpy(nueva.get(), fuente.constBits(), bytes);
            asm volatile("" : : "r"(nueva.get()) : "memory");
        }));
        copiarCaliente.push_back(cronometrar([&] {
            std::memcpy(caliente.get(), fuente.constBits(), bytes);
            asm volatile("" : : "r"(caliente.get()) : "memory");
        }));
    }
    const double nuestroProcesar = mediana(procesar), parNueva = mediana(copiarNueva);
    std::printf("\nprocessedRaster de 12 MP (brillo, contraste, saturación, grises y duotono) (mediana de %d):\n",
                repeticiones);
    linea("processedRaster", nuestroProcesar, parNueva, "memcpy a memoria nueva");
    linea("processedRaster", nuestroProcesar, mediana(copiarCaliente), "memcpy a memoria ya usada");
    presupuesto(nuestroProcesar / parNueva, 1.5);

    // 3. A 10 px blur of the same raster, beside six copies.
    std::vector<double> desenfocar, seisCopias;
    for (int i = 0; i < repeticiones; ++i) {
        QImage trabajo = fuente.copy();
        desenfocar.push_back(cronometrar([&] { boxBlur(trabajo.bits(), 4000, 3000, 10); }));
        seisCopias.push_back(cronometrar([&] {
            for (int k = 0; k < 6; ++k) {
                std::memcpy(caliente.get(), fuente.constBits(), bytes);
                asm volatile("" : : "r"(caliente.get()) : "memory");
            }
        }));
    }
    const double nuestroDesenfocar = mediana(desenfocar), parSeis = mediana(seisCopias);
    std::printf("\nboxBlur de 10 px sobre 12 MP (mediana de %d):\n", repeticiones);
    linea("boxBlur 10 px", nuestroDesenfocar, parSeis, "seis memcpy");
    presupuesto(nuestroDesenfocar / parSeis, 1.5);
    std::printf("  memoria máxima del proceso: %.1f MiB\n", memoriaMaximaMb());
    return 0;
}
