/*
 * Holds a relationship matrix of rooms whose pairwise ratings use a scale of levels, and carries
 * it to and from JSON, a ranked weighting, a radial diagram and a CSV sheet. Ratings live in one
 * map keyed by clavePar, so both orders of a pair share one entry, and only positive ratings are
 * stored. normalizarMatriz rebuilds a matrix from stored JSON, dropping whatever does not fit the
 * rooms and levels it read, and matrizAJson writes it back. fijarValor and quitarAmbiente return a
 * changed copy and leave their argument alone. ponderacion sums and ranks each room's ratings,
 * which diagramaPonderado and matrizCsv then present.
 */
#include "models/matriz.h"

#include "base/color.h"
#include "base/numeros.h"
#include "models/panel.h"
#include "store/identificadores.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace {

// A string field as it is, a number as text through numeroComoTexto; a missing key or any other
// type gives nothing, so callers choose their fallback with value_or.
std::optional<QString> texto(const Json& datos, const char* clave)
{
    const auto it = datos.find(clave);
    if (it == datos.end())
        return std::nullopt;
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    if (it->is_number())
        return numeroComoTexto(it->get<double>());
    return std::nullopt;
}

// Only whole numbers within ±1e9 pass, which keeps the int cast in range: 2.0 is accepted, while
// 2.5, NaN and the string "2" are refused.
std::optional<int> entero(const Json& valor)
{
    if (!valor.is_number())
        return std::nullopt;
    const double x = valor.get<double>();
    if (!std::isfinite(x) || x != std::floor(x) || std::fabs(x) > 1e9)
        return std::nullopt;
    return int(x);
}

std::string utf8(const QString& t)
{
    return t.toStdString();
}

// Skips entries that are not objects or whose value is missing, negative, not whole or already
// seen (the first one wins). A missing name becomes "Nivel N", thickness is clamped to 0–20 with
// NaN as 0, and an unknown style becomes continua.
std::vector<NivelMatriz> leerNiveles(const Json& datos)
{
    std::vector<NivelMatriz> niveles;
    const auto it = datos.find("niveles");
    if (it != datos.end() && it->is_array()) {
        std::set<int> vistos;
        for (const Json& j : *it) {
            if (!j.is_object() || !j.contains("valor"))
                continue;
            const auto valor = entero(j["valor"]);
            if (!valor || *valor < 0 || vistos.contains(*valor))
                continue;
            vistos.insert(*valor);
            NivelMatriz n;
            n.valor = *valor;
            n.nombre = texto(j, "nombre").value_or(QStringLiteral("Nivel %1").arg(*valor));
            double grosor = j.contains("grosor") && j["grosor"].is_number() ? j["grosor"].get<double>() : 0;
            n.grosor = std::isfinite(grosor) ? std::clamp(grosor, 0.0, 20.0) : 0;
            const QString estilo = texto(j, "estilo").value_or(QString());
            n.estilo = estilo == QLatin1String("discontinua") || estilo == QLatin1String("punteada")
                           ? estilo
                           : QStringLiteral("continua");
            niveles.push_back(n);
        }
    }
    // A list with fewer than two usable levels is replaced by the four defaults, so a single level
    // is never kept.
    if (niveles.size() < 2)
        return nivelesPorDefecto();
    // Ordered by value so the legend and the CSV list levels from lowest to highest.
    std::sort(niveles.begin(), niveles.end(), [](const NivelMatriz& a, const NivelMatriz& b) { return a.valor < b.valor; });
    return niveles;
}

} // namespace

const std::vector<NivelMatriz>& nivelesPorDefecto()
{
    static const std::vector<NivelMatriz> niveles = {
        {0, QStringLiteral("Sin relación"), 0, QStringLiteral("continua")},
        {1, QStringLiteral("Deseable"), 1.5, QStringLiteral("punteada")},
        {2, QStringLiteral("Necesaria"), 4, QStringLiteral("discontinua")},
        {3, QStringLiteral("Directa"), 8, QStringLiteral("continua")},
    };
    return niveles;
}

Matriz nuevaMatriz(const QString& nombre)
{
    Matriz m;
    m.nombre = nombre;
    m.niveles = nivelesPorDefecto();
    return m;
}

// Example: ("b", "a") and ("a", "b") both give "a|b"; QString's < compares UTF-16 code units.
QString clavePar(const QString& a, const QString& b)
{
    return a < b ? a + u'|' + b : b + u'|' + a;
}

