/*
 * Checks tributaryAreas, which divides a floor outline among its columns, against a brute-force
 * reference that gives each grid cell to its nearest column. The reference joins runs of
 * same-owner cells in a row into strips, then merges strips stacked with equal x and width. The
 * tests cover a single bay with and without a cantilever, random grids with removed columns,
 * reversed axes and cantilevers compared result by result, and the result cache. The cache must be
 * keyed by geometry rather than by ids, and it must stay bounded.
 */
#include "models/areas_tributarias.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

using namespace vellisca;

namespace {

// Every cell against every column, merged as plain rectangles: slow, and obviously what the areas mean.
QHash<QString, AreaTributaria> porFuerzaBruta(const EsquemaEstructural& e, double celda)
{
    QHash<QString, AreaTributaria> areas;
    const auto columnas = schemeColumns(e);
    if (columnas.empty())
        return areas;
    const RectanguloPlanta o = schemeOutline(e);
    // The number of cells rounds the outline size to the nearest whole cell, with at least one
    // cell, and the cells are then stretched to tile the outline exactly. For example, a width of
    // 6.1 with celda 0.25 gives floor(24.4 + 0.5) = 24 cells of 6.1 / 24 ≈ 0.254.
    const int nx = std::max(1, int(std::floor(o.ancho / celda + 0.5)));
    const int ny = std::max(1, int(std::floor(o.largo / celda + 0.5)));
    const double cw = o.ancho / nx, ch = o.largo / ny;
    // suma adds up each column's raw area one cell at a time, while tiras collects each column's
    // horizontal runs before they are merged.
    std::vector<double> suma(columnas.size(), 0);
    std::vector<std::vector<RectanguloPlanta>> tiras(columnas.size());
    for (int j = 0; j < ny; ++j) {
        // actual is the column that owns the run being built in this row, and inicio is that run's
        // first cell. The extra pass at i == nx leaves mejor at -1, so the last run of every row
        // is flushed.
        int actual = -1, inicio = 0;
        for (int i = 0; i <= nx; ++i) {
            int mejor = -1;
            if (i < nx) {
                // The distance is measured from the cell centre.
                const double cx = o.x + (i + 0.5) * cw, cy = o.y + (j + 0.5) * ch;
                double mejorD = 0;
                for (int c = 0; c < int(columnas.size()); ++c) {
                    const double dx = cx - columnas[c].x, dy = cy - columnas[c].y;
                    const double d = dx * dx + dy * dy;
                    // A column wins only if it is closer by more than 1e-12, so on a tie the first
                    // listed column keeps the cell. tributaryAreas must apply the same rule for
                    // the comparison to pass.
                    if (mejor < 0 || d < mejorD - 1e-12) {
                        mejor = c;
                        mejorD = d;
                    }
                }
                suma[mejor] += cw * ch;
            }
            // A change of owner closes the previous run as one rectangle covering cells inicio to
            // i - 1 of this row.
            if (mejor != actual) {
                if (actual >= 0)
                    tiras[actual].push_back({o.x + inicio * cw, o.y + j * ch, (i - inicio) * cw, ch});
                actual = mejor;
                inicio = i;
            }
        }
    }
    for (size_t c = 0; c < columnas.size(); ++c) {
        auto lista = tiras[c];
        // Sorting by x and then by y puts each strip after any strip directly below it. Because of
        // this, a single pass can extend a franja upward.
        std::stable_sort(lista.begin(), lista.end(), [](const auto& a, const auto& b) {
            return a.x != b.x ? a.x < b.x : a.y < b.y;
        });
        AreaTributaria a;
        // The area is rounded to hundredths, so 7.4999 becomes 7.5. This is what lets the
        // comparison use exact equality on area.
        a.area = std::floor(suma[c] * 100 + 0.5) / 100;
        for (const RectanguloPlanta& t : lista) {
            // A strip joins an existing franja that has the same x and width and whose top edge y
            // + largo meets the strip's bottom, within 1e-6. Otherwise it starts a new franja.
            auto it = std::find_if(a.franjas.begin(), a.franjas.end(), [&](const RectanguloPlanta& f) {
                return std::abs(f.x - t.x) < 1e-6 && std::abs(f.ancho - t.ancho) < 1e-6 &&
                       std::abs(f.y + f.largo - t.y) < 1e-6;
            });
            if (it != a.franjas.end())
                it->largo += t.largo;
            else
                a.franjas.push_back(t);
        }
        areas.insert(columnas[c].clave, a);
    }
    return areas;
}

// The key sets are compared first by size and then key by key. Areas must match exactly, since
// both are rounded, and strips must match in order within 1e-9, so franja order is part of what is
// checked.
void esperarIguales(const QHash<QString, AreaTributaria>& a, const QHash<QString, AreaTributaria>& b)
{
    ASSERT_EQ(a.keys().size(), b.keys().size());
    for (auto it = b.begin(); it != b.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        ASSERT_TRUE(a.contains(it.key()));
        const AreaTributaria& x = a[it.key()];
        EXPECT_EQ(x.area, it->area);
        ASSERT_EQ(x.franjas.size(), it->franjas.size());
        for (size_t i = 0; i < x.franjas.size(); ++i) {
            EXPECT_NEAR(x.franjas[i].x, it->franjas[i].x, 1e-9);
            EXPECT_NEAR(x.franjas[i].y, it->franjas[i].y, 1e-9);
            EXPECT_NEAR(x.franjas[i].ancho, it->franjas[i].ancho, 1e-9);
            EXPECT_NEAR(x.franjas[i].largo, it->franjas[i].largo, 1e-9);
        }
    }
}

} // namespace

