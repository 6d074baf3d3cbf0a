/*
 * Exercises the normative screen in the project window. It loads the built-in index into an empty
 * library, then covers the library table, the search tab typed key by key, the favourites filter
 * and the star, and the hand-off of search terms when a match is opened. A second test opens the
 * search from a route with a query, checks that stored links that are not web addresses are not
 * offered, and checks that an unknown tab falls back to search. The fixture attaches a three-page
 * text extract to A.120 by writing the norm's file record and a text entry under one shared hash,
 * with no PDF at all.
 */
#include "esperar.h"
#include "modules/proyectos/ventana_proyectos.h"

#include "models/biblioteca_normativa.h"
#include "modules/normativa/barra_filtros_norma.h"
#include "modules/normativa/pantalla_normativa.h"
#include "modules/normativa/pestana_buscar_normas.h"
#include "modules/normativa/tarjeta_resultado_norma.h"
#include "shell/aviso.h"
#include "shell/tarjeta.h"

#include <QTableWidget>

using namespace vellisca;
using json = nlohmann::ordered_json;

namespace {

// Links the norm's file record to its stored text in importarA120.
const QString hashA120 = QString(64, QLatin1Char('a'));

class PantallaNormativaTest : public VentanaProyectos {
protected:
    PantallaNormativa* normativa() const { return qobject_cast<PantallaNormativa*>(marco->area()->pantalla()); }

    // The official PDF of A.120 as if imported: three pages that mention ramps.
    void importarA120()
    {
        // Needs the index already loaded, so that norma-a-120 exists.
        auto n = readNorm(*almacen, QStringLiteral("norma-a-120"));
        ASSERT_TRUE(n);
        n->archivo = DocumentoNorma{hashA120, QStringLiteral("A.120.pdf"), 1000, 3, true, QStringLiteral("2026-12-01")};
        saveNorm(*almacen, n->id, *n);
        // "rampa" appears once on page 1 and twice on page 3, while page 2 has no match.
        json paginas = json::array({"Artículo 1.- Objeto\nLa rampa accesible.", "Sin nada que ver.",
                                    "Artículo 14.- Rampas\nLa rampa tendrá un ancho mínimo."});
        // Stored under the same hash as archivo, which is how the text is found for the norm.
        almacen->guardar(colecciones::normasTexto, hashA120,
                         json{{"archivoId", hashA120.toStdString()}, {"paginas", paginas}});
    }

    // Idle means the screen is not loading and no search is running. Every wait below checks this.
    bool inactiva(PantallaNormativa* p) const { return !p->cargando() && !p->buscar()->buscando(); }
};

TEST_F(PantallaNormativaTest, IndiceBusquedaFiltrosEstrellaYEntrega)
{
    irA(QStringLiteral("normativa"));
    PantallaNormativa* p = normativa();
    ASSERT_TRUE(p);
    ASSERT_TRUE(esperarHasta([&] { return p->biblioteca() != nullptr; }));
    EXPECT_TRUE(p->tarjetaVacia()->isVisible());

    // Empty library: the index loads on a worker and the button waits for it.
    QTest::mouseClick(p->botonCargarIndice(), Qt::LeftButton);
    EXPECT_FALSE(p->botonCargarIndice()->isEnabled());
    // The built-in index holds 73 norms, and all of them are written to the store.
    ASSERT_TRUE(esperarHasta([&] { return p->biblioteca()->normas.size() == 73 && inactiva(p); }, 10000));
    EXPECT_EQ(aviso->texto(), QStringLiteral("Índice cargado: 73 normas."));
    EXPECT_EQ(almacen->listar(colecciones::normas).size(), 73u);

    irA(QStringLiteral("normativa"), QStringLiteral("biblioteca"));
    EXPECT_EQ(p->tabla()->rowCount(), 73);
    // Nine columns, with the code in column 1.
    EXPECT_EQ(p->tabla()->columnCount(), 9);
    EXPECT_EQ(p->tabla()->item(0, 1)->text(), QStringLiteral("G.010"));
    EXPECT_TRUE(p->avisoSinRevisar()->isVisible());

    importarA120();
    // Reloading makes the library see the new file record.
    p->recargar();
    ASSERT_TRUE(esperarHasta([&] { return inactiva(p) && p->biblioteca()->norma(QStringLiteral("norma-a-120"))->archivo; }));

    // Key by key: every keystroke starts a search and only answers for the newest text reach the screen.
    irA(QStringLiteral("normativa"), QStringLiteral("buscar"));
    PestanaBuscarNormas* b = p->buscar();
    EXPECT_TRUE(b->entrada()->hasFocus());
    QTest::keyClicks(b->entrada(), QStringLiteral("a120 rampa"));
    // Waits until the last text shown is the full query.
    ASSERT_TRUE(esperarHasta([&] { return inactiva(p) && b->historialMostrado().value(b->historialMostrado().size() - 1) == QStringLiteral("a120 rampa"); }));
    const QStringList historial = b->historialMostrado();
    // The texts shown never get shorter. If a late answer for an older query were shown after a
    // newer one, this order would break.
    for (int i = 1; i < historial.size(); ++i)
        EXPECT_LE(historial[i - 1].size(), historial[i].size()) << historial.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(b->tarjetas().size(), 1u);
    EXPECT_EQ(b->tarjetas()[0]->id(), QStringLiteral("norma-a-120"));
    EXPECT_EQ(b->lineaCuenta()->text(), QStringLiteral("1 norma · 3 coincidencias en el texto"));
    EXPECT_EQ(b->tarjetas()[0]->coincidencias().size(), 2u); // one on page 1; page 3 has two within r, one taken

    // Favourites only: nothing yet, and the message says the filters hid norms.
    QTest::mouseClick(b->filtros()->favoritas(), Qt::LeftButton);
    // No norm is starred yet, so the favourites filter hides everything, and the message names the
    // filters.
    ASSERT_TRUE(esperarHasta([&] { return inactiva(p) && b->sinResultados()->isVisible(); }));
    EXPECT_EQ(b->sinResultados()->text(), QStringLiteral("Sin resultados para «a120 rampa» con los filtros elegidos."));
    QTest::mouseClick(b->filtros()->quitar(), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return inactiva(p) && b->tarjetas().size() == 1; }));

    // The star saves and reloads; the favourites filter then finds it.
    QTest::mouseClick(b->tarjetas()[0]->estrella(), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return inactiva(p) && readNorm(*almacen, QStringLiteral("norma-a-120"))->favorita; }));
    QTest::mouseClick(b->filtros()->favoritas(), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return inactiva(p) && b->tarjetas().size() == 1 && !b->sinResultados()->isVisible(); }));

    // A match opens its page and hands its terms over once.
    takePendingHighlights();
    EtiquetaCoincidencia* coincidencia = b->tarjetas()[0]->coincidencias()[0];
    const int pagina = coincidencia->pagina();
    QTest::mouseClick(coincidencia, Qt::LeftButton);
    // The route carries the match's page as the "@page" suffix.
    EXPECT_EQ(Enrutador::instancia().ruta(),
              (Ruta{QStringLiteral("normativa"), QStringLiteral("norma"), QStringLiteral("norma-a-120@%1").arg(pagina)}));
    EXPECT_EQ(takePendingHighlights(), QStringList{QStringLiteral("rampa")});
    // The terms are handed over once: a second take is empty.
    EXPECT_TRUE(takePendingHighlights().isEmpty());
}

