#include "models/predimensionado.h"
#include "render/axonometria.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vellisca;

namespace {

PrismaComposicion prisma(double x, double y, double z, double ancho, double largo, double alto, bool resta = false)
{
    PrismaComposicion p;
    p.id = QStringLiteral("p");
    p.x = x;
    p.y = y;
    p.z = z;
    p.ancho = ancho;
    p.largo = largo;
    p.alto = alto;
    if (resta)
        p.operacion = QStringLiteral("sustraccion");
    return p;
}

} // namespace

TEST(Axonometria, ProyeccionYSombreado)
{
    const PuntoProyectado p = projectPoint(AngulosVista{35, 32}, 1, 0, 0);
    EXPECT_NEAR(p.sx, 0.81915, 1e-5);
    EXPECT_NEAR(p.sy, 0.30395, 1e-5);
    EXPECT_NEAR(p.d, 0.48642, 1e-5);
    EXPECT_NEAR(projectPoint(AngulosVista{35, 32}, 0, 0, 1).sy, -0.84805, 1e-5); // up is up the screen

    // One slab box: its top is lit (216 × (0.62 + 0.38 · 0.7) = 191) and seen; its bottom is not.
    const Caja3d losa{0, 0, 2.8, 6, 5, 0.2, QStringLiteral("losa"), QColor(0xd8d8d8), 1};
    const auto caras = projectFaces({losa}, AngulosVista{35, 32});
    ASSERT_EQ(caras.size(), 3u); // top, and the two sides toward the viewer
    const double arriba = projectPoint(AngulosVista{35, 32}, 3, 2.5, 3).d;
    const auto cima = std::find_if(caras.begin(), caras.end(), [&](const Cara3d& c) {
        return std::abs(c.profundidad - arriba) < 1e-9;
    });
    ASSERT_NE(cima, caras.end());
    EXPECT_EQ(cima->color, QColor(191, 191, 191));
    EXPECT_EQ(cima->borde, QColor(119, 119, 119)); // × 0.55
    EXPECT_TRUE(std::is_sorted(caras.begin(), caras.end(),
                               [](const Cara3d& a, const Cara3d& b) { return a.profundidad < b.profundidad; }));
    // From below the bottom shows instead, and with the light behind it takes only the base shade.
    const auto desdeAbajo = projectFaces({losa}, AngulosVista{35, -30});
    EXPECT_TRUE(std::any_of(desdeAbajo.begin(), desdeAbajo.end(),
                            [](const Cara3d& c) { return c.color == QColor(134, 134, 134); })); // 216 × 0.62
    EXPECT_EQ(facesBounds({}), QRectF(0, 0, 1, 1));
}

TEST(Axonometria, ComposicionEnOrdenDeLista)
{
    const auto suma = prisma(0, 0, 0, 10, 10, 6);
    const auto resta = prisma(6, 6, 3, 4, 4, 3, true);
    EXPECT_EQ(boxVolume(compositionBoxes({suma, resta})), 552);
    EXPECT_EQ(boxVolume(compositionBoxes({resta, suma})), 600);
    EXPECT_TRUE(compositionBoxes({resta}).empty());
    // The first addition's colour stays where a later one overlaps it.
    auto roja = prisma(0, 0, 0, 2, 2, 2);
    roja.color = QStringLiteral("#ff0000");
    auto azul = prisma(1, 0, 0, 2, 2, 2);
    azul.color = QStringLiteral("#0000ff");
    const auto cajas = compositionBoxes({roja, azul});
    EXPECT_EQ(boxVolume(cajas), 12);
    for (const Caja3d& c : cajas)
        EXPECT_EQ(c.color, c.x < 2 ? QColor(Qt::red) : QColor(Qt::blue)) << c.x;
}

TEST(Axonometria, CarasInterioresSoloSeQuitanEnLaComposicion)
{
    // Two additions side by side become cells that share a face at x = 5.
    const auto cajas = compositionBoxes({prisma(0, 0, 0, 5, 5, 3), prisma(5, 0, 0, 5, 5, 3)});
    ASSERT_EQ(cajas.size(), 2u);
    const AngulosVista vista{35, 32};
    // The shared plane x = 5, as a face would be projected: its depth is the mean of its corners.
    double dComun = 0;
    for (const auto& [y, z] : {std::pair{0.0, 0.0}, {5.0, 0.0}, {5.0, 3.0}, {0.0, 3.0}})
        dComun += projectPoint(vista, 5, y, z).d / 4;
    auto enElPlano = [&](const std::vector<Cara3d>& caras) {
        return std::count_if(caras.begin(), caras.end(),
                             [&](const Cara3d& c) { return std::abs(c.profundidad - dComun) < 1e-9; });
    };
    const auto sinInteriores = projectFaces(cajas, vista, true);
    const auto todas = projectFaces(cajas, vista, false);
    EXPECT_EQ(enElPlano(sinInteriores), 0);
    EXPECT_EQ(enElPlano(todas), 1); // the west cell's east face looks our way
    EXPECT_EQ(sinInteriores.size(), 5u);
    EXPECT_EQ(todas.size(), 6u);
}

TEST(Axonometria, CajasDeLaEstructura)
{
    const EsquemaEstructural e = newScheme(QString());
    const SeccionesEsquema s = effectiveSections(e);
    auto contar = [](const std::vector<Caja3d>& cajas, const char* tipo, int nivel = -1) {
        return std::count_if(cajas.begin(), cajas.end(), [&](const Caja3d& c) {
            return c.tipo == QLatin1String(tipo) && (nivel < 0 || c.nivel == nivel);
        });
    };
    const auto cajas = structureBoxes(e, s);
    EXPECT_EQ(contar(cajas, "zapata"), 12);
    EXPECT_EQ(contar(cajas, "columna", 0), 12); // stubs below ground
    EXPECT_EQ(contar(cajas, "columna"), 48);
    EXPECT_EQ(contar(cajas, "viga"), 3 * 17);
    EXPECT_EQ(contar(cajas, "losa"), 3);
    const auto losa = std::find_if(cajas.begin(), cajas.end(), [](const Caja3d& c) { return c.tipo == QLatin1String("losa"); });
    EXPECT_DOUBLE_EQ(losa->z + losa->dz, 3);
    EXPECT_DOUBLE_EQ(losa->dz, 0.2);
    const auto zapata = std::find_if(cajas.begin(), cajas.end(), [](const Caja3d& c) { return c.tipo == QLatin1String("zapata"); });
    EXPECT_EQ((std::vector<double>{zapata->z, zapata->dx, zapata->dz}), (std::vector<double>{-1.5, 1.6, 0.6}));

    Opciones3d opciones;
    opciones.losas = false;
    opciones.hastaNivel = 2;
    opciones.explotar = 2.5;
    const auto parcial = structureBoxes(e, s, opciones);
    EXPECT_EQ(contar(parcial, "losa"), 0);
    EXPECT_EQ(contar(parcial, "columna"), 36);
    const auto columna2 = std::find_if(parcial.begin(), parcial.end(), [](const Caja3d& c) {
        return c.tipo == QLatin1String("columna") && c.nivel == 2;
    });
    EXPECT_DOUBLE_EQ(columna2->z, 3 + 2 * 2.5);
    // Structure boxes that touch keep both faces: nothing is culled outside the composition.
    const Caja3d a{0, 0, 0, 1, 1, 1, QStringLiteral("columna"), QColor(Qt::gray), 1};
    Caja3d b = a;
    b.x = 1;
    EXPECT_EQ(projectFaces({a, b}, AngulosVista{35, 32}).size(), 6u);
}
