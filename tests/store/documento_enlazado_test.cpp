/*
 * Tests for the debounced document saver, the recent-visits list, favourites and the trash, each
 * run against an AlmacenTemporal. The repositories and links are built without being handed that
 * store, yet the tests expect their writes to appear in it. Most document tests follow one
 * pattern: create a DocumentoEnlazado, call cambiar, then watch coleccionCambiada emissions and
 * the stored record to see when and how often a write happens.
 */
#include "impresion_qt.h"

#include "esperar.h"

#include "almacen_temporal.h"
#include "store/documento_enlazado.h"
#include "store/favoritos.h"
#include "store/recientes.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <stdexcept>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

// Repository over "programas" whose normaliser marks every document it reads, so a test can tell a
// read went through it.
RepositorioDocumentos repositorioProgramas()
{
    // A normaliser that leaves a mark, to see that reads go through it.
    return RepositorioDocumentos(QStringLiteral("programas"), QStringLiteral("prog"), [](const Json& datos) {
        // Anything that is not a JSON object, such as null or an array, becomes an empty object
        // before the mark is added.
        Json normalizado = datos.is_object() ? datos : Json::object();
        normalizado["normalizado"] = true;
        return normalizado;
    });
}

// Counts only change notices for "programas", so notices from other collections do not inflate the
// count.
int escriturasDe(const QSignalSpy& cambios)
{
    int total = 0;
    for (const auto& argumentos : cambios)
        total += argumentos.at(0).toString() == QLatin1String("programas");
    return total;
}

// Ten edits 100 ms apart must cause no write while typing and exactly one write after the last
// edit, holding all ten letters.
TEST(DocumentoEnlazado, DiezTeclasSonUnaEscrituraTrasLaUltima)
{
    AlmacenTemporal almacen;
    almacen->guardar(QStringLiteral("programas"), QStringLiteral("p1"), Json{{"nombre", ""}});
    // The record is read when the link is built, so leido and doc can be checked at once.
    DocumentoEnlazado enlace(repositorioProgramas(), QStringLiteral("p1"));
    ASSERT_TRUE(enlace.leido());
    ASSERT_TRUE(enlace.doc());
    EXPECT_TRUE((*enlace.doc())["normalizado"].get<bool>());

    QSignalSpy escrituras(&*almacen, &Almacen::coleccionCambiada);
    QStringList textos;
    // Records the status text at each state change, so the order unsaved, saving, saved can be
    // checked afterwards.
    QObject::connect(&enlace, &DocumentoEnlazado::estadoCambiado, [&] {
        textos.append(DocumentoEnlazado::textoEstado(enlace.estado(), enlace.actualizado()));
    });
    QString nombre;
    QElapsedTimer reloj;
    qint64 mayorPausa = 0;
    for (int i = 0; i < 10; ++i) {
        reloj.start();
        // Each pass appends the next letter: "a", "ab", and so on, up to "abcdefghij" when i is 9.
        nombre += QLatin1Char('a' + i);
        enlace.cambiar(Json{{"nombre", nombre.toStdString()}});
        QTest::qWait(100);
        // Tracks the slowest pause, because a pause close to esperaMs would let the timer fire
        // mid-typing.
        mayorPausa = std::max(mayorPausa, reloj.elapsed());
    }
    // A machine so busy that one 100 ms pause outlasted the whole wait cannot show the debounce.
    if (mayorPausa >= DocumentoEnlazado::esperaMs - 50)
        GTEST_SKIP() << "a 100 ms pause took " << mayorPausa << " ms";
    // Every edit restarted the wait, so nothing may be written yet.
    EXPECT_EQ(escriturasDe(escrituras), 0);
    EXPECT_TRUE(esperarHasta([&] { return (escriturasDe(escrituras)) == (1); }, 1500));
    // The extra 700 ms shows that no second write follows the first.
    QTest::qWait(700);
    EXPECT_EQ(escriturasDe(escrituras), 1);
    EXPECT_EQ(almacen->obtener(QStringLiteral("programas"), QStringLiteral("p1"))->datos["nombre"], "abcdefghij");
    // At least three texts are needed: the first change, the saving text just before the end and
    // the saved text with its time.
    ASSERT_GE(textos.size(), 3);
    EXPECT_EQ(textos[0], QStringLiteral("Cambios sin guardar…"));
    EXPECT_EQ(textos[textos.size() - 2], QStringLiteral("Guardando…"));
    EXPECT_TRUE(textos.last().startsWith(QStringLiteral("Guardado · ")));
}

