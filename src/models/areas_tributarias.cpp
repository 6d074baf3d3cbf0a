#include "models/areas_tributarias.h"

#include "base/numeros.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace vellisca {

namespace {

// Areas and strips in schemeColumns order; keys are put back on the way out, so schemes that differ only in ids
// share an entry.
using ResultadoGeometria = std::vector<AreaTributaria>;

constexpr size_t capacidadCache = 32;

class CacheAreas {
public:
    std::shared_ptr<const ResultadoGeometria> obtener(const std::string& clave)
    {
        std::lock_guard bloqueo(cerrojo_);
        const auto it = indice_.find(clave);
        if (it == indice_.end())
            return nullptr;
        orden_.splice(orden_.end(), orden_, it->second);
        return it->second->second;
    }

    void poner(const std::string& clave, std::shared_ptr<const ResultadoGeometria> valor)
    {
        std::lock_guard bloqueo(cerrojo_);
        if (const auto it = indice_.find(clave); it != indice_.end()) {
            orden_.erase(it->second);
            indice_.erase(it);
        }
        orden_.emplace_back(clave, std::move(valor));
        indice_[clave] = std::prev(orden_.end());
        while (orden_.size() > capacidadCache) {
            indice_.erase(orden_.front().first);
            orden_.pop_front();
        }
    }

    int cantidad()
    {
        std::lock_guard bloqueo(cerrojo_);
        return int(orden_.size());
    }

    void vaciar()
    {
        std::lock_guard bloqueo(cerrojo_);
        orden_.clear();
        indice_.clear();
    }

private:
    using Entrada = std::pair<std::string, std::shared_ptr<const ResultadoGeometria>>;
    std::mutex cerrojo_;
    std::list<Entrada> orden_; // least recently used first
    std::unordered_map<std::string, std::list<Entrada>::iterator> indice_;
};

CacheAreas& cache()
{
    static CacheAreas c;
    return c;
}

void agregarNumero(std::string& clave, double x)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%a,", x); // exact: two positions that differ in the last bit differ here
    clave += buf;
}

// Everything the result depends on: positions in stored order (order decides ties), which crossings are empty,
// the cantilevers and the cell.
std::string claveGeometria(const EsquemaEstructural& e, const std::vector<ColumnaEstructural>& columnas, double celda)
{
    std::string clave;
    for (const EjeEstructural& x : e.ejesX)
        agregarNumero(clave, x.pos);
    clave += ';';
    for (const EjeEstructural& y : e.ejesY)
        agregarNumero(clave, y.pos);
    clave += ';';
    for (size_t i = 0; i < e.ejesX.size(); ++i)
        for (size_t j = 0; j < e.ejesY.size(); ++j)
            clave += e.columnasQuitadas.contains(claveColumna(e.ejesX[i].id, e.ejesY[j].id)) ? '0' : '1';
    clave += ';';
    for (double v : {e.volados.n, e.volados.s, e.volados.e, e.volados.o, celda})
        agregarNumero(clave, v);
    return clave;
}

struct Tira {
    int desde, cuenta, fila;
};

