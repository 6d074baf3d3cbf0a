/*
 * Checks the norm-code helpers against fixed tables. They cover normalizing a typed code, finding
 * codes inside file names, turning a code into a record id, and ordering codes. It also checks
 * that reading a stored record fills defaults while keeping unknown fields, and that only web
 * addresses count as openable links. Each table case prints its input when it fails.
 */
#include "impresion_qt.h"

#include "models/norma.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vellisca;
using json = nlohmann::ordered_json;

TEST(Norma, NormalizeCode)
{
    // Spaces, hyphens and underscores between prefix and number all become one dot, and letters
    // are upper-cased. A four-digit number is left as it is, NTP keeps a single space before its
    // number, and an empty string stays empty.
    const std::vector<std::pair<QString, QString>> casos = {
        {QStringLiteral("a 120"), QStringLiteral("A.120")},
        {QStringLiteral("A120"), QStringLiteral("A.120")},
        {QStringLiteral("em-010"), QStringLiteral("EM.010")},
        {QStringLiteral("EM_010"), QStringLiteral("EM.010")},
        {QStringLiteral("  ntp   339.034 "), QStringLiteral("NTP 339.034")},
        {QStringLiteral("A.1200"), QStringLiteral("A.1200")},
        {QStringLiteral("is . 010"), QStringLiteral("IS.010")},
        {QString(), QString()},
    };
    for (const auto& [entrada, esperado] : casos)
        EXPECT_EQ(normalizeCode(entrada), esperado) << entrada.toStdString();
}

TEST(Norma, FindCodes)
{
    // Only known prefixes with three-digit numbers count, so X.123, A.1200 and a bare year give
    // nothing. Codes that normalize to the same text are listed once, and the order of first
    // appearance is kept.
    const std::vector<std::pair<QString, QStringList>> casos = {
        {QStringLiteral("A.120 ACCESIBILIDAD (RM 075-2023).pdf"), {QStringLiteral("A.120")}},
        {QStringLiteral("Norma_a-120.pdf"), {QStringLiteral("A.120")}},
        {QStringLiteral("IS 010.pdf"), {QStringLiteral("IS.010")}},
        {QStringLiteral("manual 2023.pdf"), {}},
        {QStringLiteral("X.123"), {}},
        {QStringLiteral("A.1200"), {}},
        {QStringLiteral("EM.010 y em 010"), {QStringLiteral("EM.010")}},
        {QStringLiteral("ver GE.020, E.030 y A.010"),
         {QStringLiteral("GE.020"), QStringLiteral("E.030"), QStringLiteral("A.010")}},
    };
    for (const auto& [entrada, esperado] : casos)
        EXPECT_EQ(findCodes(entrada), esperado) << entrada.toStdString();
}

TEST(Norma, NormId)
{
    // The id is "norma-" plus the lower-cased code, with each run of other characters turned into
    // one hyphen and trimmed at both ends.
    EXPECT_EQ(normId(QStringLiteral("A.120")), QStringLiteral("norma-a-120"));
    EXPECT_EQ(normId(QStringLiteral("em_010")), QStringLiteral("norma-em-010"));
    EXPECT_EQ(normId(QStringLiteral(" NTP 339.034 ")), QStringLiteral("norma-ntp-339-034"));
    // Here the Ñ is treated like the hyphens around it, so only the x remains.
    EXPECT_EQ(normId(QStringLiteral("--Ñ x--")), QStringLiteral("norma-x"));
}

