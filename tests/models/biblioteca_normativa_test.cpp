/*
 * Tests the standards library: the built-in RNE index, merging an index or a package into stored
 * norms, page texts with their content-keyed cache, categories, and the pending-highlight handoff.
 * mergePackage computes a merge from the current norms and a package, applyMerge writes it, and
 * loadLibrary reads the store back. The tests check mergeSummary counts and which fields a merge
 * keeps, such as the favourite flag and the attached PDF, and which it resets when a PDF's legal
 * instrument changes.
 */
#include "impresion_qt.h"

#include "almacen_temporal.h"
#include "models/biblioteca_normativa.h"
#include "store/colecciones.h"

#include <gtest/gtest.h>

using namespace vellisca;
using json = nlohmann::ordered_json;

namespace {

// A fixed instant keeps merge and incorporation times independent of the clock.
const QString ahora = QStringLiteral("2026-12-01T10:00:00.000Z");
// This 64-character content hash is shared by the attached PDFs and the stored page texts in these
// tests.
const QString hash = QString(64, QLatin1Char('b'));

// Builds a stored page-text record: the file hash under archivoId and one string per page.
json paginas(const QStringList& textos)
{
    json lista = json::array();
    for (const QString& t : textos)
        lista.push_back(t.toStdString());
    return json{{"archivoId", hash.toStdString()}, {"paginas", lista}};
}

} // namespace

TEST(IndiceRne, SetentaYTresEntradasEnOrdenDelIndice)
{
    const json& indice = rneIndex();
    EXPECT_EQ(indice["formato"], "vellisca-normativa");
    EXPECT_EQ(indice["version"], 1);
    EXPECT_EQ(indice["fechaConsulta"], "2026-10-23");
    // The index holds 73 entries in index order, ending A.011 then CE.040. loadLibrary's order
    // differs, since it ends with EM.110 below.
    ASSERT_EQ(indice["normas"].size(), 73u);
    EXPECT_EQ(indice["normas"][0]["codigo"], "G.010");
    EXPECT_EQ(indice["normas"][71]["codigo"], "A.011");
    EXPECT_EQ(indice["normas"][72]["codigo"], "CE.040");
    // No address is made up: none is carried until transcribed from the official publication.
    EXPECT_FALSE(indice.contains("fuente"));
    for (const json& e : indice["normas"]) {
        EXPECT_FALSE(e.contains("enlaceOficial"));
        // Every entry carries at least one category.
        EXPECT_FALSE(e["categorias"].empty());
    }
}

TEST(BibliotecaNormativa, CargarElIndiceDosVeces)
{
    AlmacenTemporal almacen;
    // Merging into an empty library makes all 73 entries new, each with origin catalogo.
    ResultadoMezcla primera = mergePackage({}, rneIndex(), ahora, QStringLiteral("catalogo"));
    EXPECT_EQ(mergeSummary(primera), QStringLiteral("73 normas nuevas, 0 actualizadas, 0 sin cambios."));
    // Nothing is stored until applyMerge writes the computed merge.
    applyMerge(*almacen, primera);

    // The lookup id for code A.120 is norma-a-120.
    BibliotecaNormativa b = loadLibrary(*almacen);
    ASSERT_EQ(b.normas.size(), 73u);
    EXPECT_EQ(b.normas.front().codigo, QStringLiteral("G.010"));
    EXPECT_EQ(b.normas.back().codigo, QStringLiteral("EM.110"));
    const Norma* a120 = b.norma(QStringLiteral("norma-a-120"));
    ASSERT_TRUE(a120);
    EXPECT_EQ(a120->categorias, (QStringList{QStringLiteral("Arquitectura"), QStringLiteral("Accesibilidad")}));
    EXPECT_EQ(a120->origen, QStringLiteral("catalogo"));
    EXPECT_EQ(a120->organismo, QStringLiteral("Ministerio de Vivienda, Construcción y Saneamiento"));
    EXPECT_EQ(a120->dispositivo, QStringLiteral("R.M. N.° 075-2023-VIVIENDA"));
    // A fresh store takes the default categories.
    EXPECT_EQ(b.categorias, normativa::categoriasPorDefecto());

    // The student's star survives a second load, which changes nothing.
    Norma conEstrella = *a120;
    conEstrella.favorita = true;
    // saveNorm writes the starred copy under the same id, so the next load sees the favourite
    // flag.
    saveNorm(*almacen, conEstrella.id, conEstrella);
    b = loadLibrary(*almacen);
    // Merging the same index against the reloaded norms finds all 73 unchanged, so cambiadas is
    // empty and applyMerge overwrites nothing.
    const ResultadoMezcla segunda = mergePackage(b.normas, rneIndex(), ahora, QStringLiteral("catalogo"));
    EXPECT_EQ(mergeSummary(segunda), QStringLiteral("0 normas nuevas, 0 actualizadas, 73 sin cambios."));
    EXPECT_TRUE(segunda.cambiadas.empty());
    applyMerge(*almacen, segunda);
    EXPECT_TRUE(readNorm(*almacen, QStringLiteral("norma-a-120"))->favorita);
}

