/*
 * Checks VentanaPrincipal's sizing, title, style-sheet timing and saved state, each test on a
 * temporary data folder. mostrarConEstadoGuardado reads .window-state.json from that folder.
 * Missing, corrupt or off-screen state gives the default 1440×900 window, while a saved geometry
 * or maximized flag is restored. Closing leaves the file behind for the next start, and resizing
 * never goes below 1024×680.
 */
#include "host/ventana_principal.h"

#include "impresion_qt.h"

#include "esperar.h"
#include "shell/apariencia.h"
#include "shell/barra_lateral.h"
#include "shell/barra_superior.h"
#include "shell/marco.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace vellisca;

namespace {

// Writes raw bytes to a file, failing the test if it cannot be opened; QFile closes it when it
// goes out of scope.
void escribir(const QString& ruta, const QByteArray& contenido)
{
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write(contenido);
}

TEST(VentanaPrincipal, PrimeraVezConElTamanoInicialYElMinimo)
{
    QTemporaryDir datos;
    VentanaPrincipal ventana(datos.path());
    ventana.mostrarConEstadoGuardado();
    EXPECT_EQ(ventana.size(), QSize(1440, 900));
    EXPECT_EQ(ventana.minimumSize(), QSize(1024, 680));
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Vellisca Studio"));
    EXPECT_EQ(ventana.objectName(), QStringLiteral("main"));
    // Polled rather than read once, so an icon set later in the event loop still passes.
    EXPECT_TRUE(esperarHasta([&] { return static_cast<bool>(!ventana.windowIcon().isNull()); }));
    ventana.resize(500, 300);
    // A request for 500×300 is clamped up to the minimum size.
    EXPECT_EQ(ventana.size(), QSize(1024, 680));
}

// At start the window's style sheet waits for the first frame: the sidebar and the top bar draw themselves, and
// must look exactly the same once the sheet is applied.
TEST(VentanaPrincipal, ElMarcoDelPrimerCuadroNoCambiaAlAplicarLaHoja)
{
    // Widgets that earlier tests left for deletion must go before the application sheet is taken away: Qt does not
    // survive re-polishing them after that (the program itself never removes its sheet).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // For each theme, records the full sheet, clears the application sheet, then calls retenerHoja
    // before applying themes. The window must paint its first frame with no sheet, and afterwards
    // the sheet must equal the recorded one.
    for (const NombreTema tema : {NombreTema::claro, NombreTema::oscuro}) {
        Apariencia& apariencia = Apariencia::instancia();
        apariencia.aplicar(tema, TamanoInterfaz::normal);
        const QString hoja = qApp->styleSheet();
        qApp->setStyleSheet(QString());
        apariencia.retenerHoja();
        // Switching away and back checks that the sheet finally applied is the last theme's, not
        // the intermediate one.
        apariencia.aplicar(tema == NombreTema::claro ? NombreTema::oscuro : NombreTema::claro, TamanoInterfaz::normal);
        apariencia.aplicar(tema, TamanoInterfaz::normal);

        QTemporaryDir datos;
        VentanaPrincipal ventana(datos.path());
        ventana.abrirRuta(QStringLiteral("#/calendario"));
        QImage primerCuadro;
        bool hojaEnElPrimerCuadro = true;
        // Runs at the first painted frame: it records whether a sheet was already set and grabs
        // the window as it looked then.
        QObject::connect(&ventana, &VentanaPrincipal::primerCuadroPintado, &ventana, [&] {
            hojaEnElPrimerCuadro = !qApp->styleSheet().isEmpty();
            primerCuadro = ventana.grab().toImage();
        });
        ventana.mostrarConEstadoGuardado();
        // Waits until the first frame was grabbed and the held sheet has been applied.
        ASSERT_TRUE(esperarHasta([&] { return !primerCuadro.isNull() && !qApp->styleSheet().isEmpty(); }));
        EXPECT_FALSE(hojaEnElPrimerCuadro);
        EXPECT_EQ(qApp->styleSheet(), hoja);
        QTest::qWait(20);
        const QImage conHoja = ventana.grab().toImage();

        auto* marco = qobject_cast<Marco*>(ventana.centralWidget());
        ASSERT_NE(marco, nullptr);
        const QRect lateral(marco->lateral()->mapTo(&ventana, QPoint()), marco->lateral()->size());
        const QRect barra(marco->barra()->mapTo(&ventana, QPoint()), marco->barra()->size());
        // Only the sidebar and top-bar rectangles are compared pixel for pixel; the content area
        // may differ.
        for (const QRect& zona : {lateral, barra})
            EXPECT_EQ(primerCuadro.copy(zona), conHoja.copy(zona)) << (tema == NombreTema::claro ? "claro" : "oscuro");
    }
    // Leaves the light, normal-size appearance in place for later tests.
    Apariencia::instancia().aplicar(NombreTema::claro, TamanoInterfaz::normal);
}

TEST(VentanaPrincipal, ElEstadoSobreviveAlReinicio)
{
    QTemporaryDir datos;
    const QRect colocada(60, 40, 1280, 760);
    {
        VentanaPrincipal ventana(datos.path());
        ventana.mostrarConEstadoGuardado();
        // Moves the window away from the default after showing, and the 20 ms wait lets the change
        // be processed before the window is closed.
        ventana.setGeometry(colocada);
        QTest::qWait(20);
        ventana.close();
    }
    EXPECT_TRUE(QFile::exists(datos.filePath(QStringLiteral(".window-state.json"))));
    VentanaPrincipal otra(datos.path());
    otra.mostrarConEstadoGuardado();
    EXPECT_EQ(otra.geometry(), colocada);
    EXPECT_FALSE(otra.isMaximized());
}

TEST(VentanaPrincipal, MaximizadaVuelveMaximizada)
{
    QTemporaryDir datos;
    escribir(datos.filePath(QStringLiteral(".window-state.json")),
             R"({"x": 10, "y": 10, "ancho": 1100, "alto": 700, "maximizada": true, "pantallaCompleta": false})");
    VentanaPrincipal ventana(datos.path());
    ventana.mostrarConEstadoGuardado();
    EXPECT_TRUE(ventana.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(ventana.estadoActual().geometria.size(), QSize(1100, 700));
}

TEST(VentanaPrincipal, EstadoCorruptoOFueraDePantallaDaLaVentanaPredeterminada)
{
    // A non-JSON text, a position far off any screen and 2000 zero bytes must each fall back to
    // the default, non-maximized window.
    const QByteArray casos[] = {
        "esto no es json {",
        R"({"x": 99999, "y": 99999, "ancho": 1200, "alto": 800})",
        QByteArray(2000, '\0'),
    };
    for (const QByteArray& contenido : casos) {
        QTemporaryDir datos;
        escribir(datos.filePath(QStringLiteral(".window-state.json")), contenido);
        VentanaPrincipal ventana(datos.path());
        ventana.mostrarConEstadoGuardado();
        EXPECT_EQ(ventana.size(), QSize(1440, 900)) << contenido.left(40).toStdString();
        EXPECT_FALSE(ventana.isMaximized());
    }
}

} // namespace