TEST(Norma, CompareNormsOrdenaPorPrefijoYNumero)
{
    // Known prefixes follow a fixed order that is not alphabetical, and codes within a prefix go
    // by number. An unknown prefix such as ZZ comes after them, and entries without the
    // prefix-and-number form come last.
    const QStringList esperado = {
        QStringLiteral("G.010"),  QStringLiteral("G.050"),  QStringLiteral("GH.010"), QStringLiteral("TH.060"),
        QStringLiteral("CE.010"), QStringLiteral("CE.040"), QStringLiteral("OS.100"), QStringLiteral("EC.010"),
        QStringLiteral("GE.040"), QStringLiteral("A.010"),  QStringLiteral("A.011"),  QStringLiteral("A.020"),
        QStringLiteral("A.120"),  QStringLiteral("E.010"),  QStringLiteral("IS.020"), QStringLiteral("EM.010"),
        QStringLiteral("EM.110"), QStringLiteral("ZZ.001"), QStringLiteral("?"), QStringLiteral("NTP 339.034")};
    QStringList mezclado = esperado;
    // Reversing and then swapping two entries gives an input that is neither sorted nor simply
    // reversed, so the comparator must really order every pair.
    std::reverse(mezclado.begin(), mezclado.end());
    std::swap(mezclado[3], mezclado[11]);
    std::stable_sort(mezclado.begin(), mezclado.end(),
                     [](const QString& a, const QString& b) { return compareNorms(a, b) < 0; });
    EXPECT_EQ(mezclado, esperado);
    // Equal codes compare as zero, which stable_sort relies on to keep their input order.
    EXPECT_EQ(compareNorms(QStringLiteral("A.120"), QStringLiteral("A.120")), 0);
}

TEST(Norma, LecturaRellenaValoresPorDefectoSinReescribir)
{
    const QString ahora = QStringLiteral("2026-12-01T10:00:00.000Z");
    // An empty record takes its id from the argument and its incorporation time from the value
    // passed in, not from the clock.
    const Norma vacia = normalizarNorma(json::object(), QStringLiteral("norma-x"), ahora);
    EXPECT_EQ(vacia.codigo, QStringLiteral("?"));
    EXPECT_EQ(vacia.titulo, QStringLiteral("(sin título)"));
    EXPECT_EQ(vacia.origen, QStringLiteral("usuario"));
    EXPECT_EQ(vacia.estado, norma::sinVerificar);
    EXPECT_EQ(vacia.incorporada, ahora);
    EXPECT_FALSE(vacia.favorita);
    EXPECT_TRUE(vacia.categorias.isEmpty());
    EXPECT_FALSE(vacia.archivo);

    // A stored record keeps unknown fields through a save; a file id that is not a hash names no document.
    const json guardado = {{"codigo", "A.120"}, {"titulo", "Accesibilidad"}, {"estado", "verificada"},
                           {"extra", 7},        {"favorita", true},
                           {"archivo", {{"id", "../../etc/passwd"}, {"paginas", 3}}}};
    const Norma n = normalizarNorma(guardado, QStringLiteral("norma-a-120"), ahora);
    EXPECT_EQ(n.estado, norma::verificada);
    EXPECT_TRUE(n.favorita);
    // The archivo id is a path rather than a content hash, so the document reference is dropped
    // while the other fields still load.
    EXPECT_FALSE(n.archivo);
    const json escrito = n.aJson();
    // aJson writes back the unrecognised "extra" key, so a later save loses no data.
    EXPECT_EQ(escrito["extra"], 7);
    EXPECT_EQ(escrito["codigo"], "A.120");
}

TEST(Norma, SoloLasDireccionesWebSonEnlacesAbribles)
{
    // Only http and https addresses with a host are openable; a scheme with nothing after it,
    // other schemes, and an empty string give no value.
    const std::vector<std::pair<QString, bool>> casos = {
        {QStringLiteral("https://www.gob.pe/norma.pdf"), true},
        {QStringLiteral("http://example.org/a.pdf"), true},
        {QStringLiteral("javascript:alert(1)"), false},
        {QStringLiteral("file:///etc/passwd"), false},
        {QStringLiteral("mailto:alguien@example.org"), false},
        {QStringLiteral("https://"), false},
        {QString(), false},
    };
    for (const auto& [direccion, abrible] : casos) {
        Norma n;
        n.enlaceOficial = direccion;
        EXPECT_EQ(n.enlaceAbrible().has_value(), abrible) << direccion.toStdString();
    }
}
