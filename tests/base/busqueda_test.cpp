/*
 * Checks the search helpers. Normalisation drops accents and case and trims; coincide needs every
 * query word somewhere in the given fields; buscarModulos lists modules and their tools in
 * registry order; and each result type maps to an icon name.
 */
#include "impresion_qt.h"

#include "base/busqueda.h"

#include <gtest/gtest.h>

using namespace vellisca;

namespace {

bool contieneTitulo(const std::vector<ResultadoBusqueda>& resultados, const QString& titulo)
{
    return std::any_of(resultados.begin(), resultados.end(),
                       [&](const ResultadoBusqueda& r) { return r.titulo == titulo; });
}

TEST(Busqueda, NormalizaAcentosYMayusculas)
{
    EXPECT_EQ(normalizarBusqueda(QStringLiteral("  Área ÑANDÚ ")), QStringLiteral("area nandu"));
    EXPECT_TRUE(coincide(QStringLiteral("AREA"), {QStringLiteral("Áreas y perímetros")}));
    EXPECT_TRUE(coincide(QStringLiteral("lamina a3"), {QStringLiteral("Formatos de lámina A0–A4"), QStringLiteral("a3")}));
    // a5 appears in no field, so one unmatched word fails the whole query even though lamina
    // matches.
    EXPECT_FALSE(coincide(QStringLiteral("lamina a5"), {QStringLiteral("Formatos de lámina A0–A4")}));
    // A blank query has no words, so coincide accepts it, while buscarModulos returns nothing for
    // the same input below.
    EXPECT_TRUE(coincide(QStringLiteral("   "), {QStringLiteral("x")}));
    // words may fall across joined fields, not across a missing one
    EXPECT_TRUE(coincide(QStringLiteral("uno dos"), {QStringLiteral("uno"), {}, QStringLiteral("dos")}));
}

TEST(Busqueda, ModulosYHerramientasEnOrdenDelRegistro)
{
    EXPECT_TRUE(buscarModulos(QStringLiteral("   ")).empty());

    const auto areas = buscarModulos(QStringLiteral("AREA"));
    EXPECT_TRUE(contieneTitulo(areas, QStringLiteral("Áreas y perímetros")));

    const auto laminas = buscarModulos(QStringLiteral("lamina a3"));
    ASSERT_FALSE(laminas.empty());
    // The whole result is compared, so title, detail, type and route (module escala, tool laminas,
    // no id) must all match.
    const ResultadoBusqueda esperado{QStringLiteral("Formatos de lámina A0–A4"), QStringLiteral("Escala Fácil"),
                                     QStringLiteral("herramienta"),
                                     {QStringLiteral("escala"), QStringLiteral("laminas"), {}}};
    EXPECT_TRUE(std::find(laminas.begin(), laminas.end(), esperado) != laminas.end());

    // A module comes before its own tools.
    const auto escala = buscarModulos(QStringLiteral("escala"));
    ASSERT_GE(escala.size(), 2u);
    EXPECT_EQ(escala[0].tipo, QStringLiteral("módulo"));
    EXPECT_EQ(escala[0].ruta.modulo, QStringLiteral("escala"));
    EXPECT_EQ(escala[1].detalle, QStringLiteral("Escala Fácil"));
}

TEST(Busqueda, CadaTipoDeResultadoTieneSuIcono)
{
    const std::pair<const char*, const char*> casos[] = {
        {"módulo", "layout-grid"},     {"herramienta", "wrench"},    {"proyecto", "folder-kanban"},
        {"evento", "calendar-days"},   {"tarea", "list-checks"},     {"nota", "file-text"},
    };
    for (const auto& [tipo, icono] : casos)
        EXPECT_EQ(iconoTipoResultado(QString::fromUtf8(tipo)), QString::fromUtf8(icono)) << tipo;
}

} // namespace
