// Runs the real executable as a user would, from the command line.
#include "impresion_qt.h"

#include "store/almacen.h"
#include "store/colecciones.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <functional>

namespace {

// Exit code and both output streams of one run, decoded as UTF-8.
struct Salida {
    int estado;
    QString estandar;
    QString errores;
};

// Starts the built executable, whose path comes from VELLISCA_EJECUTABLE at compile time, on the
// offscreen Qt platform so it needs no display, and waits up to 60 s for it to finish.
Salida ejecutar(const QStringList& argumentos)
{
    QProcess proceso;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    proceso.setProcessEnvironment(entorno);
    proceso.start(QStringLiteral(VELLISCA_EJECUTABLE), argumentos);
    proceso.waitForFinished(60000);
    return {proceso.exitCode(), QString::fromUtf8(proceso.readAllStandardOutput()),
            QString::fromUtf8(proceso.readAllStandardError())};
}

// Distinct colours in a coarse sample of the picture: a blank one has one.
int coloresDistintos(const QImage& imagen)
{
    QSet<QRgb> colores;
    // Samples every 7th pixel in both directions: a 1280x800 picture gives 183 × 115 samples,
    // enough to tell a blank capture from a drawn one.
    for (int y = 0; y < imagen.height(); y += 7)
        for (int x = 0; x < imagen.width(); x += 7)
            colores.insert(imagen.pixel(x, y));
    return colores.size();
}

TEST(Programa, VersionYErroresDeLinea)
{
    const Salida version = ejecutar({QStringLiteral("--version")});
    EXPECT_EQ(version.estado, 0);
    EXPECT_EQ(version.estandar, QStringLiteral("Vellisca Studio 0.4.1\n"));

    const Salida desconocida = ejecutar({QStringLiteral("--volar")});
    // Exit code 2 marks a command-line error, and the standard error stream carries both the
    // message and the usage text.
    EXPECT_EQ(desconocida.estado, 2);
    EXPECT_TRUE(desconocida.errores.contains(QStringLiteral("Opción desconocida: --volar")));
    EXPECT_TRUE(desconocida.errores.contains(QStringLiteral("Uso:")));

    EXPECT_EQ(ejecutar({QStringLiteral("--captura"), QStringLiteral("#/"), QStringLiteral("x.png"),
                        QStringLiteral("--tema"), QStringLiteral("rosa")})
                  .estado,
              2);
}

TEST(Programa, CarpetaDeDatosInservible)
{
    QTemporaryDir raiz;
    QFile archivo(raiz.filePath(QStringLiteral("ocupado")));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    // An existing regular file is passed as the data folder, so it cannot serve as a folder. The
    // run must end with code 1 and write no capture.
    const Salida salida = ejecutar({QStringLiteral("--datos"), archivo.fileName(), QStringLiteral("--captura"),
                                    QStringLiteral("#/"), raiz.filePath(QStringLiteral("x.png"))});
    EXPECT_EQ(salida.estado, 1);
    EXPECT_TRUE(salida.errores.contains(QStringLiteral("No se pudo usar la carpeta de datos")));
    EXPECT_FALSE(QFile::exists(raiz.filePath(QStringLiteral("x.png"))));
}

TEST(Programa, CapturaEnAmbosTemas)
{
    QTemporaryDir raiz;
    QRgb fondos[2] = {};
    int i = 0;
    // Captures the home route once per theme at 1280x800; both runs use the same datos subfolder.
    for (const char* tema : {"claro", "oscuro"}) {
        const QString archivo = raiz.filePath(QStringLiteral("captura-%1.png").arg(QLatin1String(tema)));
        const Salida salida = ejecutar({QStringLiteral("--datos"), raiz.filePath(QStringLiteral("datos")),
                                        QStringLiteral("--captura"), QStringLiteral("#/"), archivo,
                                        QStringLiteral("--tamano"), QStringLiteral("1280x800"),
                                        QStringLiteral("--tema"), QLatin1String(tema)});
        ASSERT_EQ(salida.estado, 0) << salida.errores.toStdString();
        const QImage imagen(archivo);
        ASSERT_FALSE(imagen.isNull()) << tema;
        EXPECT_EQ(imagen.size(), QSize(1280, 800));
        EXPECT_GT(coloresDistintos(imagen), 4) << tema;
        // The pixel at (5, 5) is the colour sample compared between the two themes.
        fondos[i++] = imagen.pixel(5, 5);
    }
    EXPECT_NE(fondos[0], fondos[1]); // the dark theme really is another picture
}

// A window started on a data folder, run as a user would start it.
class VentanaEnMarcha {
public:
    // Starts the program without waiting for it to end; the route is appended as an extra argument
    // only when non-empty.
    explicit VentanaEnMarcha(const QString& carpeta, const QString& ruta = {})
    {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        proceso_.setProcessEnvironment(entorno);
        QStringList argumentos{QStringLiteral("--datos"), carpeta};
        if (!ruta.isEmpty())
            argumentos.append(ruta);
        proceso_.start(QStringLiteral(VELLISCA_EJECUTABLE), argumentos);
        proceso_.waitForStarted();
    }
    // kill ends the process without a normal close, as a crash would, so whatever lock it holds
    // stays on disk.
    ~VentanaEnMarcha()
    {
        proceso_.kill();
        proceso_.waitForFinished(5000);
    }
    QProcess& proceso() { return proceso_; }

private:
    QProcess proceso_;
};

// Polls the condition every 50 ms until it holds or the limit (20 s by default) is passed. It
// sleeps without running an event loop, which suffices because the watched work happens in other
// processes or on disk.
bool esperar(const std::function<bool()>& condicion, int milisegundos = 20000)
{
    QElapsedTimer reloj;
    reloj.start();
    while (!condicion()) {
        if (reloj.elapsed() > milisegundos)
            return false;
        QThread::msleep(50);
    }
    return true;
}

TEST(Programa, UnaSolaVentanaPorCarpetaDeDatos)
{
    QTemporaryDir raiz;
    const QString carpeta = raiz.filePath(QStringLiteral("datos"));
    // The program creates this lock file when it takes the folder; its existence is the test's
    // sign that the first window is up.
    const QString cerrojo = QDir(carpeta).filePath(QStringLiteral(".vellisca.lock"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    // Seeds a project with id casa so the route #/proyectos/p/casa points at an existing record.
    vellisca::abrirAlmacen(carpeta)->guardar(vellisca::colecciones::proyectos, QStringLiteral("casa"), {{"nombre", "Casa"}});
    {
        VentanaEnMarcha primera(carpeta);
        ASSERT_TRUE(esperar([&] { return QFile::exists(cerrojo); })) << "the first window never took the folder";

        // A second start hands its route to the first window and leaves.
        const Salida segunda = ejecutar({QStringLiteral("--datos"), carpeta, QStringLiteral("#/proyectos/p/casa")});
        EXPECT_EQ(segunda.estado, 0) << segunda.errores.toStdString();
        // waitForFinished(0) returns false while the process is still running, which shows the
        // second start did not end the first window.
        EXPECT_FALSE(primera.proceso().waitForFinished(0)) << "the first window must go on";
        EXPECT_EQ(primera.proceso().state(), QProcess::Running);
        // The first window opened that project page: its visit is among the recent items.
        EXPECT_TRUE(esperar([&] {
            const auto recientes = vellisca::abrirAlmacen(carpeta)->listar(vellisca::colecciones::recientes);
            return std::any_of(recientes.begin(), recientes.end(),
                               [](const auto& registro) { return registro.id.endsWith(QStringLiteral("casa")); });
        })) << "the first window did not go to the route";
    } // the first window is killed, as a crash would: its lock is left behind

    ASSERT_TRUE(QFile::exists(cerrojo));
    VentanaEnMarcha tercera(carpeta);
    // Had the stale lock been honoured, the third start would behave like the second and exit;
    // still running after three seconds means it took the folder over.
    EXPECT_FALSE(tercera.proceso().waitForFinished(3000)) << "a lock left by a dead program must be taken over";
}

} // namespace