int nivelMaximo(const Matriz& matriz)
{
    // Starts at 0, so an empty level list gives a maximum of 0 and then no rating can be read.
    int maximo = 0;
    for (const NivelMatriz& n : matriz.niveles)
        maximo = std::max(maximo, n.valor);
    return maximo;
}

Matriz normalizarMatriz(const Json& datos)
{
    Matriz m = nuevaMatriz(QStringLiteral("Matriz de relaciones"));
    // Anything but an object gives the empty default matrix.
    if (!datos.is_object())
        return m;
    m.nombre = texto(datos, "nombre").value_or(m.nombre);
    std::set<QString> ids;
    if (const auto it = datos.find("ambientes"); it != datos.end() && it->is_array())
        for (const Json& j : *it) {
            // A room needs a string id; a repeated id is dropped after the first, and an invalid
            // colour is replaced.
            if (!j.is_object() || !j.contains("id") || !j["id"].is_string())
                continue;
            AmbienteMatriz a;
            a.id = QString::fromStdString(j["id"].get<std::string>());
            if (ids.contains(a.id))
                continue;
            a.nombre = texto(j, "nombre").value_or(QString());
            const QString color = texto(j, "color").value_or(QString());
            a.color = esColorValido(color) ? color : QStringLiteral("#fff3bf");
            ids.insert(a.id);
            m.ambientes.push_back(a);
        }
    // Levels are read before the ratings because a rating above the highest level is dropped.
    m.niveles = leerNiveles(datos);
    const int maximo = nivelMaximo(m);
    if (const auto it = datos.find("valores"); it != datos.end() && it->is_object())
        for (const auto& [clave, valor] : it->items()) {
            const auto v = entero(valor);
            // Zero means no relation and is not stored, which keeps the map holding positive
            // ratings only.
            if (!v || *v <= 0 || *v > maximo)
                continue;
            const QString texto = QString::fromStdString(clave);
            // Ids may not hold "|", but look at every split rather than trust that.
            for (qsizetype i = texto.indexOf(u'|'); i >= 0; i = texto.indexOf(u'|', i + 1)) {
                const QString a = texto.left(i), b = texto.mid(i + 1);
                if (a != b && ids.contains(a) && ids.contains(b)) {
                    // Example: a key "x|y|z" tries "x" with "y|z", then "x|y" with "z"; the first
                    // split naming two known rooms wins and is stored under clavePar, so a key
                    // saved as "b|a" is reordered to "a|b".
                    m.valores[clavePar(a, b)] = *v;
                    break;
                }
            }
        }
    m.proyectoId = texto(datos, "proyectoId").value_or(QString());
    m.programaId = texto(datos, "programaId").value_or(QString());
    return m;
}

// Writes the managed keys in a fixed order; the two ids are left out when empty.
Json matrizAJson(const Matriz& m, const Json& leido)
{
    Json datos = Json::object();
    datos["version"] = 1;
    datos["nombre"] = utf8(m.nombre);
    Json ambientes = Json::array();
    for (const AmbienteMatriz& a : m.ambientes)
        ambientes.push_back(Json{{"id", utf8(a.id)}, {"nombre", utf8(a.nombre)}, {"color", utf8(a.color)}});
    datos["ambientes"] = std::move(ambientes);
    Json valores = Json::object();
    for (const auto& [clave, v] : m.valores)
        valores[utf8(clave)] = v;
    datos["valores"] = std::move(valores);
    Json niveles = Json::array();
    for (const NivelMatriz& n : m.niveles)
        niveles.push_back(Json{{"valor", n.valor}, {"nombre", utf8(n.nombre)}, {"grosor", numeroJson(n.grosor)},
                               {"estilo", utf8(n.estilo)}});
    datos["niveles"] = std::move(niveles);
    if (!m.proyectoId.isEmpty())
        datos["proyectoId"] = utf8(m.proyectoId);
    if (!m.programaId.isEmpty())
        datos["programaId"] = utf8(m.programaId);
    // The list names every key this function may write, the optional ids included.
    agregarClavesAjenas(datos, leido,
                        {"version", "nombre", "ambientes", "valores", "niveles", "proyectoId", "programaId"});
    return datos;
}

Json normalizarMatrizJson(const Json& datos)
{
    // Normalises raw JSON into the written form while keeping the keys of `datos` it does not
    // manage.
    return matrizAJson(normalizarMatriz(datos), datos);
}