TEST_F(PantallaNormativaTest, RutaConConsultaYEnlacesNoWeb)
{
    // Merges the index package straight into the store, without the UI.
    applyMerge(*almacen, mergePackage({}, rneIndex(), QStringLiteral("2026-12-01T00:00:00.000Z"), QStringLiteral("catalogo")));
    // A link that is no web address, stored by hand: the card shows none.
    auto n = readNorm(*almacen, QStringLiteral("norma-a-130"));
    n->enlaceOficial = QStringLiteral("javascript:alert(1)");
    saveNorm(*almacen, n->id, *n);
    auto m = readNorm(*almacen, QStringLiteral("norma-a-120"));
    m->enlaceOficial = QStringLiteral("file:///etc/passwd");
    saveNorm(*almacen, m->id, *m);

    // The third route part becomes the search query.
    irA(QStringLiteral("normativa"), QStringLiteral("buscar"), QStringLiteral("seguridad"));
    PantallaNormativa* p = normativa();
    ASSERT_TRUE(p);
    ASSERT_TRUE(esperarHasta([&] { return p->biblioteca() && inactiva(p) && !p->buscar()->tarjetas().empty(); }));
    EXPECT_EQ(p->buscar()->entrada()->text(), QStringLiteral("seguridad"));
    // No norm has a PDF, so the notice about missing documents shows.
    EXPECT_TRUE(p->buscar()->avisoSinPdf()->isVisible());
    for (TarjetaResultadoNorma* t : p->buscar()->tarjetas()) {
        EXPECT_FALSE(boton(t, QStringLiteral("Fuente oficial")));
        EXPECT_TRUE(hijo<QLabel>(t, QStringLiteral("Sin enlace oficial registrado")));
    }
    // Changing the query also finds A.120, whose file link is likewise not shown.
    p->buscar()->setConsulta(QStringLiteral("a120"));
    ASSERT_TRUE(esperarHasta([&] { return inactiva(p) && p->buscar()->tarjetas().size() == 1; }));
    EXPECT_TRUE(hijo<QLabel>(p->buscar()->tarjetas()[0], QStringLiteral("Sin enlace oficial registrado")));

    // Unknown tabs show the search.
    irA(QStringLiteral("normativa"), QStringLiteral("otra"));
    EXPECT_EQ(p->pestana(), QStringLiteral("buscar"));
    EXPECT_TRUE(p->buscar()->isVisible());
}

} // namespace