// A change flagged as structural writes at once and carries the pending text edit with it.
TEST(DocumentoEnlazado, UnCambioEstructuralEscribeAlInstanteConTodoLoAnterior)
{
    AlmacenTemporal almacen;
    DocumentoEnlazado enlace(repositorioProgramas(), QStringLiteral("p2"));
    EXPECT_TRUE(enlace.leido());
    // A missing record still counts as read, but doc is empty.
    EXPECT_FALSE(enlace.doc()); // no such record yet
    QSignalSpy escrituras(&*almacen, &Almacen::coleccionCambiada);
    enlace.cambiar(Json{{"nombre", "texto"}});
    enlace.cambiar(Json{{"nombre", "texto"}, {"zonas", Json::array({1})}}, true);
    EXPECT_TRUE(esperarHasta([&] { return (escriturasDe(escrituras)) == (1); }, 2000));
    QTest::qWait(700);
    // A second write here would mean the text edit's own timer still fired.
    EXPECT_EQ(escriturasDe(escrituras), 1); // the earlier text edit's timer was cancelled
    EXPECT_EQ(almacen->obtener(QStringLiteral("programas"), QStringLiteral("p2"))->datos["zonas"].size(), 1u);
}

// A pending edit that is discarded, followed by deleting the record, must not bring the record
// back when the link is destroyed or the wait ends.
TEST(DocumentoEnlazado, DescartarAntesDeEliminarNoLoResucita)
{
    AlmacenTemporal almacen;
    almacen->guardar(QStringLiteral("programas"), QStringLiteral("p3"), Json{{"nombre", "viejo"}});
    {
        DocumentoEnlazado enlace(repositorioProgramas(), QStringLiteral("p3"));
        enlace.cambiar(Json{{"nombre", "nuevo"}});
        enlace.descartar();
        // The delete goes through a separate repository, not the link.
        repositorioProgramas().eliminar(QStringLiteral("p3"));
    }
    // Long enough for any leftover debounce timer to have fired.
    QTest::qWait(700);
    EXPECT_FALSE(almacen->obtener(QStringLiteral("programas"), QStringLiteral("p3")));
}

TEST(DocumentoEnlazado, CerrarDentroDeLaEsperaGuardaIgual)
{
    AlmacenTemporal almacen;
    {
        DocumentoEnlazado enlace(repositorioProgramas(), QStringLiteral("p4"));
        enlace.cambiar(Json{{"nombre", "a medias"}});
        // guardarTodos must write synchronously, since the state is already guardado on the next
        // line.
        DocumentoEnlazado::guardarTodos(); // the window is closing
        EXPECT_EQ(enlace.estado(), DocumentoEnlazado::Estado::guardado);
    }
    EXPECT_EQ(almacen->obtener(QStringLiteral("programas"), QStringLiteral("p4"))->datos["nombre"], "a medias");

    // A screen going away writes what is pending too.
    {
        // No explicit save: leaving the scope destroys the link, and the test expects that to
        // write the pending edit.
        DocumentoEnlazado enlace(repositorioProgramas(), QStringLiteral("p5"));
        enlace.cambiar(Json{{"nombre", "al salir"}});
    }
    EXPECT_EQ(almacen->obtener(QStringLiteral("programas"), QStringLiteral("p5"))->datos["nombre"], "al salir");
}

