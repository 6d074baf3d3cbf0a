/*
 * Tests Almacen, a document store kept in a SQLite file. Documents are any JSON value, stored
 * under a collection and an id with creation and update times. The tests cover saving and listing,
 * damaged rows, identifier rules, and the trash collection through eliminar, restaurar and
 * vaciarPapelera. They also cover export and import of backups, including hostile ones,
 * all-or-nothing multi-step operations and nested transactions, and change notices sent after
 * writes. Opening is tested too: schema versions, migration, damaged files, full disk, and one
 * store per folder. Most tests use a fixture store with a fake clock. A second raw SQLite
 * connection damages rows, adds failing triggers or inspects the file from outside the store.
 */
#include "base/json_externo.h"
#include "base/notificador.h"
#include "store/almacen.h"
#include "store/colecciones.h"
#include "store/conexion_sqlite.h"
#include "store/copia_json.h"
#include "store/identificadores.h"

#include "impresion_qt.h"
#include "mensaje_error.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cmath>
#include <limits>

using namespace vellisca;
using nlohmann::ordered_json;

namespace {

// A clock that moves one millisecond per reading, so that every save has its own time.
class RelojFalso {
public:
    // lecturas_ is incremented before it is added, so the first reading is the start plus 1 ms and
    // the second is the start plus 2 ms. The fixed-width UTC text therefore sorts as strings in
    // time order.
    QString operator()() { return inicio_.addMSecs(++lecturas_).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'")); }

private:
    // A fixed start keeps every time the store writes reproducible, which lets tests compare times
    // and prefixes exactly.
    QDateTime inicio_ = QDateTime(QDate(2025, 3, 7), QTime(14, 0), Qt::UTC);
    int lecturas_ = 0;
};

QByteArray leerArchivo(const QString& ruta)
{
    QFile archivo(ruta);
    // A file that cannot be opened reads as an empty array, which the schema test guards against
    // with its non-empty check.
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

// A second connection to the same file, as another program (or the test) would open it.
void ejecutarSql(const QString& ruta, const char* sql)
{
    // The ASSERT returns only from this helper on failure. The connection is closed at the end, so
    // the change is on disk before the store reads again.
    sqlite3* base = nullptr;
    ASSERT_EQ(sqlite3_open(ruta.toUtf8().constData(), &base), SQLITE_OK);
    char* error = nullptr;
    // The error text is allocated by SQLite and stays null on success; it is freed whichever way
    // the call went.
    const int resultado = sqlite3_exec(base, sql, nullptr, nullptr, &error);
    EXPECT_EQ(resultado, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(base);
}

// Each test gets a new temporary folder and a store opened there with the fake clock. carpeta is
// declared before almacen, so the folder exists when the store opens and outlives it on
// destruction.
class AlmacenPrueba : public ::testing::Test {
protected:
    QTemporaryDir carpeta;
    Almacen almacen{carpeta.path(), RelojFalso()};

    // Parsing throws on invalid text, so each literal used with doc must be valid JSON.
    ordered_json doc(const char* texto) { return ordered_json::parse(texto); }
    // Keeps the order listar returns, which lets tests check the ordering by update time.
    std::vector<QString> ids(const QString& coleccion)
    {
        std::vector<QString> resultado;
        for (const auto& registro : almacen.listar(coleccion))
            resultado.push_back(registro.id);
        return resultado;
    }
    // Everything in the store, trash included, in a stable order.
    std::vector<std::string> contenido()
    {
        std::vector<std::string> filas;
        // An export holds every record, trash included, so it shows the whole store.
        const ordered_json respaldo = almacen.exportar();
        for (const auto& registro : respaldo["registros"])
            filas.push_back(registro.dump());
        // Sorting the dumped records makes comparisons independent of the order the export uses.
        std::sort(filas.begin(), filas.end());
        return filas;
    }
};

TEST_F(AlmacenPrueba, GuardarConservaCreadoYListarOrdenaPorActualizado)
{
    // The streamed message is evaluated only when the assertion fails, so it dereferences
    // falloApertura only when there is an error.
    ASSERT_FALSE(almacen.falloApertura()) << almacen.falloApertura()->mensaje().toStdString();
    EXPECT_EQ(almacen.tipo(), QStringLiteral("sqlite"));
    // A first save sets creado and actualizado to the same clock reading.
    const auto primero = almacen.guardar(colecciones::proyectos, QStringLiteral("a"), doc(R"({"nombre":"A"})"));
    EXPECT_EQ(primero.creado, primero.actualizado);
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$)")).match(primero.creado).hasMatch());
    almacen.guardar(colecciones::proyectos, QStringLiteral("b"), doc(R"({"nombre":"B"})"));
    // The same id in another collection is a separate document and does not touch proyectos/a.
    almacen.guardar(colecciones::tareas, QStringLiteral("a"), doc("1"));
    // Saving an existing key keeps its creado and takes a later actualizado from the clock.
    const auto segundo = almacen.guardar(colecciones::proyectos, QStringLiteral("a"), doc(R"({"nombre":"A2"})"));

    EXPECT_EQ(segundo.creado, primero.creado);
    EXPECT_GT(segundo.actualizado, primero.actualizado);
    // listar puts the most recently updated first, so "a" comes before "b" because it was saved
    // again after "b".
    EXPECT_EQ(ids(colecciones::proyectos), (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    const auto leido = almacen.obtener(colecciones::proyectos, QStringLiteral("a"));
    ASSERT_TRUE(leido);
    EXPECT_EQ(*leido, segundo);
    // An unknown id gives an empty result, and an unknown collection gives an empty list, not an
    // error.
    EXPECT_FALSE(almacen.obtener(colecciones::proyectos, QStringLiteral("c")));
    EXPECT_TRUE(almacen.listar(QStringLiteral("vacia")).empty());
}

TEST_F(AlmacenPrueba, UnDocumentoDanadoNoOcultaLaColeccionNiElRespaldo)
{
    for (const char* id : {"a", "b", "c"})
        almacen.guardar(colecciones::proyectos, QString::fromLatin1(id), doc(R"({"v":1})"));
    // The second connection cuts the stored JSON short, so row "b" can no longer be parsed.
    ejecutarSql(almacen.rutaBaseDatos(), "UPDATE documentos SET datos = '{\"v\":' WHERE id = 'b'");
    QStringList avisos;
    // Notices go through Notificador::mensaje; the listener checks that each one is an error and
    // keeps its text.
    const auto conexion = QObject::connect(&Notificador::instancia(), &Notificador::mensaje,
                                           [&](const QString& texto, bool esError) {
                                               EXPECT_TRUE(esError);
                                               avisos.append(texto);
                                           });

    QStringList ids;
    for (const auto& registro : almacen.listar(colecciones::proyectos))
        ids.append(registro.id);
    ids.sort();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    // Listing again does not repeat the notice: the size check below expects exactly one after two
    // listings.
    almacen.listar(colecciones::proyectos); // the same damage is told once
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(avisos.front(), QStringLiteral("Se omitió un documento dañado de «proyectos»; los demás se muestran."));

    int omitidos = -1;
    // omitidos starts at -1 so that the check proves exportar wrote the count of skipped rows.
    const ordered_json respaldo = almacen.exportar(&omitidos);
    EXPECT_EQ(omitidos, 1);
    EXPECT_EQ(respaldo["registros"].size(), 2u);
    // Disconnecting keeps the lambda, which holds a reference to the local avisos, from being
    // called after the test returns.
    QObject::disconnect(conexion);
}

TEST_F(AlmacenPrueba, GuardarSobreUnDocumentoDanadoLoReemplazaYConservaSuCreado)
{
    const auto primero = almacen.guardar(colecciones::proyectos, QStringLiteral("p"), doc(R"({"v":1})"));
    ejecutarSql(almacen.rutaBaseDatos(), "UPDATE documentos SET datos = '{\"v\":' WHERE id = 'p'");
    // mensajeDe gives the text of the error the callable throws; reading a damaged row throws
    // instead of returning empty.
    EXPECT_EQ(mensajeDe([&] { almacen.obtener(colecciones::proyectos, QStringLiteral("p")); }),
              QStringLiteral("El documento «proyectos/p» guardado en la base de datos está dañado."));

    // Saving over the damaged row works and keeps the old creado, so creado comes from the row's
    // own column, not from the broken JSON.
    const auto segundo = almacen.guardar(colecciones::proyectos, QStringLiteral("p"), doc(R"({"v":2})"));
    EXPECT_EQ(segundo.creado, primero.creado);
    EXPECT_GT(segundo.actualizado, primero.actualizado);
    const auto leido = almacen.obtener(colecciones::proyectos, QStringLiteral("p"));
    ASSERT_TRUE(leido);
    EXPECT_EQ(*leido, segundo);
}

TEST_F(AlmacenPrueba, ElDocumentoSeGuardaComoLoLlevaJsonYConservaElOrden)
{
    // ordered_json keeps keys in insertion order, and the store must keep that order on the way in
    // and out.
    ordered_json datos = ordered_json::object();
    datos["z"] = 1;
    // As the expected text shows, keys holding ausente() disappear from objects, while in arrays
    // they become null.
    datos["sinValor"] = ausente();
    datos["infinito"] = std::numeric_limits<double>::infinity();
    datos["nan"] = std::nan("");
    datos["lista"] = ordered_json::array({1.5, ausente(), -std::numeric_limits<double>::infinity()});
    datos["anidado"] = ordered_json::object({{"b", ausente()}, {"a", "ñandú"}});
    const auto registro = almacen.guardar(colecciones::dibujos, QStringLiteral("d"), datos);
    // Both infinities and NaN become null. "sinValor" and the nested "b" are removed, and the
    // remaining keys keep their order, starting with "z".
    const char* esperado = R"({"z":1,"infinito":null,"nan":null,"lista":[1.5,null,null],"anidado":{"a":"ñandú"}})";
    EXPECT_EQ(registro.datos.dump(), esperado);
    // The same text comes back after a round trip through the database.
    EXPECT_EQ(almacen.obtener(colecciones::dibujos, QStringLiteral("d"))->datos.dump(), esperado);

    // null, a number, a text: any JSON value is a document.
    for (const char* valor : {"null", "0", "\"texto\"", "[]"})
        EXPECT_EQ(almacen.guardar(QStringLiteral("x"), QString::fromLatin1(valor), doc(valor)).datos.dump(), valor);
}

TEST_F(AlmacenPrueba, ReglasDeIdentificador)
{
    // 200 characters is the longest accepted collection and id; the cases below test both sides of
    // it.
    const QString c200(200, QLatin1Char('c'));
    struct Caso {
        QString coleccion;
        QString id;
        const char* mensaje; // nullptr: accepted
    };
    // Lengths count QString code units, so 199 'x' plus one 'ñ' makes 200 and is accepted. Empty
    // text or text made only of whitespace, including tab, newline, no-break space and BOM, is
    // rejected. Spaces, '/' and ':' inside the text are allowed.
    const Caso casos[] = {
        {c200, c200, nullptr},
        {QStringLiteral("a b/c:d-e"), QStringLiteral(" con espacios "), nullptr},
        {QString(199, QLatin1Char('x')) + QChar(0x00F1), QStringLiteral("ñ"), nullptr},
        {QString(201, QLatin1Char('c')), QStringLiteral("id"), "El colección del documento no es válido."},
        {QString(), QStringLiteral("id"), "El colección del documento no es válido."},
        {QStringLiteral("   "), QStringLiteral("id"), "El colección del documento no es válido."},
        {QStringLiteral("\t\n\u00A0\uFEFF"), QStringLiteral("id"), "El colección del documento no es válido."},
        {QStringLiteral("c"), QString(201, QLatin1Char('i')), "El identificador del documento no es válido."},
        {QStringLiteral("c"), QString(), "El identificador del documento no es válido."},
        {QStringLiteral("c"), QStringLiteral("  "), "El identificador del documento no es válido."},
        // The collection is checked first.
        {QString(), QString(), "El colección del documento no es válido."},
    };
    for (const Caso& caso : casos) {
        const QString mensaje = mensajeDe([&] { almacen.guardar(caso.coleccion, caso.id, doc("{}")); });
        if (caso.mensaje) {
            // On failure the sizes are printed, since the strings themselves are too long to read.
            EXPECT_EQ(mensaje, QString::fromUtf8(caso.mensaje)) << caso.coleccion.size() << " " << caso.id.size();
            // A rejected save writes nothing under that key.
            EXPECT_FALSE(almacen.obtener(caso.coleccion, caso.id));
        } else {
            EXPECT_EQ(mensaje, QStringLiteral("<sin error>"));
            EXPECT_TRUE(almacen.obtener(caso.coleccion, caso.id));
        }
    }
    // A whole document of ausente() is rejected as empty, while JSON null was accepted earlier.
    EXPECT_EQ(mensajeDe([&] { almacen.guardar(QStringLiteral("c"), QStringLiteral("i"), ausente()); }),
              QStringLiteral("No se puede guardar un documento vacío."));
    EXPECT_FALSE(almacen.obtener(QStringLiteral("c"), QStringLiteral("i")));
}

TEST_F(AlmacenPrueba, PapeleraEliminarYRestaurar)
{
    // Nothing there: no error, nothing to restore.
    almacen.eliminar(colecciones::proyectos, QStringLiteral("nada"));
    // restaurar returns false when there is no trash entry. The empty export that follows shows
    // that eliminar on a missing key wrote no trash record either.
    EXPECT_FALSE(almacen.restaurar(colecciones::proyectos, QStringLiteral("nada")));
    EXPECT_TRUE(contenido().empty());

    const auto original = almacen.guardar(colecciones::proyectos, QStringLiteral("p1"), doc(R"({"v":1})"));
    // eliminar moves the document into the trash collection under the id "proyectos/p1".
    almacen.eliminar(colecciones::proyectos, QStringLiteral("p1"));
    EXPECT_FALSE(almacen.obtener(colecciones::proyectos, QStringLiteral("p1")));
    auto papelera = almacen.listar(colecciones::papelera);
    ASSERT_EQ(papelera.size(), 1u);
    EXPECT_EQ(papelera[0].id, QStringLiteral("proyectos/p1"));
    // The trash record's own creado and actualizado are both the deletion time. The entry inside
    // keeps the document's original creado, and its "eliminado" field equals that deletion time.
    EXPECT_EQ(papelera[0].creado, papelera[0].actualizado);
    const ordered_json entrada = papelera[0].datos;
    // Both sides are dumped after parsing, so the entry's key order must be exactly coleccion, id,
    // datos, creado, eliminado.
    EXPECT_EQ(entrada.dump(), ordered_json::parse(R"({"coleccion":"proyectos","id":"p1","datos":{"v":1},"creado":")" +
                                                  original.creado.toStdString() + R"(","eliminado":")" +
                                                  papelera[0].creado.toStdString() + "\"}")
                                  .dump());

    // Saved and deleted again: one trash record, holding the second version.
    almacen.guardar(colecciones::proyectos, QStringLiteral("p1"), doc(R"({"v":2})"));
    // Deleting the same key again replaces its trash record, so there is still one record, and it
    // holds v 2.
    almacen.eliminar(colecciones::proyectos, QStringLiteral("p1"));
    papelera = almacen.listar(colecciones::papelera);
    ASSERT_EQ(papelera.size(), 1u);
    EXPECT_EQ(papelera[0].datos["datos"]["v"], 2);

    // A record saved meanwhile under the key is replaced by the trash copy, which comes first in listar.
    almacen.guardar(colecciones::proyectos, QStringLiteral("otro"), doc("{}"));
    almacen.guardar(colecciones::proyectos, QStringLiteral("p1"), doc(R"({"v":3})"));
    almacen.guardar(colecciones::proyectos, QStringLiteral("otro2"), doc("{}"));
    // The trash copy overwrites the live v 3. The restore gives it the newest actualizado, so it
    // comes first in listar, before "otro2".
    EXPECT_TRUE(almacen.restaurar(colecciones::proyectos, QStringLiteral("p1")));
    EXPECT_EQ(almacen.obtener(colecciones::proyectos, QStringLiteral("p1"))->datos["v"], 2);
    EXPECT_EQ(ids(colecciones::proyectos).front(), QStringLiteral("p1"));
    EXPECT_TRUE(almacen.listar(colecciones::papelera).empty());
    // Restoring consumes the trash entry, so a second restore finds nothing.
    EXPECT_FALSE(almacen.restaurar(colecciones::proyectos, QStringLiteral("p1")));

    // Restoring into an empty key brings back the original creation time.
    almacen.eliminar(colecciones::proyectos, QStringLiteral("otro"));
    // This is the original creation time kept inside the trash entry, not the time of deletion.
    const QString creadoOtro = almacen.listar(colecciones::papelera)[0].datos["creado"].get<std::string>().c_str();
    EXPECT_TRUE(almacen.restaurar(colecciones::proyectos, QStringLiteral("otro")));
    // Restoring into an empty key brings back the creation time the document had before deletion.
    EXPECT_EQ(almacen.obtener(colecciones::proyectos, QStringLiteral("otro"))->creado, creadoOtro);

    // Deleting a trash record removes it for good, without a trash record of a trash record.
    almacen.eliminar(colecciones::proyectos, QStringLiteral("p1"));
    // eliminar on the trash collection itself deletes the record for good, without creating a
    // trash record for it.
    almacen.eliminar(colecciones::papelera, QStringLiteral("proyectos/p1"));
    EXPECT_TRUE(almacen.listar(colecciones::papelera).empty());
    EXPECT_FALSE(almacen.obtener(colecciones::proyectos, QStringLiteral("p1")));

    // eliminarDefinitivamente removes the document without writing to the trash, and a second call
    // on the now missing key raises no error.
    almacen.eliminarDefinitivamente(colecciones::proyectos, QStringLiteral("otro"));
    EXPECT_FALSE(almacen.obtener(colecciones::proyectos, QStringLiteral("otro")));
    EXPECT_TRUE(almacen.listar(colecciones::papelera).empty());
    almacen.eliminarDefinitivamente(colecciones::proyectos, QStringLiteral("otro"));
}

TEST_F(AlmacenPrueba, VaciarPapeleraCuentaYNoTocaLoDemas)
{
    // An empty trash gives 0 and no error.
    EXPECT_EQ(almacen.vaciarPapelera(), 0);
    for (const char* id : {"a", "b", "c"})
        almacen.guardar(colecciones::tareas, QString::fromLatin1(id), doc("{}"));
    almacen.guardar(colecciones::proyectos, QStringLiteral("a"), doc("{}"));
    almacen.eliminar(colecciones::tareas, QStringLiteral("a"));
    almacen.eliminar(colecciones::tareas, QStringLiteral("b"));
    almacen.eliminar(colecciones::proyectos, QStringLiteral("a"));
    // The count covers only trash records: three deleted documents from two collections. The live
    // tareas/c is left alone.
    EXPECT_EQ(almacen.vaciarPapelera(), 3);
    EXPECT_TRUE(almacen.listar(colecciones::papelera).empty());
    EXPECT_EQ(ids(colecciones::tareas), std::vector<QString>{QStringLiteral("c")});
}

TEST_F(AlmacenPrueba, UnaPapeleraDanadaNoSeRestaura)
{
    // A backup can carry trash records of any shape; restoring them must not invent records.
    const char* respaldo = R"({"formato":"vellisca-respaldo","version":1,"registros":[
        {"coleccion":"_papelera","id":"tareas/a","datos":"no es una entrada"},
        {"coleccion":"_papelera","id":"tareas/b","datos":{"coleccion":"tareas","id":"b"}},
        {"coleccion":"_papelera","id":"tareas/c","datos":{"coleccion":"tareas","id":" ","datos":{}}},
        {"coleccion":"_papelera","id":"tareas/d","datos":{"coleccion":"tareas","id":"d","datos":{"x":1}}}]})";
    // The import returns 4: all four trash records are written as they are, whatever their shape.
    // Entry "a" has no object, "b" has no datos, "c" has a blank id, and only "d" is complete.
    EXPECT_EQ(almacen.importar(doc(respaldo)), 4);
    for (const char* id : {"a", "b", "c"})
        EXPECT_FALSE(almacen.restaurar(colecciones::tareas, QString::fromLatin1(id))) << id;
    EXPECT_TRUE(almacen.listar(colecciones::tareas).empty());
    EXPECT_EQ(almacen.listar(colecciones::papelera).size(), 4u);

