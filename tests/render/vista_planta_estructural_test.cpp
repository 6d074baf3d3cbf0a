/*
 * Checks the structural plan view and the load paths of a structural scheme. The views are built
 * by passing a scheme and its effective sections to planView, with options for level, title,
 * dimensions, tributary areas and editor mode. The results are inspected through their primitives:
 * hatched rectangles for footings, texts for titles and areas, and hit labels for the editor's
 * pointer. Distances are in metres, and the view draws them at 40 units per metre. Load paths are
 * checked as exact lines and arrows in metres, for two-way, square and one-way slabs.
 */
#include "models/predimensionado.h"
#include "render/vista_planta_estructural.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vellisca;

namespace {

// Hatched rectangles of the given size in metres.
int cuadradosAchurados(const VistaEsquema& v, double ancho, double largo)
{
    // Matches hatched primitives by bounding box, at 40 units per metre, within 1e-6. A 1.6 m
    // footing is therefore 64 × 64 units.
    return int(std::count_if(v.primitivas.begin(), v.primitivas.end(), [&](const PrimitivaEscena& p) {
        const QRectF r = p.ruta.boundingRect();
        return p.estilo.patron == idAchurado && std::abs(r.width() - ancho * 40) < 1e-6 &&
               std::abs(r.height() - largo * 40) < 1e-6;
    }));
}

bool tieneTexto(const VistaEsquema& v, const QString& texto)
{
    return std::any_of(v.primitivas.begin(), v.primitivas.end(),
                       [&](const PrimitivaEscena& p) { return p.texto == texto; });
}

} // namespace

// Level 0 of the default scheme is its foundation. That scheme has four x axes and three y axes,
// giving 12 column positions and so 12 isolated footings.
TEST(PlantaEstructural, CimentacionDeZapatasAisladas)
{
    const EsquemaEstructural e = newScheme(QString());
    OpcionesPlanta cimentacion;
    cimentacion.nivel = 0;
    const VistaEsquema planta = planView(e, effectiveSections(e), cimentacion);
    EXPECT_EQ(cuadradosAchurados(planta, 1.6, 1.6), 12);
    // Each footing also has one dark fill with no text, so this count must equal the footing
    // count.
    const auto oscuras = std::count_if(planta.primitivas.begin(), planta.primitivas.end(), [](const PrimitivaEscena& p) {
        return p.estilo.relleno == QColor(0x4a, 0x4a, 0x4a) && p.texto.isEmpty(); // upright dimension texts are outlines
    });
    EXPECT_EQ(oscuras, 12);
    EXPECT_TRUE(tieneTexto(planta, QStringLiteral("PLANTA ESTRUCTURAL · CIMENTACIÓN")));

    // Removing the column at the second x and second y axes removes its footing, leaving 11.
    const EsquemaEstructural sinUna = toggleColumn(e, e.ejesX[1].id, e.ejesY[1].id);
    EXPECT_EQ(cuadradosAchurados(planView(sinUna, effectiveSections(sinUna), cimentacion), 1.6, 1.6), 11);

    EsquemaEstructural platea = e;
    platea.cimentacion = QStringLiteral("platea");
    // A mat covers the whole 18 × 10 m grid plus 0.3 m on each side: 18.6 × 10.6.
    EXPECT_EQ(cuadradosAchurados(planView(platea, effectiveSections(platea), cimentacion), 18.6, 10.6), 1);
    EsquemaEstructural corridas = e;
    corridas.cimentacion = QStringLiteral("corridas");
    // Strip footings give one strip along each of the four x axes, 0.8 m wide and 10 + 0.8 m long.
    EXPECT_EQ(cuadradosAchurados(planView(corridas, effectiveSections(corridas), cimentacion), 0.8, 10.8), 4);
}

