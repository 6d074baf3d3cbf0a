/*
 * Tests how annotated-plan documents are checked, repaired and packed with their background image.
 * normalizarDocPaint turns raw JSON into a repaired document or throws an Error with a user
 * message. serializarProyectoPaint and leerProyectoPaint wrap that document and its background
 * bytes in one project file. PlanoAnotado gives typed access to the same JSON and must write back
 * exactly what it read. The error text shown to users is compared through mensajeDe.
 */
#include "base/error.h"
#include "models/documento_paint.h"

#include "impresion_qt.h"
#include "mensaje_error.h"

#include <gtest/gtest.h>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

TEST(NormalizarDocPaint, LoQueNoEsUnDocumentoSeRechaza)
{
    // The same message covers a non-object, missing or non-array annotations, and a width or
    // height that is zero, negative or not a number.
    const QString invalido = QStringLiteral("El archivo no es un documento de Vellisca Paint válido.");
    const std::pair<const char*, QString> casos[] = {
        {"[]", invalido},
        {R"({"ancho":10,"alto":10})", invalido},
        {R"({"anotaciones":{},"ancho":10,"alto":10})", invalido},
        {R"({"anotaciones":[],"ancho":0,"alto":10})", invalido},
        {R"({"anotaciones":[],"ancho":"10","alto":10})", invalido},
        {R"({"anotaciones":[],"ancho":10,"alto":-1})", invalido},
        {R"({"anotaciones":[],"ancho":10,"alto":10,"version":2})",
         QStringLiteral("Este documento se creó con una versión más nueva de Vellisca Studio.")},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(mensajeDe([&] { normalizarDocPaint(Json::parse(texto)); }), esperado) << texto;
}

TEST(NormalizarDocPaint, ReparaCapasAnotacionesYFondo)
{
    // Nearly every field is broken. There is a blank name, a duplicate layer id, a layer without
    // an id and a non-object layer. The page is 0, the paper size is invalid and the calibration
    // is unreadable. The annotations include bad points, an empty stroke, a line with no end, an
    // unknown type, a repeated id, a comment without a number and a plain string.
    const Json leido = normalizarDocPaint(Json::parse(R"({
        "nombre":"  ", "ancho":800, "alto":600, "extra":{"k":1},
        "capas":[{"id":"c1","nombre":"Cotas","visible":false},{"id":"c1"},{"nombre":"sin id"},5],
        "fondo":{"archivoId":"abc","tipo":"pdf","pagina":0,"papelMm":{"ancho":-1,"alto":2}},
        "calibracion":{"referencia":"rota"},
        "anotaciones":[
          {"tipo":"linea","a":{"x":1,"y":2},"b":{"x":3,"y":4},"capa":"no-existe","color":"rojo","grosor":-5,"opacidad":7},
          {"tipo":"trazo","puntos":[{"x":1,"y":1},{"x":"2"},{"x":3,"y":3}],"id":"t"},
          {"tipo":"trazo","puntos":[],"id":"vacio"},
          {"tipo":"linea","a":{"x":1,"y":2}},
          {"tipo":"desconocido","a":{"x":1,"y":2}},
          {"tipo":"comentario","p":{"x":5,"y":5},"numero":4,"id":"t"},
          {"tipo":"comentario","p":{"x":6,"y":6}},
          "basura"
        ]})"));
    EXPECT_EQ(leido["version"], 1);
    EXPECT_EQ(leido["nombre"], "Sin título");
    EXPECT_EQ(leido["extra"]["k"], 1);
    // Only the first "c1" survives, and it gains the missing "bloqueada": false.
    ASSERT_EQ(leido["capas"].size(), 1u);
    EXPECT_EQ(leido["capas"][0], Json::parse(R"({"id":"c1","nombre":"Cotas","visible":false,"bloqueada":false})"));
    // A page of 0 becomes 1, and the paper size with a negative width is removed entirely.
    EXPECT_EQ(leido["fondo"]["pagina"], 1);
    EXPECT_FALSE(leido["fondo"].contains("papelMm"));
    EXPECT_TRUE(leido["calibracion"].is_null());

    const Json& anotaciones = leido["anotaciones"];
    // Four survive: the line, the stroke with two good points, and the two comments. Everything
    // else is dropped.
    ASSERT_EQ(anotaciones.size(), 4u);
    // The line's unknown layer moves to the only remaining layer. The colour, width −5 and opacity
    // 7 are replaced or clamped.
    EXPECT_EQ(anotaciones[0]["capa"], "c1");
    EXPECT_EQ(anotaciones[0]["color"], "#d62828");
    EXPECT_EQ(anotaciones[0]["grosor"], 0.1);
    EXPECT_EQ(anotaciones[0]["opacidad"], 1.0);
    EXPECT_EQ(anotaciones[1]["puntos"].size(), 2u);
    // Ids stay unique; a comment without a number gets the next one.
    EXPECT_NE(anotaciones[2]["id"], anotaciones[1]["id"]);
    EXPECT_EQ(anotaciones[2]["numero"], 4);
    EXPECT_EQ(anotaciones[3]["numero"], 5);
    // Repair must be idempotent, or every save and load would change the document.
    EXPECT_EQ(normalizarDocPaint(leido), leido) << "normalising again changes nothing";

    // An image background without a file id is removed. A document without layers gets "capa-1",
    // named "Anotaciones".
    const Json blanco = normalizarDocPaint(Json::parse(R"({"anotaciones":[],"ancho":10,"alto":10,"fondo":{"tipo":"imagen"}})"));
    EXPECT_TRUE(blanco["fondo"].is_null());
    EXPECT_EQ(blanco["capas"][0]["id"], "capa-1");
    EXPECT_EQ(blanco["capas"][0]["nombre"], "Anotaciones");
}

TEST(ProyectoPaint, IdaYVueltaYSusMensajes)
{
    // The background names a file, so the project must carry its bytes.
    const Json documento = normalizarDocPaint(Json::parse(
        R"({"nombre":"Planta","anotaciones":[],"ancho":10,"alto":10,"fondo":{"archivoId":"x","tipo":"imagen","nombreOriginal":"p.png"}})"));
    const QByteArray fondo("\x89PNG bytes", 10);
    const ProyectoPaint leido = leerProyectoPaint(serializarProyectoPaint(documento, fondo));
    EXPECT_EQ(leido.documento, documento);
    EXPECT_EQ(leido.fondo, fondo);
    const Json sinFondo = normalizarDocPaint(Json::parse(R"({"anotaciones":[],"ancho":10,"alto":10})"));
    // A document without a background saves and loads with no background bytes at all.
    EXPECT_EQ(leerProyectoPaint(serializarProyectoPaint(sinFondo, std::nullopt)).fondo, std::nullopt);

    // Invalid JSON, a container of the wrong kind, an invalid inner document and a missing
    // background image each get their own message.
    const std::pair<QByteArray, const char*> casos[] = {
        {"{no", "El archivo no es un proyecto de Vellisca Paint (no es JSON válido)."},
        {R"({"formato":"vellisca-plano","doc":{}})", "El archivo no es un proyecto de Vellisca Paint."},
        {R"({"formato":"vellisca-paint","doc":{"ancho":1}})", "El archivo no es un documento de Vellisca Paint válido."},
        {serializarProyectoPaint(documento, std::nullopt), "Al proyecto le falta la imagen de fondo."},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(mensajeDe([&] { leerProyectoPaint(texto); }), QString::fromUtf8(esperado)) << texto.toStdString();
}

TEST(PlanoAnotadoTipado, IdaYVueltaConLoDesconocidoYElFondoDeUnPdf)
{
    // A PDF background with page, resolution and paper size, a null calibration, and two top-level
    // keys the type does not know.
    const Json guardado = Json::parse(R"({"version":1,"nombre":"Corte","ancho":800.0,"alto":600.0,
        "fondo":{"archivoId":"abc","tipo":"pdf","nombreOriginal":"c.pdf","pagina":2,"ppp":200.0,"mmPapelPorPx":0.127,
                 "papelMm":{"ancho":420.0,"alto":297.0}},
        "capas":[{"id":"capa-1","nombre":"Anotaciones","visible":true,"bloqueada":false}],"anotaciones":[],
        "calibracion":null,"vista":{"zoom":2},"autor":"Ana"})");
    const PlanoAnotado plano = PlanoAnotado::desdeJson(guardado);
    ASSERT_TRUE(plano.fondo);
    EXPECT_EQ(plano.fondo->pagina, 2);
    EXPECT_EQ(plano.fondo->mmPapelPorPx, 0.127);
    // Unknown top-level keys go to "otros" so they can be written back.
    EXPECT_EQ(plano.otros, Json::parse(R"({"vista":{"zoom":2},"autor":"Ana"})"));
    // Comparing dumps checks key order and number formatting too, not just equal values.
    EXPECT_EQ(plano.aJson().dump(), guardado.dump());

    // A new plan over an image is what reading its bare fields gives.
    FondoPlano imagen;
    imagen.archivoId = QStringLiteral("x");
    imagen.nombreOriginal = QStringLiteral("p.png");
    // The blank name is kept in the input so that both paths must repair it to "Sin título" the
    // same way.
    const PlanoAnotado nuevo = PlanoAnotado::nuevo(QStringLiteral("  "), 10, 20, imagen);
    EXPECT_EQ(nuevo.aJson(), normalizarDocPaint(Json::parse(
        R"({"nombre":"  ","ancho":10,"alto":20,"anotaciones":[],"fondo":{"archivoId":"x","tipo":"imagen","nombreOriginal":"p.png"}})")));
    EXPECT_EQ(nuevo.nombre, QStringLiteral("Sin título"));
    // A name that is not a string is shown as "Sin título".
    EXPECT_EQ(nombreVisiblePlano(Json{{"nombre", 5}}), QStringLiteral("Sin título"));
}

TEST(ProyectoPaint, ArchivosHostilesDanSuMensaje)
{
    const QString noEsJson = QStringLiteral("El archivo no es un proyecto de Vellisca Paint (no es JSON válido).");
    // 50 000 opening brackets make a nesting far deeper than any real document.
    const std::string hondo(50000, '[');
    // All three inputs are unbalanced or far too deep, even when the deep value sits inside an
    // otherwise valid document. Each must give the plain invalid-JSON message instead of a crash
    // or a raw parser error.
    const std::pair<std::string, QString> casos[] = {
        {std::string(100000, '['), noEsJson},
        {hondo + std::string(hondo.size(), ']'), noEsJson},
        {R"({"formato":"vellisca-paint","doc":{"ancho":10,"alto":10,"anotaciones":[],"extra":)" + hondo +
             std::string(hondo.size(), ']') + "}}",
         noEsJson},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(mensajeDe([&] { leerProyectoPaint(QByteArray::fromStdString(texto)); }), esperado)
            << texto.substr(0, 60);
}

// The comment numbering survives any `numero` a file may hold: a wrong kind is repaired like any broken field, a
// huge one is bounded before it becomes an int, and neither reaches the user as a library error.
TEST(NormalizarDocPaint, NumerosDeComentarioQueNoSirven)
{
    // Builds a text annotation without its closing brace, so each case can add a "numero" field
    // before closing it.
    const std::string texto = R"({"tipo":"texto","p":{"x":1,"y":1},"texto":"t")";
    const std::string comentario = R"({"tipo":"comentario","p":{"x":1,"y":1})";
    struct Caso {
        const char* nombre;
        std::string anotaciones;
        std::vector<int> numeros; // of the comments, in order
    };
    // Expected comment numbers in order. A string, bool, object, array or null number is treated
    // as missing. With 0, −4 and 2.9, the fraction becomes 2 and the two invalid ones continue
    // after it as 3 and 4. Values of 2^31 and above, including 1e300 and 2^64−1, are bounded to 1
    // 000 000 000, and the next comment stays at that bound. Numbers on other annotation kinds are
    // not counted.
    const Caso casos[] = {
        {"texto en un comentario", comentario + R"(,"numero":"3"},)" + comentario + "}", {1, 2}},
        {"texto en otra anotación", texto + R"(,"numero":"7"},)" + comentario + "}", {1}},
        {"otros tipos", comentario + R"(,"numero":true},)" + comentario + R"(,"numero":{}},)" + comentario +
                            R"(,"numero":[5]},)" + comentario + R"(,"numero":null})",
         {1, 2, 3, 4}},
        {"cero, negativo y fracción", comentario + R"(,"numero":0},)" + comentario + R"(,"numero":-4},)" +
                                          comentario + R"(,"numero":2.9})",
         {3, 4, 2}},
        {"2^31 en un comentario", comentario + R"(,"numero":2147483648},)" + comentario + "}",
         {1000000000, 1000000000}},
        {"números en otra anotación",
         texto + R"(,"numero":2147483648},)" + texto + R"(,"numero":7},)" + comentario + "}", {1}},
        {"enorme", comentario + R"(,"numero":1e300},)" + comentario + R"(,"numero":18446744073709551615})",
         {1000000000, 1000000000}},
    };
    for (const Caso& caso : casos) {
        const Json doc = Json::parse(R"({"ancho":10,"alto":10,"anotaciones":[)" + caso.anotaciones + "]}");
        Json leido;
        // Normalising must throw nothing for any of these inputs.
        ASSERT_EQ(mensajeDe([&] { leido = normalizarDocPaint(doc); }), sinError) << caso.nombre;
        std::vector<int> numeros;
        for (const Json& anotacion : leido["anotaciones"])
            if (anotacion["tipo"] == "comentario") {
                // Checked as an integer first, so that get<int> below cannot throw on a fraction
                // or a string.
                ASSERT_TRUE(anotacion["numero"].is_number_integer()) << caso.nombre;
                numeros.push_back(anotacion["numero"].get<int>());
            }
        EXPECT_EQ(numeros, caso.numeros) << caso.nombre;
        // The repaired numbering must also be stable when normalised again.
        EXPECT_EQ(normalizarDocPaint(leido), leido) << caso.nombre;
    }
    // Another kind's own `numero` is a field it does not know, and travels untouched.
    const Json leido = normalizarDocPaint(
        Json::parse(R"({"ancho":10,"alto":10,"anotaciones":[)" + texto + R"(,"numero":"7"}]})"));
    EXPECT_EQ(leido["anotaciones"][0]["numero"], "7");
}

} // namespace
