/*
 * Tests the symbol catalogue, a fixed ordered list of entries, each with an id, category, default
 * size and a recipe that turns a width and depth into drawing primitives. The helpers count
 * primitives by kind, so the tests can check how recipes scale the number of chairs, cushions,
 * pillows and steps with size. Other tests cover chair placement, recipes that ignore depth, and
 * the text filter over the catalogue.
 */
#include "models/catalogo_simbolos.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace vellisca;

namespace {

std::vector<Primitiva> receta(const char* id, double ancho, double largo)
{
    // A missing id is recorded as a failure but an empty list is returned, so the calling test
    // keeps running instead of dereferencing null.
    const EntradaCatalogo* entrada = buscarSimbolo(QString::fromLatin1(id));
    if (!entrada)
        ADD_FAILURE() << id << " no está en el catálogo";
    return entrada ? entrada->primitivas(ancho, largo) : std::vector<Primitiva>{};
}

int contar(const std::vector<Primitiva>& lista, const std::function<bool(const Primitiva&)>& cumple)
{
    return int(std::count_if(lista.begin(), lista.end(), cumple));
}

// A placed chair is two rectangles turned into closed four-point outlines (seat and back).
int sillas(const std::vector<Primitiva>& l)
{
    // This divides by two because each chair adds exactly two closed four-point outlines. Any
    // other such outline in a recipe would skew the count.
    return contar(l, [](const Primitiva& p) { return p.t == TipoPrimitiva::lin && p.cerrada && p.pts.size() == 4; })
        / 2;
}

int lineasFinas(const std::vector<Primitiva>& l)
{
    return contar(l, [](const Primitiva& p) { return p.t == TipoPrimitiva::lin && p.trazo == TrazoPrimitiva::fino; });
}

int almohadas(const std::vector<Primitiva>& l)
{
    // Pillows are picked out by an exact r of 0.08, so changing that value in a recipe breaks this
    // count.
    return contar(l, [](const Primitiva& p) { return p.t == TipoPrimitiva::rect && p.r == 0.08; });
}

QStringList ids(const std::vector<const EntradaCatalogo*>& entradas)
{
    QStringList lista;
    for (const EntradaCatalogo* e : entradas)
        lista << e->id;
    return lista;
}

TEST(CatalogoSimbolos, CincuentaYUnaEntradasEnOrdenConCategoriasConocidas)
{
    const auto& catalogo = catalogoSimbolos();
    ASSERT_EQ(catalogo.size(), 51u);
    EXPECT_EQ(catalogo.front().id, QStringLiteral("escalera-recta"));
    // Fixed positions pin the catalogue order, which filtrarSimbolos results follow.
    EXPECT_EQ(catalogo[27].id, QStringLiteral("tina"));
    EXPECT_EQ(catalogo.back().id, QStringLiteral("corte"));
    QSet<QString> vistos;
    for (const EntradaCatalogo& e : catalogo) {
        EXPECT_FALSE(vistos.contains(e.id)) << e.id.toStdString();
        vistos.insert(e.id);
        EXPECT_NE(std::find(CATEGORIAS.begin(), CATEGORIAS.end(), e.categoria), CATEGORIAS.end())
            << e.id.toStdString();
        // Every recipe gives finite primitives at the usual size and at an odd one.
        for (const auto& [w, d] : {std::pair{e.ancho, e.largo}, std::pair{0.3, 7.0}}) {
            const auto lista = e.primitivas(w, d);
            EXPECT_FALSE(lista.empty()) << e.id.toStdString();
            for (const Primitiva& p : lista) {
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.r)) << e.id.toStdString();
                for (const QPointF& q : p.pts)
                    EXPECT_TRUE(std::isfinite(q.x()) && std::isfinite(q.y())) << e.id.toStdString();
            }
        }
    }
    EXPECT_EQ(buscarSimbolo(QStringLiteral("cama-15"))->nombre, QStringLiteral("Cama de 1½ plazas"));
    EXPECT_EQ(buscarSimbolo(QStringLiteral("sofa-l"))->largo, 2);
    // An unknown id gives null rather than throwing.
    EXPECT_EQ(buscarSimbolo(QStringLiteral("no-existe")), nullptr);
}