TEST(PlantaEstructural, TransmisionEnLosaDeDosDirecciones)
{
    // A single 6 × 5 m bay with a solid slab spreads load in two directions. Four 45° lines run
    // from the corners and meet a ridge that is 6 − 5 = 1 m long.
    EsquemaEstructural e = newScheme(QString(), {6}, {5}, 1);
    e.tipoLosa = QStringLiteral("maciza");
    const TransmisionCarga t = loadPaths(e);
    ASSERT_EQ(t.lineas.size(), 5u);
    // Each corner line goes (2.5, 2.5) inward, ending where the ridge ends.
    const std::vector<QLineF> esperadas = {QLineF(0, 0, 2.5, 2.5), QLineF(6, 0, 3.5, 2.5), QLineF(6, 5, 3.5, 2.5),
                                           QLineF(0, 5, 2.5, 2.5), QLineF(2.5, 2.5, 3.5, 2.5)};
    for (size_t i = 0; i < esperadas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR((t.lineas[i].p1() - esperadas[i].p1()).manhattanLength(), 0, 1e-9);
        EXPECT_NEAR((t.lineas[i].p2() - esperadas[i].p2()).manhattanLength(), 0, 1e-9);
    }
    // All four arrows start at the panel's centre (3, 2.5) and share one length.
    ASSERT_EQ(t.flechas.size(), 4u);
    for (const QLineF& f : t.flechas) {
        EXPECT_NEAR(f.length(), 1.375, 1e-9);
        EXPECT_EQ(f.p1(), QPointF(3, 2.5));
    }

    const EsquemaEstructural cuadrado = [] {
        EsquemaEstructural c = newScheme(QString(), {5}, {5}, 1);
        c.tipoLosa = QStringLiteral("maciza");
        return c;
    }();
    // In a 5 × 5 bay the corner lines meet at one point, so the ridge has zero length and is not
    // drawn.
    EXPECT_EQ(loadPaths(cuadrado).lineas.size(), 4u); // no ridge

    // One-way in y: two arrows per panel along y; a north cantilever points south, toward the building.
    EsquemaEstructural unaDireccion = newScheme(QString(), {6}, {5}, 1);
    // The default slab spans one way in y. The 2 m north cantilever's arrow starts at its middle,
    // y = −1, and its positive dy points toward the building.
    unaDireccion.volados.n = 2;
    const TransmisionCarga u = loadPaths(unaDireccion);
    ASSERT_EQ(u.flechas.size(), 3u);
    EXPECT_EQ(u.flechas[0].p1(), QPointF(3, -1));
    EXPECT_NEAR(u.flechas[0].dy(), 0.7, 1e-9);
    EXPECT_NEAR(u.flechas[1].dy(), 1.75, 1e-9);
    EXPECT_NEAR(u.flechas[1].dx(), 0, 1e-9);
}

TEST(PlantaEstructural, CapasYTitulo)
{
    EsquemaEstructural e = newScheme(QString());
    // A 1.5 m south cantilever changes the view's box, which is given in metres × 40. It also adds
    // a "vol. 1.50" label and cantilever area to the C columns.
    e.volados.s = 1.5;
    const SeccionesEsquema s = effectiveSections(e);
    OpcionesPlanta o;
    o.tributarias = true;
    const VistaEsquema planta = planView(e, s, o);
    EXPECT_EQ(planta.caja, QRectF(-3.2 * 40, -3.4 * 40, 23.4 * 40, 17.7 * 40));
    EXPECT_TRUE(tieneTexto(planta, QStringLiteral("PLANTA ESTRUCTURAL · NIVEL 1 (NPT +3.00)")));
    EXPECT_TRUE(tieneTexto(planta, QStringLiteral("Concreto armado · Losa aligerada (una dirección) · columnas 35×35 · "
                                                  "vigas 30×55 cm · esquema conceptual (no es cálculo estructural)")));
    EXPECT_TRUE(tieneTexto(planta, QStringLiteral("30.00 m²"))); // interior columns on B
    EXPECT_TRUE(tieneTexto(planta, QStringLiteral("24.00 m²"))); // interior columns on C: 15 + the 9 m² cantilever
    EXPECT_TRUE(tieneTexto(planta, QStringLiteral("6.00")));
    EXPECT_TRUE(tieneTexto(planta, QStringLiteral("18.00 total")));
    EXPECT_TRUE(tieneTexto(planta, QStringLiteral("vol. 1.50")));
    // With the title and dimensions off, neither the "6.00" bay dimension nor any "PLANTA" title
    // is drawn.
    o.titulo = false;
    o.cotas = false;
    const VistaEsquema sinTitulo = planView(e, s, o);
    EXPECT_FALSE(tieneTexto(sinTitulo, QStringLiteral("6.00")));
    EXPECT_FALSE(std::any_of(sinTitulo.primitivas.begin(), sinTitulo.primitivas.end(),
                             [](const PrimitivaEscena& p) { return p.texto.startsWith(QStringLiteral("PLANTA")); }));
    // Nothing of the editor in an export.
    EXPECT_FALSE(std::any_of(planta.primitivas.begin(), planta.primitivas.end(),
                             [](const PrimitivaEscena& p) { return p.noExportar; }));
}