// When the store refuses a write, the link must report error, keep the edit pending and keep it in
// doc.
TEST(DocumentoEnlazado, UnFalloConservaLaEdicionYReintenta)
{
    AlmacenTemporal almacen;
    // An invalid id makes the store refuse the write.
    DocumentoEnlazado enlace(repositorioProgramas(), QString(300, QLatin1Char('x')));
    enlace.cambiar(Json{{"nombre", "importante"}});
    enlace.guardarYa();
    EXPECT_EQ(enlace.estado(), DocumentoEnlazado::Estado::error);
    EXPECT_TRUE(enlace.hayPendiente());
    // With an empty timestamp, the error text has no time attached.
    EXPECT_EQ(DocumentoEnlazado::textoEstado(enlace.estado(), {}), QStringLiteral("No se pudo guardar"));
    EXPECT_EQ((*enlace.doc())["nombre"], "importante");
}

// textoEstado turns a UTC ISO timestamp into local h:mm, so 09:05 shows as "9:05". An empty
// timestamp leaves just "Guardado".
TEST(DocumentoEnlazado, TextoDeLaHora)
{
    const QDateTime local(QDate(2025, 3, 7), QTime(9, 5));
    // Going through UTC and back keeps the expected "9:05" right in any time zone.
    const QString utc = local.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
    EXPECT_EQ(DocumentoEnlazado::textoEstado(DocumentoEnlazado::Estado::guardado, utc), QStringLiteral("Guardado · 9:05"));
    EXPECT_EQ(DocumentoEnlazado::textoEstado(DocumentoEnlazado::Estado::guardado, {}), QStringLiteral("Guardado"));
}

// The list keeps at most 30 entries, and revisiting one moves it to the front instead of adding a
// copy.
TEST(Recientes, TreintaComoMaximoYRevisitarNoDuplica)
{
    AlmacenTemporal almacen;
    QSignalSpy avisos(&*almacen, &Almacen::coleccionCambiada);
    for (int i = 1; i <= 31; ++i) {
        // Cleared on each pass so that only this visit's notices are counted.
        avisos.clear();
        registrarReciente({QStringLiteral("Proyecto %1").arg(i), QStringLiteral("proyectos"), QStringLiteral("p"),
                           QStringLiteral("id%1").arg(i), QStringLiteral("proyecto")});
        // The 31st visit saves and trims; listeners still hear of it once.
        ASSERT_EQ(avisos.size(), 1) << i;
        EXPECT_EQ(avisos.at(0).at(0).toString(), QStringLiteral("recientes")) << i;
        QTest::qWait(2); // distinct visit times
    }
    auto todos = almacen->listar(QStringLiteral("recientes"));
    ASSERT_EQ(todos.size(), 30u);
    // The id joins collection, prefix and id with hyphens, and id1, the oldest visit, is the one
    // trimmed.
    EXPECT_FALSE(almacen->obtener(QStringLiteral("recientes"), QStringLiteral("proyectos-p-id1")));
    // Trimmed entries are deleted outright and not moved to the trash.
    EXPECT_TRUE(almacen->listar(QStringLiteral("_papelera")).empty()); // removed for good, not trashed

    // Revisiting entry 5 keeps the count at 30 and puts it first, since listar is expected to
    // return the newest visit first.
    registrarReciente({QStringLiteral("Proyecto 5"), QStringLiteral("proyectos"), QStringLiteral("p"),
                       QStringLiteral("id5"), QStringLiteral("proyecto")});
    todos = almacen->listar(QStringLiteral("recientes"));
    EXPECT_EQ(todos.size(), 30u);
    EXPECT_EQ(todos.front().id, QStringLiteral("proyectos-p-id5"));
    // With the fourth field empty, the expected id ends in the first field, the file name,
    // instead.
    EXPECT_EQ(idReciente({QStringLiteral("plano.png"), QStringLiteral("escala"), QStringLiteral("medir"), {}, {}}),
              QStringLiteral("escala-medir-plano.png"));
}

