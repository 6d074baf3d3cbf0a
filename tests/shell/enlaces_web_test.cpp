/*
 * Tests the table of web links and the buttons built from it. The first test pins the table: the
 * order and paths of the site's pages, the order of the social networks, and each resources group
 * with its number of links. It also checks that every address is https on the placeholder domain.
 * The second test installs a scripted platform that records the URLs it is asked to open and
 * builds the web tab. It then clicks one button of each kind and checks the recorded URL. Last, it
 * checks that the link grid drops from three columns to two when the window narrows.
 */
#include "models/enlaces_vellisca.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "modules/biblioteca/pestana_web.h"
#include "shell/boton_web.h"
#include "shell/enlaces_web.h"
#include "shell/grupos_recursos.h"
#include "shell/redes_sociales.h"

#include "files/servicios_guionizados.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace vellisca;

TEST(EnlacesVellisca, LaTablaDelProgramaTieneSusEnlacesEnOrdenYSoloDireccionesWeb)
{
    const TablaEnlaces& tabla = tablaEnlaces();
    EXPECT_EQ(tabla.verificado, QStringLiteral("2026-10-24"));
    EXPECT_EQ(tabla.dominio(), QStringLiteral("vellisca.example"));

    const std::pair<const char*, const char*> web[] = {
        {"inicio", "/"},           {"recursos", "/recursos/"},   {"cursos", "/cursos/"},
        {"proyectos", "/proyectos/"}, {"servicios", "/servicios/"}, {"contacto", "/contacto/"},
        {"calendario", "/workshop/"}, {"quienes-somos", "/quienes-somos/"},
    };
    // Asserting the size first keeps the indexed loop below inside the table.
    ASSERT_EQ(tabla.web.size(), std::size(web));
    for (size_t i = 0; i < std::size(web); ++i) {
        EXPECT_EQ(tabla.web[i].id, QLatin1String(web[i].first));
        // Only the path is compared here; the scheme and host of every address are checked below.
        EXPECT_EQ(QUrl(tabla.web[i].url).path(), QLatin1String(web[i].second)) << web[i].first;
    }
    QStringList redes;
    for (const RedSocial& red : tabla.redes)
        redes.append(red.id);
    EXPECT_EQ(redes, (QStringList{"instagram", "tiktok", "facebook", "whatsapp", "youtube"}));
    QStringList grupos;
    for (const GrupoRecursos& grupo : tabla.recursos)
        grupos.append(grupo.id + QLatin1Char(':') + QString::number(grupo.enlaces.size()));
    // 1 + 4 + 2 + 1 + 2 + 1 = 11 links, the button count expected in the next test.
    EXPECT_EQ(grupos, (QStringList{"gratuitos:1", "premium:4", "cursos:2", "programaciones:1", "paneles:2",
                                   "proyectos-gratis:1"}));

    // Every address is a web address under the reserved placeholder domain until the maker supplies them.
    QStringList direcciones;
    for (const auto& e : tabla.web)
        direcciones.append(e.url);
    for (const auto& r : tabla.redes)
        direcciones.append(r.url);
    for (const auto& g : tabla.recursos)
        for (const auto& e : g.enlaces)
            direcciones.append(e.url);
    for (const QString& d : direcciones) {
        const QUrl url(d);
        EXPECT_EQ(url.scheme(), QStringLiteral("https")) << d.toStdString();
        EXPECT_EQ(url.host(), QStringLiteral("vellisca.example")) << d.toStdString();
    }
}


TEST(EnlacesVellisca, CadaBotonAbreSuDireccionEnElNavegador)
{
    QTemporaryDir carpeta;
    auto servicios = std::make_shared<prueba::ServiciosGuionizados>();
    // The scripted services stand in for the platform's, so a click records its URL in
    // urlsAbiertas instead of opening a browser.
    establecerPlataforma(servicios, std::make_shared<Plataforma>(carpeta.path(), *servicios));
    // Its destructor clears the global platform when the test ends, including when an ASSERT
    // returns early.
    struct SinPlataforma {
        ~SinPlataforma() { establecerPlataforma(nullptr, nullptr); }
    } sinPlataforma;

    QWidget ventana;
    ventana.resize(1440, 900);
    auto* pestana = new PestanaWeb(&ventana);
    pestana->resize(1100, 2000);
    ventana.show();

    auto* enlaces = pestana->findChild<EnlacesWeb*>();
    ASSERT_TRUE(enlaces);
    // The page links show six buttons, while the table holds eight pages.
    ASSERT_EQ(enlaces->botones().size(), 6);
    EXPECT_EQ(enlaces->columnasMostradas(), 3);
    // Index 2 is the third page in the table's order, cursos.
    QTest::mouseClick(enlaces->botones()[2], Qt::LeftButton);
    ASSERT_EQ(servicios->urlsAbiertas.size(), 1u);
    EXPECT_EQ(servicios->urlsAbiertas.back(), QUrl(QStringLiteral("https://vellisca.example/cursos/")));

    auto* grupos = pestana->findChild<GruposRecursos*>();
    ASSERT_TRUE(grupos);
    ASSERT_EQ(grupos->botones().size(), 11);
    // The gratuitos group comes first with one link at index 0, so index 1 is the first premium
    // link.
    EXPECT_EQ(grupos->botones()[1]->accessibleName(), QStringLiteral("Abrir Producto premium 1 en el navegador"));
    QTest::mouseClick(grupos->botones()[1], Qt::LeftButton);
    EXPECT_EQ(servicios->urlsAbiertas.back(), QUrl(QStringLiteral("https://vellisca.example/recursos/premium/1/")));

    auto* redes = pestana->findChild<RedesSociales*>();
    ASSERT_TRUE(redes);
    const auto botonesRed = redes->findChildren<QAbstractButton*>();
    ASSERT_EQ(botonesRed.size(), 5);
    // The fifth network in the table's order, youtube.
    EXPECT_EQ(botonesRed[4]->toolTip(), QStringLiteral("YouTube de Vellisca"));
    QTest::mouseClick(botonesRed[4], Qt::LeftButton);
    EXPECT_EQ(servicios->urlsAbiertas.back(), QUrl(QStringLiteral("https://vellisca.example/redes/youtube/")));

    // Two columns in a window of 1100 px or less.
    ventana.resize(1100, 800);
    // Gives the layout time to react to the resize before the columns are read.
    QTest::qWait(20);
    EXPECT_EQ(enlaces->columnasMostradas(), 2);
}