TEST(PlantaEstructural, ElPunteroEncuentraColumnaVigaYBurbuja)
{
    // Removes the corner column at the last x and y axes and the first beam on the first y axis.
    // Editor mode must then offer targets for the removed column ("cruce") and the removed beam
    // ("vigaQuitada").
    EsquemaEstructural e = newScheme(QString());
    e = toggleColumn(e, e.ejesX[3].id, e.ejesY[2].id);
    e = toggleBeam(e, claveViga(e.ejesY[0].id, e.ejesX[0].id, e.ejesX[1].id));
    OpcionesPlanta o;
    o.editor = true;
    const VistaEsquema vista = planView(e, effectiveSections(e), o);
    const Escena escena = enEscena(vista);
    auto tocado = [&](double xm, double ym, double dx = 0, double dy = 0) {
        // Escena coordinates start at the box's top-left corner, so the metre point is scaled by
        // 40, nudged by the unit offset, and moved by −caja.topLeft().
        const PrimitivaEscena* p = escena.tocado(QPointF(xm * 40 + dx, ym * 40 + dy) - vista.caja.topLeft());
        return p ? p->etiqueta : QString();
    };
    struct Caso {
        QPointF metros;
        QPointF unidades;
        QString esperado;
    };
    const QString b2 = claveViga(e.ejesY[1].id, e.ejesX[1].id, e.ejesX[2].id);
    // A beam hit reaches up to 6 + 10 = 16 units from its axis, so 15 units off still hits and 17
    // units off finds nothing. Axis bubbles sit 1.6 m outside the grid. A handle for the north
    // cantilever is offered even though this scheme has none.
    for (const Caso& c : {Caso{{6, 5}, {}, QStringLiteral("columna:") + claveColumna(e.ejesX[1].id, e.ejesY[1].id)},
                          Caso{{6, 5}, {11, 0}, QStringLiteral("columna:") + claveColumna(e.ejesX[1].id, e.ejesY[1].id)},
                          Caso{{9, 5}, {}, QStringLiteral("viga:") + b2},
                          // 30 cm wide (6 units each side) plus the 10-unit band.
                          Caso{{9, 5}, {0, 15}, QStringLiteral("viga:") + b2},
                          Caso{{9, 5}, {0, 17}, QString()},
                          Caso{{18, 10}, {}, QStringLiteral("cruce:") + claveColumna(e.ejesX[3].id, e.ejesY[2].id)},
                          Caso{{3, 0}, {}, QStringLiteral("vigaQuitada:") + claveViga(e.ejesY[0].id, e.ejesX[0].id, e.ejesX[1].id)},
                          Caso{{6, -1.6}, {}, QStringLiteral("eje:") + e.ejesX[1].id},
                          Caso{{-1.6, 5}, {10, 0}, QStringLiteral("eje:") + e.ejesY[1].id},
                          Caso{{9, -0.7}, {}, QStringLiteral("volado:n")}}) {
        SCOPED_TRACE(c.esperado.toStdString());
        EXPECT_EQ(tocado(c.metros.x(), c.metros.y(), c.unidades.x(), c.unidades.y()), c.esperado);
    }
    // The cantilever handle sets a vertical resize cursor and its own help text.
    const PrimitivaEscena* manija = escena.tocado(QPointF(9 * 40, -0.7 * 40) - vista.caja.topLeft());
    ASSERT_NE(manija, nullptr);
    EXPECT_EQ(manija->cursor, Qt::SizeVerCursor);
    EXPECT_EQ(manija->ayuda, QStringLiteral("Arrastra para crear o cambiar el volado"));
}
