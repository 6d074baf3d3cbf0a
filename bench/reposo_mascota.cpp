// What the mascot's animations cost while the student does nothing: the home screen (greeting mascot and the one
// in the online section, both floating) left idle for 10 s, processor time by getrusage, beside the same 10 s
// with animations switched off.
#include "base/ajustes.h"
#include "base/enrutador.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "host/pantallas.h"
#include "shell/apariencia.h"
#include "shell/marco.h"
#include "shell/servicios_nativos_qt.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cstdio>
#include <sys/resource.h>

using namespace vellisca;

namespace {

double segundosDeProcesador()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) + double(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

// The share of one core used while the event loop runs idle for `segundos`.
double reposo(Marco& marco, bool animada, int segundos)
{
    Ajustes::instancia().cambiar({{"mascotaAnimada", animada}});
    irA(QStringLiteral("calculadoras"));
    irA(QStringLiteral("inicio"));
    // Let the home's reads and first paints settle before measuring.
    QElapsedTimer espera;
    espera.start();
    while (espera.elapsed() < 1500 || QThreadPool::globalInstance()->activeThreadCount() > 0)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    marco.repaint();
    const double antes = segundosDeProcesador();
    QElapsedTimer reloj;
    reloj.start();
    // A real event loop, which sleeps between events as the program's own does.
    QEventLoop bucle;
    QTimer::singleShot(segundos * 1000, &bucle, &QEventLoop::quit);
    bucle.exec();
    return (segundosDeProcesador() - antes) / (double(reloj.elapsed()) / 1000);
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
    Enrutador::instancia().reiniciar(QStringLiteral("#/inicio"));
    {
        Marco marco(&crearPantalla);
        marco.resize(1440, 900);
        marco.show();
        const double quieta = reposo(marco, false, 10);
        const double animada = reposo(marco, true, 10);
        std::printf("Inicio en reposo 10 s (procesador, fracción de un núcleo):\n");
        std::printf("  mascota quieta (referencia): %5.2f %%\n", quieta * 100);
        std::printf("  mascota animada:             %5.2f %%\n", animada * 100);
        std::printf("  presupuesto animada ≤ 2 %%: %s\n", animada <= 0.02 ? "dentro" : "EXCEDIDO");
    }
    establecerPlataforma(nullptr, nullptr);
    establecerAlmacen(nullptr);
    return 0;
}
