/*
 * Edits the elementos array of a panel JSON: moving, restacking, grouping, cloning, the clipboard,
 * deletion, alignment and distribution. Each public function copies the panel or list it is given
 * and returns the changed copy. The order of elementos is the stacking order, with later entries
 * in front, and elements are chosen by id through QStringList::contains. mover skips locked
 * elements itself, so the shifts alinear and repartir make through it leave them in place. clonar
 * and agrupar take fresh ids from newElementId on every call.
 */
#include "modules/paneles/modelo/operaciones_panel.h"

#include "base/campos_json.h"
#include "models/panel.h"
#include "modules/paneles/modelo/geometria_panel.h"

#include <QHash>
#include <QRectF>

#include <algorithm>

namespace vellisca::operaciones_panel {

using namespace Qt::StringLiterals;

namespace {

QString idDe(const Json& e)
{
    return textoCampo(e, "id");
}

bool bloqueado(const Json& e)
{
    return marcaCampo(e, "bloqueado");
}

// A missing x or y counts as 0, and the field is written even when it was absent.
void desplazar(Json& e, double dx, double dy)
{
    e["x"] = numeroCampo(e, "x").value_or(0) + dx;
    e["y"] = numeroCampo(e, "y").value_or(0) + dy;
}

// Replaces elementos with a fresh array built from the list and keeps every other panel field.
Json conElementos(const Json& panel, const std::vector<Json>& elementos)
{
    Json resultado = panel;
    resultado["elementos"] = Json::array();
    for (const Json& e : elementos)
        resultado["elementos"].push_back(e);
    return resultado;
}

// Copies elementos into a vector so std algorithms can reorder it; at() throws when the array is
// absent.
std::vector<Json> lista(const Json& panel)
{
    return std::vector<Json>(panel.at("elementos").begin(), panel.at("elementos").end());
}

} // namespace

Json mover(const Json& panel, const QStringList& ids, double dx, double dy)
{
    Json resultado = panel;
    for (Json& e : resultado["elementos"])
        if (ids.contains(idDe(e)) && !bloqueado(e))
            desplazar(e, dx, dy);
    return resultado;
}

// stable_partition keeps the relative order within both halves. frente puts the unselected first,
// so the selection ends at the back of the list, that is in front; fondo does the reverse. An
// unknown modo leaves the order as it was.
Json ordenar(const Json& panel, const QStringList& ids, const QString& modo)
{
    std::vector<Json> e = lista(panel);
    auto elegido = [&](const Json& x) { return ids.contains(idDe(x)); };
    if (modo == u"frente"_s)
        std::stable_partition(e.begin(), e.end(), [&](const Json& x) { return !elegido(x); });
    else if (modo == u"fondo"_s)
        std::stable_partition(e.begin(), e.end(), elegido);
    else if (modo == u"subir"_s) {
        // Scanning from the front end moves the frontmost selected element first and keeps a
        // selected run together. Example: A B C D with B and C selected: C swaps with D, then B
        // with D, giving A D B C.
        for (int i = static_cast<int>(e.size()) - 2; i >= 0; --i)
            if (elegido(e[i]) && !elegido(e[i + 1]))
                std::swap(e[i], e[i + 1]);
    } else if (modo == u"bajar"_s) {
        // Mirrors subir, scanning from the back end (index 0) so the rearmost selected element
        // moves first.
        for (std::size_t i = 1; i < e.size(); ++i)
            if (elegido(e[i]) && !elegido(e[i - 1]))
                std::swap(e[i], e[i - 1]);
    }
    return conElementos(panel, e);
}

// An unknown id returns the panel unchanged. The index refers to the list after the removal, so a
// negative index sends the element to the back and one past the end sends it to the front.
Json moverAIndice(const Json& panel, const QString& id, int indice)
{
    std::vector<Json> e = lista(panel);
    const auto it = std::find_if(e.begin(), e.end(), [&](const Json& x) { return idDe(x) == id; });
    if (it == e.end())
        return panel;
    Json elemento = *it;
    e.erase(it);
    const int donde = std::clamp(indice, 0, static_cast<int>(e.size()));
    e.insert(e.begin() + donde, elemento);
    return conElementos(panel, e);
}

// The first pass finds the frontmost selected index and the count; fewer than two matches changes
// nothing. The second pass splits the list into the unselected before that index, the selected
// ones (each given the new group id in place of any old one), and the unselected after it.
// Example: A B C D E with B and D selected: frente is 3, giving A C B D E.
Json agrupar(const Json& panel, const QStringList& ids)
{
    const std::vector<Json> e = lista(panel);
    int frente = -1;
    int cuantos = 0;
    for (int i = 0; i < static_cast<int>(e.size()); ++i)
        if (ids.contains(idDe(e[i]))) {
            frente = i;
            ++cuantos;
        }
    if (cuantos < 2)
        return panel;
    const QString grupo = newElementId(u"grupo"_s);
    std::vector<Json> antes, elegidos, despues;
    for (int i = 0; i < static_cast<int>(e.size()); ++i) {
        if (ids.contains(idDe(e[i]))) {
            Json x = e[i];
            x["grupo"] = grupo.toStdString();
            elegidos.push_back(x);
        } else {
            (i < frente ? antes : despues).push_back(e[i]);
        }
    }
    antes.insert(antes.end(), elegidos.begin(), elegidos.end());
    antes.insert(antes.end(), despues.begin(), despues.end());
    return conElementos(panel, antes);
}

// Removes the group only from the listed elements; other members of the same group keep it, so
// ungrouping part of a group leaves the rest grouped.
Json desagrupar(const Json& panel, const QStringList& ids)
{
    Json resultado = panel;
    for (Json& e : resultado["elementos"])
        if (ids.contains(idDe(e)))
            e.erase("grupo");
    return resultado;
}

// Each element is taken by value, so the edits touch only the copy. The map from old to new group
// ids makes all clones of one original group share one new group, different from the original.
// Example: two elements in g1 and one in g2 give two clones in one new group and one clone in
// another.
std::vector<Json> clonar(const std::vector<Json>& elementos, double d)
{
    QHash<QString, QString> grupos;
    std::vector<Json> copias;
    for (Json e : elementos) {
        e["id"] = newElementId().toStdString();
        desplazar(e, d, d);
        e.erase("bloqueado");
        const QString grupo = textoCampo(e, "grupo");
        if (!grupo.isEmpty()) {
            if (!grupos.contains(grupo))
                grupos.insert(grupo, newElementId(u"grupo"_s));
            e["grupo"] = grupos.value(grupo).toStdString();
        }
        copias.push_back(e);
    }
    return copias;
}

// Walks the panel, so the result follows panel order, not the order of ids.
std::vector<Json> copiar(const Json& panel, const QStringList& ids)
{
    std::vector<Json> copia;
    for (const Json& e : panel.at("elementos"))
        if (ids.contains(idDe(e)))
            copia.push_back(e);
    return copia;
}

namespace {

// Appends to the end of elementos, in front of everything, and selects exactly the added ids;
// bloqueados stays 0.
Resultado anadir(const Json& panel, const std::vector<Json>& nuevos)
{
    Resultado r{panel, {}, 0};
    for (const Json& e : nuevos) {
        r.panel["elementos"].push_back(e);
        r.seleccion.push_back(idDe(e));
    }
    return r;
}

} // namespace

Resultado duplicar(const Json& panel, const QStringList& ids)
{
    return anadir(panel, clonar(copiar(panel, ids)));
}

// Keeps an element that is unselected or locked; each selected locked one raises bloqueados, which
// avisoBloqueados turns into a message.
Resultado eliminar(const Json& panel, const QStringList& ids)
{
    Resultado r{panel, {}, 0};
    r.panel["elementos"] = Json::array();
    for (const Json& e : panel.at("elementos")) {
        const bool elegido = ids.contains(idDe(e));
        if (elegido && bloqueado(e))
            ++r.bloqueados;
        if (!elegido || bloqueado(e))
            r.panel["elementos"].push_back(e);
    }
    return r;
}

// The clipboard is replaced by its clones before they are added, so the next paste clones these,
// lands one offset further and again gets fresh ids.
Resultado pegar(const Json& panel, std::vector<Json>& portapapeles)
{
    portapapeles = clonar(portapapeles);
    return anadir(panel, portapapeles);
}

// The clipboard is filled from the panel before eliminar runs on the same ids; eliminar also
// counts the locked ones left in place.
Resultado cortar(const Json& panel, const QStringList& ids, std::vector<Json>& portapapeles)
{
    std::vector<Json> copia;
    for (const Json& e : copiar(panel, ids))
        if (!bloqueado(e))
            copia.push_back(e);
    // Nothing to cut leaves the clipboard as it was.
    if (!copia.empty())
        portapapeles = copia;
    return eliminar(panel, ids);
}

// Only selected, unlocked elements take part, and a group counts only through its members that are
// selected and unlocked. With one unit the reference is the usable zone; with more it is the union
// of all candidates' boxes. Each unit moves by one shift taken from its own union box, so a group
// keeps its inner layout. Example: lefts 20 and 50 with izquierda: the reference left is 20, so
// the second unit moves by −30. An unknown direccion moves nothing.
Json alinear(const Json& panel, const QStringList& ids, const QString& direccion)
{
    using namespace geometria_panel;
    std::vector<Json> candidatos;
    for (const Json& e : panel.at("elementos"))
        if (ids.contains(idDe(e)) && !bloqueado(e))
            candidatos.push_back(e);
    if (candidatos.empty())
        return panel;
    // Members of one group move as one; every other element is a unit by itself.
    std::vector<QStringList> unidades;
    QHash<QString, int> porGrupo;
    std::vector<QRectF> cajas;
    for (const Json& e : candidatos) {
        cajas.push_back(cajaEnvolvente(e));
        const QString grupo = textoCampo(e, "grupo");
        if (!grupo.isEmpty() && porGrupo.contains(grupo)) {
            unidades[porGrupo.value(grupo)].push_back(idDe(e));
            continue;
        }
        if (!grupo.isEmpty())
            porGrupo.insert(grupo, static_cast<int>(unidades.size()));
        unidades.push_back({idDe(e)});
    }
    const QRectF ref = unidades.size() == 1 ? zonaUtil(panel) : *cajaUnion(cajas);
    Json resultado = panel;
    for (const QStringList& unidad : unidades) {
        std::vector<QRectF> propias;
        for (const Json& e : candidatos)
            if (unidad.contains(idDe(e)))
                propias.push_back(cajaEnvolvente(e));
        const QRectF c = *cajaUnion(propias);
        double dx = 0, dy = 0;
        if (direccion == u"izquierda"_s)
            dx = ref.left() - c.left();
        else if (direccion == u"centro-h"_s)
            dx = ref.center().x() - c.center().x();
        else if (direccion == u"derecha"_s)
            dx = ref.right() - c.right();
        else if (direccion == u"arriba"_s)
            dy = ref.top() - c.top();
        else if (direccion == u"centro-v"_s)
            dy = ref.center().y() - c.center().y();
        else if (direccion == u"abajo"_s)
            dy = ref.bottom() - c.bottom();
        resultado = mover(resultado, unidad, dx, dy);
    }
    return resultado;
}

// Needs three or more unlocked pieces, sorted by their start on the axis (ties keep list order).
// The span from the first start to the end of the last-starting piece, less the pieces' total
// length, is split into equal gaps. Example: widths 10, 20 and 10 at 0, 30 and 90: span 100, sum
// 40, gap 30, positions 0, 40 and 90, so only the middle piece moves, by +10.
Json repartir(const Json& panel, const QStringList& ids, const QString& eje)
{
    using namespace geometria_panel;
    struct Pieza {
        QString id;
        double inicio;
        double largo;
    };
    const bool h = eje == u"h"_s;
    std::vector<Pieza> piezas;
    for (const Json& e : panel.at("elementos"))
        if (ids.contains(idDe(e)) && !bloqueado(e)) {
            const QRectF c = cajaEnvolvente(e);
            piezas.push_back({idDe(e), h ? c.left() : c.top(), h ? c.width() : c.height()});
        }
    if (piezas.size() < 3)
        return panel;
    std::stable_sort(piezas.begin(), piezas.end(), [](const Pieza& a, const Pieza& b) { return a.inicio < b.inicio; });
    double suma = 0;
    for (const Pieza& p : piezas)
        suma += p.largo;
    const double inicio = piezas.front().inicio;
    const double fin = piezas.back().inicio + piezas.back().largo;
    const double libre = (fin - inicio - suma) / static_cast<double>(piezas.size() - 1);
    Json resultado = panel;
    double pos = inicio;
    for (const Pieza& p : piezas) {
        const double d = pos - p.inicio;
        resultado = mover(resultado, {p.id}, h ? d : 0, h ? 0 : d);
        pos += p.largo + libre;
    }
    return resultado;
}

// Puts the count of locked elements left behind into the Spanish user message.
QString avisoBloqueados(int n)
{
    return u"%1 elemento(s) bloqueados no se eliminaron."_s.arg(n);
}

} // namespace vellisca::operaciones_panel