int valorPar(const Matriz& matriz, const QString& a, const QString& b)
{
    // A room with itself, like a pair with no entry, rates 0.
    if (a == b)
        return 0;
    const auto it = matriz.valores.find(clavePar(a, b));
    return it == matriz.valores.end() ? 0 : it->second;
}

Matriz fijarValor(const Matriz& matriz, const QString& a, const QString& b, int valor)
{
    Matriz m = matriz;
    if (a == b)
        return m;
    // Zero or below removes the pair, so fijarValor never stores a non-positive rating; a room
    // paired with itself is left untouched.
    if (valor <= 0)
        m.valores.erase(clavePar(a, b));
    else
        m.valores[clavePar(a, b)] = valor;
    return m;
}

// Cycles through the level values: with the defaults 0 → 1 → 2 → 3 → 0. A value that is not a
// level restarts at the lowest, and no levels at all give 0.
int siguienteNivel(const Matriz& matriz, int valor)
{
    std::set<int> valores;
    for (const NivelMatriz& n : matriz.niveles)
        valores.insert(n.valor);
    if (valores.empty())
        return 0;
    const auto it = valores.find(valor);
    if (it == valores.end() || std::next(it) == valores.end())
        return *valores.begin();
    return *std::next(it);
}

Matriz quitarAmbiente(const Matriz& matriz, const QString& id)
{
    Matriz m = matriz;
    std::erase_if(m.ambientes, [&](const AmbienteMatriz& a) { return a.id == id; });
    // Removes each key with the id as either half: for id "a", "a|b" and "0|a" go, "ab|c" stays.
    std::erase_if(m.valores, [&](const auto& par) {
        const QString& clave = par.first;
        return clave.startsWith(id + u'|') || clave.endsWith(u'|' + id);
    });
    return m;
}

std::vector<FilaPonderacion> ponderacion(const Matriz& matriz)
{
    std::vector<FilaPonderacion> filas;
    for (const AmbienteMatriz& a : matriz.ambientes) {
        FilaPonderacion f;
        f.ambiente = a;
        for (const AmbienteMatriz& b : matriz.ambientes) {
            // valorPar gives 0 for the room itself, so the diagonal adds nothing to the total or
            // the count.
            const int v = valorPar(matriz, a.id, b.id);
            if (v > 0) {
                f.total += v;
                ++f.relaciones;
            }
        }
        filas.push_back(f);
    }
    // Equal totals are ordered by name under Spanish collation; stable_sort keeps matrix order
    // when names also compare equal.
    QCollator espanol{QLocale(QLocale::Spanish, QLocale::Peru)};
    std::stable_sort(filas.begin(), filas.end(), [&](const FilaPonderacion& x, const FilaPonderacion& y) {
        if (x.total != y.total)
            return x.total > y.total;
        return espanol.compare(x.ambiente.nombre, y.ambiente.nombre) < 0;
    });
    // Equal totals share the first one's rank and the next total takes its position: totals 9, 7,
    // 7, 4 rank 1, 2, 2, 4.
    for (std::size_t i = 0; i < filas.size(); ++i)
        filas[i].puesto = i > 0 && filas[i].total == filas[i - 1].total ? filas[i - 1].puesto : int(i) + 1;
    return filas;
}

std::optional<NivelMatriz> nivelDe(const Matriz& matriz, int valor)
{
    for (const NivelMatriz& n : matriz.niveles)
        if (n.valor == valor)
            return n;
    return std::nullopt;
}

QString nuevoIdAmbienteMatriz()
{
    return idElemento(QStringLiteral("m"));
}

