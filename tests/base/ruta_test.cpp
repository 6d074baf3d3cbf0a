/*
 * Checks the address-fragment parsing and formatting helpers, the shared router's history, and the
 * module registry. leerRuta and formatearRuta are checked against each other by a round trip. The
 * router is a single shared instance, so its test calls reiniciar first and counts rutaCambiada
 * signals with a spy.
 */
#include "impresion_qt.h"

#include "base/enrutador.h"
#include "base/registro_modulos.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QSignalSpy>

using namespace vellisca;

namespace {

TEST(Ruta, LeerFragmentos)
{
    struct Caso {
        const char* fragmento;
        Ruta esperada;
    };
    // The cases show the parsing rules. A bare or empty fragment gives an empty route, and empty
    // segments are skipped. Segments are percent-decoded. A leading "#" is optional. Segments
    // after the third are dropped. One segment fills only the first field.
    const Caso casos[] = {
        {"", {}},
        {"#", {}},
        {"#/", {}},
        {"#/proyectos//p/abc", {"proyectos", "p", "abc"}},
        {"#/normativa/buscar/%C3%A1rea%20libre", {"normativa", "buscar", "área libre"}},
        {"/calendario/dia/2025-03-07/extra", {"calendario", "dia", "2025-03-07"}},
        {"#escala", {"escala", {}, {}}},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(leerRuta(QString::fromUtf8(caso.fragmento)), caso.esperada) << caso.fragmento;
}

TEST(Ruta, FormatearCodificaYSoltaElIdSinSub)
{
    // The id is left out when there is no sub-part. Non-ASCII characters, spaces and "/" are
    // percent-encoded, while -_.!~*'() stay as written.
    EXPECT_EQ(formatearRuta(QStringLiteral("calendario"), {}, QStringLiteral("x")), QStringLiteral("#/calendario"));
    EXPECT_EQ(formatearRuta(QStringLiteral("normativa"), QStringLiteral("buscar"), QStringLiteral("área 1/2")),
              QStringLiteral("#/normativa/buscar/%C3%A1rea%201%2F2"));
    EXPECT_EQ(formatearRuta(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("-_.!~*'()")),
              QStringLiteral("#/a/b/-_.!~*'()"));
    const Ruta ida{QStringLiteral("normativa"), QStringLiteral("buscar"), QStringLiteral("Área / 50% ñ")};
    EXPECT_EQ(leerRuta(formatearRuta(ida)), ida);
}

TEST(Enrutador, MismaRutaNoRecargaYHayHistorial)
{
    Enrutador& enrutador = Enrutador::instancia();
    enrutador.reiniciar();
    QSignalSpy cambios(&enrutador, &Enrutador::rutaCambiada);
    // History trace. After reiniciar it is [inicio]. Then [inicio, escala], where the repeated
    // step emits nothing. Then [inicio, escala, calendario]. Going back lands on escala. Then
    // ayuda replaces calendario. Two steps back reach inicio.
    irA(QStringLiteral("escala"), QStringLiteral("regla"));
    irA(QStringLiteral("escala"), QStringLiteral("regla"));
    EXPECT_EQ(cambios.size(), 1);
    irA(QStringLiteral("calendario"));
    EXPECT_EQ(enrutador.fragmento(), QStringLiteral("#/calendario"));
    enrutador.atras();
    EXPECT_EQ(enrutador.ruta(), (Ruta{QStringLiteral("escala"), QStringLiteral("regla"), {}}));
    EXPECT_TRUE(enrutador.puedeAdelante());
    irA(QStringLiteral("ayuda")); // a new step drops what was ahead
    EXPECT_FALSE(enrutador.puedeAdelante());
    enrutador.atras();
    enrutador.atras();
    EXPECT_EQ(enrutador.ruta().modulo, QStringLiteral("inicio"));
    EXPECT_FALSE(enrutador.puedeAtras());
}

TEST(RegistroModulos, DiecisieteModulosYVeintiseisHerramientas)
{
    const auto& registro = modulos();
    // ASSERT stops the test here, so front() and back() are never called on a registry of the
    // wrong size.
    ASSERT_EQ(registro.size(), 17u);
    EXPECT_EQ(registro.front().id, QStringLiteral("inicio"));
    EXPECT_EQ(registro.back().id, QStringLiteral("ayuda"));
    size_t herramientas = 0;
    QSet<QString> ids;
    for (const Modulo& modulo : registro) {
        herramientas += modulo.herramientas.size();
        ids.insert(modulo.id);
    }
    EXPECT_EQ(herramientas, 26u);
    EXPECT_EQ(ids.size(), 17);
    EXPECT_TRUE(buscarModulo(QStringLiteral("favoritos"))->separadorAntes);
    EXPECT_TRUE(buscarModulo(QStringLiteral("paint"))->completo);
    EXPECT_EQ(buscarModulo(QStringLiteral("nada")), nullptr);
}

} // namespace