    // A whole entry without its own creation time gets the restoring time.
    EXPECT_TRUE(almacen.restaurar(colecciones::tareas, QStringLiteral("d")));
    const auto restaurado = almacen.obtener(colecciones::tareas, QStringLiteral("d"));
    ASSERT_TRUE(restaurado);
    EXPECT_EQ(restaurado->creado, restaurado->actualizado);
}

TEST_F(AlmacenPrueba, ExportarEImportarReproducenElAlmacen)
{
    // After these steps the store holds p at its second version, h, and the trash record for t,
    // which gives the three records checked below.
    almacen.guardar(colecciones::proyectos, QStringLiteral("p"), doc(R"({"b":1,"a":[true,null]})"));
    almacen.guardar(colecciones::normasTexto, QStringLiteral("h"), doc("null"));
    almacen.guardar(colecciones::tareas, QStringLiteral("t"), doc("{}"));
    almacen.guardar(colecciones::proyectos, QStringLiteral("p"), doc(R"({"b":2,"a":[true,null]})"));
    almacen.eliminar(colecciones::tareas, QStringLiteral("t"));

    const ordered_json respaldo = almacen.exportar();
    std::vector<std::string> claves;
    for (auto it = respaldo.begin(); it != respaldo.end(); ++it)
        claves.push_back(it.key());
    // The export's top-level keys come in this fixed order.
    EXPECT_EQ(claves, (std::vector<std::string>{"formato", "version", "fecha", "registros"}));
    EXPECT_EQ(respaldo["formato"], "vellisca-respaldo");
    EXPECT_EQ(respaldo["version"], 1);
    ASSERT_EQ(respaldo["registros"].size(), 3u);
    std::vector<std::string> camposRegistro;
    for (auto it = respaldo["registros"][0].begin(); it != respaldo["registros"][0].end(); ++it)
        camposRegistro.push_back(it.key());
    // Each record has its fields in this order.
    EXPECT_EQ(camposRegistro, (std::vector<std::string>{"coleccion", "id", "datos", "creado", "actualizado"}));

    // Through the file text, as a backup really travels.
    const ordered_json leido = ordered_json::parse(respaldo.dump(2));
    QTemporaryDir otraCarpeta;
    Almacen otro(otraCarpeta.path());
    // The other store writes all three records, trash included.
    EXPECT_EQ(otro.importar(leido), 3);
    const ordered_json copia = otro.exportar();
    auto ordenar = [](const ordered_json& registros) {
        std::vector<std::string> filas;
        for (const auto& r : registros)
            filas.push_back(r.dump());
        std::sort(filas.begin(), filas.end());
        return filas;
    };
    // Comparing sorted dumps shows that the collection, id, data and both times are carried over
    // exactly.
    EXPECT_EQ(ordenar(copia["registros"]), ordenar(respaldo["registros"]));
    // An imported trash record works as a trash entry in the new store.
    EXPECT_TRUE(otro.restaurar(colecciones::tareas, QStringLiteral("t")));
}

// The backup text is written without building the document; it must be what dumping the document gives, for
// documents in the store's own form, in any other form a file could hold, and with damaged rows left out.
TEST(AlmacenRespaldo, ElTextoDelRespaldoEsElDelDocumentoByteAByte)
{
    QTemporaryDir carpeta;
    // A clock that never moves, so separate export calls made one after another cannot differ in
    // any time they write.
    Almacen almacen(carpeta.path(), [] { return QStringLiteral("2025-03-07T15:00:00.000Z"); });
    const auto comparar = [&](int danadosEsperados) {
        // nlohmann's dump with -1 gives compact text, 0 gives line breaks without indentation, and
        // larger values indent by that many spaces; each form must match byte for byte.
        for (const int sangria : {-1, 0, 1, 2, 4}) {
            int omitidos = -1;
            const ordered_json documento = almacen.exportar(&omitidos);
            int registros = -1;
            int omitidosTexto = -1;
            // exportarTexto reports through its pointers the number of records written and the
            // number of damaged rows left out.
            const std::string texto = almacen.exportarTexto(&registros, &omitidosTexto, sangria);
            EXPECT_EQ(texto, documento.dump(sangria)) << "sangría " << sangria;
            EXPECT_EQ(registros, int(documento["registros"].size()));
            EXPECT_EQ(omitidosTexto, danadosEsperados);
            EXPECT_EQ(omitidos, danadosEsperados);
        }
    };
    // An empty store must also match, with no records and nothing skipped.
    comparar(0); // empty store

    // This document covers escapes, control characters, characters outside the BMP, empty
    // containers, negative zero, exponents and the largest unsigned 64-bit value.
    almacen.guardar(colecciones::proyectos, QStringLiteral("p1"), ordered_json::parse(R"({
        "nombre": "Diseño ñ 😀 \"comillas\" \\ \/ tab\t fin\n", "control": "\u0001\u001f\u007f",
        "vacios": [{}, [], {"a": []}], "anidado": {"b": [1, -2, 0, 0.1, -0.0, 1e20, 2.5e-7, 1.5, 18446744073709551615]},
        "verdad": true, "falso": false, "nada": null})"));
    // The id has '/' and non-ASCII letters, and the document is a bare string.
    almacen.guardar(colecciones::proyectos, QStringLiteral("ñandú/ü"), ordered_json("solo texto"));
    almacen.guardar(colecciones::tareas, QStringLiteral("t"), ordered_json::parse("[]"));
    almacen.guardar(colecciones::normasTexto, QStringLiteral("h"), ordered_json::parse("null"));
    almacen.guardar(colecciones::tareas, QStringLiteral("n"), ordered_json::parse("-12"));
    almacen.eliminar(colecciones::tareas, QStringLiteral("t"));
    // Rows in forms the store does not write itself, and three damaged ones.
    ejecutarSql(almacen.rutaBaseDatos(), R"(INSERT INTO documentos VALUES
        ('ajenos', 'espacios', '{ "a" : [ 1 , 2 ] ,"b":{ } }', 'c', 'a'),
        ('ajenos', 'escapes', '{"e":"\u00e9\/\u00E9\ud83d\ude00","f":"\u000A"}', 'c', 'a'),
        ('ajenos', 'numeros', '{"n":1.0e2,"m":-0,"k":12345678901234567890123,"j":1E2,"i":0.10}', 'c', 'a'),
        ('ajenos', 'repetida', '{"a":1,"b":2,"a":{"x":[3]}}', 'c', 'a'),
        ('ajenos', 'ancho', '{"k0":0,"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9}', 'c', 'a'),
        ('ajenos', 'escalar', ' 5 ', 'c', 'a'),
        ('ajenos', 'bom', char(65279) || '{}', 'c', 'a'),
        ('ajenos', 'control' || char(1) || '"\', '{}', 'crea' || char(9), 'a'),
        ('ajenos', 'roto', '{"v":', 'c', 'a'),
        ('ajenos', 'vacio', '', 'c', 'a'),
        ('ajenos', 'utf8', CAST(X'7B2261223A22FF227D' AS TEXT), 'c', 'a'),
        ('ajenos', CAST(X'69FF64' AS TEXT), '{}', CAST(X'C3' AS TEXT), 'a'))");
    // Both exports must now agree and report three damaged rows at every indentation.
    comparar(3);
}

TEST_F(AlmacenPrueba, RespaldosHostilesDanSuMensajeYNoEscribenNada)
{
    // The existing record lets each case show that nothing was written, since every hostile backup
    // below would overwrite it with v 9.
    almacen.guardar(colecciones::proyectos, QStringLiteral("existente"), doc(R"({"v":1})"));
    const auto antes = contenido();
    const QString noEs = QStringLiteral("El archivo no es un respaldo de Vellisca Studio.");
    auto version = [](const char* texto) {
        return QStringLiteral("Versión de respaldo no compatible (%1). Actualiza la aplicación.").arg(QString::fromUtf8(texto));
    };
    const std::string registros = R"("registros":[{"coleccion":"proyectos","id":"existente","datos":{"v":9}}])";
    struct Caso {
        std::string json;
        QString mensaje;
    };
    // A non-object, a missing or differently cased "formato", or missing or non-array "registros"
    // gives the not-a-backup message. A bad "version" gives the version message, with the value
    // written as JavaScript's String() would write it: "1" for "1" and [1], "undefined" when
    // missing, "[object Object]" for {}.
    const Caso casos[] = {
        {"[]", noEs},
        {"null", noEs},
        {"\"vellisca-respaldo\"", noEs},
        {R"({"version":1,)" + registros + "}", noEs},
        {R"({"formato":"vellisca-proyecto","version":1,)" + registros + "}", noEs},
        {R"({"formato":"VELLISCA-RESPALDO","version":1,)" + registros + "}", noEs},
        {R"({"formato":"vellisca-respaldo","version":1})", noEs},
        {R"({"formato":"vellisca-respaldo","version":1,"registros":{}})", noEs},
        {R"({"formato":"vellisca-respaldo","version":2,)" + registros + "}", version("2")},
        {R"({"formato":"vellisca-respaldo","version":"1",)" + registros + "}", version("1")},
        {R"({"formato":"vellisca-respaldo","version":1.5,)" + registros + "}", version("1.5")},
        {R"({"formato":"vellisca-respaldo",)" + registros + "}", version("undefined")},
        {R"({"formato":"vellisca-respaldo","version":null,)" + registros + "}", version("null")},
        {R"({"formato":"vellisca-respaldo","version":[1],)" + registros + "}", version("1")},
        {R"({"formato":"vellisca-respaldo","version":{},)" + registros + "}", version("[object Object]")},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(mensajeDe([&] { almacen.importar(ordered_json::parse(caso.json)); }), caso.mensaje) << caso.json;
        // No case writes anything: the exported content stays the same as before.
        EXPECT_EQ(contenido(), antes) << caso.json;
    }
    // 1.0 is the number 1.
    EXPECT_EQ(almacen.importar(doc(R"({"formato":"vellisca-respaldo","version":1.0,"registros":[]})")), 0);
}

TEST_F(AlmacenPrueba, ArchivosDeRespaldoHostilesNoRompenNiEscriben)
{
    almacen.guardar(colecciones::proyectos, QStringLiteral("existente"), doc(R"({"v":1})"));
    const auto antes = contenido();
    const QString noEsJson = QStringLiteral("El archivo no es un JSON válido.");
    // Returns n opening brackets followed by n closing brackets, nesting n empty arrays.
    auto anidado = [](int niveles) { return std::string(size_t(niveles), '[') + std::string(size_t(niveles), ']'); };
    auto respaldo = [](const std::string& version, const std::string& datos) {
        return R"({"formato":"vellisca-respaldo","version":)" + version +
               R"(,"registros":[{"coleccion":"proyectos","id":"existente","datos":)" + datos + "}]}";
    };
    // A five-million-character version string tests that the quoted value in the message is cut
    // short.
    const std::string vs(5'000'000, 'v');
    struct Caso {
        const char* nombre;
        std::string texto;
        QString mensaje;
    };
    // Runaway nesting fails while reading the file, as invalid JSON, whether it is the whole file
    // or inside the version or a document. A long version is quoted to largoMaximoCita characters
    // plus "…". A version made of nested lists is flattened to "2,3,".
    const Caso casos[] = {
        {"100 KB de [", std::string(100000, '['), noEsJson},
        {"50 000 niveles", anidado(50000), noEsJson},
        {"versión de 50 000 niveles", respaldo(anidado(50000), "{}"), noEsJson},
        {"documento de 50 000 niveles", respaldo("1", anidado(50000)), noEsJson},
        {"versión de 5 MB", respaldo('"' + vs + '"', "{}"),
         QStringLiteral("Versión de respaldo no compatible (%1…). Actualiza la aplicación.")
             .arg(QString(largoMaximoCita, QLatin1Char('v')))},
        {"versión hecha lista", respaldo("[[2,[3]]," + anidado(300) + "]", "{}"),
         QStringLiteral("Versión de respaldo no compatible (2,3,). Actualiza la aplicación.")},
    };
    for (const Caso& caso : casos) {
        // leerRespaldo parses the raw bytes; each case must fail with its message and leave the
        // store unchanged.
        EXPECT_EQ(mensajeDe([&] { almacen.importar(Almacen::leerRespaldo(QByteArray::fromStdString(caso.texto))); }),
                  caso.mensaje)
            << caso.nombre;
        EXPECT_EQ(contenido(), antes) << caso.nombre;
    }

    // A document only somewhat too deep is still just skipped, and the rest of the file comes in.
    const std::string mezcla = R"({"formato":"vellisca-respaldo","version":1,"registros":[
        {"coleccion":"c","id":"hondo","datos":)" + anidado(Almacen::profundidadMaximaImportada + 1) + R"(},
        {"coleccion":"c","id":"bien","datos":{}}]})";
    // A document one level deeper than profundidadMaximaImportada is skipped, so only "bien" is
    // written. This limit is lower than the one that rejects a file while reading it.
    EXPECT_EQ(almacen.importar(Almacen::leerRespaldo(QByteArray::fromStdString(mezcla))), 1);
    EXPECT_EQ(ids(QStringLiteral("c")), std::vector<QString>{QStringLiteral("bien")});
}

