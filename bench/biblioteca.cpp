// Adding 60 files of mixed kinds to the library and making the thumbnails of its pictures, beside sha256sum of the
// same files and ImageMagick making the same thumbnails, in the same run (budget: 1.5 times the peer). Then the
// peak memory while one 150 MB file goes in (budget: 64 MB above what the program held before).
#include "medicion.h"

#include "files/almacen_archivos.h"
#include "models/biblioteca_recursos.h"
#include "models/miniatura.h"
#include "models/recurso.h"
#include "store/almacen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

using namespace vellisca;

namespace {

constexpr int ladoMiniatura = 256;

// A camera-like picture: a gradient sky, blocks of facade and grain, so encoders work as on a photo.
QImage foto(int ancho, int alto, QRandomGenerator& azar)
{
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    QPainter pintor(&imagen);
    QLinearGradient cielo(0, 0, 0, alto);
    cielo.setColorAt(0, QColor::fromHsv(int(azar.bounded(360)), 90, 230));
    cielo.setColorAt(1, QColor::fromHsv(int(azar.bounded(360)), 160, 120));
    pintor.fillRect(imagen.rect(), cielo);
    for (int i = 0; i < 60; ++i)
        pintor.fillRect(int(azar.bounded(ancho)), int(azar.bounded(alto)), int(azar.bounded(ancho / 4)),
                        int(azar.bounded(alto / 4)), QColor::fromHsv(int(azar.bounded(360)), 80, int(azar.bounded(255))));
    pintor.end();
    for (int y = 0; y < alto; ++y) {
        auto* fila = reinterpret_cast<quint32*>(imagen.scanLine(y));
        for (int x = 0; x < ancho; ++x)
            fila[x] ^= azar.generate() & 0x070707u;
    }
    return imagen;
}

void escribirAlAzar(const QString& ruta, qint64 tamano, QRandomGenerator& azar)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        std::abort();
    QByteArray pieza(1 << 20, Qt::Uninitialized);
    for (qint64 escrito = 0; escrito < tamano;) {
        azar.fillRange(reinterpret_cast<quint32*>(pieza.data()), pieza.size() / 4);
        const qint64 n = std::min<qint64>(pieza.size(), tamano - escrito);
        archivo.write(pieza.constData(), n);
        escrito += n;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication aplicacion(argc, argv);
    QTemporaryDir carpeta;
    const QDir dir(carpeta.path());
    QDir().mkpath(dir.filePath(QStringLiteral("origen")));
    QDir().mkpath(dir.filePath(QStringLiteral("datos")));
    QDir().mkpath(dir.filePath(QStringLiteral("par")));
    const auto origen = [&](const QString& nombre) { return dir.filePath(QStringLiteral("origen/") + nombre); };
    QRandomGenerator azar(20261216);

    Almacen almacen(dir.filePath(QStringLiteral("datos")));
    const AlmacenArchivos blobs(dir.filePath(QStringLiteral("datos")));
    const BibliotecaRecursos biblioteca(almacen, blobs);

    // The 150 MB file first, while the program holds little: its pieces must not pile up in memory.
    const QString enorme = origen(QStringLiteral("maqueta-completa.skp"));
    escribirAlAzar(enorme, 150LL * 1024 * 1024, azar);
    const double antes = bench::memoriaMaximaMb();
    const double tiempoEnorme = bench::cronometrar([&] { biblioteca.agregar({{enorme, QStringLiteral("Modelos 3D")}}, {}); });
    const double despues = bench::memoriaMaximaMb();
    QFile::remove(enorme);

    // 40 pictures of camera size and 20 other files, one of them of 150 MB.
    QStringList imagenes;
    QStringList todos;
    for (int i = 0; i < 40; ++i) {
        const char* formato = i < 28 ? "jpg" : i < 34 ? "png" : "webp";
        const QString ruta = origen(QStringLiteral("foto-%1.%2").arg(i, 2, 10, QLatin1Char('0')).arg(QLatin1String(formato)));
        const QImage imagen = i < 28 ? foto(4000, 3000, azar) : foto(3000, 2000, azar);
        if (!imagen.save(ruta, formato, 88))
            std::abort();
        imagenes.append(ruta);
    }
    todos = imagenes;
    const QStringList otros = {"dwg", "dwg", "dxf", "dxf", "skp", "rvt", "pdf", "pdf", "pdf", "docx",
                               "xlsx", "pptx", "dwg", "ifc", "3ds", "pdf", "txt", "csv", "zip"};
    for (int i = 0; i < otros.size(); ++i) {
        const QString ruta = origen(QStringLiteral("archivo-%1.%2").arg(i).arg(otros[i]));
        escribirAlAzar(ruta, 200'000 + qint64(azar.bounded(6'000'000)), azar);
        todos.append(ruta);
    }
    const QString grande = origen(QStringLiteral("modelo-ciudad.rvt"));
    escribirAlAzar(grande, 150LL * 1024 * 1024, azar);
    todos.append(grande);

    std::vector<ArchivoPorAgregar> porAgregar;
    for (const QString& ruta : todos)
        porAgregar.push_back({ruta, categoriaSugerida(QFileInfo(ruta).fileName())});

    // Ours: every file read once, hashed and copied; then the thumbnails, one picture at a time as on screen.
    int miniaturas = 0;
    const double nuestro = bench::cronometrar([&] {
        biblioteca.agregar(porAgregar, QStringLiteral("bench"));
        for (const QString& ruta : imagenes)
            miniaturas += leerMiniatura(ruta, ladoMiniatura, recurso::pixelesMaximosMiniatura).isNull() ? 0 : 1;
    });

    // The peer: the digests of the same files, then ImageMagick's thumbnails of the same pictures.
    const double par = bench::cronometrar([&] {
        if (bench::ejecutarPar(QStringLiteral("sha256sum"), todos) < 0)
            std::printf("  sha256sum falló\n");
        for (int i = 0; i < imagenes.size(); ++i)
            if (bench::ejecutarPar(QStringLiteral("convert"),
                                   {QStringLiteral("-define"), QStringLiteral("jpeg:size=512x512"), imagenes[i],
                                    QStringLiteral("-thumbnail"), QStringLiteral("256x256"),
                                    dir.filePath(QStringLiteral("par/m%1.png").arg(i))}) < 0)
                std::printf("  convert falló con %s\n", qPrintable(imagenes[i]));
    });

    std::printf("Biblioteca: 60 archivos (40 fotos, uno de 150 MB) con miniaturas (presupuesto razón ≤ 1.50)\n");
    bench::linea("añadir 60 archivos + 40 miniaturas", nuestro, par, "sha256sum + convert -thumbnail");
    std::printf("  miniaturas hechas: %d de %lld\n", miniaturas, static_cast<long long>(imagenes.size()));
    std::printf("Memoria al añadir un archivo de 150 MB (presupuesto ≤ 64 MB más)\n");
    std::printf("  pico antes %.1f MiB, después %.1f MiB: crece %.1f MiB en %.0f ms\n", antes, despues, despues - antes,
                tiempoEnorme * 1000);
    return 0;
}
