/*
 * Checks structural predimensioning for concrete, steel and timber schemes: the depth h and width
 * b of each element, the texts that explain each result, the rounding helpers and the sections a
 * scheme actually uses. Schemes are built with newScheme from span lists, level count and
 * material, then tweaked through tipoLosa, toggleColumn or setSpan. predimension returns rows in
 * the order slab, principal beam, optional secondary beam, column, and esperarTamanos compares
 * them row by row.
 */
#include "models/predimensionado.h"

#include <gtest/gtest.h>

using namespace vellisca;

namespace {

// One expected row: the element id, depth h, and width b, which is left empty for the slab.
struct Esperado {
    const char* elemento;
    double h;
    std::optional<double> b;
};

// Stops on a count mismatch before indexing. SCOPED_TRACE then labels each failure with the
// element id. h and b are compared exactly, so results must already be rounded values.
void esperarTamanos(const std::vector<ResultadoPredimensionado>& r, const std::vector<Esperado>& esperado)
{
    ASSERT_EQ(r.size(), esperado.size());
    for (size_t i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(esperado[i].elemento);
        EXPECT_EQ(r[i].elemento, QString::fromLatin1(esperado[i].elemento));
        EXPECT_EQ(r[i].h, esperado[i].h);
        EXPECT_EQ(r[i].b, esperado[i].b);
    }
}

// Takes the scheme by value, so the base scheme stays intact for the other cases.
EsquemaEstructural conLosa(EsquemaEstructural e, const char* losa)
{
    e.tipoLosa = QString::fromLatin1(losa);
    return e;
}

} // namespace

