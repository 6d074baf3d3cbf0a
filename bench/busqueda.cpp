// One keystroke of the global search with 10,000 stored documents spread over the eight searched collections,
// beside the same query asked of the database directly (what reading the store on every keystroke would cost).
#include "medicion.h"

#include "base/busqueda.h"
#include "store/almacen.h"
#include "store/indice_busqueda.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <sqlite3.h>

#include <map>
#include <memory>

using namespace vellisca;
using namespace vellisca::bench;
using Json = nlohmann::ordered_json;

namespace {

// Seconds per keystroke, by benchmark, for the summary.
std::map<std::string, std::vector<double>> muestras;

// Fifteen words. Names combine word i%15 with word (i/15)%15 and add i, so every name is unique.
const char* const palabras[] = {"casa", "museo", "colegio", "plaza", "mercado", "biblioteca", "hospital", "parque",
                                "vivienda", "terminal", "teatro", "iglesia", "estadio", "hotel", "oficina"};

// The folder is declared first, so it is destroyed after the store and index that use it.
struct Datos {
    QTemporaryDir carpeta;
    std::unique_ptr<Almacen> almacen;
    std::unique_ptr<IndiceBusqueda> indice;
};

Datos& datos()
{
    // Built once on first use. The static initialization is done once even if several threads call
    // datos().
    static Datos* unicos = [] {
        auto* d = new Datos;
        d->almacen = std::make_unique<Almacen>(d->carpeta.path());
        const auto& fuentes = IndiceBusqueda::fuentes();
        for (int i = 0; i < 10000; ++i) {
            // Documents go round-robin over the searched collections. With 8 collections that is
            // 1250 documents each.
            const QString coleccion = fuentes[i % fuentes.size()];
            // For example, i = 20 gives words 5 and 1, "biblioteca museo 20".
            const std::string nombre = std::string(palabras[i % 15]) + " " + palabras[(i / 15) % 15] + " " +
                                       std::to_string(i);
            Json documento{{"nombre", nombre},     {"titulo", nombre},          {"codigo", "A." + std::to_string(i)},
                           {"descripcion", "Trabajo del taller de diseño número " + std::to_string(i)},
                           {"categoria", "Taller"}, {"inicio", "2025-03-07T14:00:00.000Z"},
                           {"notas", Json::array({{{"texto", "revisar cortes y elevaciones"}}})},
                           {"etiquetas", Json::array({"dwg", "mobiliario"})}};
            d->almacen->guardar(coleccion, QStringLiteral("d%1").arg(i), documento);
        }
        // The index is built only after all 10,000 documents are stored.
        d->indice = std::make_unique<IndiceBusqueda>(*d->almacen);
        // One untimed search, so the timed keystrokes do not pay for the index's first use.
        d->indice->buscarDocumentos(QStringLiteral("calentar"));
        return d;
    }();
    return *unicos;
}

// What the search box does on a keystroke: modules and tools, then documents.
void BM_TeclaBuscadorGeneral(benchmark::State& estado)
{
    Datos& d = datos();
    // Successive prefixes as they would be typed, ending in a two-word query.
    const QString consultas[] = {QStringLiteral("mu"), QStringLiteral("mus"), QStringLiteral("muse"),
                                 QStringLiteral("museo"), QStringLiteral("museo pla")};
    size_t resultados = 0;
    int i = 0;
    for (auto _ : estado) {
        const QString& consulta = consultas[i++ % 5];
        // Each keystroke is also timed on its own, for the medians in the summary.
        muestras["tecla"].push_back(cronometrar([&] {
            auto lista = buscarModulos(consulta);
            const auto documentos = d.indice->buscarDocumentos(consulta);
            lista.insert(lista.end(), documentos.begin(), documentos.end());
            resultados += lista.size();
            benchmark::DoNotOptimize(lista.data());
        }));
    }
    // kAvgIterations reports the average number of results per keystroke.
    estado.counters["resultados"] = benchmark::Counter(static_cast<double>(resultados), benchmark::Counter::kAvgIterations);
}

// The first keystroke after a change to one collection re-reads that collection only.
void BM_TeclaTrasCambiarUnaColeccion(benchmark::State& estado)
{
    Datos& d = datos();
    int i = 0;
    for (auto _ : estado) {
        // The write is kept out of the benchmark's own timing. cronometrar wraps only the search.
        estado.PauseTiming();
        // The same document d0 in proyectos gets a new name each time, so every write is a real
        // change that invalidates only that collection.
        d.almacen->guardar(QStringLiteral("proyectos"), QStringLiteral("d0"),
                           Json{{"nombre", "casa " + std::to_string(i++)}});
        estado.ResumeTiming();
        muestras["tras-cambio"].push_back(cronometrar(
            [&] { benchmark::DoNotOptimize(d.indice->buscarDocumentos(QStringLiteral("museo")).size()); }));
    }
}

// Peer: the same words looked up in the database itself, one LIKE per collection.
void BM_PeerConsultaSqliteDirecta(benchmark::State& estado)
{
    Datos& d = datos();
    sqlite3* base = nullptr;
    // A separate read-only connection opened on the store's database file.
    sqlite3_open_v2(d.almacen->rutaBaseDatos().toUtf8().constData(), &base, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* consulta = nullptr;
    // A single prepared statement is reused for every collection. It is reset before each rebind.
    sqlite3_prepare_v2(base, "SELECT id, datos FROM documentos WHERE coleccion = ? AND datos LIKE '%museo%' "
                             "ORDER BY actualizado DESC",
                       -1, &consulta, nullptr);
    for (auto _ : estado) {
        muestras["par"].push_back(cronometrar([&] {
            int filas = 0;
            for (const QString& coleccion : IndiceBusqueda::fuentes()) {
                const QByteArray nombre = coleccion.toUtf8();
                sqlite3_reset(consulta);
                // SQLITE_TRANSIENT makes sqlite copy the name, since the byte array is destroyed
                // at the end of each pass.
                sqlite3_bind_text(consulta, 1, nombre.constData(), -1, SQLITE_TRANSIENT);
                while (sqlite3_step(consulta) == SQLITE_ROW)
                    ++filas;
            }
            benchmark::DoNotOptimize(filas);
        }));
    }
    sqlite3_finalize(consulta);
    sqlite3_close(base);
}

} // namespace

BENCHMARK(BM_TeclaBuscadorGeneral)->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TeclaTrasCambiarUnaColeccion)->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PeerConsultaSqliteDirecta)->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    // Building the data first keeps the 10,000 writes out of every benchmark.
    datos(); // the 10,000 documents are written before anything is timed
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nBuscador general con 10 000 documentos en 8 colecciones (medianas):\n");
    // A line is printed only if both samples exist, e.g. not when a benchmark filter skipped one.
    if (!muestras["tecla"].empty() && !muestras["par"].empty())
        linea("una tecla", mediana(muestras["tecla"]), mediana(muestras["par"]), "LIKE directo en sqlite");
    if (!muestras["tras-cambio"].empty()) {
        // No peer: the budget is absolute.
        const double ms = mediana(muestras["tras-cambio"]) * 1000;
        // The median is converted from seconds to ms and compared with a fixed 4 ms.
        std::printf("  %-44s %10.2f ms   presupuesto ≤ 4.00 ms: %s\n", "primera tecla tras cambiar una colección", ms,
                    ms <= 4.0 ? "dentro" : "EXCEDIDO");
    }
    return 0;
}