Diagrama diagramaPonderado(const Matriz& matriz)
{
    Diagrama d = nuevoDiagrama(QStringLiteral("Diagrama ponderado · ") + matriz.nombre, QStringLiteral("relaciones"));
    d.proyectoId = matriz.proyectoId;
    const std::vector<FilaPonderacion> filas = ponderacion(matriz);
    const double n = double(filas.size());
    // Rooms go round a circle in rank order from angle −π/2; the radius grows 34 per room with 160
    // as its floor, so 8 rooms give 272.
    const double radio = std::max(160.0, 34 * n);
    std::map<QString, QString> nodoDe;
    for (std::size_t k = 0; k < filas.size(); ++k) {
        const double angulo = -std::numbers::pi / 2 + 2 * std::numbers::pi * double(k) / std::max(n, 1.0);
        NodoDiagrama nodo = nuevoNodo(std::round(radio * std::cos(angulo)), std::round(radio * std::sin(angulo)),
                                      filas[k].ambiente.nombre, QStringLiteral("circulo"), filas[k].ambiente.color);
        nodo.detalle = QStringLiteral("Σ %1").arg(filas[k].total);
        nodoDe[filas[k].ambiente.id] = nodo.id;
        d.nodos.push_back(nodo);
    }
    // No line is drawn for a rating whose value is no longer a level or whose level has no
    // thickness, such as level 0.
    for (const auto& [clave, v] : matriz.valores) {
        const auto nivel = nivelDe(matriz, v);
        if (!nivel || nivel->grosor <= 0)
            continue;
        // The key is split at its first "|", and both halves must be rooms that got a node.
        const qsizetype corte = clave.indexOf(u'|');
        const auto de = nodoDe.find(clave.left(corte)), a = nodoDe.find(clave.mid(corte + 1));
        if (de == nodoDe.end() || a == nodoDe.end())
            continue;
        ConexionDiagrama c = nuevaConexion(de->second, a->second, nivel->estilo, QStringLiteral("ninguna"),
                                           nivel->grosor, QStringLiteral("#111111"));
        c.etiqueta = QString::number(v);
        d.conexiones.push_back(c);
    }
    // One legend line per level above zero, in level order.
    for (const NivelMatriz& nivel : matriz.niveles) {
        if (nivel.valor <= 0)
            continue;
        ItemLeyenda item;
        item.id = idElemento(QStringLiteral("l"));
        item.color = QStringLiteral("#111111");
        item.tipo = QStringLiteral("linea");
        item.estilo = nivel.estilo;
        item.texto = QStringLiteral("%1 · %2").arg(nivel.valor).arg(nivel.nombre);
        d.leyenda.push_back(item);
    }
    return d;
}

Matriz matrizDesdePrograma(const Programa& programa, const QString& programaId)
{
    Matriz m = nuevaMatriz(QStringLiteral("Relaciones · ") + programa.nombre);
    m.programaId = programaId;
    m.proyectoId = programa.proyectoId;
    // One room per programme room in the order programmeTotals groups them, each with a fresh id,
    // so two calls give different ids; the matrix starts without ratings.
    for (const GrupoTotales& grupo : programmeTotals(programa).zonas)
        for (const AmbientePrograma& a : grupo.ambientes) {
            AmbienteMatriz am;
            am.id = nuevoIdAmbienteMatriz();
            am.nombre = a.nombre.trimmed().isEmpty() ? programa::ambienteSinNombre : a.nombre;
            am.color = grupo.zona ? grupo.zona->color : QStringLiteral("#e5e5e5");
            m.ambientes.push_back(am);
        }
    return m;
}

QString matrizCsv(const Matriz& m)
{
    // Quotes a cell holding a semicolon, a quote or a line break and doubles its quotes: a"b
    // becomes "a""b".
    auto celda = [](const QString& t) {
        if (!t.contains(u';') && !t.contains(u'"') && !t.contains(u'\n') && !t.contains(u'\r'))
            return t;
        QString doblado = t;
        doblado.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        return u'"' + doblado + u'"';
    };
    const QString fin = QStringLiteral("\r\n");
    // Starts with a byte order mark and a "sep=;" line ahead of the title, with CRLF line ends.
    QString csv = QChar(0xFEFF) + QStringLiteral("sep=;") + fin + celda(m.nombre) + fin;
    QStringList cabecera{QString()};
    for (const AmbienteMatriz& a : m.ambientes)
        cabecera << celda(a.nombre);
    cabecera << QStringLiteral("Ponderación");
    csv += cabecera.join(u';') + fin;
    for (const AmbienteMatriz& a : m.ambientes) {
        QStringList fila{celda(a.nombre)};
        int total = 0;
        for (const AmbienteMatriz& b : m.ambientes) {
            const int v = valorPar(m, a.id, b.id);
            total += v;
            // The diagonal shows a dash; the row total sums the same ratings as ponderacion.
            fila << (a.id == b.id ? QStringLiteral("—") : QString::number(v));
        }
        fila << QString::number(total);
        csv += fila.join(u';') + fin;
    }
    // A blank line, then the level list as value;name rows.
    csv += fin + QStringLiteral("Niveles") + fin;
    for (const NivelMatriz& n : m.niveles)
        csv += QString::number(n.valor) + u';' + celda(n.nombre) + fin;
    return csv;
}

} // namespace vellisca