TEST_F(AlmacenPrueba, ElementosMalformadosSeSaltan)
{
    std::string profundo = "1";
    // 100000 levels, far past the import limit, built by prepending brackets.
    for (int i = 0; i < 100000; ++i)
        profundo = "[" + profundo;
    profundo += std::string(100000, ']');
    std::string casiProfundo = "1";
    // Exactly profundidadMaximaImportada levels, which is still accepted.
    for (int i = 0; i < Almacen::profundidadMaximaImportada; ++i)
        casiProfundo = "[" + casiProfundo + "]";

    // 201 characters, one more than the accepted length.
    const std::string largo(201, 'x');
    // Elements before the "written" marker are skipped: a non-object, a missing or non-string
    // collection or id, missing datos, blank text, an overlong name, or data nested too deep.
    // Elements after it are written, and datos may be null.
    const std::string elementos[] = {
        // skipped
        R"(null)", R"(3)", R"("texto")", R"([])",
        R"({"id":"a","datos":{}})",
        R"({"coleccion":1,"id":"a","datos":{}})",
        R"({"coleccion":"c","datos":{}})",
        R"({"coleccion":"c","id":7,"datos":{}})",
        R"({"coleccion":"c","id":"sin-datos"})",
        R"({"coleccion":"","id":"a","datos":{}})",
        R"({"coleccion":"c","id":"  ","datos":{}})",
        R"({"coleccion":")" + largo + R"(","id":"a","datos":{}})",
        R"({"coleccion":"c","id":")" + largo + R"(","datos":{}})",
        R"({"coleccion":"c","id":"hondo","datos":)" + profundo + "}",
        // written
        R"({"coleccion":"c","id":"nulo","datos":null})",
        R"({"coleccion":"c","id":"fechas","datos":{},"creado":"2020-01-01T00:00:00.000Z","actualizado":"2021-01-01T00:00:00.000Z"})",
        R"({"coleccion":"c","id":"sin-fechas","datos":[],"creado":5,"actualizado":null})",
        R"({"coleccion":"c","id":"casi-hondo","datos":)" + casiProfundo + "}",
        R"({"coleccion":"c","id":")" + std::string(200, 'y') + R"(","datos":1,"extra":"ignorado"})",
    };
    std::string respaldo = R"({"formato":"vellisca-respaldo","version":1,"registros":[)";
    for (const auto& elemento : elementos)
        respaldo += elemento + (&elemento == &elementos[std::size(elementos) - 1] ? "" : ",");
    respaldo += "]}";

    // Only the five valid elements are written; the skipped ones leave nothing behind.
    EXPECT_EQ(almacen.importar(ordered_json::parse(respaldo)), 5);
    std::vector<QString> guardados = ids(QStringLiteral("c"));
    std::sort(guardados.begin(), guardados.end());
    EXPECT_EQ(guardados, (std::vector<QString>{QStringLiteral("casi-hondo"), QStringLiteral("fechas"),
                                               QStringLiteral("nulo"), QStringLiteral("sin-fechas"),
                                               QString(200, QLatin1Char('y'))}));
    // No other record was created in any collection.
    EXPECT_EQ(contenido().size(), 5u);
    EXPECT_TRUE(almacen.obtener(QStringLiteral("c"), QStringLiteral("nulo"))->datos.is_null());
    const auto fechas = almacen.obtener(QStringLiteral("c"), QStringLiteral("fechas"));
    EXPECT_EQ(fechas->creado, QStringLiteral("2020-01-01T00:00:00.000Z"));
    EXPECT_EQ(fechas->actualizado, QStringLiteral("2021-01-01T00:00:00.000Z"));
    const auto sinFechas = almacen.obtener(QStringLiteral("c"), QStringLiteral("sin-fechas"));
    // When creado or actualizado is not a string, both take one clock reading, so they are equal
    // and start at the fake clock's first second.
    EXPECT_TRUE(sinFechas->creado.startsWith(QStringLiteral("2025-03-07T14:00:00.")));
    EXPECT_EQ(sinFechas->creado, sinFechas->actualizado);
}

