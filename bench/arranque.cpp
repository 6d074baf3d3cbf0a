// Start-up time: from starting the process to its first painted frame, for vellisca-studio and for a minimal
// Qt Widgets window built beside it (the floor), measured in the same run, alternately.
#include "medicion.h"

#include "models/fechas_calendario.h"
#include "base/fechas.h"
#include "store/almacen.h"
#include "store/colecciones.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The parent's environment, passed to each child so it inherits the variables main sets.
extern char** environ;

namespace {

// Samples per series name; the floor for a series is stored under "piso " followed by that name.
std::map<std::string, std::vector<double>> muestras;

// Seconds until the child prints its first-frame line; the child then exits on its own.
double medirArranque(const std::vector<std::string>& argumentos)
{
    // The child's standard output goes to the pipe's write end, and the read end is closed in the
    // child.
    int tubo[2];
    if (pipe(tubo) != 0)
        return -1;
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_adddup2(&acciones, tubo[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&acciones, tubo[0]);
    std::vector<char*> argv;
    for (const auto& a : argumentos)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // The clock starts before the spawn, so process creation counts.
    const auto inicio = std::chrono::steady_clock::now();
    pid_t hijo = 0;
    // posix_spawn takes argv[0] as the path itself, without a PATH search.
    const int error = posix_spawn(&hijo, argv[0], &acciones, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acciones);
    // The parent closes its write end so read returns 0 once the child exits. With it open, a
    // child that never prints the marker would block the loop forever.
    close(tubo[1]);
    if (error != 0) {
        close(tubo[0]);
        return -1;
    }
    std::string salida;
    char bloque[256];
    // Stays -1, the failure value callers test for, unless the marker arrives; a failed pipe or
    // spawn also yields -1.
    double segundos = -1;
    while (true) {
        const ssize_t leidos = read(tubo[0], bloque, sizeof bloque);
        if (leidos <= 0)
            break;
        salida.append(bloque, static_cast<size_t>(leidos));
        // The whole output so far is searched, so a marker split across two reads is still found.
        if (salida.find("primer-cuadro") != std::string::npos) {
            segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
            break;
        }
    }
    close(tubo[0]);
    int estado = 0;
    // Waiting reaps the child, so finished processes do not pile up across rounds.
    waitpid(hijo, &estado, 0);
    return segundos;
}

// The shared data folder, created on first use and kept for the whole run, so later starts find
// what earlier ones left.
QTemporaryDir& carpetaDatos()
{
    static QTemporaryDir carpeta;
    return carpeta;
}

// One round: the floor, then the program on `datos`, so a busy moment of the machine lands on both sides.
// False when either did not report its frame.
bool medirRonda(benchmark::State& estado, const std::string& datos, const std::string& serie)
{
    // The floor runs first, then the program; the iteration time is the program's start alone.
    const double piso = medirArranque({VENTANA_MINIMA});
    const double nuestro = medirArranque({VELLISCA_EJECUTABLE, "--datos", datos});
    if (piso < 0 || nuestro < 0) {
        estado.SkipWithError("a program did not report a painted frame");
        return false;
    }
    muestras["piso " + serie].push_back(piso);
    muestras[serie].push_back(nuestro);
    estado.SetIterationTime(nuestro);
    return true;
}

// A usual start: the same data folder every time.
void BM_Arranque(benchmark::State& estado)
{
    const std::string datos = carpetaDatos().path().toStdString();
    for (auto _ : estado)
        if (!medirRonda(estado, datos, "arranque"))
            return;
}

// The very first start: an empty data folder each time, so the store is created and the start-up pictures are
// drawn, not read.
void BM_PrimerArranque(benchmark::State& estado)
{
    // A new temporary folder each iteration, removed when it goes out of scope at the end of that
    // iteration.
    for (auto _ : estado) {
        QTemporaryDir vacia;
        if (!medirRonda(estado, vacia.path().toStdString(), "primer arranque"))
            return;
    }
}

// A student's store well into the year: 200 projects, 2,000 tasks, 500 events and 30 recent visits, which the home
// screen summarises.
QTemporaryDir& carpetaConDatos()
{
    static QTemporaryDir carpeta;
    // The filling lambda runs once, on the first call, inside one transaction. The store it opens
    // is destroyed when the lambda returns, before any child starts on the folder.
    static const bool llena = [] {
        using Json = nlohmann::ordered_json;
        vellisca::Almacen almacen(carpeta.path());
        // Dates are relative to today, so project deadlines spread over the next 90 days whenever
        // the benchmark runs.
        const QString dia = vellisca::hoy();
        almacen.enTransaccion([&] {
            for (int i = 0; i < 200; ++i)
                almacen.guardar(vellisca::colecciones::proyectos, QStringLiteral("p%1").arg(i),
                                Json{{"nombre", QStringLiteral("Proyecto %1").arg(i).toStdString()},
                                     {"entrega", vellisca::sumarDias(dia, i % 90).toStdString()}});
            // i % 3 == 0 marks 667 of the 2,000 tasks as done. Limits run from 10 days ago to 109
            // days ahead, so some are overdue. proyectoId i % 200 gives each project ten tasks.
            for (int i = 0; i < 2000; ++i)
                almacen.guardar(vellisca::colecciones::tareas, QStringLiteral("t%1").arg(i),
                                Json{{"titulo", QStringLiteral("Tarea %1").arg(i).toStdString()},
                                     {"estado", i % 3 == 0 ? "hecha" : "pendiente"},
                                     {"limite", vellisca::sumarDias(dia, i % 120 - 10).toStdString()},
                                     {"proyectoId", QStringLiteral("p%1").arg(i % 200).toStdString()}});
            // Every fourth event (125 of 500) is "clase" and the rest are "entrega"; starts spread
            // over 100 days.
            for (int i = 0; i < 500; ++i)
                almacen.guardar(vellisca::colecciones::eventos, QStringLiteral("e%1").arg(i),
                                Json{{"titulo", QStringLiteral("Evento %1").arg(i).toStdString()},
                                     {"inicio", vellisca::sumarDias(dia, i % 100).toStdString() + "T10:00"},
                                     {"tipo", i % 4 == 0 ? "clase" : "entrega"}});
            // Each recent's id joins its modulo, sub and id fields.
            for (int i = 0; i < 30; ++i)
                almacen.guardar(vellisca::colecciones::recientes, QStringLiteral("proyectos-p-p%1").arg(i),
                                Json{{"nombre", QStringLiteral("Proyecto %1").arg(i).toStdString()},
                                     {"modulo", "proyectos"}, {"sub", "p"},
                                     {"id", QStringLiteral("p%1").arg(i).toStdString()}, {"tipo", "proyecto"},
                                     {"fecha", "2026-01-01T00:00:00.000Z"}});
        });
        return true;
    }();
    (void)llena;
    return carpeta;
}

// The same start on the filled store, in the same rounds as the empty one, so the difference is the data's cost.
void BM_ArranqueConDatos(benchmark::State& estado)
{
    const std::string llena = carpetaConDatos().path().toStdString();
    const std::string vacia = carpetaDatos().path().toStdString();
    // Empty and filled starts alternate in each round, and the iteration time is the filled one.
    for (auto _ : estado) {
        const double sin = medirArranque({VELLISCA_EJECUTABLE, "--datos", vacia});
        const double con = medirArranque({VELLISCA_EJECUTABLE, "--datos", llena});
        if (sin < 0 || con < 0) {
            estado.SkipWithError("a program did not report a painted frame");
            return;
        }
        muestras["sin datos"].push_back(sin);
        muestras["con datos"].push_back(con);
        estado.SetIterationTime(con);
    }
}

} // namespace

BENCHMARK(BM_Arranque)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(25);
BENCHMARK(BM_PrimerArranque)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_ArranqueConDatos)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

