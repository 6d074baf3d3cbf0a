// The document store against the sqlite3 shell on the same kind of rows, measured alternately in one run:
// saving one small document, listing a collection of 10,000, exporting and importing 10,000 records.
// The shell's own start-up (a run of "SELECT 1") is taken off its figures, so both sides count only the work.
#include "medicion.h"

#include "store/almacen.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <optional>

using namespace vellisca;
using namespace vellisca::bench;
using nlohmann::ordered_json;

namespace {

// The record count shared by the backup, the import script and the listing check; listar must
// return exactly this many.
constexpr int registros = 10'000;
const QString sqlite3 = QStringLiteral("sqlite3");

// Samples per key. Each measurement "x" has a peer series "x-par", and main pairs them by that
// suffix after every benchmark has run.
std::map<std::string, std::vector<double>> muestras;

// A function-local static, so every benchmark shares one folder, made on first use and removed
// when the program exits.
QTemporaryDir& carpeta()
{
    static QTemporaryDir carpeta;
    return carpeta;
}

// The same fields for every i, with a few values varying. favorito is true for multiples of 7, and
// avance is i % 100 / 100, so i = 250 gives 0.5.
ordered_json documento(int i)
{
    ordered_json d = ordered_json::object();
    d["nombre"] = "Proyecto de vivienda " + std::to_string(i);
    d["descripcion"] = "Vivienda unifamiliar de dos pisos con patio posterior y azotea";
    d["fechaEntrega"] = "2025-07-15";
    d["categoria"] = "taller";
    d["estado"] = "en-curso";
    d["favorito"] = i % 7 == 0;
    d["avance"] = i % 100 / 100.0;
    d["notas"] = ordered_json::array({"revisar escalera", "corregir cotas"});
    return d;
}

// Splits i into minutes, seconds and milliseconds of a fixed hour: i = 61234 gives the time part
// 14:01:01.234. Marks stay distinct for i below 3,600,000, where the minute wraps, and the 10,000
// records all fall within the first ten seconds.
QString marca(int i)
{
    return QStringLiteral("2025-03-07T14:%1:%2.%3Z")
        .arg(i / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(i / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(i % 1000, 3, 10, QLatin1Char('0'));
}

// Built once on first call and reused, so making the 10,000 records is never timed; each record's
// creado and actualizado are the same mark.
const ordered_json& respaldo()
{
    static const ordered_json respaldo = [] {
        ordered_json r = ordered_json::object();
        r["formato"] = "vellisca-respaldo";
        r["version"] = 1;
        r["fecha"] = "2025-03-07T15:00:00.000Z";
        r["registros"] = ordered_json::array();
        for (int i = 0; i < registros; ++i)
            r["registros"].push_back(RegistroAlmacenado{QStringLiteral("proyectos"), QStringLiteral("proyecto-%1").arg(i),
                                                        documento(i), marca(i), marca(i)}
                                         .aJson());
        return r;
    }();
    return respaldo;
}

// Quotes text as an SQL literal, doubling inner quotes: O'Brien becomes 'O''Brien'.
QString sqlTexto(const std::string& texto)
{
    return QLatin1Char('\'') + QString::fromStdString(texto).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

// An upsert, so running a script again on the same database updates the rows instead of failing;
// %4 fills both timestamps with one mark.
QString insercion(int i, const QString& coleccion)
{
    return QStringLiteral("INSERT INTO documentos (coleccion, id, datos, creado, actualizado) VALUES (%1, %2, %3, %4, %4) "
                          "ON CONFLICT (coleccion, id) DO UPDATE SET datos = excluded.datos, actualizado = excluded.actualizado;\n")
        .arg(sqlTexto(coleccion.toStdString()), sqlTexto("proyecto-" + std::to_string(i)), sqlTexto(documento(i).dump()),
             sqlTexto(marca(i).toStdString()));
}

QString escribirSql(const QString& nombre, const QString& sql)
{
    const QString ruta = carpeta().filePath(nombre);
    QFile archivo(ruta);
    archivo.open(QIODevice::WriteOnly);
    archivo.write(sql.toUtf8());
    return ruta;
}

// A fresh database with the store's schema, made by the store itself.
QString baseNueva(const QString& nombre)
{
    // Removing the folder first means each call starts from an empty database.
    const QString carpetaBase = carpeta().filePath(nombre);
    QDir(carpetaBase).removeRecursively();
    QDir().mkpath(carpetaBase);
    // The temporary store is destroyed at the end of this statement, before the shell opens the
    // file.
    Almacen(carpetaBase, {});
    return QDir(carpetaBase).filePath(nombreBaseDatos);
}

// The skip message used wherever the shell is missing or fails.
const char* const sinPar = "the sqlite3 shell could not be run";

// The shell's start-up on that database (the median of five runs of "SELECT 1"); nothing when it cannot run.
std::optional<double> arranqueSqlite(const QString& base)
{
    // A negative time from any run means the shell failed, and ends the measurement with nothing.
    std::vector<double> tiempos;
    for (int i = 0; i < 5; ++i) {
        const double t = ejecutarPar(sqlite3, {base, QStringLiteral("SELECT 1;")});
        if (t < 0)
            return std::nullopt;
        tiempos.push_back(t);
    }
    return mediana(tiempos);
}

// Holds the store by unique_ptr so the whole filled set can be moved out inside an optional.
struct AlmacenLleno {
    std::unique_ptr<Almacen> almacen;
    QString base;
    double arranque = 0; // the shell's start-up on `base`
};

// A store of its own under the benchmark folder holding the 10,000 records, with its database for the shell.
// Nothing when the shell cannot run: there would be no peer to compare with.
std::optional<AlmacenLleno> almacenLleno(const QString& nombre)
{
    const QString carpetaNuestra = carpeta().filePath(nombre);
    QDir().mkpath(carpetaNuestra);
    auto almacen = std::make_unique<Almacen>(carpetaNuestra);
    // The store is filled through its own import of the shared backup, and the shell later reads
    // that very database file.
    almacen->importar(respaldo());
    const QString base = almacen->rutaBaseDatos();
    // Start-up is measured on this database once, after the import, and is subtracted from each
    // later shell figure.
    const auto arranque = arranqueSqlite(base);
    if (!arranque)
        return std::nullopt;
    return AlmacenLleno{std::move(almacen), base, *arranque};
}

void BM_Guardar(benchmark::State& estado)
{
    const auto lleno = almacenLleno(QStringLiteral("guardar"));
    if (!lleno) {
        estado.SkipWithError(sinPar);
        return;
    }
    Almacen& almacen = *lleno->almacen;
    // The shell writes to a database of its own, so its rows never meet the store's.
    const QString basePar = baseNueva(QStringLiteral("guardar-par"));
    // The shell gets the same journal and sync settings. There is no BEGIN, so each INSERT commits
    // on its own, as each save does.
    const QString cabecera = QStringLiteral("PRAGMA journal_mode=WAL;\nPRAGMA synchronous=NORMAL;\n");
    QString cien = cabecera;
    for (int i = 0; i < 100; ++i)
        cien += insercion(i, QStringLiteral("proyectos"));
    const QString uno = escribirSql(QStringLiteral("uno.sql"), cabecera + insercion(0, QStringLiteral("proyectos")));
    const QString ciento = escribirSql(QStringLiteral("cien.sql"), cien);
    // n keeps counting across iterations, so every save writes a new id in "tareas" instead of
    // overwriting one.
    int n = 0;
    for (auto _ : estado) {
        // Ours: each save timed alone.
        for (int i = 0; i < 100; ++i, ++n) {
            // The document is built outside the timer; only guardar is timed.
            const ordered_json d = documento(n);
            const double t = cronometrar([&] { almacen.guardar(QStringLiteral("tareas"), QStringLiteral("t%1").arg(n), d); });
            muestras["guardar"].push_back(t);
        }
        // The shell: 100 statements minus 1, per statement, so its start-up drops out.
        const double t1 = ejecutarPar(sqlite3, {basePar}, uno);
        const double t100 = ejecutarPar(sqlite3, {basePar}, ciento);
        if (t1 < 0 || t100 < 0) {
            estado.SkipWithError(sinPar);
            break;
        }
        // Both scripts share start-up and header, so the difference over 99 is one statement: t1 =
        // 5 ms and t100 = 14.9 ms give 0.1 ms. Because the scripts upsert, rerunning them on the
        // same database each iteration stays valid.
        muestras["guardar-par"].push_back((t100 - t1) / 99);
        // The reported time is the running median of every save so far, not just this iteration's
        // saves.
        estado.SetIterationTime(mediana(muestras["guardar"]));
    }
}

void BM_Listar(benchmark::State& estado)
{
    const auto lleno = almacenLleno(QStringLiteral("listar"));
    if (!lleno) {
        estado.SkipWithError(sinPar);
        return;
    }
    for (auto _ : estado) {
        size_t n = 0;
        const double t = cronometrar([&] { n = lleno->almacen->listar(QStringLiteral("proyectos")).size(); });
        // A short listing is marked as an error, but the timings below are still taken and
        // recorded.
        if (n != registros)
            estado.SkipWithError("listar did not return every record");
        // The shell selects the "proyectos" rows ordered by actualizado, newest first.
        const double par = ejecutarPar(sqlite3, {lleno->base, QStringLiteral("SELECT id, datos, creado, actualizado FROM "
                                                                             "documentos WHERE coleccion = 'proyectos' "
                                                                             "ORDER BY actualizado DESC;")});
        if (par < 0) {
            estado.SkipWithError(sinPar);
            break;
        }
        muestras["listar"].push_back(t);
        // Subtracting the start-up leaves only the query's own work on the shell's side.
        muestras["listar-par"].push_back(par - lleno->arranque);
        estado.SetIterationTime(t);
    }
}

void BM_Exportar(benchmark::State& estado)
{
    const auto lleno = almacenLleno(QStringLiteral("exportar"));
    if (!lleno) {
        estado.SkipWithError(sinPar);
        return;
    }
    for (auto _ : estado) {
        // Up to the backup's text, as it goes to the file.
        size_t bytes = 0;
        const double t = cronometrar([&] { bytes = lleno->almacen->exportarTexto().size(); });
        // Keeps the text's size in use so the export cannot be dropped as unused work.
        benchmark::DoNotOptimize(bytes);
        const double par =
            ejecutarPar(sqlite3, {QStringLiteral("-json"), lleno->base, QStringLiteral("SELECT * FROM documentos;")});
        if (par < 0) {
            estado.SkipWithError(sinPar);
            break;
        }
        muestras["exportar"].push_back(t);
        muestras["exportar-par"].push_back(par - lleno->arranque);
        estado.SetIterationTime(t);
    }
}

void BM_Importar(benchmark::State& estado)
{
    // The whole import script, one transaction of 10,000 upserts, is written once before the loop;
    // only running it is timed.
    QString sql = QStringLiteral("PRAGMA journal_mode=WAL;\nPRAGMA synchronous=NORMAL;\nBEGIN;\n");
    for (int i = 0; i < registros; ++i)
        sql += insercion(i, QStringLiteral("proyectos"));
    sql += QStringLiteral("COMMIT;\n");
    const QString archivoSql = escribirSql(QStringLiteral("importar.sql"), sql);
    for (auto _ : estado) {
        const QString carpetaNuestra = carpeta().filePath(QStringLiteral("importar"));
        // Both sides start every iteration from an empty database. Our folder is removed and made
        // again here, and the shell's is made by baseNueva.
        QDir(carpetaNuestra).removeRecursively();
        QDir().mkpath(carpetaNuestra);
        Almacen almacen(carpetaNuestra);
        int escritos = 0;
        const double t = cronometrar([&] { escritos = almacen.importar(respaldo()); });
        if (escritos != registros)
            estado.SkipWithError("importar did not write every record");

        const QString basePar = baseNueva(QStringLiteral("importar-par"));
        const auto arranque = arranqueSqlite(basePar);
        // When the start-up cannot be measured, par is set to -1 so the same skip below covers
        // both failures.
        const double par = arranque ? ejecutarPar(sqlite3, {basePar}, archivoSql) : -1;
        if (par < 0) {
            estado.SkipWithError(sinPar);
            break;
        }
        muestras["importar"].push_back(t);
        muestras["importar-par"].push_back(par - *arranque);
        estado.SetIterationTime(t);
    }
}

} // namespace

// UseManualTime makes the reported time the value passed to SetIterationTime, and each benchmark
// runs a fixed number of iterations.
BENCHMARK(BM_Guardar)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);
BENCHMARK(BM_Listar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Exportar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Importar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nAlmacén de documentos frente al intérprete sqlite3 (medianas; el arranque del intérprete descontado):\n");
    struct Fila {
        const char* clave;
        const char* texto;
        const char* par;
        double presupuesto; // the largest ratio allowed
    };
    // Saving and importing were already ahead of the shell; their budget is not to fall behind it.
    const Fila filas[] = {
        {"guardar", "guardar un documento pequeño", "sqlite3 (una sentencia)", 1.0},
        {"listar", "listar 10 000 documentos", "sqlite3 SELECT", 1.5},
        {"exportar", "exportar 10 000 registros (hasta el texto)", "sqlite3 -json SELECT", 2.0},
        {"importar", "importar 10 000 registros", "sqlite3 INSERT en 1 transacción", 1.0},
    };
    for (const Fila& fila : filas) {
        const auto& nuestro = muestras[fila.clave];
        const auto& par = muestras[std::string(fila.clave) + "-par"];
        // A row is left out whenever either series is empty, as when the shell could not run.
        if (nuestro.empty() || par.empty())
            continue;
        // Only saving is printed in microseconds; the factor turns seconds into µs or ms.
        const bool micro = std::string(fila.clave) == "guardar";
        const double factor = micro ? 1e6 : 1000;
        // The ratio of medians decides the verdict: 0.9 ms against 0.6 ms gives 1.50, within a
        // budget of 1.5 and over one of 1.0.
        const double razon = mediana(nuestro) / mediana(par);
        std::printf("  %-44s %10.2f %s   %-32s %10.2f %s   razón %.2f (presupuesto ≤ %.2f: %s)\n", fila.texto,
                    mediana(nuestro) * factor, micro ? "µs" : "ms", fila.par, mediana(par) * factor,
                    micro ? "µs" : "ms", razon, fila.presupuesto, razon <= fila.presupuesto ? "dentro" : "EXCEDIDO");
    }
    return 0;
}