TEST_F(AlmacenPrueba, ImportarMezclaSinBorrar)
{
    almacen.guardar(colecciones::proyectos, QStringLiteral("queda"), doc("{}"));
    almacen.guardar(colecciones::proyectos, QStringLiteral("cambia"), doc(R"({"v":1})"));
    // Import merges: it overwrites "cambia", adds "nuevo" and leaves "queda" alone. The return
    // value 2 counts the written records.
    EXPECT_EQ(almacen.importar(doc(R"({"formato":"vellisca-respaldo","version":1,"registros":[
        {"coleccion":"proyectos","id":"cambia","datos":{"v":2},"actualizado":"2030-01-01T00:00:00.000Z"},
        {"coleccion":"proyectos","id":"nuevo","datos":{}}]})")), 2);
    EXPECT_EQ(almacen.listar(colecciones::proyectos).size(), 3u);
    const auto cambiado = almacen.obtener(colecciones::proyectos, QStringLiteral("cambia"));
    EXPECT_EQ(cambiado->datos["v"], 2);
    // The backup's actualizado is kept instead of the import time.
    EXPECT_EQ(cambiado->actualizado, QStringLiteral("2030-01-01T00:00:00.000Z"));
}

// A failure half-way through an operation of several steps leaves the store exactly as it was. The failure
// comes from a trigger added by another connection, so the store's own code runs unchanged.
TEST_F(AlmacenPrueba, UnFalloAMitadDeCaminoNoDejaNada)
{
    almacen.guardar(colecciones::proyectos, QStringLiteral("p"), doc(R"({"v":1})"));
    almacen.guardar(colecciones::tareas, QStringLiteral("t"), doc(R"({"v":1})"));
    almacen.eliminar(colecciones::tareas, QStringLiteral("t"));
    // The store now has a live p, a trash entry for t with v 1, and a live t with v 2, so
    // restaurar has something to overwrite.
    almacen.guardar(colecciones::tareas, QStringLiteral("t"), doc(R"({"v":2})"));
    const auto antes = contenido();

    struct Caso {
        const char* nombre;
        const char* disparador;
        std::function<void()> operacion;
    };
    // Each trigger fails a later step of an operation with several steps. In eliminar the delete
    // fails after the trash write. In restaurar the trash delete fails after the record write. In
    // importar the third element fails after two writes. In vaciarPapelera the trash delete fails.
    const Caso casos[] = {
        {"eliminar: falla el borrado tras escribir la papelera",
         "BEFORE DELETE ON documentos WHEN OLD.coleccion = 'proyectos'",
         [&] { almacen.eliminar(colecciones::proyectos, QStringLiteral("p")); }},
        {"restaurar: falla el borrado de la papelera tras escribir el registro",
         "BEFORE DELETE ON documentos WHEN OLD.coleccion = '_papelera'",
         [&] { almacen.restaurar(colecciones::tareas, QStringLiteral("t")); }},
        {"importar: falla el tercer elemento", "BEFORE INSERT ON documentos WHEN NEW.id = 'falla'",
         [&] {
             almacen.importar(doc(R"({"formato":"vellisca-respaldo","version":1,"registros":[
                 {"coleccion":"proyectos","id":"p","datos":{"v":99}},
                 {"coleccion":"nueva","id":"1","datos":{}},
                 {"coleccion":"nueva","id":"falla","datos":{}},
                 {"coleccion":"nueva","id":"2","datos":{}}]})"));
         }},
        {"vaciarPapelera", "BEFORE DELETE ON documentos WHEN OLD.coleccion = '_papelera'",
         [&] { almacen.vaciarPapelera(); }},
    };
    for (const Caso& caso : casos) {
        // The trigger is added by another connection and dropped after each case, so every case
        // starts from a store without it.
        ejecutarSql(almacen.rutaBaseDatos(), (std::string("CREATE TRIGGER falla ") + caso.disparador +
                                              " BEGIN SELECT RAISE(ABORT, 'fallo provocado'); END")
                                                 .c_str());
        // The operation throws the text from RAISE, and the content check shows that every earlier
        // step of it was undone.
        EXPECT_EQ(mensajeDe(caso.operacion), QStringLiteral("fallo provocado")) << caso.nombre;
        EXPECT_EQ(contenido(), antes) << caso.nombre;
        ejecutarSql(almacen.rutaBaseDatos(), "DROP TRIGGER falla");
    }
    // And the store keeps working afterwards.
    almacen.eliminar(colecciones::proyectos, QStringLiteral("p"));
    // Delete and restore still work, so no failed operation left the store stuck.
    EXPECT_TRUE(almacen.restaurar(colecciones::proyectos, QStringLiteral("p")));
}

