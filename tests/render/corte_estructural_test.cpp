/*
 * Checks the structural section cut along one grid axis of the default scheme from newScheme, with
 * member sizes from effectiveSections. Cutting along axis B runs in x and holds columns, principal
 * beams, slabs, footings and level heights. Cutting along axis 2 runs in y with secondary beams
 * only, and its drawn view carries the title and level labels. Strip footings after a column is
 * removed, and an unknown axis id, are checked too.
 */
#include "models/predimensionado.h"
#include "render/corte_estructural.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vellisca;

TEST(CorteEstructural, PorElEjeBYPorElEje2)
{
    const EsquemaEstructural e = newScheme(QString());
    const SeccionesEsquema s = effectiveSections(e);
    // ejesY[1] is axis B; the cut runs in x from 0 to 18.
    const auto b = sectionAlongAxis(e, QStringLiteral("y"), e.ejesY[1].id, s);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->eje, QStringLiteral("B"));
    EXPECT_EQ(b->corre, QStringLiteral("x"));
    EXPECT_EQ(b->desde, 0);
    EXPECT_EQ(b->hasta, 18);
    // Floor levels at 0, 3, 6 and 9 m.
    EXPECT_EQ(b->cotas, (std::vector<double>{0, 3, 6, 9}));
    // Four columns on the axis on each of three levels.
    ASSERT_EQ(b->columnas.size(), 4u * 3);
    for (const ColumnaCorte& c : b->columnas)
        EXPECT_DOUBLE_EQ(c.b, s.columna.b / 100);
    ASSERT_EQ(b->vigas.size(), 3u * 3); // one principal beam per bay and level
    for (const VigaCorte& v : b->vigas) {
        EXPECT_TRUE(v.principal);
        EXPECT_DOUBLE_EQ(v.h, 0.55);
    }
    ASSERT_EQ(b->losas.size(), 3u);
    EXPECT_EQ(b->losas[0].hasta - b->losas[0].desde, 18);
    EXPECT_DOUBLE_EQ(b->losas[2].zSup, 9);
    ASSERT_EQ(b->zapatas.size(), 4u);
    for (const ZapataCorte& z : b->zapatas) {
        // Each isolated footing is 1.6 m wide, from 1.5 m down to 0.9 m below ground, so 0.6 m
        // thick.
        EXPECT_NEAR(z.hasta - z.desde, 1.6, 1e-12);
        EXPECT_EQ(z.z0, -1.5);
        EXPECT_EQ(z.z1, -0.9);
    }
    EXPECT_EQ(b->ejes.size(), 4u);

    const auto dos = sectionAlongAxis(e, QStringLiteral("x"), e.ejesX[1].id, s);
    ASSERT_TRUE(dos);
    EXPECT_EQ(dos->corre, QStringLiteral("y"));
    ASSERT_EQ(dos->vigas.size(), 2u * 3);
    EXPECT_TRUE(std::none_of(dos->vigas.begin(), dos->vigas.end(), [](const VigaCorte& v) { return v.principal; }));
    const VistaEsquema vista = sectionView(e, s, QStringLiteral("x"), e.ejesX[1].id);
    const auto grises = std::count_if(vista.primitivas.begin(), vista.primitivas.end(),
                                      [](const PrimitivaEscena& p) { return p.estilo.relleno == QColor(0xe2, 0xe2, 0xe2); });
    EXPECT_EQ(grises, 6);
    EXPECT_TRUE(std::any_of(vista.primitivas.begin(), vista.primitivas.end(), [](const PrimitivaEscena& p) {
        return p.texto == QStringLiteral("CORTE ESTRUCTURAL POR EL EJE 2");
    }));
    EXPECT_TRUE(std::any_of(vista.primitivas.begin(), vista.primitivas.end(), [](const PrimitivaEscena& p) {
        return p.texto == QStringLiteral("Nivel 2 · NPT +6.00");
    }));

    // A removed column leaves its footing out; corridas are one block from the first to the last column.
    EsquemaEstructural corridas = toggleColumn(e, e.ejesX[0].id, e.ejesY[1].id);
    corridas.cimentacion = QStringLiteral("corridas");
    const auto c = sectionAlongAxis(corridas, QStringLiteral("y"), e.ejesY[1].id, s);
    ASSERT_EQ(c->zapatas.size(), 1u);
    // With the first column gone, the single strip runs from 5.5 to 18.5 m, starting past the
    // removed column's place.
    EXPECT_DOUBLE_EQ(c->zapatas[0].desde, 5.5);
    EXPECT_DOUBLE_EQ(c->zapatas[0].hasta, 18.5);
    // Three columns remain on each of the three levels.
    EXPECT_EQ(c->columnas.size(), 3u * 3);

    // An unknown axis id gives no section, and its view falls back to a 100 × 100 box.
    EXPECT_FALSE(sectionAlongAxis(e, QStringLiteral("y"), QStringLiteral("nadie"), s));
    EXPECT_EQ(sectionView(e, s, QStringLiteral("y"), QStringLiteral("nadie")).caja, QRectF(0, 0, 100, 100));
}
