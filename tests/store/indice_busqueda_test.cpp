/*
 * Checks the search index built over a document store, and the project selector fed from the same
 * store. Each test fills a temporary store, builds an IndiceBusqueda or SelectorProyecto on it and
 * compares what comes out against exact expected values: result order, titles, subtitles, kinds
 * and routes, query length thresholds, and refresh after the store changes. One test lets an index
 * live through saves, deletions, restores, nested transactions, a damaged row and an import, and
 * after each step demands the same answers as an index built afresh.
 */
#include "impresion_qt.h"

#include "almacen_temporal.h"
#include "shell/selector_proyecto.h"
#include "base/error.h"
#include "store/indice_busqueda.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sqlite3.h>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

// The query "DISENO" is upper case and has no tilde, yet it finds "diseño" in every collection, so
// matching ignores case and that accent mark. The project is found through its note text, not
// through its name "Vivienda".
TEST(IndiceBusqueda, FuentesEnOrdenConSusTitulosYRutas)
{
    AlmacenTemporal almacen;
    almacen->guardar(QStringLiteral("normas"), QStringLiteral("n1"),
                     Json{{"codigo", "A.010"}, {"titulo", "Condiciones generales de diseño"}, {"categorias", {"Arquitectura"}}});
    almacen->guardar(QStringLiteral("eventos"), QStringLiteral("e1"),
                     Json{{"titulo", "Entrega de diseño"}, {"inicio", "2025-03-07T14:00:00.000Z"}});
    almacen->guardar(QStringLiteral("tareas"), QStringLiteral("t1"), Json{{"titulo", "Maqueta de diseño"}});
    almacen->guardar(QStringLiteral("proyectos"), QStringLiteral("p1"),
                     Json{{"nombre", "Vivienda"}, {"categoria", "Taller"}, {"notas", {{{"texto", "revisar diseño"}}}}});
    almacen->guardar(QStringLiteral("matrices"), QStringLiteral("m1"), Json{{"nombre", "Diseño del patio"}});
    almacen->guardar(QStringLiteral("biblioteca"), QStringLiteral("b1"), "no es un objeto"); // stored as is

    // Built after every save, so it reads each collection from the start.
    IndiceBusqueda indice(*almacen);
    const auto resultados = indice.buscarDocumentos(QStringLiteral("DISENO"));
    // Five documents plus the closing suggestion to search the regulation text; the non-object
    // stored in "biblioteca" gives no result.
    ASSERT_EQ(resultados.size(), 6u);
    // The calendar subtitle keeps only the date part of "inicio", and the task route leaves its
    // last field empty.
    const ResultadoBusqueda esperados[] = {
        {QStringLiteral("Vivienda"), QStringLiteral("Proyecto · Taller"), QStringLiteral("proyecto"),
         {QStringLiteral("proyectos"), QStringLiteral("p"), QStringLiteral("p1")}},
        {QStringLiteral("Maqueta de diseño"), QStringLiteral("tarea"), QStringLiteral("tarea"),
         {QStringLiteral("planificador"), QStringLiteral("t1"), {}}},
        {QStringLiteral("Entrega de diseño"), QStringLiteral("Calendario · 2025-03-07"), QStringLiteral("evento"),
         {QStringLiteral("calendario"), QStringLiteral("dia"), QStringLiteral("2025-03-07")}},
        {QStringLiteral("Diseño del patio"), QStringLiteral("Matriz ponderada"), QStringLiteral("documento"),
         {QStringLiteral("ponderados"), QStringLiteral("m"), QStringLiteral("m1")}},
        {QStringLiteral("A.010 Condiciones generales de diseño"), QStringLiteral("Normativa"), QStringLiteral("norma"),
         {QStringLiteral("normativa"), QStringLiteral("norma"), QStringLiteral("n1")}},
        {QStringLiteral("Buscar «DISENO» en el texto de la normativa"), QStringLiteral("Normativa"),
         QStringLiteral("norma"), {QStringLiteral("normativa"), QStringLiteral("buscar"), QStringLiteral("DISENO")}},
    };
    for (size_t i = 0; i < resultados.size(); ++i)
        EXPECT_EQ(resultados[i], esperados[i]) << i;
}

