/*
 * Runs the program in order: command line, Qt application, data folder, single-instance check,
 * shared services, then the main window. The window is either captured to a PNG before returning,
 * or shown until the event loop ends. The exit status is 2 for a bad command line. It is 1 when
 * the folder is unusable, when the folder is held by a window that does not answer, or when a
 * capture fails. Otherwise it is 0 or the loop's status.
 */
#include "host/aplicacion.h"

#include "base/ajustes.h"
#include "base/enrutador.h"
#include "base/error.h"
#include "base/identidad.h"
#include "host/captura.h"
#include "host/idioma.h"
#include "host/instancia_unica.h"
#include "host/carpeta_datos.h"
#include "host/linea_comandos.h"
#include "host/servicios.h"
#include "host/ventana_principal.h"
#include "models/registro_estudio_almacen.h"
#include "models/temporizador_estudio.h"
#include "shell/apariencia.h"
#include "shell/aviso_flotante.h"
#include "shell/cache_imagenes.h"
#include "shell/reproductor_aviso.h"
#include "store/almacen_actual.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTextStream>

#include <cstdio>

namespace vellisca {

namespace {

// Flushes at once, so the text is out even when the process returns right after.
void escribir(FILE* destino, const QString& texto)
{
    const QByteArray bytes = texto.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), destino);
    std::fflush(destino);
}

// Skips argv[0], the program name, and decodes each argument in the local 8-bit encoding.
QStringList argumentosDe(int argc, char** argv)
{
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos.append(QString::fromLocal8Bit(argv[i]));
    return argumentos;
}

} // namespace

int ejecutar(int argc, char** argv)
{
    const LecturaLineaComandos lectura = leerLineaComandos(argumentosDe(argc, argv));
    // Errors, help and version are answered before any QApplication exists, so they need no
    // display.
    if (!lectura.opciones) {
        escribir(stderr, QStringLiteral("vellisca-studio: %1\n\n%2").arg(lectura.error, textoUso()));
        return 2;
    }
    const OpcionesPrograma& opciones = *lectura.opciones;
    if (opciones.ayuda) {
        escribir(stdout, textoUso());
        return 0;
    }
    if (opciones.version) {
        escribir(stdout, QStringLiteral("%1 %2\n").arg(identidad::nombreProducto, identidad::version));
        return 0;
    }
    // A capture draws off screen unless the caller has already chosen a platform plugin.
    if (opciones.captura && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Qt sees only the program name: every argument is ours and already read.
    int argcQt = 1;
    // argcQt lives until this function returns, so it outlives the application, which keeps a
    // reference to it.
    QApplication aplicacion(argcQt, argv);
    QApplication::setApplicationName(identidad::nombreProducto);
    QApplication::setApplicationVersion(identidad::version);
    QApplication::setDesktopFileName(identidad::identificador);
    fijarIdiomaEspanol();

    QString carpeta;
    try {
        // A folder given on the command line takes precedence over the platform default.
        carpeta = prepararCarpetaDatos(opciones.carpetaDatos.value_or(carpetaDatosPredeterminada()));
    } catch (const Error& error) {
        escribir(stderr, QStringLiteral("vellisca-studio: %1\n").arg(error.mensaje()));
        return 1;
    }

    // Qt's own dialogs remember their state in a settings file: keep it in the data folder, not in ~/.config.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QDir(carpeta).filePath(QStringLiteral(".qt")));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QDir(carpeta).filePath(QStringLiteral(".qt")));

    // A capture only reads; a window takes the folder, or hands its route to the window that has it.
    InstanciaUnica instancia(carpeta);
    // When another window holds the folder, the route is handed to it and this process ends with
    // 0.
    if (!opciones.captura && !instancia.tomar()) {
        if (instancia.entregarRuta(opciones.ruta))
            return 0;
        escribir(stderr, QStringLiteral("vellisca-studio: la carpeta de datos %1 está en uso por otra ventana de "
                                        "Vellisca Studio que no responde.\n")
                             .arg(QDir::toNativeSeparators(carpeta)));
        return 1;
    }

    prepararServicios(carpeta);
    // The start-up image cache is opened only for real windows; a capture returns before exec, so
    // it never reaches the save at the end.
    if (!opciones.captura)
        CacheImagenes::instancia().abrir(QDir(carpeta).filePath(QStringLiteral(".imagenes-inicio")));
    Apariencia::cargarFuentes();
    Apariencia::instancia().retenerHoja();
    Apariencia::seguirAjustes(opciones.tema);
    // The study timer outlives every screen; its end tones stay silent where there is no audio output.
    TemporizadorEstudio::instancia().setSonido([] { ReproductorAviso::reproducir(); });
    TemporizadorEstudio::instancia().setRegistro(std::make_shared<RegistroEstudioAlmacen>(almacen()));

    VentanaPrincipal ventana(carpeta);
    conectarPlataforma(carpeta, &ventana);
    ventana.abrirRuta(opciones.ruta);
    if (opciones.captura) {
        try {
            // A capture draws and returns without ever entering the event loop.
            capturarVentana(ventana, opciones.tamanoCaptura, opciones.archivoCaptura);
        } catch (const Error& error) {
            escribir(stderr, QStringLiteral("vellisca-studio: %1\n").arg(error.mensaje()));
            return 1;
        }
        return 0;
    }

    QObject::connect(&ventana, &VentanaPrincipal::primerCuadroPintado, &aplicacion,
                     [] { CacheImagenes::instancia().cerrarRegistro(); });
    // Used by the start-up benchmark: report the first painted frame and leave.
    if (qEnvironmentVariableIsSet("VELLISCA_SALIR_TRAS_PRIMER_CUADRO"))
        QObject::connect(&ventana, &VentanaPrincipal::primerCuadroPintado, &aplicacion, [] {
            escribir(stdout, QStringLiteral("primer-cuadro\n"));
            QCoreApplication::exit(0);
        });

    // A route sent by a second launch is followed only when it is not empty; the window is brought
    // to the front either way.
    QObject::connect(&instancia, &InstanciaUnica::rutaRecibida, &ventana, [&ventana](const QString& ruta) {
        if (!ruta.isEmpty())
            Enrutador::instancia().irAFragmento(ruta);
        ventana.traerAlFrente();
    });

    ventana.mostrarConEstadoGuardado();
    const int salida = aplicacion.exec();
    // Runs only once exec has returned normally.
    CacheImagenes::instancia().guardar();
    return salida;
}

} // namespace vellisca
