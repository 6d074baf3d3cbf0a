// PDF access against Poppler's own command-line tools, alternately in one run: the text of a 50-page document
// (peer: pdftotext) and one A4 page rendered at 150 ppp (peer: pdftoppm). Both sides open the file each time;
// the peers' figures include their start-up and writing their output.
#include "medicion.h"

#include "pdf/documento_pdf.h"
#include "pdf/pdf_prueba.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <map>

using namespace vellisca;
using namespace vellisca::bench;

namespace {

std::map<std::string, std::vector<double>> muestras;

QTemporaryDir& carpeta()
{
    static QTemporaryDir carpeta;
    return carpeta;
}

// Fifty A4 pages of 60 lines of running text, hyphenated words included.
const QByteArray& documento()
{
    static const QByteArray bytes = [] {
        const QString frases[] = {
            QStringLiteral("Las escaleras de uso público tendrán un ancho libre mínimo de 1.20 m entre los para-"),
            QStringLiteral("mentos y pasamanos, con descansos intermedios cada diecisiete pasos como máximo."),
            QStringLiteral("Artículo 29. La altura de los pasamanos será de 85 a 90 cm medidos desde la nariz del paso."),
            QStringLiteral("Norma A.010 Condiciones generales de diseño: iluminación, ventilación y accesibilidad."),
        };
        std::vector<prueba::PaginaPdf> paginas;
        for (int p = 0; p < 50; ++p) {
            prueba::PaginaPdf pagina;
            for (int l = 0; l < 60; ++l)
                pagina.lineas.push_back({56, 800.0 - l * 12.5, 9.5, frases[(p + l) % 4]});
            paginas.push_back(std::move(pagina));
        }
        return prueba::crearPdf(paginas);
    }();
    return bytes;
}

QString rutaDocumento()
{
    static const QString ruta = [] {
        const QString ruta = carpeta().filePath(QStringLiteral("norma.pdf"));
        QFile archivo(ruta);
        archivo.open(QIODevice::WriteOnly);
        archivo.write(documento());
        return ruta;
    }();
    return ruta;
}

void BM_ExtraerTexto(benchmark::State& estado)
{
    const QString ruta = rutaDocumento();
    for (auto _ : estado) {
        size_t caracteres = 0;
        const double t = cronometrar([&] {
            QFile archivo(ruta);
            archivo.open(QIODevice::ReadOnly);
            for (const QString& pagina : openPdf(archivo.readAll())->extraerTexto())
                caracteres += size_t(pagina.size());
        });
        if (caracteres < 50 * 60 * 70)
            estado.SkipWithError("the text came out short");
        muestras["texto"].push_back(t);
        muestras["texto-par"].push_back(ejecutarPar(QStringLiteral("pdftotext"), {ruta, carpeta().filePath(QStringLiteral("norma.txt"))}));
        estado.SetIterationTime(t);
    }
}

void BM_Renderizar(benchmark::State& estado)
{
    const QString ruta = rutaDocumento();
    for (auto _ : estado) {
        const double t = cronometrar([&] {
            QFile archivo(ruta);
            archivo.open(QIODevice::ReadOnly);
            const PaginaRenderizada pagina = openPdf(archivo.readAll())->renderizar(1, 150);
            benchmark::DoNotOptimize(pagina.imagen.constBits());
        });
        muestras["pagina"].push_back(t);
        muestras["pagina-par"].push_back(ejecutarPar(
            QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), ruta,
                                         carpeta().filePath(QStringLiteral("pagina"))}));
        estado.SetIterationTime(t);
    }
}

} // namespace

BENCHMARK(BM_ExtraerTexto)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Renderizar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nAcceso a PDF frente a las herramientas de Poppler (medianas):\n");
    const double texto = mediana(muestras["texto"]), textoPar = mediana(muestras["texto-par"]);
    linea("texto de 50 páginas", texto, textoPar, "pdftotext");
    const double velocidad = texto > 0 ? textoPar / texto : 0;
    std::printf("  velocidad relativa: %.2f (presupuesto: al menos 0.50) %s\n", velocidad,
                velocidad >= 0.5 ? "dentro" : "EXCEDIDO");
    linea("página A4 a 150 ppp", mediana(muestras["pagina"]), mediana(muestras["pagina-par"]), "pdftoppm -r 150");
    return 0;
}
