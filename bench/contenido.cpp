// The content identifier of a 200 MB file against sha256sum on the same file, alternately in one run; and the
// memory it takes, which must not grow with the file.
#include "medicion.h"

#include "files/id_contenido.h"
#include "files/resumen_sha256.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace vellisca;
using namespace vellisca::bench;

namespace {

// 200,000,000 bytes, decimal megabytes.
constexpr qint64 tamano = 200LL * 1000 * 1000;

// Filled across the benchmark's iterations and read by main after the run.
std::vector<double> nuestros, pares, portables;
double memoriaAntes = 0, memoriaDespues = 0;
bool iguales = true;

// The file is written only on the first call. The static folder keeps it until the process exits.
QString archivoGrande()
{
    static QTemporaryDir carpeta;
    static const QString ruta = [] {
        const QString ruta = carpeta.filePath(QStringLiteral("grande.bin"));
        QFile archivo(ruta);
        archivo.open(QIODevice::WriteOnly);
        QByteArray bloque(1 << 20, Qt::Uninitialized);
        QRandomGenerator azar(2025);
        // Written in 1 MiB blocks: 190 full ones, then a final 770,560 bytes.
        for (qint64 escrito = 0; escrito < tamano; escrito += bloque.size()) {
            azar.fillRange(reinterpret_cast<quint32*>(bloque.data()), bloque.size() / 4);
            archivo.write(bloque.constData(), std::min<qint64>(bloque.size(), tamano - escrito));
        }
        return ruta;
    }();
    return ruta;
}

void BM_IdContenido(benchmark::State& estado)
{
    const QString ruta = archivoGrande();
    // Both read the file from the page cache.
    ejecutarPar(QStringLiteral("sha256sum"), {ruta});
    memoriaAntes = memoriaMaximaMb();
    for (auto _ : estado) {
        QString nuestro;
        const double t = cronometrar([&] { nuestro = idContenidoDeArchivo(ruta); });
        QByteArray salida;
        const double par = ejecutarPar(QStringLiteral("sha256sum"), {ruta}, {}, &salida);
        // sha256sum prints the hex digest before the file name, so a match means its output begins
        // with our identifier. Once false, it stays false.
        iguales = iguales && salida.startsWith(nuestro.toLatin1());
        nuestros.push_back(t);
        pares.push_back(par);
        // The path processors without SHA instructions take.
        portables.push_back(cronometrar([&] {
            QFile archivo(ruta);
            archivo.open(QIODevice::ReadOnly);
            // Forces the portable digest, so its speed is measured even on processors that have
            // SHA instructions.
            ResumenSha256 resumen(ResumenSha256::Via::portable);
            QByteArray bloque(1 << 20, Qt::Uninitialized);
            // Reads until read returns 0 at end of file or -1 on error.
            for (qint64 n; (n = archivo.read(bloque.data(), bloque.size())) > 0;)
                resumen.agregar(QByteArrayView(bloque.constData(), n));
            benchmark::DoNotOptimize(resumen.resultado());
        }));
        // Only idContenido's time is reported to the benchmark. The other two are kept for main.
        estado.SetIterationTime(t);
    }
    memoriaDespues = memoriaMaximaMb();
    estado.SetBytesProcessed(estado.iterations() * tamano);
}

} // namespace

BENCHMARK(BM_IdContenido)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double nuestro = mediana(nuestros), par = mediana(pares);
    // A median that is not positive ends the run with status 1 before any division.
    if (nuestro <= 0 || par <= 0)
        return 1;
    // Speed in MB/s is bytes over seconds over 1e6, e.g. 200e6 bytes in 0.5 s gives 400.
    const double velocidadNuestra = tamano / nuestro / 1e6, velocidadPar = tamano / par / 1e6;
    // Relative speed is ours over sha256sum's. The budget requires at least 0.80.
    const double razon = velocidadNuestra / velocidadPar;
    std::printf("\nidContenido de un archivo de 200 MB (mediana de %zu):\n", nuestros.size());
    std::printf("  sha256sum:   %8.1f ms  %7.1f MB/s\n", par * 1000, velocidadPar);
    std::printf("  idContenido: %8.1f ms  %7.1f MB/s   mismo resultado: %s\n", nuestro * 1000, velocidadNuestra,
                iguales ? "sí" : "NO");
    const double portable = mediana(portables);
    std::printf("  (sin instrucciones SHA: %8.1f ms  %7.1f MB/s, razón %.2f; este procesador %s las tiene)\n",
                portable * 1000, tamano / portable / 1e6, tamano / portable / 1e6 / velocidadPar,
                ResumenSha256::usaInstruccionesSha() ? "sí" : "no");
    std::printf("  velocidad relativa: %.2f (presupuesto: al menos 0.80) %s\n", razon, razon >= 0.8 ? "dentro" : "EXCEDIDO");
    std::printf("  memoria máxima del proceso: %.1f MiB antes, %.1f MiB después (crecimiento %.1f MiB)\n", memoriaAntes,
                memoriaDespues, memoriaDespues - memoriaAntes);
    // The exit status reflects only whether the digests matched, not the speed budget.
    return iguales ? 0 : 1;
}
