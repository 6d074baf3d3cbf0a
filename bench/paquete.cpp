// Export and import of a project package holding 20 files of 100 MB in total: time and peak memory of each,
// beside base64 and sha256sum over the same files; then the import of a 500 MB package, whose peak memory must
// be the same. Each side runs as its own process, so every peak is its own.
#include "medicion.h"

#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "files/servicios_nativos.h"
#include "models/repositorio_proyectos.h"
#include "modules/proyectos/modelo/paquete_proyecto.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>

using namespace vellisca;
using namespace vellisca::bench;
using Json = nlohmann::ordered_json;

extern char** environ;

namespace {

constexpr int cantidadArchivos = 20;
// Decimal megabytes, split evenly over the files: 100,000,000 bytes over 20 files gives 5,000,000
// bytes a file. The reports divide this figure by 1e6 but package sizes by 1 << 20, so the two
// units differ.
constexpr qint64 tamanoTotal = 100LL * 1000 * 1000;

// Native services that answer every dialog with nothing and every open or fullscreen request with
// false, so the headless child processes never wait on a user.
class SinDialogos : public ServiciosNativos {
public:
    QStringList dialogoAbrir(const std::vector<FiltroArchivo>&, bool) override { return {}; }
    std::optional<QString> dialogoGuardar(const QString&, const std::vector<FiltroArchivo>&) override { return {}; }
    bool abrirRuta(const QString&) override { return false; }
    bool abrirUrl(const QUrl&) override { return false; }
    bool pantallaCompleta() const override { return false; }
    void establecerPantallaCompleta(bool) override {}
};

// Points the store and the platform at one folder, creating it first; each child mode calls this
// before any project function.
void usarCarpeta(const QString& carpeta)
{
    // Static because the platform receives it through a shared_ptr with an empty deleter: the
    // object must outlive every use and must never be deleted through that pointer.
    static SinDialogos servicios;
    QDir().mkpath(carpeta);
    establecerAlmacen(std::make_shared<Almacen>(carpeta));
    establecerPlataforma(std::shared_ptr<ServiciosNativos>(&servicios, [](ServiciosNativos*) {}),
                         std::make_shared<Plataforma>(carpeta, servicios));
}

struct Medida {
    // A time of -1 marks a run that could not be spawned or did not exit with status 0; every
    // caller checks segundos < 0 and stops with exit code 1.
    double segundos = -1;
    double memoriaMb = 0;
};

// Runs a program to its end as a child process: wall time and that child's own peak resident memory.
Medida medir(const QStringList& argumentos, const QString& salida = {})
{
    // All strings are converted before argv is built, so the char pointers into textos stay valid
    // through posix_spawnp; argv ends with the null pointer the call requires.
    std::vector<QByteArray> textos;
    for (const QString& a : argumentos)
        textos.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& t : textos)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    // The child's standard output (descriptor 1) goes to the given file, truncated, or to
    // /dev/null when none is given; standard error is inherited.
    const QByteArray destino = (salida.isEmpty() ? QStringLiteral("/dev/null") : salida).toLocal8Bit();
    posix_spawn_file_actions_addopen(&acciones, 1, destino.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Medida medida;
    pid_t hijo = 0;
    QElapsedTimer reloj;
    // The clock starts before the spawn, so the time includes the child's start-up as well as its
    // work.
    reloj.start();
    if (posix_spawnp(&hijo, argv[0], &acciones, nullptr, argv.data(), environ) == 0) {
        int estado = 0;
        rusage uso{};
        // wait4 blocks until this child ends and fills its resource usage; ru_maxrss is that
        // child's peak resident size in kilobytes on Linux, so 65,536 becomes 64.0 MiB.
        wait4(hijo, &estado, 0, &uso);
        // Time and memory are kept only for a normal exit with status 0; a crash or failure leaves
        // segundos at -1.
        if (WIFEXITED(estado) && WEXITSTATUS(estado) == 0) {
            medida.segundos = double(reloj.nsecsElapsed()) / 1e9;
            medida.memoriaMb = double(uso.ru_maxrss) / 1024.0;
        }
    }
    posix_spawn_file_actions_destroy(&acciones);
    return medida;
}

// Child mode --preparar: creates one project in the folder and fills it with cantidadArchivos
// files of random bytes, total / cantidadArchivos bytes each, written under originales and then
// handed to agregarArchivo. The project is saved once, after the loop.
int prepararOrigen(const QString& carpeta, const QString& originales, qint64 total)
{
    usarCarpeta(carpeta);
    QDir().mkpath(originales);
    const QString id = crearProyecto(Proyecto::desdeJson(Json{{"nombre", "Grande"}}));
    Json proyecto = leerProyecto(id)->datos;
    // Fixed seed, so each run writes the same bytes.
    QRandomGenerator azar(2025);
    const qint64 porArchivo = total / cantidadArchivos;
    for (int i = 0; i < cantidadArchivos; ++i) {
        const QString ruta = QStringLiteral("%1/foto-%2.jpg").arg(originales).arg(i);
        QFile archivo(ruta);
        archivo.open(QIODevice::WriteOnly);
        QByteArray bloque(porArchivo, Qt::Uninitialized);
        // fillRange counts 32-bit words: 5,000,000 bytes take 1,250,000 words.
        azar.fillRange(reinterpret_cast<quint32*>(bloque.data()), bloque.size() / 4);
        archivo.write(bloque);
        archivo.close();
        proyecto["archivos"].push_back(agregarArchivo(ruta, QFileInfo(ruta).fileName()));
    }
    guardarProyecto(id, proyecto);
    return 0;
}

// Absolute paths of the regular files in a folder, sorted by name (so foto-10 comes before
// foto-2); an empty list when there are none.
QStringList archivosDe(const QString& carpeta)
{
    QStringList archivos;
    for (const QFileInfo& info : QDir(carpeta).entryInfoList(QDir::Files, QDir::Name))
        archivos.append(info.absoluteFilePath());
    return archivos;
}

// A shell loop over files, since base64 takes one at a time (its peak counts the largest of them).
QStringList bucle(const QString& orden, const QStringList& archivos)
{
    // The "sh" after the script becomes $0 inside it, so the files arrive as $1 onward and "$@"
    // walks all of them.
    return QStringList{QStringLiteral("sh"), QStringLiteral("-c"), orden, QStringLiteral("sh")} + archivos;
}

// Our figure beside the peer's, with the ratio and the budget it must keep.
void lineaConPresupuesto(const char* que, double nuestro, double par, const char* nombrePar, double presupuesto)
{
    // A zero peer figure gives ratio 0, which passes any budget. Example: 300 ms against 250 ms
    // gives 1.20, within a budget of 1.2.
    const double razon = par > 0 ? nuestro / par : 0.0;
    std::printf("  %-44s %10.2f ms   %-28s %10.2f ms   razón %.2f   presupuesto ≤ %.1f: %s\n", que, nuestro * 1000,
                nombrePar, par * 1000, razon, presupuesto, razon <= presupuesto ? "cumple" : "NO CUMPLE");
}

} // namespace

