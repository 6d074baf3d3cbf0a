/*
 * Tests the resource model. It covers the category suggested from a file name, extension
 * extraction, tag parsing, human-readable sizes and safe file names. It also checks
 * normalizarRecurso repairing stored records or discarding them, and aplicarA writing edits over a
 * stored document. The hecho helper builds ready Recurso values so filtering, ordering and
 * per-category counts can be checked without JSON.
 */
#include "impresion_qt.h"

#include "models/recurso.h"

#include <gtest/gtest.h>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

// 64 lowercase characters pass as a content identifier in these cases. 64 uppercase or 63
// characters are rejected further down.
const std::string hash(64, 'a');

struct Caso {
    const char* entrada;
    const char* esperado;
};

TEST(Recurso, CategoriaSugerida)
{
    // Case and accents in the name are ignored (Sofá, Sección, rótulo). Both the name and the
    // extension weigh in: "silla" gives Mobiliario as .SKP or .DWG but Modelos 3D as .obj. An
    // unknown extension or none gives "Otros".
    const Caso casos[] = {
        {"silla-oficina.DWG", "Mobiliario"},
        {"Silla.SKP", "Mobiliario"},
        {"Sofá cama.dxf", "Mobiliario"},
        {"detalle-escalera.pdf", "Detalles constructivos"},
        {"corte-tipo.dxf", "Detalles constructivos"},
        {"Sección muro.dwg", "Detalles constructivos"},
        {"lamina-final.pdf", "Plantillas y láminas"},
        {"rótulo.dwg", "Plantillas y láminas"},
        {"foto.jpg", "Texturas y materiales"},
        {"casa.skp", "Modelos 3D"},
        {"silla.obj", "Modelos 3D"},
        {"bloque.dwg", "Bloques CAD"},
        {"norma.PDF", "Documentos y guías"},
        {"notas.rtf", "Otros"},
        {"sin-extension", "Otros"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(categoriaSugerida(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;
}

TEST(Recurso, ExtensionDe)
{
    // Only the part after the last dot counts, lowercased, and digits are allowed, as in "3dm". It
    // comes back empty for a trailing dot, more than six characters (abcdefg) or a
    // non-alphanumeric character (b-c).
    const Caso casos[] = {
        {"a.tar.gz", "gz"}, {"sin-punto", ""}, {"x.abcdefg", ""}, {"A.DWG", "dwg"},
        {"plano.3dm", "3dm"}, {"fin.", ""}, {"a.b-c", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(extensionDe(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;
}

TEST(Recurso, LeerEtiquetas)
{
    // Tags split on ";" and ",", are trimmed and lowercased, and skip empties. Repeats are dropped
    // after lowercasing, so Baño and baño give one tag.
    EXPECT_EQ(leerEtiquetas(QStringLiteral("Baño; planta, baño ,, 1:50")),
              (QStringList{QStringLiteral("baño"), QStringLiteral("planta"), QStringLiteral("1:50")}));
    EXPECT_TRUE(leerEtiquetas(QStringLiteral(" ;, ")).isEmpty());
    QStringList muchas;
    for (int i = 0; i < 25; ++i)
        muchas.append(QStringLiteral("e%1").arg(i));
    const QStringList leidas = leerEtiquetas(muchas.join(QLatin1Char(',')));
    // Only the first 20 of 25 tags are kept.
    EXPECT_EQ(leidas, muchas.mid(0, 20));
}

TEST(Recurso, TamanoLegible)
{
    // Under 1024 bytes, sizes print as whole bytes. KB and MB show at most one decimal, so 1048575
    // / 1024 = 1023.999 rounds to "1024 KB" rather than "1 MB". GB always shows two decimals.
    const std::pair<qint64, const char*> casos[] = {
        {0, "0 B"},           {1023, "1023 B"},      {1024, "1 KB"},          {2048, "2 KB"},
        {1536, "1.5 KB"},     {1048575, "1024 KB"},  {1572864, "1.5 MB"},     {1048576, "1 MB"},
        {1073741824, "1.00 GB"}, {1610612736, "1.50 GB"},
    };
    for (const auto& [n, esperado] : casos)
        EXPECT_EQ(tamanoLegible(n), QString::fromLatin1(esperado)) << n;
}

TEST(Recurso, NombreSeguro)
{
    // Separators, control characters and reserved characters become "-", and a run of them
    // collapses to one, as in a<>|*?"b → a-b. Windows device names such as CON, LPT1, COM0 and
    // NUL, in any case and with or without an extension, get a "_" prefix, while "console" does
    // not. A name that ends up empty becomes "recurso".
    const Caso casos[] = {
        {"a/b:c.dwg", "a-b-c.dwg"},
        {"CON.dwg", "_CON.dwg"},
        {"...", "recurso"},
        {"", "recurso"},
        {"lpt1.txt", "_lpt1.txt"},
        {"com0", "_com0"},
        {"console.dwg", "console.dwg"},
        {"nul", "_nul"},
        {"a\tb\x01.pdf", "a-b-.pdf"},
        {"a<>|*?\"b", "a-b"},
        {".oculto", "oculto"},
        {"  .. x  ", ".. x"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(nombreSeguro(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;
    // 204 characters are cut to 150, and the extension goes with the cut.
    const QString largo = nombreSeguro(QString(200, QLatin1Char('x')) + QStringLiteral(".dwg"));
    EXPECT_EQ(largo, QString(150, QLatin1Char('x')));
}

TEST(Recurso, NormalizarReparaYDescarta)
{
    const Json completo = {{"nombre", "Silla"},
                           {"categoria", "Mobiliario"},
                           {"etiquetas", {"silla", 3, "oficina"}},
                           {"descripcion", "Giratoria"},
                           {"favorito", true},
                           {"archivo", {{"id", hash}, {"nombre", "silla.dwg"}, {"tamano", 2048}, {"extension", "dwg"}}},
                           {"agregado", "2025-03-07T10:00:00.000Z"}};
    // The id comes from the second argument, not from the document.
    const auto r = normalizarRecurso(completo, QStringLiteral("rec-1"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->id, QStringLiteral("rec-1"));
    EXPECT_EQ(r->etiquetas, (QStringList{QStringLiteral("silla"), QStringLiteral("oficina")}));
    EXPECT_TRUE(r->favorito);
    EXPECT_EQ(r->archivo.tamano, 2048);
    // Written back, only the malformed tag is gone.
    Json esperado = completo;
    esperado["etiquetas"] = {"silla", "oficina"};
    // The only difference after writing back is the numeric tag 3, which was dropped.
    EXPECT_EQ(r->aJson(), esperado);

    // Defaults for a bare record.
    const auto minimo = normalizarRecurso(Json{{"categoria", "Planos"}, {"archivo", {{"id", hash}, {"nombre", "x.DWG"}}}});
    ASSERT_TRUE(minimo);
    EXPECT_EQ(minimo->categoria, QStringLiteral("Otros"));
    EXPECT_EQ(minimo->nombre, QStringLiteral("x.DWG"));
    EXPECT_EQ(minimo->archivo.extension, QStringLiteral("dwg"));
    EXPECT_EQ(minimo->archivo.tamano, 0);
    EXPECT_EQ(minimo->agregado, QStringLiteral("1970-01-01T00:00:00.000Z"));
    EXPECT_FALSE(minimo->favorito);
    EXPECT_FALSE(minimo->aJson().contains("favorito"));
    EXPECT_FALSE(minimo->aJson().contains("descripcion"));
    // With no name in the record or the file, the name becomes "Recurso".
    EXPECT_EQ(normalizarRecurso(Json{{"archivo", {{"id", hash}}}})->nombre, QStringLiteral("Recurso"));

    // A stored extension that could not be one is derived from the file name again.
    for (const char* mala : {"../x", "", "abcdefg", "d w g"}) {
        const auto leido = normalizarRecurso(
            Json{{"archivo", {{"id", hash}, {"nombre", "a.PDF"}, {"extension", mala}}}});
        ASSERT_TRUE(leido);
        EXPECT_EQ(leido->archivo.extension, QStringLiteral("pdf")) << mala;
    }

    // Only a real content identifier is trusted.
    const Json descartados[] = {
        Json{{"nombre", "sin archivo"}},
        Json{{"archivo", {{"nombre", "x.dwg"}}}},
        Json{{"archivo", {{"id", "../../x"}}}},
        Json{{"archivo", {{"id", std::string(64, 'A')}}}},
        Json{{"archivo", {{"id", std::string(63, 'a')}}}},
        Json{{"archivo", {{"id", 5}}}},
        Json{{"archivo", "x"}},
        Json::array(),
    };
    for (const Json& d : descartados)
        EXPECT_FALSE(normalizarRecurso(d)) << d.dump();
}

TEST(Recurso, GuardarEncimaConservaCamposAjenos)
{
    // aplicarA writes edits over the stored document. The unknown extra and archivo.origen keys
    // survive, and nombre stays the first key.
    const Json guardado = {{"nombre", "Vieja"}, {"extra", 1},
                           {"archivo", {{"id", hash}, {"nombre", "a.pdf"}, {"origen", "x"}}}};
    Recurso r = *normalizarRecurso(guardado);
    r.nombre = QStringLiteral("Nueva");
    const Json escrito = r.aplicarA(guardado);
    EXPECT_EQ(escrito["nombre"], "Nueva");
    EXPECT_EQ(escrito["extra"], 1);
    EXPECT_EQ(escrito["archivo"]["origen"], "x");
    EXPECT_EQ(escrito.begin().key(), "nombre");
}

// The id is the name itself, the file name is name plus extension, and the size is 10.
Recurso hecho(const char* nombre, const char* categoria, bool favorito = false, const char* ext = "dwg",
              QStringList etiquetas = {})
{
    Recurso r;
    r.id = QString::fromUtf8(nombre);
    r.nombre = QString::fromUtf8(nombre);
    r.categoria = QString::fromUtf8(categoria);
    r.favorito = favorito;
    r.etiquetas = etiquetas;
    r.archivo = {QString::fromStdString(hash), r.nombre + "." + ext, 10, QString::fromLatin1(ext)};
    return r;
}

QStringList nombres(const std::vector<Recurso>& lista)
{
    QStringList n;
    for (const auto& r : lista)
        n.append(r.nombre);
    return n;
}

TEST(Recurso, FiltrarYOrdenar)
{
    const std::vector<Recurso> todos = {
        hecho("zócalo", "Bloques CAD", true),
        hecho("Ñandú", "Texturas y materiales", false, "png", {QStringLiteral("baño")}),
        hecho("nube", "Bloques CAD"),
        hecho("Árbol", "Otros", false, "pdf"),
        hecho("casa", "Modelos 3D", false, "skp"),
    };
    struct Filtro {
        FiltroRecursos filtro;
        QStringList esperado;
    };
    // With no filter, favorites come first (zócalo), then names ignoring accents with ñ after n:
    // Árbol, casa, nube, Ñandú. Text search matches tags (BANO matches baño), name plus category
    // (arbol otros) and category alone (modelos).
    const Filtro casos[] = {
        {{}, {"zócalo", "Árbol", "casa", "nube", "Ñandú"}},
        {{.categoria = "Bloques CAD"}, {"zócalo", "nube"}},
        {{.favoritos = true}, {"zócalo"}},
        {{.extension = "png"}, {"Ñandú"}},
        {{.texto = "BANO"}, {"Ñandú"}},
        {{.texto = "arbol otros"}, {"Árbol"}},
        {{.texto = "modelos"}, {"casa"}},
        {{.texto = "nada"}, {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(nombres(filtrarRecursos(todos, c.filtro)), c.esperado) << c.filtro.texto.toStdString();

    // Only categories that appear get an entry, which is why Mobiliario is absent.
    const auto cuentas = contarPorCategoria(todos);
    EXPECT_EQ(cuentas.at(QStringLiteral("Bloques CAD")), 2);
    EXPECT_EQ(cuentas.at(QStringLiteral("Otros")), 1);
    EXPECT_FALSE(cuentas.contains(QStringLiteral("Mobiliario")));
}

TEST(Recurso, EsExtensionImagen)
{
    // Only this lowercase list counts as an image, so "JPG" and "tif" do not.
    for (const char* si : {"jpg", "jpeg", "png", "webp", "gif", "bmp"})
        EXPECT_TRUE(esExtensionImagen(QString::fromLatin1(si))) << si;
    for (const char* no : {"tif", "hdr", "pdf", "", "JPG"})
        EXPECT_FALSE(esExtensionImagen(QString::fromLatin1(no))) << no;
}

} // namespace