ResultadoGeometria calcular(const EsquemaEstructural& e, const std::vector<ColumnaEstructural>& columnas,
                            double celda)
{
    ResultadoGeometria resultado(columnas.size());
    const RectanguloPlanta o = schemeOutline(e);
    const int nx = std::max(1, int(std::floor(o.ancho / celda + 0.5)));
    const int ny = std::max(1, int(std::floor(o.largo / celda + 0.5)));
    const double cw = o.ancho / nx, ch = o.largo / ny;

    // The columns grouped by X axis, in schemeColumns order: along one row, the nearest column on an X axis is
    // the one nearest in y, so each row only weighs one or two candidates per axis instead of every column.
    struct Grupo {
        double x;
        std::vector<int> columnas; // indices into `columnas`, in order
    };
    std::vector<Grupo> grupos;
    for (int c = 0; c < int(columnas.size()); ++c) {
        if (grupos.empty() || columnas[c].ejeX != columnas[grupos.back().columnas.front()].ejeX)
            grupos.push_back({columnas[c].x, {}});
        grupos.back().columnas.push_back(c);
    }

    std::vector<double> sumas(columnas.size(), 0);
    std::vector<std::vector<Tira>> tiras(columnas.size());
    std::vector<int> candidatos;
    std::vector<double> dy2;
    std::vector<int> duenos(nx);
    for (int fila = 0; fila < ny; ++fila) {
        const double cy = o.y + (fila + 0.5) * ch;
        candidatos.clear();
        dy2.clear();
        for (const Grupo& g : grupos) {
            double menor = INFINITY;
            for (int c : g.columnas) {
                const double dy = cy - columnas[c].y;
                menor = std::min(menor, dy * dy);
            }
            // Keep the near-ties too, in order, so the first-listed rule decides exactly as a full scan would.
            const double margen = 1e-9 * (1 + menor);
            for (int c : g.columnas) {
                const double dy = cy - columnas[c].y;
                if (dy * dy <= menor + margen) {
                    candidatos.push_back(c);
                    dy2.push_back(dy * dy);
                }
            }
        }
        for (int i = 0; i < nx; ++i) {
            const double cx = o.x + (i + 0.5) * cw;
            int mejor = -1;
            double mejorD = 0;
            for (size_t k = 0; k < candidatos.size(); ++k) {
                const double dx = cx - columnas[candidatos[k]].x;
                const double d = dx * dx + dy2[k];
                if (mejor < 0 || d < mejorD - 1e-12) {
                    mejor = candidatos[k];
                    mejorD = d;
                }
            }
            duenos[i] = mejor;
            sumas[mejor] += cw * ch;
        }
        for (int i = 0; i < nx;) {
            int fin = i + 1;
            while (fin < nx && duenos[fin] == duenos[i])
                ++fin;
            tiras[duenos[i]].push_back({i, fin - i, fila});
            i = fin;
        }
    }

    for (size_t c = 0; c < columnas.size(); ++c) {
        resultado[c].area = redondearA(sumas[c], 2);
        auto& lista = tiras[c];
        std::stable_sort(lista.begin(), lista.end(), [](const Tira& a, const Tira& b) {
            return a.desde != b.desde ? a.desde < b.desde : a.fila < b.fila;
        });
        // Same start and width in consecutive rows: one taller strip.
        std::map<std::pair<int, int>, std::pair<size_t, int>> abiertas; // (start, count) → (strip, last row)
        for (const Tira& t : lista) {
            const auto clave = std::make_pair(t.desde, t.cuenta);
            const auto it = abiertas.find(clave);
            if (it != abiertas.end() && it->second.second == t.fila - 1) {
                resultado[c].franjas[it->second.first].largo += ch;
                it->second.second = t.fila;
                continue;
            }
            resultado[c].franjas.push_back({o.x + t.desde * cw, o.y + t.fila * ch, t.cuenta * cw, ch});
            abiertas[clave] = {resultado[c].franjas.size() - 1, t.fila};
        }
    }
    return resultado;
}

} // namespace

QHash<QString, AreaTributaria> tributaryAreas(const EsquemaEstructural& esquema, double celda)
{
    QHash<QString, AreaTributaria> areas;
    const std::vector<ColumnaEstructural> columnas = schemeColumns(esquema);
    if (columnas.empty() || !(celda > 0))
        return areas;
    const std::string clave = claveGeometria(esquema, columnas, celda);
    std::shared_ptr<const ResultadoGeometria> resultado = cache().obtener(clave);
    if (!resultado) {
        resultado = std::make_shared<const ResultadoGeometria>(calcular(esquema, columnas, celda));
        cache().poner(clave, resultado);
    }
    for (size_t c = 0; c < columnas.size(); ++c)
        areas.insert(columnas[c].clave, (*resultado)[c]);
    return areas;
}

int areasTributariasEnCache()
{
    return cache().cantidad();
}

void vaciarCacheAreasTributarias()
{
    cache().vaciar();
}

} // namespace vellisca