// With --preparar, --exportar or --importar the program is one of its own measured children and
// returns at once; without them it is the driver that spawns itself and the tools.
int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    const QStringList args = aplicacion.arguments();
    if (args.size() >= 5 && args[1] == QLatin1String("--preparar"))
        return prepararOrigen(args[2], args[3], args[4].toLongLong());
    if (args.size() >= 4 && args[1] == QLatin1String("--exportar")) {
        usarCarpeta(args[2]);
        // The folder holds only the project --preparar made, so the first listed one is that
        // project.
        const PaqueteProyecto paquete = prepararExportacion(listarProyectos().front().id);
        // QSaveFile only puts the package in place on commit; a failed commit exits with 1, which
        // medir records as a failed run.
        QSaveFile archivo(args[3]);
        archivo.open(QIODevice::WriteOnly);
        escribirPaquete(paquete, archivo);
        return archivo.commit() ? 0 : 1;
    }
    if (args.size() >= 4 && args[1] == QLatin1String("--importar")) {
        usarCarpeta(args[2]);
        importarProyectoDeArchivo(args[3]);
        return 0;
    }

    // Everything the driver writes lives under this directory, which is removed when it goes out
    // of scope.
    QTemporaryDir trabajo;
    const QString origen = trabajo.filePath(QStringLiteral("origen")), originales = trabajo.filePath(QStringLiteral("originales"));
    const QString paquete = trabajo.filePath(QStringLiteral("grande.veproyecto"));
    const QString textos = trabajo.filePath(QStringLiteral("base64"));
    const QString programa = aplicacion.applicationFilePath();
    if (medir({programa, QStringLiteral("--preparar"), origen, originales, QString::number(tamanoTotal)}).segundos < 0)
        return 1;
    const QStringList archivos = archivosDe(originales);
    // The Base64 texts of the files, each on its own, for the peer of the import (not timed).
    QDir().mkpath(textos);
    // The redirection uses each file's base name, so every text keeps its original's name inside
    // the textos folder.
    if (medir(bucle(QStringLiteral("for f in \"$@\"; do base64 -w0 \"$f\" > \"%1/$(basename \"$f\")\"; done").arg(textos),
                    archivos))
            .segundos < 0)
        return 1;
    const QStringList archivosBase64 = archivosDe(textos);
    const QString salidaBase64 = trabajo.filePath(QStringLiteral("base64.txt"));

    std::vector<double> exportar, importar, base64, base64Nulo, base64d, sha;
    double memExportar = 0, memImportar = 0, memBase64 = 0, memSha = 0;
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        const Medida e = medir({programa, QStringLiteral("--exportar"), origen, paquete});
        // Each round imports into a fresh destino-N folder, removed at the round's end, so no
        // import finds an earlier one's data.
        const QString destino = trabajo.filePath(QStringLiteral("destino-%1").arg(vuelta));
        const Medida i = medir({programa, QStringLiteral("--importar"), destino, paquete});
        // Like the export, the peer writes its text to a file and waits until it is on disk; the same text
        // thrown away shows what the encoding alone costs.
        const Medida b = medir(
            bucle(QStringLiteral("for f in \"$@\"; do base64 -w0 \"$f\"; done > \"%1\"; sync \"%1\"").arg(salidaBase64), archivos));
        // No output path is given, so medir sends this output to /dev/null.
        const Medida bn = medir(bucle(QStringLiteral("for f in \"$@\"; do base64 -w0 \"$f\"; done"), archivos));
        const Medida d = medir(bucle(QStringLiteral("for f in \"$@\"; do base64 -d \"$f\"; done"), archivosBase64));
        // A single sha256sum process reads all the files.
        const Medida s = medir(QStringList{QStringLiteral("sha256sum")} + archivos);
        if (e.segundos < 0 || i.segundos < 0 || b.segundos < 0 || bn.segundos < 0 || d.segundos < 0 || s.segundos < 0)
            return 1;
        exportar.push_back(e.segundos), importar.push_back(i.segundos), base64.push_back(b.segundos);
        base64Nulo.push_back(bn.segundos), base64d.push_back(d.segundos), sha.push_back(s.segundos);
        // Memory keeps the worst peak of the three rounds, while times are reduced to medians
        // later.
        memExportar = std::max(memExportar, e.memoriaMb), memImportar = std::max(memImportar, i.memoriaMb);
        memBase64 = std::max(memBase64, b.memoriaMb), memSha = std::max(memSha, s.memoriaMb);
        QDir(destino).removeRecursively();
    }
    QFile::remove(salidaBase64);
    QDir(textos).removeRecursively();
    // In MiB (1 << 20 bytes), unlike tamanoTotal's decimal MB.
    const double paqueteMb = double(QFileInfo(paquete).size()) / (1 << 20);
    std::printf("\nPaquete de proyecto con %d archivos, %.0f MB en total (paquete de %.1f MiB), mediana de %zu:\n",
                cantidadArchivos, tamanoTotal / 1e6, paqueteMb, exportar.size());
    lineaConPresupuesto("exportarProyecto (hacia un archivo)", mediana(exportar), mediana(base64),
                        "base64 -w0 de los archivos, a un archivo y sync", 1.2);
    linea("  (solo codificar)", mediana(exportar), mediana(base64Nulo), "base64 -w0 a /dev/null");
    // The import is weighed against decoding and hashing together, each median taken on its own
    // and then added.
    lineaConPresupuesto("importarProyecto (desde el archivo)", mediana(importar), mediana(base64d) + mediana(sha),
                        "base64 -d de los textos + sha256sum", 2.0);
    linea("  (contra sha256sum solo)", mediana(importar), mediana(sha), "sha256sum de los archivos");
    std::printf("  memoria máxima: exportar %.1f MiB, importar %.1f MiB (presupuesto ≤ 64: %s), base64 %.1f MiB, "
                "sha256sum %.1f MiB\n",
                memExportar, memImportar, memImportar <= 64 ? "cumple" : "NO CUMPLE", memBase64, memSha);
    // Peak import memory over package size; for example, 32 MiB over a 128 MiB package gives 0.25.
    std::printf("  importar / tamaño del paquete: %.2f veces\n", memImportar / paqueteMb);
    // The first run's files are removed so that the space check below counts the room they took.
    QFile::remove(paquete);
    QDir(origen).removeRecursively();
    QDir(originales).removeRecursively();

    // The same import five times bigger: its peak must stay where it was.
    constexpr qint64 tamanoGrande = 5 * tamanoTotal;
    // The large run needs 3 GB free and is skipped, with exit code 0, when there is less.
    constexpr qint64 espacioNecesario = 3LL * 1000 * 1000 * 1000;
    const qint64 libre = QStorageInfo(trabajo.path()).bytesAvailable();
    if (libre < espacioNecesario) {
        std::printf("\nPaquete de %.0f MB: omitido, hay %.1f GB libres en %s y hacen falta 3 GB.\n", tamanoGrande / 1e6,
                    double(libre) / 1e9, qPrintable(trabajo.path()));
        return 0;
    }
    if (medir({programa, QStringLiteral("--preparar"), origen, originales, QString::number(tamanoGrande)}).segundos < 0)
        return 1;
    // The originals are deleted right after preparation to free space; the hash below reads the
    // files under the project folder's archivos directory instead.
    QDir(originales).removeRecursively();
    const Medida e = medir({programa, QStringLiteral("--exportar"), origen, paquete});
    // Only one round at this size, so these figures are single runs rather than medians.
    const Medida i = medir({programa, QStringLiteral("--importar"), trabajo.filePath(QStringLiteral("destino")), paquete});
    const Medida s = medir(QStringList{QStringLiteral("sha256sum")} + archivosDe(origen + QStringLiteral("/archivos")));
    if (e.segundos < 0 || i.segundos < 0 || s.segundos < 0)
        return 1;
    const double grandeMb = double(QFileInfo(paquete).size()) / (1 << 20);
    std::printf("\nPaquete de proyecto con %d archivos, %.0f MB en total (paquete de %.1f MiB), una vez:\n",
                cantidadArchivos, tamanoGrande / 1e6, grandeMb);
    linea("importarProyecto (desde el archivo)", i.segundos, s.segundos, "sha256sum de los archivos");
    // Set beside memImportar from the 100 MB rounds, against the same 64 MiB budget.
    std::printf("  memoria máxima: importar %.1f MiB (con 100 MB: %.1f MiB; presupuesto ≤ 64: %s), exportar %.1f MiB\n",
                i.memoriaMb, memImportar, i.memoriaMb <= 64 ? "cumple" : "NO CUMPLE", e.memoriaMb);
    return 0;
}