TEST_F(AlmacenPrueba, AvisaLasColeccionesCambiadasDespuesDeEscribir)
{
    std::vector<QString> avisos;
    // Reading the store inside the notice proves each notice comes after the write it reports.
    QObject::connect(&almacen, &Almacen::coleccionCambiada, [&](const QString& coleccion) {
        // A listener reads the store from inside the notice: the change must already be there.
        almacen.listar(coleccion);
        avisos.push_back(coleccion);
    });
    almacen.guardar(colecciones::tareas, QStringLiteral("t"), doc("{}"));
    almacen.eliminar(colecciones::tareas, QStringLiteral("t"));
    almacen.eliminar(colecciones::tareas, QStringLiteral("no-existe"));
    almacen.restaurar(colecciones::tareas, QStringLiteral("t"));
    almacen.importar(doc(R"({"formato":"vellisca-respaldo","version":1,"registros":[
        {"coleccion":"b","id":"1","datos":{}},{"coleccion":"a","id":"1","datos":{}},{"coleccion":"b","id":"2","datos":{}}]})"));
    // Each operation reports each changed collection once, in sorted order. guardar reports
    // tareas. eliminar reports _papelera and tareas. Deleting a missing key reports nothing.
    // restaurar reports tareas and _papelera. importar reports a then b, even though b got two
    // records.
    EXPECT_EQ(avisos, (std::vector<QString>{QStringLiteral("tareas"), QStringLiteral("_papelera"), QStringLiteral("tareas"),
                                            QStringLiteral("tareas"), QStringLiteral("_papelera"), QStringLiteral("a"),
                                            QStringLiteral("b")}));
}

