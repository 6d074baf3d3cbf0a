/*
 * Drives the help screen inside the project window fixture. Its tabs follow and set the route, and
 * the module guide shows one clickable card per module. The tips panel cycles and filters, the pet
 * switch stays in step with the settings in both directions, and web buttons hand their address to
 * servicios, which records it.
 */
#include "esperar.h"
#include "modules/proyectos/ventana_proyectos.h"

#include "base/ajustes.h"
#include "base/registro_modulos.h"
#include "modules/ayuda/modelo/guia_ayuda.h"
#include "modules/ayuda/pantalla_ayuda.h"
#include "shell/boton_web.h"
#include "shell/panel_consejos.h"

#include <QCheckBox>
#include <QLabel>

using namespace vellisca;

namespace {

class PantallaAyudaPrueba : public VentanaProyectos {
protected:
    // Null when the current screen is not the help screen, which is why the tests assert it first.
    PantallaAyuda* ayuda() const { return qobject_cast<PantallaAyuda*>(marco->area()->pantalla()); }
};

TEST_F(PantallaAyudaPrueba, LasPestanasSiguenLaRuta)
{
    irA(QStringLiteral("ayuda"), QStringLiteral("atajos"));
    ASSERT_TRUE(ayuda());
    EXPECT_EQ(ayuda()->pestanaActual(), QStringLiteral("atajos"));
    irA(QStringLiteral("ayuda"), QStringLiteral("otra"));
    // An unknown sub-path lands on the tips tab.
    EXPECT_EQ(ayuda()->pestanaActual(), QStringLiteral("consejos"));

    // A click on a tab moves the route.
    QTest::mouseClick(boton(ayuda(), QStringLiteral("Guía de módulos")), Qt::LeftButton);
    EXPECT_EQ(Enrutador::instancia().fragmento(), QStringLiteral("#/ayuda/modulos"));
    QWidget* guia = ayuda()->pagina(QStringLiteral("modulos"));
    ASSERT_TRUE(guia);
    int tarjetas = 0;
    for (const Modulo& m : modulos()) {
        // Cards are found by an object name equal to the module id, and the help module has no
        // card of its own.
        QWidget* tarjeta = guia->findChild<QWidget*>(m.id);
        if (m.id == QLatin1String("ayuda")) {
            EXPECT_FALSE(tarjeta);
            continue;
        }
        ASSERT_TRUE(tarjeta) << m.id.toStdString();
        ++tarjetas;
        bool conTexto = false;
        for (QLabel* etiqueta : tarjeta->findChildren<QLabel*>())
            conTexto = conTexto || etiqueta->text() == textoGuia(m.id);
        EXPECT_TRUE(conTexto) << m.id.toStdString();
    }
    // 16 cards, one for each module except help.
    EXPECT_EQ(tarjetas, 16);
    QTest::mouseClick(guia->findChild<QWidget*>(QStringLiteral("calendario")), Qt::LeftButton);
    EXPECT_EQ(Enrutador::instancia().fragmento(), QStringLiteral("#/calendario"));
}

TEST_F(PantallaAyudaPrueba, ConsejosYInterruptoresDeLaMascota)
{
    irA(QStringLiteral("ayuda"));
    auto* panel = ayuda()->findChild<PanelConsejos*>();
    ASSERT_TRUE(panel);
    // There are 19 tips in all, starting at the first.
    EXPECT_EQ(panel->posicionTexto(), QStringLiteral("1 de 19"));
    panel->anterior();
    EXPECT_EQ(panel->posicionTexto(), QStringLiteral("19 de 19")) << "wraps around";
    panel->siguiente();
    EXPECT_EQ(panel->actual().id, QStringLiteral("buscador")) << "no tip names the help screen: the general ones lead";
    panel->elegirTema(QStringLiteral("calibrar"));
    // The "calibrar" topic narrows the panel to 3 tips and restarts at the first.
    EXPECT_EQ(panel->posicionTexto(), QStringLiteral("1 de 3"));

    auto* visible = ayuda()->findChild<QCheckBox*>(QStringLiteral("mascotaVisible"));
    ASSERT_TRUE(visible);
    EXPECT_TRUE(visible->isChecked());
    // The click writes the setting at once.
    visible->click();
    EXPECT_FALSE(Ajustes::instancia().mascotaVisible());
    Ajustes::instancia().cambiar({{"mascotaVisible", true}});
    EXPECT_TRUE(visible->isChecked()) << "a change made elsewhere shows here";
}

TEST_F(PantallaAyudaPrueba, UnEnlaceLlegaAlNavegadorConSuDireccion)
{
    irA(QStringLiteral("ayuda"), QStringLiteral("en-linea"));
    const auto botones = ayuda()->findChildren<BotonWeb*>();
    // Six links, the last of which is the contact address.
    ASSERT_EQ(botones.size(), 6);
    QTest::mouseClick(botones.last(), Qt::LeftButton);
    ASSERT_FALSE(servicios->urlsAbiertas.empty());
    EXPECT_EQ(servicios->urlsAbiertas.back(), QUrl(QStringLiteral("https://vellisca.example/contacto/")));
}

} // namespace
