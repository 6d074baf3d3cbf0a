// Opening a project that holds ten 4000 × 3000 photos, beside opening one without files, each time from the list
// until the page is on screen and the window has nothing left to do. The photos must not hold the page up: the
// budget is 1.2 times the empty project.
#include "medicion.h"

#include "base/enrutador.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "host/pantallas.h"
#include "models/proyecto.h"
#include "models/repositorio_proyectos.h"
#include "shell/apariencia.h"
#include "shell/marco.h"
#include "shell/servicios_nativos_qt.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/colecciones.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cstdio>

using namespace vellisca;

namespace {

// Builds the file list on a separate Proyecto and creates the stored project from the name alone.
// It then overwrites only the "archivos" field of the stored document, so every other field keeps
// what crearProyecto wrote. With an empty list the stored project gets an empty "archivos" array.
QString proyectoCon(const QString& nombre, const QStringList& rutas)
{
    Proyecto proyecto = Proyecto::desdeJson(nlohmann::ordered_json{{"nombre", nombre.toStdString()}});
    for (const QString& ruta : rutas)
        proyecto.archivos.push_back(ArchivoProyecto::desdeJson(agregarArchivo(ruta, Plataforma::nombreDeRuta(ruta))));
    const QString id = crearProyecto(Proyecto::desdeJson(nlohmann::ordered_json{{"nombre", nombre.toStdString()}}));
    // The stored document is read back by the id just returned; the dereference assumes obtener
    // finds it.
    nlohmann::ordered_json documento = almacen().obtener(colecciones::proyectos, id)->datos;
    documento["archivos"] = proyecto.aJson()["archivos"];
    guardarProyecto(id, documento);
    return id;
}

// Seconds from the list to the open page with the event loop idle.
double abrir(const QString& id)
{
    // Before the timer starts, the window returns to the list and drains events, deferred
    // deletions and the global thread pool. This keeps teardown and background work left by the
    // previous open out of this measurement.
    irA(QStringLiteral("proyectos"));
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThreadPool::globalInstance()->waitForDone();
    QApplication::processEvents();
    return bench::cronometrar([&] {
        irA(QStringLiteral("proyectos"), QStringLiteral("p"), id);
        QApplication::processEvents();
    });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication aplicacion(argc, argv);
    Apariencia::cargarFuentes();
    Apariencia::instancia().aplicar(NombreTema::claro, TamanoInterfaz::normal);

    QTemporaryDir carpeta;
    establecerAlmacen(std::make_shared<Almacen>(carpeta.path()));
    auto servicios = std::make_shared<ServiciosNativosQt>();
    establecerPlataforma(servicios, std::make_shared<Plataforma>(carpeta.path(), *servicios));

    // Each photo is one flat colour with hue i × 36 (0 to 324 degrees), so the PNG files stay
    // small. Each one still decodes to 4000 × 3000 × 4 = 48,000,000 bytes in RGB32.
    QStringList fotos;
    for (int i = 0; i < 10; ++i) {
        QImage foto(4000, 3000, QImage::Format_RGB32);
        foto.fill(QColor::fromHsv(i * 36, 200, 220));
        fotos.append(QDir(carpeta.path()).filePath(QStringLiteral("foto-%1.png").arg(i)));
        foto.save(fotos.last(), "PNG", 80);
    }
    const QString conFotos = proyectoCon(QStringLiteral("Con fotos"), fotos);
    const QString sinArchivos = proyectoCon(QStringLiteral("Sin archivos"), {});

    // The router starts on the list so the window's first screen is the one every measurement
    // leaves from.
    Enrutador::instancia().reiniciar(QStringLiteral("#/proyectos"));
    Marco marco(&crearPantalla);
    marco.resize(1440, 900);
    marco.show();
    QApplication::processEvents();

    std::vector<double> con, sin;
    // One untimed open of each project comes before the nine timed pairs, and its result is
    // discarded.
    abrir(conFotos);
    abrir(sinArchivos);
    // Alternating the two projects in each round lets a slow moment of the machine fall on both
    // series.
    for (int vuelta = 0; vuelta < 9; ++vuelta) {
        con.push_back(abrir(conFotos));
        sin.push_back(abrir(sinArchivos));
    }
    std::printf("Abrir un proyecto desde la lista (mediana de 9, presupuesto razón ≤ 1.20)\n");
    bench::linea("con diez fotos de 4000 × 3000", bench::mediana(con), bench::mediana(sin), "sin archivos");

    // Leaving the page and waiting for the pool lets queued work finish while the platform and
    // store are still set. Only then is the platform cleared, and after it the store.
    irA(QStringLiteral("proyectos"));
    QApplication::processEvents();
    QThreadPool::globalInstance()->waitForDone();
    establecerPlataforma(nullptr, nullptr);
    establecerAlmacen(nullptr);
    return 0;
}