TEST_F(AlmacenPrueba, UnaTransaccionEscribeTodoONadaYAvisaAlFinal)
{
    almacen.guardar(colecciones::proyectos, QStringLiteral("p"), doc(R"({"v":1})"));
    const auto antes = contenido();
    std::vector<QString> avisos;
    QObject::connect(&almacen, &Almacen::coleccionCambiada, [&](const QString& coleccion) { avisos.push_back(coleccion); });

    // A failure after several writes, one of them a step that is itself a transaction, undoes every one.
    EXPECT_EQ(mensajeDe([&] {
                  // The eliminar inside is itself a transaction; the throw at the end must undo it
                  // together with both saves.
                  almacen.enTransaccion([&] {
                      almacen.guardar(colecciones::paint, QStringLiteral("a"), doc("{}"));
                      almacen.eliminar(colecciones::proyectos, QStringLiteral("p"));
                      almacen.guardar(colecciones::tareas, QStringLiteral("t"), doc("{}"));
                      throw Error(QStringLiteral("falla a mitad"));
                  });
              }),
              QStringLiteral("falla a mitad"));
    EXPECT_EQ(contenido(), antes);
    // A transaction that failed as a whole sends no notices.
    EXPECT_TRUE(avisos.empty());

    // An inner step that fails undoes only itself when the work goes on.
    almacen.enTransaccion([&] {
        almacen.guardar(colecciones::paint, QStringLiteral("a"), doc("{}"));
        EXPECT_TRUE(avisos.empty()) << "nothing is told before the end";
        try {
            almacen.enTransaccion([&] {
                almacen.guardar(colecciones::tareas, QStringLiteral("t"), doc("{}"));
                throw Error(QStringLiteral("interior"));
            });
        } catch (const Error&) {
        }
        almacen.guardar(colecciones::proyectos, QStringLiteral("q"), doc("{}"));
    });
    EXPECT_TRUE(almacen.obtener(colecciones::paint, QStringLiteral("a")));
    EXPECT_TRUE(almacen.obtener(colecciones::proyectos, QStringLiteral("q")));
    EXPECT_FALSE(almacen.obtener(colecciones::tareas, QStringLiteral("t")));
    // The test fixes neither order nor repeats at the end, so the notices are sorted and
    // deduplicated. tareas is still reported although its write was undone.
    std::sort(avisos.begin(), avisos.end());
    avisos.erase(std::unique(avisos.begin(), avisos.end()), avisos.end());
    EXPECT_EQ(avisos, (std::vector<QString>{QStringLiteral("paint"), QStringLiteral("proyectos"), QStringLiteral("tareas")}));

    // Afterwards every call is on its own again.
    avisos.clear();
    // Outside any transaction a single save gives one immediate notice.
    almacen.guardar(colecciones::tareas, QStringLiteral("u"), doc("{}"));
    EXPECT_EQ(avisos, std::vector<QString>{QStringLiteral("tareas")});
}