TEST(IndiceBusqueda, LongitudesDeConsultaYCambiosDelAlmacen)
{
    AlmacenTemporal almacen;
    // Built before anything is saved, so every later result depends on the index noticing the
    // store's changes.
    IndiceBusqueda indice(*almacen);
    almacen->guardar(QStringLiteral("programas"), QStringLiteral("x1"), Json{{"nombre", "Museo"}});
    // Trimmed, " m " is a single character and finds nothing, while the two characters of "mu" are
    // already enough to match.
    EXPECT_TRUE(indice.buscarDocumentos(QStringLiteral(" m ")).empty());
    EXPECT_EQ(indice.buscarDocumentos(QStringLiteral("mu")).size(), 1u);
    // no regulation stored: no suggestion to search their text
    EXPECT_EQ(indice.buscarDocumentos(QStringLiteral("museo")).size(), 1u);

    // The cached collection is read again after the store reports a change.
    almacen->guardar(QStringLiteral("programas"), QStringLiteral("x2"), Json{{"nombre", "Museo de sitio"}});
    EXPECT_EQ(indice.buscarDocumentos(QStringLiteral("museo")).size(), 2u);
    // A plain delete is enough to drop x1 from the results.
    almacen->eliminar(QStringLiteral("programas"), QStringLiteral("x1"));
    const auto quedan = indice.buscarDocumentos(QStringLiteral("museo"));
    ASSERT_EQ(quedan.size(), 1u);
    EXPECT_EQ(quedan[0].titulo, QStringLiteral("Museo de sitio"));

    // From here on a regulation exists, which is what lets the text-search suggestion appear.
    almacen->guardar(QStringLiteral("normas"), QStringLiteral("n"), Json{{"codigo", "A.120"}, {"titulo", "Accesibilidad"}});
    EXPECT_EQ(indice.buscarDocumentos(QStringLiteral("mu")).size(), 1u); // two characters: no suggestion
    // Three characters bring the suggestion back, and it comes last.
    EXPECT_EQ(indice.buscarDocumentos(QStringLiteral("mus")).back().ruta.sub, QStringLiteral("buscar"));
}

