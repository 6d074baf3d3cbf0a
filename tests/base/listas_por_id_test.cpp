/*
 * Checks helpers on vectors whose entries carry a QString id, and on plain vectors of ids.
 * quitarPorId removes every match and reports whether any was removed. reemplazarPorId overwrites
 * only an existing id. ponerPrimero inserts at the front. buscarPorId returns a pointer or
 * nullptr, and anteponerNuevos puts the unseen entries in front.
 */
#include "impresion_qt.h"

#include "base/listas_por_id.h"

#include <gtest/gtest.h>

using namespace vellisca;

namespace {

// The smallest entry the helpers accept: an id field, plus a defaulted == so that whole lists can
// be compared.
struct Entrada {
    QString id;
    int valor = 0;
    bool operator==(const Entrada&) const = default;
};

std::vector<Entrada> lista(std::initializer_list<std::pair<const char*, int>> entradas)
{
    std::vector<Entrada> resultado;
    for (const auto& [id, valor] : entradas)
        resultado.push_back({QString::fromLatin1(id), valor});
    return resultado;
}

TEST(ListasPorId, QuitarReemplazarYPonerPrimero)
{
    auto l = lista({{"a", 1}, {"b", 2}, {"a", 3}});
    EXPECT_TRUE(quitarPorId(l, QStringLiteral("a")));
    EXPECT_EQ(l, lista({{"b", 2}})) << "every entry with the id goes";
    EXPECT_FALSE(quitarPorId(l, QStringLiteral("z")));

    EXPECT_TRUE(reemplazarPorId(l, Entrada{QStringLiteral("b"), 9}));
    EXPECT_FALSE(reemplazarPorId(l, Entrada{QStringLiteral("c"), 1}));
    EXPECT_EQ(l, lista({{"b", 9}})) << "a missing id adds nothing";

    // A new id goes to the front, ahead of the existing entries.
    ponerPrimero(l, Entrada{QStringLiteral("c"), 4});
    EXPECT_EQ(l, lista({{"c", 4}, {"b", 9}}));
    ASSERT_NE(buscarPorId(l, QStringLiteral("b")), nullptr);
    EXPECT_EQ(buscarPorId(l, QStringLiteral("b"))->valor, 9);
    EXPECT_EQ(buscarPorId(l, QStringLiteral("x")), nullptr);
}

TEST(ListasPorId, AnteponerSoloLoNuevoYEnSuOrden)
{
    auto l = lista({{"a", 1}});
    // "a" already exists and the second "b" repeats one just taken, so only "b" and "c" are added,
    // which gives the count 2. They keep their incoming order ahead of the old entries.
    EXPECT_EQ(anteponerNuevos(l, lista({{"b", 2}, {"a", 5}, {"c", 3}, {"b", 6}})), 2);
    EXPECT_EQ(l, lista({{"b", 2}, {"c", 3}, {"a", 1}}));

    // A plain QString acts as its own id.
    std::vector<QString> ids{QStringLiteral("p1"), QStringLiteral("p2")};
    ponerPrimero(ids, QStringLiteral("p3"));
    EXPECT_TRUE(quitarPorId(ids, QStringLiteral("p1")));
    EXPECT_EQ(ids, (std::vector<QString>{QStringLiteral("p3"), QStringLiteral("p2")}));
}

} // namespace
