// Every module and every tool of the registry opens without the error guard and draws something.
#include "impresion_qt.h"

#include "almacen_temporal.h"
#include "base/enrutador.h"
#include "base/registro_modulos.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "files/servicios_guionizados.h"
#include "host/pantallas.h"
#include "shell/area_contenido.h"
#include "shell/aviso_flotante.h"
#include "shell/marco.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSet>
#include <QTest>

using namespace vellisca;

namespace {

// Counts distinct colours on a 5-pixel grid inside the zone; the loops stop before bottom() and
// right(), so the last row and column are not sampled.
int coloresDistintos(const QImage& imagen, const QRect& zona)
{
    QSet<QRgb> colores;
    for (int y = zona.top(); y < zona.bottom(); y += 5)
        for (int x = zona.left(); x < zona.right(); x += 5)
            colores.insert(imagen.pixel(x, y));
    return colores.size();
}

TEST(RecorridoDeRutas, CadaModuloYHerramientaAbreSinErrores)
{
    AlmacenTemporal almacen;
    auto guion = std::make_shared<prueba::ServiciosGuionizados>();
    // Installs a platform built on the temporary store's folder and the scripted services; the
    // null pair at the end removes it so later tests don't inherit it.
    establecerPlataforma(guion, std::make_shared<Plataforma>(almacen.carpeta(), *guion));
    // Resets the shared router so a route left by an earlier test doesn't decide the first screen.
    Enrutador::instancia().reiniciar();
    Marco marco(&crearPantalla);
    AvisoFlotante::instalarEn(&marco);
    marco.resize(1440, 900);
    marco.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&marco));

    std::vector<Ruta> rutas;
    for (const Modulo& modulo : modulos()) {
        rutas.push_back({modulo.id, {}, {}});
        for (const Herramienta& herramienta : modulo.herramientas)
            rutas.push_back({modulo.id, herramienta.sub, {}});
    }
    // One route per module plus one per tool: 17 modules and 26 tools. Adding either to the
    // registry means updating this count.
    ASSERT_EQ(rutas.size(), 17u + 26u);
    for (const Ruta& ruta : rutas) {
        irA(ruta.modulo, ruta.sub);
        // The short wait lets queued events run before the current module, the error and the
        // picture are read.
        QTest::qWait(5);
        const QString fragmento = formatearRuta(ruta);
        EXPECT_EQ(marco.area()->moduloActual(), ruta.modulo) << fragmento.toStdString();
        EXPECT_TRUE(marco.area()->error().isEmpty()) << fragmento.toStdString() << ": " << marco.area()->error().toStdString();
        const QImage imagen = marco.area()->grab().toImage();
        // More than three sampled colours means the screen drew content rather than a blank area.
        EXPECT_GT(coloresDistintos(imagen, imagen.rect()), 3) << fragmento.toStdString();
    }
    establecerPlataforma(nullptr, nullptr);
}

} // namespace