TEST(AlmacenApertura, EsquemaMasNuevoSeRechazaSinTocarElArchivo)
{
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("vellisca.db"));
    // A table holding data with user_version 2 stands for a database from a later schema.
    ejecutarSql(ruta, "CREATE TABLE documentos (coleccion TEXT, id TEXT, datos TEXT, creado TEXT, actualizado TEXT);"
                      "INSERT INTO documentos VALUES ('proyectos', 'p', '{}', 'x', 'y');"
                      "PRAGMA user_version = 2;");
    const QByteArray antes = leerArchivo(ruta);
    // Both the bytes and the modification time are kept, to show the rejected file is neither
    // written nor touched.
    const QFileInfo infoAntes(ruta);
    ASSERT_FALSE(antes.isEmpty());
    const QString mensaje = QStringLiteral("La base de datos es de una versión más nueva de Vellisca Studio (esquema 2). "
                                           "Actualiza la aplicación antes de abrirla.");
    {
        Almacen almacen(carpeta.path());
        ASSERT_TRUE(almacen.falloApertura());
        // The failure is kept by the store and returned by falloApertura.
        EXPECT_EQ(almacen.falloApertura()->mensaje(), mensaje);
        // The failure is the answer to every later call.
        const std::function<void()> llamadas[] = {
            [&] { almacen.listar(colecciones::proyectos); },
            [&] { almacen.obtener(colecciones::proyectos, QStringLiteral("p")); },
            [&] { almacen.guardar(colecciones::proyectos, QStringLiteral("p"), ordered_json::object()); },
            [&] { almacen.guardar(QString(), QString(), ausente()); },
            [&] { almacen.eliminar(colecciones::proyectos, QStringLiteral("p")); },
            [&] { almacen.eliminarDefinitivamente(colecciones::proyectos, QStringLiteral("p")); },
            [&] { almacen.restaurar(colecciones::proyectos, QStringLiteral("p")); },
            [&] { almacen.vaciarPapelera(); },
            [&] { almacen.exportar(); },
            [&] { almacen.importar(ordered_json::array()); },
        };
        // Every call throws the same opening message, even the one with invalid arguments, so the
        // open failure is checked before anything else.
        for (const auto& llamada : llamadas)
            EXPECT_EQ(mensajeDe(llamada), mensaje);
    }
    // Besides the unchanged bytes and time, the folder listing, which includes hidden files, shows
    // that no journal or WAL files were left next to the database.
    EXPECT_EQ(leerArchivo(ruta), antes);
    EXPECT_EQ(QFileInfo(ruta).lastModified(), infoAntes.lastModified());
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("vellisca.db")});
}