TEST(BibliotecaNormativa, OtroDispositivoMarcaLaNormaConPdf)
{
    Norma conPdf;
    conPdf.id = QStringLiteral("norma-a-120");
    conPdf.codigo = QStringLiteral("A.120");
    conPdf.titulo = QStringLiteral("Accesibilidad");
    conPdf.dispositivo = QStringLiteral("R.M. N.° 075-2023-VIVIENDA");
    conPdf.estado = norma::verificada;
    conPdf.fechaRevision = QStringLiteral("2026-01-02");
    conPdf.archivo = DocumentoNorma{hash, QStringLiteral("a120.pdf"), 10, 2, true, ahora};
    conPdf.favorita = true;
    Norma sinPdf = conPdf;
    sinPdf.id = QStringLiteral("norma-a-010");
    sinPdf.codigo = QStringLiteral("A.010");
    sinPdf.archivo.reset();

    // The package has three entries. The first uses the code a120, with a title differing only in
    // case and spaces and a newer dispositivo. The second is A.010 with the same newer
    // dispositivo. The third is a new A.130 that claims verificada.
    const json paquete = {
        {"formato", "vellisca-normativa"},
        {"version", 1},
        {"nombre", "Actualización"},
        {"normas",
         {{{"codigo", "a120"}, {"titulo", " accesibilidad "}, {"dispositivo", "R.M. N.° 100-2026-VIVIENDA"},
           {"enlaceOficial", "javascript:alert(1)"}},
          {{"codigo", "A.010"}, {"titulo", "Accesibilidad"}, {"dispositivo", "R.M. N.° 100-2026-VIVIENDA"}},
          {{"codigo", "A.130"}, {"titulo", "Seguridad"}, {"estado", "verificada"}, {"fechaRevision", "2026-11-11"},
           {"enlaceOficial", "file:///etc/passwd"}}}}};
    const ResultadoMezcla m = mergePackage({sinPdf, conPdf}, paquete, ahora);
    // Only A.120 is flagged for review, because its PDF belongs to the old dispositivo. A.010 has
    // no PDF, so it is not flagged.
    EXPECT_EQ(mergeSummary(m), QStringLiteral("1 normas nuevas, 2 actualizadas, 0 sin cambios. Revisa: A.120 (el "
                                              "paquete indica otro dispositivo legal que tu PDF)."));
    ASSERT_EQ(m.normas.size(), 3u);
    const Norma& a010 = m.normas[0];
    const Norma& a120 = m.normas[1];
    const Norma& a130 = m.normas[2];
    EXPECT_EQ(a120.codigo, QStringLiteral("A.120"));
    EXPECT_EQ(a120.titulo, QStringLiteral("Accesibilidad")); // equal but for case and spacing
    // The changed dispositivo downgrades a PDF-backed norm to desactualizada, clears its review
    // date and records both instruments in notaRevision.
    EXPECT_EQ(a120.estado, norma::desactualizada);
    EXPECT_TRUE(a120.fechaRevision.isEmpty());
    EXPECT_EQ(a120.notaRevision, QStringLiteral("El paquete «Actualización» indica R.M. N.° 100-2026-VIVIENDA; antes "
                                                "figuraba R.M. N.° 075-2023-VIVIENDA."));
    EXPECT_TRUE(a120.favorita);
    // The attached PDF and the favourite flag survive the update.
    EXPECT_EQ(a120.archivo, conPdf.archivo);
    // enlaceOficial values from the package are not carried into A.120 or A.130.
    EXPECT_TRUE(a120.enlaceOficial.isEmpty());
    // A.010 was verificada before the merge and drops to sinVerificar.
    EXPECT_EQ(a010.estado, norma::sinVerificar);
    EXPECT_EQ(a130.estado, norma::verificada);
    // The new norm keeps the package's verificada state, credited to the package name, and takes
    // origin paquete because no origin was passed.
    EXPECT_EQ(a130.revisadoPor, QStringLiteral("Actualización"));
    EXPECT_EQ(a130.origen, QStringLiteral("paquete"));
    EXPECT_TRUE(a130.enlaceOficial.isEmpty());
}

