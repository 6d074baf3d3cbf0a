// Export and import of a project package holding 20 files of 100 MB in total: time and peak memory of each,
// beside base64 and sha256sum over the same files. Each side runs as its own process, so every peak is its own.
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
constexpr qint64 tamanoTotal = 100LL * 1000 * 1000;

class SinDialogos : public ServiciosNativos {
public:
    QStringList dialogoAbrir(const std::vector<FiltroArchivo>&, bool) override { return {}; }
    std::optional<QString> dialogoGuardar(const QString&, const std::vector<FiltroArchivo>&) override { return {}; }
    bool abrirRuta(const QString&) override { return false; }
    bool abrirUrl(const QUrl&) override { return false; }
    bool pantallaCompleta() const override { return false; }
    void establecerPantallaCompleta(bool) override {}
};

void usarCarpeta(const QString& carpeta)
{
    static SinDialogos servicios;
    QDir().mkpath(carpeta);
    establecerAlmacen(std::make_shared<Almacen>(carpeta));
    establecerPlataforma(std::shared_ptr<ServiciosNativos>(&servicios, [](ServiciosNativos*) {}),
                         std::make_shared<Plataforma>(carpeta, servicios));
}

struct Medida {
    double segundos = -1;
    double memoriaMb = 0;
};

// Runs a program to its end as a child process: wall time and that child's own peak resident memory.
Medida medir(const QStringList& argumentos, const QString& salida = {})
{
    std::vector<QByteArray> textos;
    for (const QString& a : argumentos)
        textos.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& t : textos)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    const QByteArray destino = (salida.isEmpty() ? QStringLiteral("/dev/null") : salida).toLocal8Bit();
    posix_spawn_file_actions_addopen(&acciones, 1, destino.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Medida medida;
    pid_t hijo = 0;
    QElapsedTimer reloj;
    reloj.start();
    if (posix_spawnp(&hijo, argv[0], &acciones, nullptr, argv.data(), environ) == 0) {
        int estado = 0;
        rusage uso{};
        wait4(hijo, &estado, 0, &uso);
        if (WIFEXITED(estado) && WEXITSTATUS(estado) == 0) {
            medida.segundos = double(reloj.nsecsElapsed()) / 1e9;
            medida.memoriaMb = double(uso.ru_maxrss) / 1024.0;
        }
    }
    posix_spawn_file_actions_destroy(&acciones);
    return medida;
}

int prepararOrigen(const QString& carpeta, const QString& originales)
{
    usarCarpeta(carpeta);
    QDir().mkpath(originales);
    const QString id = crearProyecto(Proyecto::desdeJson(Json{{"nombre", "Grande"}}));
    Json proyecto = leerProyecto(id)->datos;
    QRandomGenerator azar(2025);
    const qint64 porArchivo = tamanoTotal / cantidadArchivos;
    for (int i = 0; i < cantidadArchivos; ++i) {
        const QString ruta = QStringLiteral("%1/foto-%2.jpg").arg(originales).arg(i);
        QFile archivo(ruta);
        archivo.open(QIODevice::WriteOnly);
        QByteArray bloque(porArchivo, Qt::Uninitialized);
        azar.fillRange(reinterpret_cast<quint32*>(bloque.data()), bloque.size() / 4);
        archivo.write(bloque);
        archivo.close();
        proyecto["archivos"].push_back(agregarArchivo(ruta, QFileInfo(ruta).fileName()));
    }
    guardarProyecto(id, proyecto);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    const QStringList args = aplicacion.arguments();
    if (args.size() >= 4 && args[1] == QLatin1String("--preparar"))
        return prepararOrigen(args[2], args[3]);
    if (args.size() >= 4 && args[1] == QLatin1String("--exportar")) {
        usarCarpeta(args[2]);
        const PaqueteProyecto paquete = prepararExportacion(listarProyectos().front().id);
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

    QTemporaryDir trabajo;
    const QString origen = trabajo.filePath(QStringLiteral("origen")), originales = trabajo.filePath(QStringLiteral("originales"));
    const QString paquete = trabajo.filePath(QStringLiteral("grande.veproyecto"));
    const QString programa = aplicacion.applicationFilePath();
    if (medir({programa, QStringLiteral("--preparar"), origen, originales}).segundos < 0)
        return 1;
    QStringList archivos;
    for (const QFileInfo& info : QDir(originales).entryInfoList(QDir::Files, QDir::Name))
        archivos.append(info.absoluteFilePath());

    std::vector<double> exportar, importar, base64, sha;
    double memExportar = 0, memImportar = 0, memBase64 = 0, memSha = 0;
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        const Medida e = medir({programa, QStringLiteral("--exportar"), origen, paquete});
        const QString destino = trabajo.filePath(QStringLiteral("destino-%1").arg(vuelta));
        const Medida i = medir({programa, QStringLiteral("--importar"), destino, paquete});
        // base64 takes one file at a time; a shell runs it over each (its peak counts the largest of them).
        const Medida b = medir(QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                                           QStringLiteral("for f in \"$@\"; do base64 -w0 \"$f\"; done"), QStringLiteral("sh")} +
                               archivos);
        const Medida s = medir(QStringList{QStringLiteral("sha256sum")} + archivos);
        if (e.segundos < 0 || i.segundos < 0 || b.segundos < 0 || s.segundos < 0)
            return 1;
        exportar.push_back(e.segundos), importar.push_back(i.segundos), base64.push_back(b.segundos), sha.push_back(s.segundos);
        memExportar = std::max(memExportar, e.memoriaMb), memImportar = std::max(memImportar, i.memoriaMb);
        memBase64 = std::max(memBase64, b.memoriaMb), memSha = std::max(memSha, s.memoriaMb);
        QDir(destino).removeRecursively();
    }
    const double paqueteMb = double(QFileInfo(paquete).size()) / (1 << 20);
    std::printf("\nPaquete de proyecto con %d archivos, %.0f MB en total (paquete de %.1f MiB), mediana de %zu:\n",
                cantidadArchivos, tamanoTotal / 1e6, paqueteMb, exportar.size());
    linea("exportarProyecto (hacia un archivo)", mediana(exportar), mediana(base64), "base64 -w0 de los archivos");
    linea("importarProyecto (desde el archivo)", mediana(importar), mediana(sha), "sha256sum de los archivos");
    std::printf("  memoria máxima: exportar %.1f MiB, importar %.1f MiB, base64 %.1f MiB, sha256sum %.1f MiB\n", memExportar,
                memImportar, memBase64, memSha);
    std::printf("  importar / tamaño del paquete: %.2f veces\n", memImportar / paqueteMb);
    return 0;
}