TEST(AlmacenApertura, VersionCeroSeMigraAUno)
{
    // A plain SQLite reader with no error checks, which joins each row's first column with ';'.
    auto consultar = [](const QString& ruta, const char* sql) {
        sqlite3* base = nullptr;
        sqlite3_open(ruta.toUtf8().constData(), &base);
        sqlite3_stmt* sentencia = nullptr;
        sqlite3_prepare_v2(base, sql, -1, &sentencia, nullptr);
        QString resultado;
        while (sqlite3_step(sentencia) == SQLITE_ROW)
            resultado += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(sentencia, 0))) + QLatin1Char(';');
        sqlite3_finalize(sentencia);
        sqlite3_close(base);
        return resultado;
    };
    // A missing file, an empty file, and a database at version 0 that already holds other tables.
    for (int caso = 0; caso < 3; ++caso) {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("vellisca.db"));
        // Opening for writing creates an empty file of zero bytes.
        if (caso == 1)
            QFile(ruta).open(QIODevice::WriteOnly);
        // The file is a database at version 0 that already holds other data, which migration must
        // keep.
        if (caso == 2)
            ejecutarSql(ruta, "CREATE TABLE otra (x); INSERT INTO otra VALUES (1);");
        {
            Almacen almacen(carpeta.path());
            ASSERT_FALSE(almacen.falloApertura()) << caso << almacen.falloApertura()->mensaje().toStdString();
            almacen.guardar(colecciones::proyectos, QStringLiteral("p"), ordered_json::object());
        }
        // After opening, the schema is at version 1 and the journal mode is WAL.
        EXPECT_EQ(consultar(ruta, "PRAGMA user_version"), QStringLiteral("1;")) << caso;
        EXPECT_EQ(consultar(ruta, "PRAGMA journal_mode"), QStringLiteral("wal;")) << caso;
        // sqlite_master keeps the schema text exactly, so this checks the table's columns, its
        // composite key and the index on collection and update time.
        EXPECT_EQ(consultar(ruta, "SELECT sql FROM sqlite_master WHERE name IN ('documentos', 'idx_documentos_actualizado') ORDER BY name"),
                  QStringLiteral("CREATE TABLE documentos (coleccion TEXT NOT NULL, id TEXT NOT NULL, datos TEXT NOT NULL, "
                                 "creado TEXT NOT NULL, actualizado TEXT NOT NULL, PRIMARY KEY (coleccion, id));"
                                 "CREATE INDEX idx_documentos_actualizado ON documentos (coleccion, actualizado);"))
            << caso;
        EXPECT_EQ(consultar(ruta, "SELECT datos FROM documentos"), QStringLiteral("{};")) << caso;
        if (caso == 2) {
            // The table that already existed is kept untouched.
            EXPECT_EQ(consultar(ruta, "SELECT x FROM otra"), QStringLiteral("1;"));
        }
        // Opening again at version 1 keeps what is there.
        Almacen otra(carpeta.path());
        // Opening a version 1 database again does no new migration and finds the saved document.
        EXPECT_EQ(otra.listar(colecciones::proyectos).size(), 1u);
    }
}

TEST(AlmacenApertura, UnArchivoQueNoEsBaseDeDatosFallaConUnMensajeEnEspanol)
{
    QTemporaryDir carpeta;
    QFile archivo(carpeta.filePath(QStringLiteral("vellisca.db")));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    // Bytes that are not a SQLite header make the open fail as a damaged file.
    archivo.write(QByteArray(4096, 'x'));
    archivo.close();
    Almacen almacen(carpeta.path());
    const QString danado = QStringLiteral(
        "El archivo de datos está dañado. Restaura un respaldo o abre el programa con otra carpeta de datos.");
    ASSERT_TRUE(almacen.falloApertura());
    EXPECT_EQ(almacen.falloApertura()->mensaje(), danado);
    // Later calls repeat the same message.
    EXPECT_EQ(mensajeDe([&] { almacen.listar(colecciones::proyectos); }), danado);
}

// A database that reaches its limit fails as a full disk does, and says so in Spanish; the failed statement
// leaves the connection usable.
TEST(ConexionSqlite, UnDiscoLlenoSeDiceEnEspanol)
{
    QTemporaryDir carpeta;
    // This tests ConexionSqlite and SentenciaSqlite directly, outside Almacen.
    ConexionSqlite conexion(carpeta.filePath(QStringLiteral("lleno.db")));
    conexion.ejecutar("CREATE TABLE t (x TEXT)");
    // A few pages only: the file is as full as a full disk would leave it.
    conexion.ejecutar("PRAGMA max_page_count = 4");
    const QString sinEspacio = QStringLiteral("No queda espacio en el disco. Libera espacio y vuelve a intentarlo.");
    SentenciaSqlite insertar(conexion.base(), "INSERT INTO t VALUES (?)");
    // One 64 KB text does not fit in four pages; vincular returns an object on which ejecutar is
    // called.
    EXPECT_EQ(mensajeDe([&] { insertar.vincular(1, std::string(64 * 1024, 'x')).ejecutar(); }), sinEspacio);
    EXPECT_EQ(mensajeDe([&] { conexion.ejecutar("INSERT INTO t VALUES (zeroblob(100000))"); }), sinEspacio);
    // The statement that failed is bound again and runs, and the row count of 1 proves neither
    // failed insert left a row.
    insertar.vincular(1, std::string_view("corto")).ejecutar();
    EXPECT_EQ(conexion.consultarEntero("SELECT count(*) FROM t"), 1);
}

TEST(AlmacenApertura, UnaVezPorCarpetaYFalloIncluido)
{
    QTemporaryDir carpeta;
    // abrirAlmacen gives the same store for the same folder. "/./" at the end still counts as the
    // same folder, and another folder gets another store.
    const auto primero = abrirAlmacen(carpeta.path());
    EXPECT_EQ(abrirAlmacen(carpeta.path() + QStringLiteral("/./")), primero);
    QTemporaryDir otra;
    EXPECT_NE(abrirAlmacen(otra.path()), primero);

    const QString inexistente = carpeta.filePath(QStringLiteral("no/existe"));
    // A folder that does not exist gives a store that failed to open.
    const auto fallido = abrirAlmacen(inexistente);
    ASSERT_TRUE(fallido->falloApertura());
    QDir().mkpath(inexistente);
    // Once the folder exists, the same failed store is still returned.
    EXPECT_EQ(abrirAlmacen(inexistente), fallido); // the failure stays until the program restarts
}

TEST(Identificadores, Formas)
{
    const qint64 antes = QDateTime::currentMSecsSinceEpoch();
    const QString almacen = nuevoIdAlmacen(QStringLiteral("proyecto-"));
    const QString elemento = idElemento(QStringLiteral("ev"));
    const qint64 despues = QDateTime::currentMSecsSinceEpoch();

    // Store ids are the prefix, then the creation time in milliseconds written in base 36, then 8
    // hex digits.
    const auto a = QRegularExpression(QStringLiteral("^proyecto-([0-9a-z]+)-([0-9a-f]{8})$")).match(almacen);
    ASSERT_TRUE(a.hasMatch()) << almacen.toStdString();
    // Element ids are the prefix and '-', the milliseconds in base 36, and 5 base-36 characters.
    const auto e = QRegularExpression(QStringLiteral("^ev-([0-9a-z]+)-([0-9a-z]{5})$")).match(elemento);
    ASSERT_TRUE(e.hasMatch()) << elemento.toStdString();
    for (const QString& ms : {a.captured(1), e.captured(1)}) {
        // Read back in base 36, both times lie between the readings taken before and after the
        // calls.
        const qint64 valor = ms.toLongLong(nullptr, 36);
        EXPECT_GE(valor, antes);
        EXPECT_LE(valor, despues);
    }
    // Without a prefix the id starts directly with the time.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-z]+-[0-9a-f]{8}$")).match(nuevoIdAlmacen()).hasMatch());
    // Two calls in the same millisecond still differ, through their random tails.
    EXPECT_NE(nuevoIdAlmacen(), nuevoIdAlmacen());
    EXPECT_NE(idElemento(QStringLiteral("x")), idElemento(QStringLiteral("x")));
}

} // namespace