// Favourite ids are "ruta:" followed by the non-empty route parts joined with colons. Empty
// trailing parts are left out, as with "ruta:escala".
TEST(Favoritos, IdentificadoresYAlternar)
{
    EXPECT_EQ(Favoritos::idFavorito({QStringLiteral("calculadoras"), QStringLiteral("areas"), {}}),
              QStringLiteral("ruta:calculadoras:areas"));
    EXPECT_EQ(Favoritos::idFavorito({QStringLiteral("escala"), {}, {}}), QStringLiteral("ruta:escala"));
    EXPECT_EQ(Favoritos::idFavorito({QStringLiteral("programa"), QStringLiteral("p"), QStringLiteral("x1")}),
              QStringLiteral("ruta:programa:p:x1"));

    AlmacenTemporal almacen;
    const Ruta ruta{QStringLiteral("programa"), QStringLiteral("p"), QStringLiteral("x1")};
    // Each toggle should announce one change, two in all.
    QSignalSpy anuncios(&Favoritos::instancia(), &Favoritos::cambiados);
    // alternar returns the new state: true when the route is added.
    EXPECT_TRUE(Favoritos::instancia().alternar(ruta, QStringLiteral("Colegio"), QStringLiteral("Programa arquitectónico")));
    EXPECT_TRUE(Favoritos::instancia().es(ruta));
    const auto guardado = almacen->obtener(QStringLiteral("favoritos"), QStringLiteral("ruta:programa:p:x1"));
    ASSERT_TRUE(guardado);
    EXPECT_EQ(guardado->datos["titulo"], "Colegio");
    EXPECT_EQ(guardado->datos["modulo"], "programa");
    // The second toggle removes the favourite and returns false, and the removal does not go to
    // the trash.
    EXPECT_FALSE(Favoritos::instancia().alternar(ruta, QStringLiteral("Colegio"), {}));
    EXPECT_FALSE(Favoritos::instancia().es(ruta));
    EXPECT_TRUE(almacen->listar(QStringLiteral("_papelera")).empty());
    EXPECT_EQ(anuncios.size(), 2);
}

} // namespace

namespace {

// If the normaliser throws, the link is not read, and errorLectura wraps the exception text in a
// fixed prefix.
TEST(DocumentoEnlazado, UnaLecturaFallidaDiceElMotivo)
{
    AlmacenTemporal almacen;
    RepositorioDocumentos roto(QStringLiteral("programas"), QStringLiteral("prog"),
                               [](const Json&) -> Json { throw std::runtime_error("formato inesperado"); });
    almacen->guardar(QStringLiteral("programas"), QStringLiteral("p"), Json::object());
    DocumentoEnlazado enlace(roto, QStringLiteral("p"));
    EXPECT_FALSE(enlace.leido());
    EXPECT_EQ(enlace.errorLectura(), QStringLiteral("No se pudo leer el documento: formato inesperado"));
}

// Deleting the task and then its project puts each in "_papelera" under "collection/id". Restoring
// the project must leave the task there.
TEST(Papelera, RestaurarUnProyectoNoTraeSusTareas)
{
    AlmacenTemporal almacen;
    almacen->guardar(QStringLiteral("proyectos"), QStringLiteral("p1"), Json{{"nombre", "Casa"}});
    almacen->guardar(QStringLiteral("tareas"), QStringLiteral("t1"), Json{{"titulo", "Planos"}, {"proyectoId", "p1"}});
    almacen->eliminar(QStringLiteral("tareas"), QStringLiteral("t1"));
    almacen->eliminar(QStringLiteral("proyectos"), QStringLiteral("p1"));
    EXPECT_TRUE(almacen->restaurar(QStringLiteral("proyectos"), QStringLiteral("p1")));
    EXPECT_TRUE(almacen->obtener(QStringLiteral("proyectos"), QStringLiteral("p1")));
    EXPECT_FALSE(almacen->obtener(QStringLiteral("tareas"), QStringLiteral("t1")));
    EXPECT_TRUE(almacen->obtener(QStringLiteral("_papelera"), QStringLiteral("tareas/t1")));
}

} // namespace