TEST(CatalogoSimbolos, LasRecetasCuentanSegunElTamano)
{
    struct Caso {
        const char* id;
        double ancho, largo;
        int (*contar)(const std::vector<Primitiva>&);
        int esperado;
    };
    // Steps and cushions are separated by thin lines, so n pieces show n - 1 lines and the count
    // adds one back.
    auto peldanos = [](const std::vector<Primitiva>& l) { return lineasFinas(l) + 1; };
    auto cojines = [](const std::vector<Primitiva>& l) { return lineasFinas(l) + 1; };
    // The cama-2 pair shows that a second pillow appears at a width of 1.2 m. The last stair case
    // gives 4.2 / 0.28 = 15 steps.
    const Caso casos[] = {
        {"mesa-4", 1.2, 0.8, sillas, 4},           // two on each long side, none at the ends
        {"mesa-6", 1.8, 0.9, sillas, 8},           // three a side and one at each end: the depth reaches 0.85
        {"mesa-redonda", 1.1, 1.1, sillas, 6},
        {"sofa-3", 3, 0.9, cojines, 4},            // round(2.6 / 0.6)
        {"sofa-3", 2.1, 0.9, cojines, 3},
        {"cama-2", 1.19, 1.9, almohadas, 1},
        {"cama-2", 1.2, 1.9, almohadas, 2},
        {"escalera-recta", 1, 1, peldanos, 4},     // round(1 / 0.28) = 4
        {"escalera-recta", 1, 0.7, peldanos, 2},   // 0.7 / 0.28 is 2.4999… in doubles
        {"escalera-recta", 1, 0.3, peldanos, 2},   // never fewer than two
        {"escalera-recta", 1, 4.2, peldanos, 15},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.contar(receta(c.id, c.ancho, c.largo)), c.esperado) << c.id << " " << c.ancho << " x " << c.largo;

    // mesa-4's chairs all stand along the long sides.
    for (const Primitiva& p : receta("mesa-4", 1.2, 0.8))
        for (const QPointF& q : p.pts)
            EXPECT_LE(std::abs(q.x()), 0.6 + 1e-9);
}

TEST(CatalogoSimbolos, ColocarGiraLasSillasYDejaLaMesaEncima)
{
    // mesa-6's last chair sits at the right end turned a quarter: its back (the thin 0.16 band) faces outward.
    const auto l = receta("mesa-6", 1.8, 0.9);
    // Eight chairs of two outlines each, plus the table, make 17 primitives.
    ASSERT_GE(l.size(), 17u);
    EXPECT_EQ(l.back().t, TipoPrimitiva::rect); // the table, drawn over the chairs
    EXPECT_EQ(l.back().relleno, RellenoPrimitiva::color);
    // The back of the last chair is the next-to-last primitive, just before the table.
    const Primitiva& respaldo = l[l.size() - 2];
    double xMin = 1e9;
    for (const QPointF& q : respaldo.pts)
        xMin = std::min(xMin, q.x());
    // The expected edge is 0.9 + 0.135 + 0.225 - 0.072 = 1.188, where 0.9 is half the 1.8 table
    // length.
    EXPECT_NEAR(xMin, 0.9 + 0.135 + 0.225 - 0.072, 1e-9); // the back's inner edge, 0.16 × 0.45 from the far side
}

TEST(CatalogoSimbolos, LasRecetasDeSoloAnchoIgnoranLaProfundidad)
{
    // Depth 1 and depth 3 must give exactly the same coordinates, since these recipes size
    // themselves from the width alone.
    for (const char* id : {"escalera-caracol", "mesa-redonda", "silla-oficina", "maceta", "norte", "nivel", "eje"}) {
        const auto a = receta(id, 1, 1), b = receta(id, 1, 3);
        ASSERT_EQ(a.size(), b.size()) << id;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].x, b[i].x) << id;
            EXPECT_EQ(a[i].y, b[i].y) << id;
            EXPECT_EQ(a[i].pts, b[i].pts) << id;
        }
    }
}

TEST(CatalogoSimbolos, FiltrarIgnoraTildesYPideCadaPalabra)
{
    // An empty or all-blank query returns all 51 entries.
    EXPECT_EQ(filtrarSimbolos(QString()).size(), 51u);
    EXPECT_EQ(filtrarSimbolos(QStringLiteral("   ")).size(), 51u);
    // Accents are ignored, so the query typed without ñ still finds its entry.
    EXPECT_EQ(ids(filtrarSimbolos(QStringLiteral("banera"))), QStringList{QStringLiteral("tina")});
    // Every word must match, and the results keep catalogue order.
    EXPECT_EQ(ids(filtrarSimbolos(QStringLiteral("mesa comedor"))),
              (QStringList{QStringLiteral("mesa-centro"), QStringLiteral("mesa-4"), QStringLiteral("mesa-6"),
                           QStringLiteral("mesa-redonda")}));
    // Surrounding spaces, upper case and the accent are all ignored.
    EXPECT_EQ(ids(filtrarSimbolos(QStringLiteral("  ÁRBOL "))),
              (QStringList{QStringLiteral("arbol"), QStringLiteral("arbol-chico")}));
    // A word can match an entry's category instead of its name.
    EXPECT_EQ(filtrarSimbolos(QStringLiteral("baño")).size(), 6u); // by category
    // A single unmatched word empties the whole result.
    EXPECT_TRUE(filtrarSimbolos(QStringLiteral("mesa submarino")).empty());
}

} // namespace
