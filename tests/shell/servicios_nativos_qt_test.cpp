/*
 * Tests the Qt side of the native services in three parts. textoFiltros builds file-dialog filter
 * text. Full-screen toggling goes through Plataforma and brings a maximized window back to
 * maximized. abrirEnlaceConAviso shows link failures on an AvisoFlotante installed in a window. In
 * the link test the scripted services record every URL they are given, and their sistemaAbre flag
 * decides whether the system manages to open it.
 */
#include "files/plataforma.h"
#include "shell/aviso_flotante.h"
#include "shell/enlace_con_aviso.h"
#include "shell/servicios_nativos_qt.h"

#include "files/servicios_guionizados.h"
#include "impresion_qt.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QWidget>

using namespace vellisca;

namespace {

TEST(ServiciosNativosQt, FiltrosEnAmbasCajas)
{
    // Each extension is listed in lower and upper case and the groups are joined by ";;", so
    // {"png", "jpg"} under one label gives "*.png *.PNG *.jpg *.JPG" inside its parentheses.
    EXPECT_EQ(ServiciosNativosQt::textoFiltros({{QStringLiteral("Imágenes"), {"png", "jpg"}},
                                                {QStringLiteral("PDF"), {"pdf"}}}),
              QStringLiteral("Imágenes (*.png *.PNG *.jpg *.JPG);;PDF (*.pdf *.PDF)"));
    // An empty filter list gives a null QString rather than an empty group.
    EXPECT_EQ(ServiciosNativosQt::textoFiltros({}), QString());
}

TEST(ServiciosNativosQt, PantallaCompletaConservaMaximizada)
{
    QWidget ventana;
    // The window starts maximized so the last check can prove that leaving full screen restores
    // that state instead of a normal one.
    ventana.showMaximized();
    ServiciosNativosQt servicios(&ventana);
    QTemporaryDir datos;
    Plataforma plataforma(datos.path(), servicios);
    // alternarPantallaCompleta returns the state it leaves the window in: true when entering full
    // screen, false when leaving it.
    EXPECT_TRUE(plataforma.alternarPantallaCompleta());
    EXPECT_TRUE(ventana.isFullScreen());
    EXPECT_FALSE(plataforma.alternarPantallaCompleta());
    EXPECT_FALSE(ventana.isFullScreen());
    EXPECT_TRUE(ventana.windowState() & Qt::WindowMaximized);

    // Services built without a window report that they are not in full screen, and the setter is
    // still called on them.
    ServiciosNativosQt sinVentana;
    EXPECT_FALSE(sinVentana.pantallaCompleta());
    sinVentana.establecerPantallaCompleta(true);
}

TEST(AbrirEnlaceConAviso, UnEnlaceRechazadoSeAvisaComoError)
{
    QWidget ventana;
    ventana.resize(1200, 800);
    AvisoFlotante* aviso = AvisoFlotante::instalarEn(&ventana);
    ventana.show();
    prueba::ServiciosGuionizados servicios;
    QTemporaryDir datos;
    Plataforma plataforma(datos.path(), servicios);

    // An accepted web address reaches the services once and leaves the notice text empty.
    abrirEnlaceConAviso(plataforma, QStringLiteral("https://example.org"));
    EXPECT_EQ(servicios.urlsAbiertas.size(), 1u);
    EXPECT_EQ(aviso->texto(), QString());

    // A scheme outside http, https and mailto never reaches the services, since the count stays at
    // 1, and it is shown as an error notice.
    abrirEnlaceConAviso(plataforma, QStringLiteral("javascript:alert(1)"));
    EXPECT_EQ(servicios.urlsAbiertas.size(), 1u);
    EXPECT_EQ(aviso->texto(), QStringLiteral("No se pudo abrir el enlace: solo se abren direcciones web (http, https) o "
                                             "de correo (mailto)."));
    EXPECT_EQ(aviso->tipo(), TipoMensaje::error);

    // With sistemaAbre false the services accept the URL but fail to open it, so the message
    // reports that no program can open it.
    servicios.sistemaAbre = false;
    abrirEnlaceConAviso(plataforma, QStringLiteral("https://example.org"));
    EXPECT_EQ(aviso->texto(), QStringLiteral("No se pudo abrir el enlace: el sistema no tiene un programa para abrirlo."));
}

} // namespace