int main(int argc, char** argv)
{
    // A platform chosen by the caller is kept, otherwise offscreen; setting it here passes it on
    // to every child.
    setenv("QT_QPA_PLATFORM", getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "offscreen", 1);
    // Reaches every child through environ.
    setenv("VELLISCA_SALIR_TRAS_PRIMER_CUADRO", "1", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double piso = vellisca::bench::mediana(muestras["piso arranque"]);
    const double nuestro = vellisca::bench::mediana(muestras["arranque"]);
    // Exit status 1 when either main series has no usable median.
    if (piso <= 0 || nuestro <= 0)
        return 1;
    // The verdict ratio: 180 ms against 120 ms gives 1.50, just within the budget of 1.50.
    const double razon = nuestro / piso;
    std::printf("\nArranque hasta el primer cuadro (mediana de %zu arranques):\n", muestras["arranque"].size());
    std::printf("  ventana mínima de Qt (piso): %8.1f ms\n", piso * 1000);
    std::printf("  vellisca-studio:             %8.1f ms\n", nuestro * 1000);
    std::printf("  razón: %.2f (presupuesto: 1.50) %s\n", razon, razon <= 1.5 ? "dentro" : "EXCEDIDO");
    const double pisoPrimer = vellisca::bench::mediana(muestras["piso primer arranque"]);
    const double primer = vellisca::bench::mediana(muestras["primer arranque"]);
    if (pisoPrimer > 0 && primer > 0)
        std::printf("Primer arranque, carpeta de datos vacía (mediana de %zu): %.1f ms frente a %.1f ms, razón %.2f\n",
                    muestras["primer arranque"].size(), primer * 1000, pisoPrimer * 1000, primer / pisoPrimer);
    const double sin = vellisca::bench::mediana(muestras["sin datos"]);
    const double con = vellisca::bench::mediana(muestras["con datos"]);
    // The data's cost is the difference in seconds, within budget up to 0.030, that is 30 ms.
    if (sin > 0 && con > 0)
        std::printf("Inicio con 200 proyectos, 2000 tareas, 500 eventos y 30 recientes (mediana de %zu): %.1f ms frente a "
                    "%.1f ms sin datos: %+.1f ms (presupuesto: +30 ms) %s\n",
                    muestras["con datos"].size(), con * 1000, sin * 1000, (con - sin) * 1000,
                    con - sin <= 0.030 ? "dentro" : "EXCEDIDO");
    return 0;
}