TEST(BibliotecaNormativa, TextosDePaginaYCache)
{
    AlmacenTemporal almacen;
    Norma n;
    n.codigo = QStringLiteral("A.120");
    n.titulo = QStringLiteral("Accesibilidad");
    n.origen = QStringLiteral("usuario");
    n.estado = norma::sinVerificar;
    n.incorporada = ahora;
    n.archivo = DocumentoNorma{hash, QStringLiteral("a.pdf"), 1, 2, true, ahora};
    saveNorm(*almacen, QStringLiteral("norma-a-120"), n);
    // Page texts are stored apart from the norm, keyed by the file hash in normasTexto.
    almacen->guardar(colecciones::normasTexto, hash, paginas({QStringLiteral("Rampa"), QStringLiteral("Escalera")}));

    EXPECT_EQ(readPageTexts(*almacen, hash), (QStringList{QStringLiteral("Rampa"), QStringLiteral("Escalera")}));
    // An unknown hash yields nullopt, not an empty list.
    EXPECT_EQ(readPageTexts(*almacen, QString(64, QLatin1Char('c'))), std::nullopt);

    CacheTextosNorma cache;
    // With a cache, each index entry points to a shared folded-text object.
    const BibliotecaNormativa b = loadLibrary(*almacen, &cache);
    ASSERT_EQ(b.indice.size(), 1u);
    EXPECT_EQ(b.indice[0].texto->paginas.size(), 2u);
    // Keyed by content: a reload takes the folded texts from the cache even when the stored ones are gone.
    almacen->eliminarDefinitivamente(colecciones::normasTexto, hash);
    const BibliotecaNormativa otra = loadLibrary(*almacen, &cache);
    EXPECT_EQ(otra.indice[0].texto.get(), b.indice[0].texto.get());
    // Without the cache, the deleted texts leave an entry with zero pages instead of failing the
    // load.
    EXPECT_EQ(loadLibrary(*almacen).indice[0].texto->paginas.size(), 0u);

    // After the norm is deleted, the next cached load evicts its text and the cache becomes empty.
    // The record itself can still be restored.
    deleteNorm(*almacen, QStringLiteral("norma-a-120"));
    EXPECT_TRUE(loadLibrary(*almacen, &cache).normas.empty());
    EXPECT_EQ(cache.tamano(), 0u);
    EXPECT_TRUE(almacen->restaurar(colecciones::normas, QStringLiteral("norma-a-120")));
}

TEST(BibliotecaNormativa, CategoriasYEntrega)
{
    AlmacenTemporal almacen;
    // A store with no saved categories reads back 14.
    EXPECT_EQ(readCategories(*almacen).size(), 14);
    saveCategories(*almacen, {QStringLiteral("Propia")});
    EXPECT_EQ(readCategories(*almacen), QStringList{QStringLiteral("Propia")});

    // Pending highlights are handed over only once: taking them also clears them.
    setPendingHighlights({QStringLiteral("rampa")});
    EXPECT_EQ(takePendingHighlights(), QStringList{QStringLiteral("rampa")});
    EXPECT_TRUE(takePendingHighlights().isEmpty());
}