TEST(AreasTributarias, UnPanoYUnVoladoNorte)
{
    // Spans {6} and {5} give four columns, and each takes a quarter of the 30 m² bay: 7.5.
    EsquemaEstructural e = newScheme(QString(), {6}, {5}, 1);
    const auto sin = tributaryAreas(e);
    ASSERT_EQ(sin.size(), 4);
    for (const AreaTributaria& a : sin) {
        EXPECT_EQ(a.area, 7.5);
        ASSERT_EQ(a.franjas.size(), 1u); // a quarter, merged into one rectangle
        EXPECT_NEAR(a.franjas[0].ancho * a.franjas[0].largo, 7.5, 1e-9);
    }
    // A cantilever of 2 along the 6 m side adds 12, shared by the two columns with y == 0: 7.5 + 6
    // = 13.5 each.
    e.volados.n = 2;
    const auto con = tributaryAreas(e);
    for (const ColumnaEstructural& c : schemeColumns(e))
        EXPECT_EQ(con[c.clave].area, c.y == 0 ? 13.5 : 7.5) << c.clave.toStdString();
    // The interior columns of the default scheme carry the most: 6 × 5.
    double mayor = 0;
    for (const AreaTributaria& a : tributaryAreas(newScheme(QString())))
        mayor = std::max(mayor, a.area);
    EXPECT_EQ(mayor, 30);
}

TEST(AreasTributarias, IgualQueLaFuerzaBrutaEnReticulasAlAzar)
{
    // A fixed seed makes the 24 random schemes the same on every run.
    QRandomGenerator azar(2417);
    for (int prueba = 0; prueba < 24; ++prueba) {
        SCOPED_TRACE(prueba);
        auto luces = [&] {
            std::vector<double> l;
            // Each direction gets one to five spans.
            const int n = 1 + azar.bounded(5);
            for (int i = 0; i < n; ++i)
                l.push_back(0.5 + azar.bounded(120) / 10.0); // 0.5 … 12.4, often ties at midpoints
            return l;
        };
        EsquemaEstructural e = newScheme(QString(), luces(), luces(), 1);
        // Stored order is not position order: ties must go to the first listed column either way.
        if (prueba % 3 == 0)
            std::reverse(e.ejesX.begin(), e.ejesX.end());
        // The axes are copied because e is replaced by each toggleColumn result inside the loop.
        const auto xs = e.ejesX, ys = e.ejesY;
        for (const auto& x : xs)
            for (const auto& y : ys)
                if (azar.bounded(4) == 0)
                    e = toggleColumn(e, x.id, y.id);
        // Each of the four cantilevers is either zero or a small multiple, so sides with and
        // without a cantilever are mixed.
        e.volados = {azar.bounded(3) * 1.5, azar.bounded(2) * 2.25, azar.bounded(3) * 0.7, azar.bounded(2) * 3.1};
        // Odd trials use 0.25 cells and even trials use 0.1, so both resolutions are compared.
        const double celda = prueba % 2 ? 0.25 : 0.1;
        esperarIguales(tributaryAreas(e, celda), porFuerzaBruta(e, celda));
    }
    // Every column removed: nothing to share out.
    EsquemaEstructural vacio = newScheme(QString(), {6}, {5}, 1);
    // Toggling each column at its own axes removes all of them, so tributaryAreas has no column to
    // give area to.
    for (const auto& c : schemeColumns(vacio))
        vacio = toggleColumn(vacio, c.ejeX, c.ejeY);
    EXPECT_TRUE(tributaryAreas(vacio).isEmpty());
}

TEST(AreasTributarias, LaCacheSeAcotaYNoConfundeGeometrias)
{
    // Emptying the cache first makes the entry counts below absolute.
    vaciarCacheAreasTributarias();
    const EsquemaEstructural e = newScheme(QString(), {6}, {5}, 1);
    const auto primera = tributaryAreas(e);
    // Same geometry with other ids (a fresh scheme): one entry, answers under the new keys.
    const EsquemaEstructural gemelo = newScheme(QString(), {6}, {5}, 1);
    const auto segunda = tributaryAreas(gemelo);
    // The twin has new ids but the same geometry, so it reuses the single entry while answering
    // under its own column keys.
    EXPECT_EQ(areasTributariasEnCache(), 1);
    EXPECT_TRUE(segunda.contains(schemeColumns(gemelo)[0].clave));
    // A removed column, a cantilever or another cell is another geometry.
    tributaryAreas(toggleColumn(e, e.ejesX[0].id, e.ejesY[0].id));
    EsquemaEstructural volado = e;
    volado.volados.e = 1;
    // volados.e = 1 adds a strip of area 5, shared by two columns, so column index 2 takes 7.5 +
    // 2.5 = 10.
    EXPECT_EQ(tributaryAreas(volado)[schemeColumns(e)[2].clave].area, 10);
    tributaryAreas(e, 0.25);
    EXPECT_EQ(areasTributariasEnCache(), 4);
    // A hundred distinct widths force older entries out, and the cache never grows past 32.
    for (int i = 0; i < 100; ++i)
        tributaryAreas(newScheme(QString(), {6.0 + i / 10.0}, {5}, 1), 0.5);
    EXPECT_LE(areasTributariasEnCache(), 32);
    // Whether its entry was kept or evicted, the original geometry still gives 7.5 per column.
    EXPECT_EQ(tributaryAreas(e)[schemeColumns(e)[0].clave].area, 7.5);
}
