// Switching between two module screens (favourites and settings, both reading the store), each switch drawn:
// a return to a kept screen (budget 2 ms) and a first visit that builds it (budget 8 ms), beside the floor:
// replacing a page of a plain Qt window with a new one holding a label, drawn.
#include "medicion.h"

#include "base/enrutador.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "host/pantallas.h"
#include "shell/apariencia.h"
#include "shell/area_contenido.h"
#include "shell/marco.h"
#include "shell/servicios_nativos_qt.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace vellisca;

namespace {

// Each switch's time, by kind, for the summary printed beside the floor.
std::map<std::string, std::vector<double>> muestras;

// Both screens are kept after their first visit; `primeraVisita` frees them before every switch.
void cambiarEntreDosModulos(benchmark::State& estado, bool primeraVisita)
{
    // Each benchmark gets a fresh, empty store and platform, installed globally and removed at the
    // end.
    QTemporaryDir carpeta;
    establecerAlmacen(std::make_shared<Almacen>(carpeta.path()));
    auto servicios = std::make_shared<ServiciosNativosQt>();
    establecerPlataforma(servicios, std::make_shared<Plataforma>(carpeta.path(), *servicios));
    // Starting on favoritos means the first switch, with alterno false, goes to configuracion; the
    // screens then alternate.
    Enrutador::instancia().reiniciar(QStringLiteral("#/favoritos"));
    Marco marco(&crearPantalla);
    marco.resize(1440, 900);
    marco.show();
    // The first show and paint are flushed here, so they are not counted in any switch.
    QApplication::processEvents();
    bool alterno = false;
    for (auto _ : estado) {
        if (primeraVisita) {
            estado.PauseTiming();
            // Kept screens are freed by deferred deletion, so the posted deletes are flushed here
            // while timing is paused.
            marco.area()->soltarGuardadas();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            estado.ResumeTiming();
        }
        const double segundos = bench::cronometrar([&] {
            irA(alterno ? QStringLiteral("favoritos") : QStringLiteral("configuracion"));
            // repaint draws at once rather than scheduling an update, so drawing is part of the
            // timed switch.
            marco.repaint();
        });
        alterno = !alterno;
        muestras[primeraVisita ? "primera" : "vuelta"].push_back(segundos);
        // Deletes left over from the switch are flushed outside cronometrar, so the sample
        // excludes them; the benchmark's own time includes them.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The globals are cleared while the folder behind them still exists.
    establecerPlataforma(nullptr, nullptr);
    establecerAlmacen(nullptr);
}

void BM_VueltaAUnModuloGuardado(benchmark::State& estado)
{
    cambiarEntreDosModulos(estado, false);
}

void BM_PrimeraVisitaDeUnModulo(benchmark::State& estado)
{
    cambiarEntreDosModulos(estado, true);
}

void BM_PisoCambioDePaginaQt(benchmark::State& estado)
{
    QMainWindow ventana;
    ventana.resize(1440, 900);
    ventana.show();
    QApplication::processEvents();
    int i = 0;
    for (auto _ : estado) {
        muestras["piso"].push_back(bench::cronometrar([&] {
            auto* pagina = new QWidget;
            auto* columna = new QVBoxLayout(pagina);
            columna->addWidget(new QLabel(QStringLiteral("Página %1").arg(i++)));
            // The previous page is deleted before the new one is set. On the first pass nothing is
            // taken and deleting null does nothing.
            delete ventana.takeCentralWidget();
            ventana.setCentralWidget(pagina);
            ventana.repaint();
        }));
    }
}

} // namespace

BENCHMARK(BM_VueltaAUnModuloGuardado)->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PrimeraVisitaDeUnModulo)->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PisoCambioDePaginaQt)->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    // Offscreen is the default, but a platform already set in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication aplicacion(argc, argv);
    Apariencia::cargarFuentes();
    Apariencia::instancia().aplicar(NombreTema::claro, TamanoInterfaz::normal);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The floor median is the reference both module cases are compared against.
    const double piso = bench::mediana(muestras["piso"]);
    std::printf("Cambio de módulo, dibujado (medianas), frente al piso de Qt:\n");
    // Each case pairs its sample key with its budget in seconds: 2 ms for a return and 8 ms for a
    // first visit.
    const std::pair<const char*, std::pair<const char*, double>> casos[] = {
        {"vuelta a un módulo guardado", {"vuelta", 0.002}}, {"primera visita de un módulo", {"primera", 0.008}}};
    for (const auto& [texto, clave] : casos) {
        const double nuestro = bench::mediana(muestras[clave.first]);
        bench::linea(texto, nuestro, piso, "cambiar una página de Qt");
        std::printf("    presupuesto ≤ %.0f ms: %s\n", clave.second * 1000, nuestro <= clave.second ? "dentro" : "EXCEDIDO");
    }
    return 0;
}