TEST(Predimensionado, LosTresSistemas)
{
    const EsquemaEstructural concreto = newScheme(QString());
    struct Caso {
        const char* nombre;
        EsquemaEstructural esquema;
        std::vector<Esperado> tamanos;
    };
    EsquemaEstructural acero5 = newScheme(QString(), {6, 6, 6}, {3.2, 3.2}, 5, 3, QStringLiteral("acero"));
    // A "maciza" slab yields three rows, with no secondary beam. The five-level steel scheme, with
    // 3.2 m secondary spans, gets a thinner secondary beam and a larger column than the
    // three-level one.
    const std::vector<Caso> casos = {
        {"concreto", concreto, {{"losa", 20, {}}, {"vigaPrincipal", 55, 30}, {"vigaSecundaria", 40, 25}, {"columna", 35, 35}}},
        {"maciza", conLosa(concreto, "maciza"), {{"losa", 13, {}}, {"vigaPrincipal", 55, 30}, {"columna", 35, 35}}},
        {"acero", newScheme(QString(), {6, 6, 6}, {5, 5}, 3, 3, QStringLiteral("acero")),
         {{"losa", 15, {}}, {"vigaPrincipal", 30, 15}, {"vigaSecundaria", 20, 10}, {"columna", 24, 24}}},
        {"acero de 5 niveles", acero5,
         {{"losa", 15, {}}, {"vigaPrincipal", 30, 15}, {"vigaSecundaria", 14, 7}, {"columna", 30, 30}}},
        {"madera", newScheme(QString(), {6, 6, 6}, {5, 5}, 3, 3, QStringLiteral("madera")),
         {{"losa", 18, {}}, {"vigaPrincipal", 40, 14}, {"vigaSecundaria", 25, 10}, {"columna", 25, 25}}},
        {"entablado", conLosa(newScheme(QString(), {6, 6, 6}, {5, 5}, 1, 3, QStringLiteral("madera")), "entablado"),
         {{"losa", 25, {}}, {"vigaPrincipal", 40, 14}, {"vigaSecundaria", 25, 10}, {"columna", 20, 20}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        esperarTamanos(predimension(c.esquema), c.tamanos);
    }

    // Removing 2-B joins two principal spans along B.
    const EsquemaEstructural sin2B = toggleColumn(concreto, concreto.ejesX[1].id, concreto.ejesY[1].id);
    // Removing the column at the second x and second y axes merges two 6 m spans into 12. Then h =
    // 12 / 11 ≈ 1.09 m, rounded up to 110 cm, and b = h / 2 = 55.
    EXPECT_EQ(maxBeamSpan(sin2B, true), 12);
    EXPECT_EQ(predimension(sin2B)[1].h, 110);
    EXPECT_EQ(predimension(sin2B)[1].b, 55);
}

TEST(Predimensionado, TextosDeLosResultados)
{
    const auto r = predimension(newScheme(QString()));
    EXPECT_EQ(r[0].titulo, QStringLiteral("Losa aligerada (una dirección)"));
    EXPECT_EQ(r[0].datos, QStringLiteral("L = 5 m"));
    EXPECT_EQ(r[1].titulo, QStringLiteral("Viga principal"));
    // For the default 6 m span: 6 / 11 ≈ 0.545 m gives h = 55, and b = 27.5 rounds up to 30,
    // matching the first test.
    EXPECT_EQ(r[1].regla, QStringLiteral("h ≈ L / 10 a L / 12 (se usa L / 11); b ≈ h / 2 (mínimo 25 cm)"));
    EXPECT_EQ(r[2].datos, QStringLiteral("L = 5 m"));
    EXPECT_EQ(r[3].titulo, QStringLiteral("Columna (interior)"));
    // The tributary area 30.0 m² is 6 × 5. The chosen 35 × 35 column gives 1225 cm², which covers
    // the 952 cm² asked for.
    EXPECT_EQ(r[3].datos, QStringLiteral("área tributaria máx. ≈ 30.0 m², 3 nivel(es) → A ≈ 952 cm²"));
    for (const auto& x : r)
        EXPECT_EQ(x.tipo, QStringLiteral("regla"));

    EsquemaEstructural maciza = newScheme(QString(), {6.25, 6}, {5}, 3);
    maciza.tipoLosa = QStringLiteral("maciza");
    // A two-way slab reports its bay size and keeps the decimals as given.
    EXPECT_EQ(predimension(maciza)[0].datos, QStringLiteral("paño 6.25 m × 5 m"));

    // With a short 2.4 m secondary span, the slab and column results are typed "valor-tipico"
    // rather than "regla".
    const auto acero = predimension(newScheme(QString(), {7.5}, {2.4}, 2, 3, QStringLiteral("acero")));
    EXPECT_EQ(acero[0].h, 10);
    EXPECT_EQ(acero[0].tipo, QStringLiteral("valor-tipico"));
    EXPECT_EQ(acero[0].datos, QStringLiteral("L = 2.4 m"));
    EXPECT_EQ(acero[1].titulo, QStringLiteral("Viga principal (perfil tipo IPE)"));
    EXPECT_EQ(acero[1].datos, QStringLiteral("L = 7.5 m"));
    EXPECT_EQ(acero[1].tipo, QStringLiteral("regla"));
    EXPECT_EQ(acero[3].datos, QStringLiteral("2 nivel(es)"));
    EXPECT_EQ(acero[3].tipo, QStringLiteral("valor-tipico"));
    EXPECT_EQ(acero[3].h, 20);

    // The lambda is invoked at once, building and adjusting the timber scheme in a single
    // expression.
    const auto entablado = predimension([] {
        EsquemaEstructural e = newScheme(QString(), {6}, {5}, 3, 3, QStringLiteral("madera"));
        e.tipoLosa = QStringLiteral("entablado");
        return e;
    }());
    EXPECT_EQ(entablado[0].titulo, QStringLiteral("Viguetas del entablado"));
    EXPECT_EQ(entablado[3].titulo, QStringLiteral("Columna (madera laminada)"));
}

TEST(Predimensionado, AyudasDeRedondeo)
{
    // upToMultiple rounds up, but with a tolerance, so a value a hair above a multiple stays on
    // that multiple.
    EXPECT_EQ(upToMultiple(27.5, 5), 30);
    EXPECT_EQ(upToMultiple(20.0000000001, 5), 20); // a hair above still counts as reaching it
    EXPECT_EQ(upToMultiple(13.34, 2), 14);
    // commercialSize takes the smallest listed size at or above the value, and the largest listed
    // size when none reaches it.
    EXPECT_EQ(commercialSize(20, {17, 20, 25}), 20);
    EXPECT_EQ(commercialSize(20.5, {17, 20, 25}), 25);
    EXPECT_EQ(commercialSize(99, {17, 20, 25}), 25);
}

TEST(Predimensionado, SeccionesEfectivas)
{
    EsquemaEstructural e = newScheme(QString());
    SeccionesEsquema s = effectiveSections(e);
    // The fields read as width, depth and a manual flag: the principal beam is 30 wide and 55
    // deep, matching b and h above.
    EXPECT_EQ(s.columna, (SeccionElemento{35, 35, false}));
    EXPECT_EQ(s.vigaPrincipal, (SeccionElemento{30, 55, false}));
    EXPECT_EQ(s.vigaSecundaria, (SeccionElemento{25, 40, false}));
    EXPECT_EQ(s.losa, (SeccionLosa{20, false}));

    // Manual sizes stay put while the rest follow the grid.
    e.secciones.columna = {50, 60, true};
    e.secciones.losa = {33, true};
    // The 12 m span drives the principal beam to 110 deep, while the two sections flagged manual
    // keep their values.
    e = setSpan(e, QStringLiteral("x"), 0, 12);
    s = effectiveSections(e);
    EXPECT_EQ(s.columna, (SeccionElemento{50, 60, true}));
    EXPECT_EQ(s.losa, (SeccionLosa{33, true}));
    EXPECT_EQ(s.vigaPrincipal.h, 110);

    // A two-way slab proposes no secondary beam: the stored one is used.
    e.tipoLosa = QStringLiteral("maciza");
    e.secciones.vigaSecundaria = {22, 44, false};
    // The stored secondary beam comes back untouched, its false flag included.
    EXPECT_EQ(effectiveSections(e).vigaSecundaria, (SeccionElemento{22, 44, false}));
}
