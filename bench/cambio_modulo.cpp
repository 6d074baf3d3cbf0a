// Switching between two module screens (favourites and settings, both reading the store), each switch drawn:
// a return to a kept screen (budget 2 ms) and a first visit that builds it (budget 8 ms), beside the floor:
// replacing a page of a plain Qt window with a new one holding a label, drawn.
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

using namespace vellisca;

namespace {

// Both screens are kept after their first visit; `primeraVisita` frees them before every switch.
void cambiarEntreDosModulos(benchmark::State& estado, bool primeraVisita)
{
    QTemporaryDir carpeta;
    establecerAlmacen(std::make_shared<Almacen>(carpeta.path()));
    auto servicios = std::make_shared<ServiciosNativosQt>();
    establecerPlataforma(servicios, std::make_shared<Plataforma>(carpeta.path(), *servicios));
    Enrutador::instancia().reiniciar(QStringLiteral("#/favoritos"));
    Marco marco(&crearPantalla);
    marco.resize(1440, 900);
    marco.show();
    QApplication::processEvents();
    bool alterno = false;
    for (auto _ : estado) {
        if (primeraVisita) {
            estado.PauseTiming();
            marco.area()->soltarGuardadas();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            estado.ResumeTiming();
        }
        irA(alterno ? QStringLiteral("favoritos") : QStringLiteral("configuracion"));
        alterno = !alterno;
        marco.repaint();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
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
        auto* pagina = new QWidget;
        auto* columna = new QVBoxLayout(pagina);
        columna->addWidget(new QLabel(QStringLiteral("Página %1").arg(i++)));
        delete ventana.takeCentralWidget();
        ventana.setCentralWidget(pagina);
        ventana.repaint();
    }
}

} // namespace

BENCHMARK(BM_VueltaAUnModuloGuardado)->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PrimeraVisitaDeUnModulo)->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PisoCambioDePaginaQt)->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication aplicacion(argc, argv);
    Apariencia::cargarFuentes();
    Apariencia::instancia().aplicar(NombreTema::claro, TamanoInterfaz::normal);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