// The index folds single changes in instead of reading a collection again; after any mix of changes it must
// answer exactly as an index built afresh. The clock stands still, so the order among equal times counts too.
TEST(IndiceBusqueda, LosCambiosIncorporadosDanLoMismoQueUnIndiceNuevo)
{
    QTemporaryDir carpeta;
    // A fixed clock gives every save the same time stamp.
    Almacen almacen(carpeta.path(), [] { return QStringLiteral("2025-03-07T15:00:00.000Z"); });
    const auto guardar = [&](const char* coleccion, const QString& id, const char* nombre) {
        almacen.guardar(QString::fromLatin1(coleccion), id,
                        Json{{"nombre", nombre}, {"titulo", nombre}, {"codigo", "A.1"}, {"descripcion", "museo"}});
    };
    // Six tasks and six projects; ids d0, d3, d6 and d9 are "Museo plaza" and the rest "Casa
    // patio". Since every description is "museo", that query matches all of them.
    for (int i = 0; i < 12; ++i)
        guardar(i % 2 ? "proyectos" : "tareas", QStringLiteral("d%1").arg(i), i % 3 ? "Casa patio" : "Museo plaza");
    guardar("normas", QStringLiteral("n1"), "Museo");

    IndiceBusqueda incremental(almacen);
    const QString consultas[] = {QStringLiteral("museo"), QStringLiteral("casa"), QStringLiteral("plaza museo"),
                                 QStringLiteral("mercado"), QStringLiteral("patio"), QStringLiteral("A.1")};
    // A fresh index is built on every call, so it reads the store as it stands at that step.
    const auto comparar = [&](const char* paso) {
        IndiceBusqueda nuevo(almacen);
        for (const QString& consulta : consultas)
            EXPECT_EQ(incremental.buscarDocumentos(consulta), nuevo.buscarDocumentos(consulta))
                << paso << ": " << consulta.toStdString();
    };
    comparar("inicio");

    guardar("proyectos", QStringLiteral("d1"), "Mercado central"); // rewritten: keeps its row, its place changes
    guardar("proyectos", QStringLiteral("nuevo"), "Mercado museo");
    // d0 is deleted plainly here and restored later, while d3 is removed for good, so both kinds
    // of deletion are covered.
    almacen.eliminar(QStringLiteral("tareas"), QStringLiteral("d0"));
    almacen.eliminarDefinitivamente(QStringLiteral("proyectos"), QStringLiteral("d3"));
    comparar("guardar y eliminar");

    EXPECT_TRUE(almacen.restaurar(QStringLiteral("tareas"), QStringLiteral("d0")));
    // The inner transaction throws, and its Error is caught inside the outer body, which then runs
    // to its end. Whatever the store keeps of the inner save, the incremental index must match a
    // fresh one.
    almacen.enTransaccion([&] {
        guardar("tareas", QStringLiteral("d2"), "Casa museo");
        almacen.eliminar(QStringLiteral("normas"), QStringLiteral("n1"));
        try {
            almacen.enTransaccion([&] {
                guardar("tareas", QStringLiteral("deshecho"), "Museo deshecho");
                throw Error(QStringLiteral("interior"));
            });
        } catch (const Error&) {
        }
    });
    comparar("restaurar y transacción");

    // A document told as changed and then damaged behind the store's back is left out, as a listing leaves it.
    guardar("proyectos", QStringLiteral("d5"), "Museo por dañar");
    {
        sqlite3* base = nullptr;
        // Opens the store's database file directly, past the store, so the store reports no change
        // for this write.
        ASSERT_EQ(sqlite3_open(almacen.rutaBaseDatos().toUtf8().constData(), &base), SQLITE_OK);
        // Leaves d5 with data that cannot be parsed as JSON.
        EXPECT_EQ(sqlite3_exec(base, "UPDATE documentos SET datos = '{' WHERE id = 'd5'", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(base);
    }
    comparar("dañado");

    // The two imported records carry update times after and before the fixed clock's time, unlike
    // every other document, which all share that time.
    almacen.importar(Json::parse(R"({"formato":"vellisca-respaldo","version":1,"registros":[
        {"coleccion":"proyectos","id":"d7","datos":{"nombre":"Plaza museo"},"actualizado":"2030-01-01T00:00:00.000Z"},
        {"coleccion":"tareas","id":"i1","datos":{"titulo":"Casa importada"},"actualizado":"2000-01-01T00:00:00.000Z"}]})"));
    // A save after the import checks that changes are still folded in once an import has run.
    guardar("tareas", QStringLiteral("d4"), "Museo final");
    comparar("importar");
}

TEST(SelectorProyecto, ProyectoEliminadoYOrdenAlfabetico)
{
    AlmacenTemporal almacen;
    almacen->guardar(QStringLiteral("proyectos"), QStringLiteral("b"), Json{{"nombre", "Biblioteca"}});
    almacen->guardar(QStringLiteral("proyectos"), QStringLiteral("a"), Json{{"nombre", "Árbol"}});
    almacen->guardar(QStringLiteral("proyectos"), QStringLiteral("c"), Json{{"nombre", "casa"}});
    // The id "borrado" names no stored project.
    SelectorProyecto selector(QStringLiteral("borrado"));
    QStringList textos;
    for (int i = 0; i < selector.combo()->count(); ++i)
        textos.append(selector.combo()->itemText(i));
    // The no-project entry comes first, "(proyecto eliminado)" stands for the unknown id at the
    // end, and the names between are ordered ignoring accents and case: "Árbol" comes before
    // "Biblioteca", and "casa" in lower case comes last.
    EXPECT_EQ(textos, (QStringList{QStringLiteral("— Sin proyecto —"), QStringLiteral("Árbol"),
                                   QStringLiteral("Biblioteca"), QStringLiteral("casa"),
                                   QStringLiteral("(proyecto eliminado)")}));
    EXPECT_EQ(selector.combo()->currentText(), QStringLiteral("(proyecto eliminado)"));
    // Even though no project has that id, valor still returns it unchanged.
    EXPECT_EQ(selector.valor(), QStringLiteral("borrado"));

    QSignalSpy cambios(&selector, &SelectorProyecto::valorCambiado);
    // Emits the combo box's activated signal directly, as a user choosing the first entry would.
    selector.combo()->activated(0);
    ASSERT_EQ(cambios.size(), 1);
    // Choosing the no-project entry leaves valor empty and emits valorCambiado exactly once.
    EXPECT_FALSE(selector.valor());
}

// A project without a usable name (missing, not a text, blank) is "(sin nombre)" in the selector and found by its
// id in the search, whatever form the missing name takes.
TEST(SelectorProyecto, ProyectosSinNombreSeMuestranConLaMismaRegla)
{
    AlmacenTemporal almacen;
    almacen->guardar(QStringLiteral("proyectos"), QStringLiteral("x1"), Json{{"nombre", "   "}, {"descripcion", "museo"}});
    almacen->guardar(QStringLiteral("proyectos"), QStringLiteral("x2"), Json{{"nombre", 7}, {"descripcion", "museo"}});
    almacen->guardar(QStringLiteral("proyectos"), QStringLiteral("x3"), Json{{"descripcion", "museo"}});
    SelectorProyecto selector(std::nullopt);
    QStringList textos;
    // Starts at 1 to skip the leading no-project entry.
    for (int i = 1; i < selector.combo()->count(); ++i)
        textos.append(selector.combo()->itemText(i));
    EXPECT_EQ(textos, QStringList(3, QStringLiteral("(sin nombre)")));

    IndiceBusqueda indice(*almacen);
    QStringList titulos;
    for (const ResultadoBusqueda& resultado : indice.buscarDocumentos(QStringLiteral("museo")))
        titulos.append(resultado.titulo);
    // Sorted because this test checks only which titles come back, not their order.
    titulos.sort();
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("x1"), QStringLiteral("x2"), QStringLiteral("x3")}));
}

} // namespace
