/*
 * Tests the normativa package format. validatePackage reports the first broken rule as an Error
 * message, readPackage rejects bytes that are not JSON, and exportPackage with packageBytes writes
 * a fixed layout. mergePackage with applyMerge brings a package into a library that loadLibrary
 * reads back. The export test runs the full path from norms to bytes and back into an empty store.
 * Helpers build a minimal valid package, so each case changes only one field.
 */
#include "impresion_qt.h"

#include "almacen_temporal.h"
#include "base/error.h"
#include "base/fechas.h"
#include "models/biblioteca_normativa.h"
#include "models/paquete_normativa.h"
#include "store/colecciones.h"

#include <gtest/gtest.h>

using namespace vellisca;
using json = nlohmann::ordered_json;

namespace {

// A fixed timestamp passed as the current time, so merge results do not depend on the clock.
const QString ahora = QStringLiteral("2026-12-01T10:00:00.000Z");

// The smallest header validatePackage accepts, wrapped around the given list of norms.
json paqueteCon(json normas)
{
    return json{{"formato", "vellisca-normativa"}, {"version", 1}, {"nombre", "Prueba"}, {"normas", std::move(normas)}};
}

// An entry with code and title, plus any extra fields copied over them.
json entrada(const char* codigo, json extra = json::object())
{
    json e = {{"codigo", codigo}, {"titulo", "Título"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        e[it.key()] = it.value();
    return e;
}

// Returns the validation message, or a marker text when the package passes, so cases compare plain
// strings.
QString fallo(const json& valor)
{
    try {
        validatePackage(valor);
    } catch (const Error& e) {
        return e.mensaje();
    }
    return QStringLiteral("(válido)");
}

} // namespace

TEST(PaqueteNormativa, ValidacionEnSuOrden)
{
    const QString noEsPaquete = QStringLiteral(
        "El archivo no es un paquete de normativa de Vellisca (falta \"formato\": \"vellisca-normativa\").");
    // A version that is the text "1" is rejected just like version 2; the number must be numeric.
    json version2 = paqueteCon(json::array());
    version2["version"] = 2;
    json versionTexto = paqueteCon(json::array());
    versionTexto["version"] = "1";
    json sinNormas = paqueteCon(json::array());
    sinNormas.erase("normas");
    json normasObjeto = paqueteCon(json::object());
    // The third entry lacks a title, and entries are counted from 1 in the message.
    json sinTitulo = paqueteCon({entrada("A.010"), entrada("A.020"), json{{"codigo", "A.030"}}});
    // A title of only spaces counts as missing.
    json tituloBlanco = paqueteCon({json{{"codigo", "A.030"}, {"titulo", "   "}}});
    // Each entry breaks one rule; in the mixed ones the earlier check (or entry) is the one reported.
    const struct {
        const char* caso;
        json valor;
        QString mensaje;
    } casos[] = {
        {"lista", json::array(), noEsPaquete},
        {"texto", "vellisca-normativa", noEsPaquete},
        {"otro formato", json{{"formato", "otro"}, {"version", 1}, {"normas", json::array()}}, noEsPaquete},
        {"versión 2", version2, QStringLiteral("Versión de paquete no compatible (2). Actualiza la aplicación.")},
        {"versión \"1\"", versionTexto, QStringLiteral("Versión de paquete no compatible (1). Actualiza la aplicación.")},
        {"sin normas", sinNormas, QStringLiteral("El paquete no contiene la lista \"normas\".")},
        {"normas objeto", normasObjeto, QStringLiteral("El paquete no contiene la lista \"normas\".")},
        {"entrada 3 sin título", sinTitulo, QStringLiteral("La entrada 3 del paquete no tiene \"codigo\" y \"titulo\".")},
        {"título en blanco", tituloBlanco, QStringLiteral("La entrada 1 del paquete no tiene \"codigo\" y \"titulo\".")},
        {"estado", paqueteCon({entrada("A.010", {{"estado", "vigente"}})}),
         QStringLiteral("Estado desconocido en A.010: vigente.")},
        {"fecha", paqueteCon({entrada("A.010", {{"fechaRevision", "2025-1-5"}})}),
         QStringLiteral("Fecha de revisión no válida en A.010 (usa AAAA-MM-DD).")},
        {"enlace", paqueteCon({entrada("A.010", {{"enlaceOficial", "javascript:x"}})}),
         QStringLiteral("Enlace no válido en A.010.")},
        {"estado antes que fecha", paqueteCon({entrada("A.010", {{"fechaRevision", "ayer"}, {"estado", "x"}})}),
         QStringLiteral("Estado desconocido en A.010: x.")},
        {"entrada anterior primero",
         paqueteCon({entrada("A.010", {{"enlaceOficial", "ftp://x"}}), json{{"codigo", "A.020"}}}),
         QStringLiteral("Enlace no válido en A.010.")},
        {"válido", paqueteCon({entrada("A.010", {{"estado", "verificada"}, {"fechaRevision", "2025-01-05"},
                                                  {"enlaceOficial", "https://example.org/a.pdf"}}),
                               entrada("A.020", {{"estado", ""}, {"enlaceOficial", nullptr}})}),
         QStringLiteral("(válido)")},
    };
    // Each case prints its label when the message differs.
    for (const auto& c : casos)
        EXPECT_EQ(fallo(c.valor), c.mensaje) << c.caso;
}

TEST(PaqueteNormativa, LeerRechazaLoQueNoEsJson)
{
    // A truncated object, plain text and very deep nesting all give the same message and never
    // return a value.
    for (const QByteArray& bytes : {QByteArray("{\"formato\":"), QByteArray("hola"), QByteArray(100000, '[')}) {
        try {
            readPackage(bytes);
            ADD_FAILURE() << bytes.left(20).toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.mensaje(), QStringLiteral("El archivo no es un JSON válido."));
        }
    }
    // readPackage only parses; a header missing version and norms still comes back as JSON.
    EXPECT_EQ(readPackage("{\"formato\":\"vellisca-normativa\"}")["formato"], "vellisca-normativa");
}

TEST(PaqueteNormativa, ExportarYVolverAImportarEnUnaBibliotecaVacia)
{
    Norma a120;
    a120.id = QStringLiteral("norma-a-120");
    a120.codigo = QStringLiteral("A.120");
    a120.titulo = QStringLiteral("Accesibilidad");
    a120.dispositivo = QStringLiteral("R.M. 075-2023");
    a120.categorias = {QStringLiteral("Accesibilidad"), QStringLiteral("Arquitectura")};
    a120.estado = norma::verificada;
    a120.fechaRevision = QStringLiteral("2026-02-03");
    a120.notaRevision = QStringLiteral("Comprobada");
    // A stored PDF and the favourite flag, neither of which the export should carry.
    a120.archivo = DocumentoNorma{QString(64, QLatin1Char('c')), QStringLiteral("a120.pdf"), 10, 2, true, ahora};
    a120.favorita = true;
    Norma g010;
    g010.id = QStringLiteral("norma-g-010");
    g010.codigo = QStringLiteral("G.010");
    g010.titulo = QStringLiteral("Consideraciones básicas");
    g010.estado = norma::sinVerificar;
    g010.fechaRevision = QStringLiteral("2020-01-01"); // left over from an old review: not passed on
    g010.enlaceOficial = QStringLiteral("https://example.org/g010.pdf");

    // Exported under the package name constant, with the given consultation date.
    const json p = exportPackage({a120, g010}, paquete_normativa::nombreExportacion, QStringLiteral("2026-12-16"));
    // Fixed key order, one-space indent, G before A in code order, pending norm without review fields.
    EXPECT_EQ(QString::fromUtf8(packageBytes(p)), QString::fromUtf8(R"json({
 "formato": "vellisca-normativa",
 "version": 1,
 "nombre": "Biblioteca de normativa (Vellisca Studio)",
 "fechaConsulta": "2026-12-16",
 "nota": "Exportado desde Vellisca Studio. Contiene solo metadatos; los PDF oficiales se importan aparte.",
 "normas": [
  {
   "codigo": "G.010",
   "titulo": "Consideraciones básicas",
   "categorias": [],
   "enlaceOficial": "https://example.org/g010.pdf"
  },
  {
   "codigo": "A.120",
   "titulo": "Accesibilidad",
   "dispositivo": "R.M. 075-2023",
   "categorias": [
    "Accesibilidad",
    "Arquitectura"
   ],
   "estado": "verificada",
   "fechaRevision": "2026-02-03",
   "notaRevision": "Comprobada"
  }
 ]
})json"));
    // The file name is built only from the date passed in.
    EXPECT_EQ(exportFileName(QStringLiteral("2026-12-16")), QStringLiteral("normativa-2026-12-16.json"));

    AlmacenTemporal almacen;
    // The exported bytes pass back through reading and validation before merging, as an imported
    // file would.
    const json leido = validatePackage(readPackage(packageBytes(p)));
    // Merging into an empty list, so both norms arrive as new records.
    applyMerge(*almacen, mergePackage({}, leido, ahora));
    const BibliotecaNormativa b = loadLibrary(*almacen);
    ASSERT_EQ(b.normas.size(), 2u);
    for (const Norma* original : {&g010, &a120}) {
        const Norma* n = b.norma(original->id);
        ASSERT_TRUE(n) << original->id.toStdString();
        EXPECT_EQ(n->codigo, original->codigo);
        EXPECT_EQ(n->titulo, original->titulo);
        EXPECT_EQ(n->dispositivo, original->dispositivo);
        EXPECT_EQ(n->categorias, original->categorias);
        // Imported norms are marked as coming from a package, without the local PDF or the
        // favourite flag.
        EXPECT_EQ(n->origen, QStringLiteral("paquete"));
        EXPECT_FALSE(n->archivo);
        EXPECT_FALSE(n->favorita);
    }
    EXPECT_EQ(b.norma(a120.id)->estado, norma::verificada);
    // The reviewer of an imported verified norm is the package name.
    EXPECT_EQ(b.norma(a120.id)->revisadoPor, paquete_normativa::nombreExportacion);
    EXPECT_EQ(b.norma(g010.id)->estado, norma::sinVerificar);
    // The stale review date was not exported, so the pending norm arrives without one.
    EXPECT_TRUE(b.norma(g010.id)->fechaRevision.isEmpty());
}

TEST(PaqueteNormativa, FuenteSoloSiEsDireccionWeb)
{
    const struct {
        const char* fuente;
        QString url;
    } casos[] = {
        {"file:///etc/passwd", QString()},
        {"javascript:alert(1)", QString()},
        {"https://example.org/rne", QStringLiteral("https://example.org/rne")},
    };
    // Each source string is tried on its own one-entry package with a consultation date.
    for (const auto& c : casos) {
        json p = paqueteCon({entrada("A.010")});
        p["fuente"] = c.fuente;
        p["fechaConsulta"] = "2026-05-04";
        const ResultadoMezcla m = mergePackage({}, validatePackage(p), ahora);
        ASSERT_EQ(m.normas.size(), 1u);
        ASSERT_TRUE(m.normas[0].fuente);
        // Only a web address is kept as the source URL; other schemes leave it empty, while the
        // package name is still recorded.
        EXPECT_EQ(m.normas[0].fuente->url, c.url) << c.fuente;
        EXPECT_EQ(m.normas[0].fuente->nombre, QStringLiteral("Prueba"));
        const json guardado = m.normas[0].aJson();
        // A source without a URL is saved with no "url" key at all.
        EXPECT_EQ(guardado["fuente"].contains("url"), !c.url.isEmpty()) << c.fuente;
    }
}

TEST(PaqueteNormativa, Confirmacion)
{
    json p = paqueteCon({entrada("A.010"), entrada("A.020")});
    // The message counts the entries and names the package in quotes.
    EXPECT_EQ(packageConfirmation(p),
              QStringLiteral("«Prueba» contiene 2 normas. Se añadirán las nuevas y se actualizarán los datos de las "
                             "existentes; tus PDF, notas y favoritos no se modifican. ¿Continuar?"));
    p["fechaConsulta"] = "2026-10-23";
    // With a consultation date, the date formatted by formatearFecha is added after the count.
    EXPECT_TRUE(packageConfirmation(p).startsWith(
        QStringLiteral("«Prueba» contiene 2 normas (consulta del %1). Se añadirán")
            .arg(formatearFecha(QStringLiteral("2026-10-23")))));
}
