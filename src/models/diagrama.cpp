/*
 * Reads, writes, generates and queries schematic diagrams. normalizarDiagrama coerces loosely
 * typed stored JSON into a Diagrama, giving every field a valid value or a default. diagramaAJson
 * writes the model back in a fixed key order and keeps the read document's other keys, and
 * normalizarDiagramaJson chains the two. diagramaDesdePrograma lays out an org chart or a bubble
 * diagram from a programme's zone totals, using nuevoNodo, nuevaConexion and ladoBurbuja. The
 * remaining functions serve drawing and editing: bounds with or without the legend, text colour
 * and line wrapping for element labels, and finding the element or connection under a point.
 */
#include "models/diagrama.h"

#include "base/color.h"
#include "base/numeros.h"
#include "models/panel.h"
#include "store/identificadores.h"

#include <QLineF>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace {

// Strings are returned as they are and numbers go through numeroComoTexto. A missing key or any
// other JSON type (bool, null, object, array) gives nullopt, so each caller can apply its own
// default.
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

// Missing, non-numeric, NaN and infinite values all fall back to porDefecto, so later clamps and
// arithmetic only ever see finite numbers.
double numero(const Json& datos, const char* clave, double porDefecto)
{
    const auto it = datos.find(clave);
    if (it == datos.end() || !it->is_number())
        return porDefecto;
    const double x = it->get<double>();
    return std::isfinite(x) ? x : porDefecto;
}

// The stored text is kept only if it matches one of validos exactly, case included. Otherwise the
// first entry is used, so the order of each list sets its default. For example, a tipo of "mapa"
// or no tipo at all both become "organigrama".
QString unoDe(const Json& datos, const char* clave, std::initializer_list<const char*> validos)
{
    const QString leido = texto(datos, clave).value_or(QString());
    for (const char* v : validos)
        if (leido == QLatin1String(v))
            return leido;
    return QString::fromLatin1(*validos.begin());
}

// Colours go through texto first, so a number becomes text and then has to pass esColorValido like
// any string. Otherwise porDefecto is used.
QString color(const Json& datos, const char* clave, const QString& porDefecto)
{
    const auto leido = texto(datos, clave);
    return leido && esColorValido(*leido) ? *leido : porDefecto;
}

// Keeps only array entries that are objects with a string id; all others are dropped. The pointers
// refer into datos, so they stay valid only while datos lives unchanged.
std::vector<const Json*> conId(const Json& datos, const char* clave)
{
    std::vector<const Json*> lista;
    const auto it = datos.find(clave);
    if (it == datos.end() || !it->is_array())
        return lista;
    for (const Json& entrada : *it)
        if (entrada.is_object() && entrada.contains("id") && entrada["id"].is_string())
            lista.push_back(&entrada);
    return lista;
}

std::string utf8(const QString& t)
{
    return t.toStdString();
}

} // namespace

// The ids match the list that normalizarDiagrama accepts. The first entry also serves as the
// fallback in tituloTipoDiagrama.
const std::vector<TipoDiagrama>& tiposDiagrama()
{
    static const std::vector<TipoDiagrama> tipos = {
        {QStringLiteral("organigrama"), QStringLiteral("Organigrama funcional")},
        {QStringLiteral("burbujas"), QStringLiteral("Diagrama de burbujas")},
        {QStringLiteral("relaciones"), QStringLiteral("Diagrama de relaciones")},
        {QStringLiteral("circulacion"), QStringLiteral("Diagrama de circulación")},
        {QStringLiteral("zonificacion"), QStringLiteral("Zonificación")},
    };
    return tipos;
}

QString tituloTipoDiagrama(const QString& tipo)
{
    for (const TipoDiagrama& t : tiposDiagrama())
        if (t.id == tipo)
            return t.titulo;
    // An unknown type id gets the first title instead of an empty string.
    return tiposDiagrama().front().titulo;
}

const std::vector<QString>& paletaDiagrama()
{
    static const std::vector<QString> paleta = {
        QStringLiteral("#ffffff"), QStringLiteral("#fff3bf"), QStringLiteral("#fad02c"), QStringLiteral("#7cc6a4"),
        QStringLiteral("#8fb8e8"), QStringLiteral("#f2a07b"), QStringLiteral("#c3a6e0"), QStringLiteral("#d9d9d9"),
        QStringLiteral("#c69045"), QStringLiteral("#111111"),
    };
    return paleta;
}

Diagrama nuevoDiagrama(const QString& nombre, const QString& tipo)
{
    Diagrama d;
    d.nombre = nombre;
    d.tipo = tipo;
    return d;
}

NodoDiagrama nuevoNodo(double x, double y, const QString& texto, const QString& forma, const QString& relleno)
{
    NodoDiagrama n;
    // Ids come from idElemento with prefix "n"; connections use "c" and legend items "l".
    n.id = idElemento(QStringLiteral("n"));
    n.texto = texto;
    n.x = x;
    n.y = y;
    n.forma = forma;
    n.relleno = relleno;
    // Circles get a 110 by 110 box; every other shape gets 150 by 64.
    const bool circulo = forma == QLatin1String("circulo");
    n.ancho = circulo ? 110 : 150;
    n.alto = circulo ? 110 : 64;
    return n;
}

ConexionDiagrama nuevaConexion(const QString& de, const QString& a, const QString& estilo, const QString& flecha,
                               double grosor, const QString& color)
{
    ConexionDiagrama c;
    c.id = idElemento(QStringLiteral("c"));
    c.de = de;
    c.a = a;
    c.estilo = estilo;
    c.flecha = flecha;
    c.grosor = grosor;
    c.color = color;
    return c;
}

Diagrama normalizarDiagrama(const Json& datos)
{
    Diagrama d;
    // A non-object document gives the struct defaults: name "Diagrama", type "organigrama", and no
    // elements, connections or legend.
    if (!datos.is_object())
        return d;
    d.nombre = texto(datos, "nombre").value_or(QStringLiteral("Diagrama"));
    d.tipo = unoDe(datos, "tipo", {"organigrama", "burbujas", "relaciones", "circulacion", "zonificacion"});
    // Nodes are read before connections so this set already holds every node id when connection
    // ends are checked. Duplicate node ids are not merged.
    std::set<QString> ids;
    for (const Json* j : conId(datos, "nodos")) {
        NodoDiagrama n;
        n.id = QString::fromStdString((*j)["id"].get<std::string>());
        n.texto = texto(*j, "texto").value_or(QString());
        n.x = numero(*j, "x", 0);
        n.y = numero(*j, "y", 0);
        // Sizes have a floor of 20 and no ceiling: an ancho of -5 or 3 becomes 20.
        n.ancho = std::max(20.0, numero(*j, "ancho", 150));
        n.alto = std::max(20.0, numero(*j, "alto", 64));
        n.forma = unoDe(*j, "forma", {"redondeado", "rect", "circulo", "elipse"});
        n.relleno = color(*j, "relleno", QStringLiteral("#ffffff"));
        n.borde = color(*j, "borde", QStringLiteral("#111111"));
        n.detalle = texto(*j, "detalle").value_or(QString());
        ids.insert(n.id);
        d.nodos.push_back(n);
    }
    for (const Json* j : conId(datos, "conexiones")) {
        ConexionDiagrama c;
        c.id = QString::fromStdString((*j)["id"].get<std::string>());
        c.de = texto(*j, "de").value_or(QString());
        c.a = texto(*j, "a").value_or(QString());
        // Self-loops and connections naming an id absent from the nodes are skipped. For example,
        // de "n1" with a "n1" is dropped.
        if (c.de == c.a || !ids.contains(c.de) || !ids.contains(c.a))
            continue;
        c.estilo = unoDe(*j, "estilo", {"continua", "discontinua", "punteada"});
        c.flecha = unoDe(*j, "flecha", {"ninguna", "fin", "ambas"});
        // A grosor of 50 becomes 20 and 0.1 becomes 0.5; a missing one is 2.
        c.grosor = std::clamp(numero(*j, "grosor", 2), 0.5, 20.0);
        c.color = color(*j, "color", QStringLiteral("#111111"));
        c.etiqueta = texto(*j, "etiqueta").value_or(QString());
        d.conexiones.push_back(c);
    }
    for (const Json* j : conId(datos, "leyenda")) {
        ItemLeyenda item;
        item.id = QString::fromStdString((*j)["id"].get<std::string>());
        item.tipo = unoDe(*j, "tipo", {"relleno", "linea"});
        // The fallback colour depends on the item's kind: near-black for lines, light grey for
        // fills.
        item.color = color(*j, "color", item.tipo == QLatin1String("linea") ? QStringLiteral("#111111")
                                                                            : QStringLiteral("#e5e5e5"));
        item.texto = texto(*j, "texto").value_or(QString());
        // estilo stays empty when the key is absent. When the key is present but invalid, it
        // becomes "continua", not empty.
        if (j->contains("estilo"))
            item.estilo = unoDe(*j, "estilo", {"continua", "discontinua", "punteada"});
        d.leyenda.push_back(item);
    }
    d.proyectoId = texto(datos, "proyectoId").value_or(QString());
    d.programaId = texto(datos, "programaId").value_or(QString());
    return d;
}

// ordered_json keeps insertion order, so keys come out in the order written here. The three arrays
// are always present, even when empty.
Json diagramaAJson(const Diagrama& d, const Json& leido)
{
    Json datos = Json::object();
    datos["version"] = 1;
    datos["nombre"] = utf8(d.nombre);
    datos["tipo"] = utf8(d.tipo);
    Json nodos = Json::array();
    for (const NodoDiagrama& n : d.nodos) {
        Json j = {{"id", utf8(n.id)},           {"texto", utf8(n.texto)},   {"x", numeroJson(n.x)},
                  {"y", numeroJson(n.y)},         {"ancho", numeroJson(n.ancho)}, {"alto", numeroJson(n.alto)},
                  {"forma", utf8(n.forma)},       {"relleno", utf8(n.relleno)}, {"borde", utf8(n.borde)}};
        // Empty optional texts are omitted, which round-trips because normalizarDiagrama reads a
        // missing key as empty.
        if (!n.detalle.isEmpty())
            j["detalle"] = utf8(n.detalle);
        nodos.push_back(std::move(j));
    }
    datos["nodos"] = std::move(nodos);
    Json conexiones = Json::array();
    for (const ConexionDiagrama& c : d.conexiones) {
        Json j = {{"id", utf8(c.id)},         {"de", utf8(c.de)},         {"a", utf8(c.a)},
                  {"estilo", utf8(c.estilo)}, {"flecha", utf8(c.flecha)}, {"grosor", numeroJson(c.grosor)},
                  {"color", utf8(c.color)}};
        if (!c.etiqueta.isEmpty())
            j["etiqueta"] = utf8(c.etiqueta);
        conexiones.push_back(std::move(j));
    }
    datos["conexiones"] = std::move(conexiones);
    Json leyenda = Json::array();
    for (const ItemLeyenda& item : d.leyenda) {
        Json j = {{"id", utf8(item.id)}, {"color", utf8(item.color)}, {"texto", utf8(item.texto)}, {"tipo", utf8(item.tipo)}};
        if (!item.estilo.isEmpty())
            j["estilo"] = utf8(item.estilo);
        leyenda.push_back(std::move(j));
    }
    datos["leyenda"] = std::move(leyenda);
    if (!d.proyectoId.isEmpty())
        datos["proyectoId"] = utf8(d.proyectoId);
    if (!d.programaId.isEmpty())
        datos["programaId"] = utf8(d.programaId);
    // This list must name every key written above, so none of them is copied again from leido.
    agregarClavesAjenas(datos, leido,
                        {"version", "nombre", "tipo", "nodos", "conexiones", "leyenda", "proyectoId", "programaId"});
    return datos;
}

Json normalizarDiagramaJson(const Json& datos)
{
    // Passing the raw input as leido lets top-level keys the model does not know survive
    // normalisation.
    return diagramaAJson(normalizarDiagrama(datos), datos);
}

// The direction of a connection is ignored: one from q to p also counts as connecting p and q.
bool conectados(const Diagrama& diagrama, const QString& p, const QString& q)
{
    return std::any_of(diagrama.conexiones.begin(), diagrama.conexiones.end(), [&](const ConexionDiagrama& c) {
        return (c.de == p && c.a == q) || (c.de == q && c.a == p);
    });
}

// Works on a copy. ids may name nodes or connections. Removing a node also removes every
// connection touching it, so no connection is left with a missing end. Legend items are not
// filtered.
Diagrama quitarDelDiagrama(const Diagrama& diagrama, const std::set<QString>& ids)
{
    Diagrama resultado = diagrama;
    std::erase_if(resultado.nodos, [&](const NodoDiagrama& n) { return ids.contains(n.id); });
    std::erase_if(resultado.conexiones, [&](const ConexionDiagrama& c) {
        return ids.contains(c.id) || ids.contains(c.de) || ids.contains(c.a);
    });
    return resultado;
}

Diagrama diagramaDesdePrograma(const Programa& programa, const QString& tipo, const QString& programaId)
{
    // Any tipo other than "burbujas" builds an org chart and keeps tipo as given.
    const bool burbujas = tipo == QLatin1String("burbujas");
    Diagrama d = nuevoDiagrama(
        (burbujas ? QStringLiteral("Burbujas") : QStringLiteral("Organigrama")) + QStringLiteral(" · ") + programa.nombre,
        burbujas ? QStringLiteral("burbujas") : tipo);
    d.programaId = programaId;
    d.proyectoId = programa.proyectoId;
    const TotalesPrograma totales = programmeTotals(programa);
    std::vector<const GrupoTotales*> grupos;
    // Zones without rooms are left out of both the legend and the layout.
    for (const GrupoTotales& g : totales.zonas)
        if (!g.ambientes.empty())
            grupos.push_back(&g);
    // Groups without a zone get light grey.
    auto colorGrupo = [](const GrupoTotales& g) { return g.zona ? g.zona->color : QStringLiteral("#e5e5e5"); };
    for (const GrupoTotales* g : grupos) {
        ItemLeyenda item;
        item.id = idElemento(QStringLiteral("l"));
        item.color = colorGrupo(*g);
        item.texto = g->nombre();
        d.leyenda.push_back(item);
    }
    // A room whose subtotal is zero or negative gets no detail text.
    auto detalle = [](double subtotal) {
        return subtotal > 0 ? formatearNumero(subtotal) + QStringLiteral(" m²") : QString();
    };
    auto nombreAmbiente = [](const AmbientePrograma& a) {
        return a.nombre.trimmed().isEmpty() ? programa::ambienteSinNombre : a.nombre;
    };
    if (!burbujas) {
        // The root is centred over the zone columns, which sit 200 apart from x 0. With 3 zones at
        // 0, 200 and 400, the root x is (3-1)*200/2 = 200. Its near-black fill makes colorTexto
        // choose white text.
        NodoDiagrama raiz = nuevoNodo((double(grupos.size()) - 1) * 200 / 2, 0, programa.nombre, QStringLiteral("rect"),
                                      QStringLiteral("#111111"));
        d.nodos.push_back(raiz);
        for (std::size_t k = 0; k < grupos.size(); ++k) {
            const GrupoTotales& g = *grupos[k];
            const double x = 200.0 * double(k);
            NodoDiagrama zona = nuevoNodo(x, 130, g.nombre(), QStringLiteral("rect"), colorGrupo(g));
            d.nodos.push_back(zona);
            d.conexiones.push_back(nuevaConexion(raiz.id, zona.id));
            // Rooms hang in a chain below their zone, 90 apart from y 240. Each is linked to the
            // node above it, not directly to the zone.
            QString arriba = zona.id;
            for (std::size_t j = 0; j < g.ambientes.size(); ++j) {
                NodoDiagrama n = nuevoNodo(x, 240 + 90.0 * double(j), nombreAmbiente(g.ambientes[j]),
                                           QStringLiteral("redondeado"), QStringLiteral("#ffffff"));
                n.detalle = detalle(g.subtotales[j]);
                d.nodos.push_back(n);
                d.conexiones.push_back(nuevaConexion(arriba, n.id));
                arriba = n.id;
            }
        }
        return d;
    }
    // mayor is the largest subtotal across all groups, so bubble sizes are comparable between
    // zones. Falling back to 1 when none is positive keeps ladoBurbuja away from a zero ratio.
    double mayor = 0;
    for (const GrupoTotales* g : grupos)
        for (double s : g->subtotales)
            mayor = std::max(mayor, s);
    if (mayor <= 0)
        mayor = 1;
    double y = 0;
    for (const GrupoTotales* g : grupos) {
        double x = 0, fila = 0;
        for (std::size_t j = 0; j < g->ambientes.size(); ++j) {
            // The side is 160 times the square root of the area ratio, with a floor of 56. With
            // mayor 100, a 25 m² room gives 80, and a 1 m² room gives 16, raised to 56.
            const double s = ladoBurbuja(g->subtotales[j], mayor, 160, 56);
            // Each zone forms one row. x and y track the left and top edges, so the centre is
            // offset by half the side. The next bubble starts 30 units after this one.
            NodoDiagrama n = nuevoNodo(x + s / 2, y + s / 2, nombreAmbiente(g->ambientes[j]), QStringLiteral("circulo"),
                                       colorGrupo(*g));
            n.ancho = n.alto = std::round(s);
            n.detalle = detalle(g->subtotales[j]);
            d.nodos.push_back(n);
            x += s + 30;
            fila = std::max(fila, s);
        }
        // The next row starts 50 units below this row's tallest bubble. This layout creates no
        // connections.
        y += fila + 50;
    }
    return d;
}

QRectF limitesDiagrama(const Diagrama& diagrama, double margen)
{
    if (diagrama.nodos.empty())
        return QRectF(0, 0, 800, 500);
    // Starting from opposite infinities lets the first element set all four edges.
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const NodoDiagrama& n : diagrama.nodos) {
        x0 = std::min(x0, n.x - n.ancho / 2);
        y0 = std::min(y0, n.y - n.alto / 2);
        x1 = std::max(x1, n.x + n.ancho / 2);
        y1 = std::max(y1, n.y + n.alto / 2);
    }
    // For example, a single 150 by 64 node at (0, 0) with margin 40 gives x -115, y -72, width 230
    // and height 144.
    return QRectF(x0 - margen, y0 - margen, x1 - x0 + 2 * margen, y1 - y0 + 2 * margen);
}

QRectF limitesConLeyenda(const Diagrama& diagrama)
{
    QRectF r = limitesDiagrama(diagrama);
    if (diagrama.leyenda.empty())
        return r;
    // The origin is kept, so the legend's room is added on the right and below. The width becomes
    // at least 280, and the height grows by 34, plus 24 per item, plus 16; three items add 122.
    r.setWidth(std::max(r.width(), 260.0 + 20));
    r.setHeight(r.height() + 34 + 24.0 * double(diagrama.leyenda.size()) + 16);
    return r;
}

QString colorTexto(const QString& relleno)
{
    // Only the #rrggbb form is weighed; short hex forms and colour names get dark text.
    static const QRegularExpression seis(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    if (!seis.match(relleno).hasMatch())
        return QStringLiteral("#111111");
    const QColor c(relleno);
    // Weighted brightness from 0 to 255. #808080 gives 128, which is not above 140, so it gets
    // white text; #ffffff gives 255 and dark text.
    const double luminancia = 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
    return luminancia > 140 ? QStringLiteral("#111111") : QStringLiteral("#ffffff");
}

double ladoBurbuja(double area, double mayor, double base, double minimo)
{
    // Written as negations so that NaN, zero or negative inputs all return minimo.
    if (!(area > 0) || !(mayor > 0))
        return minimo;
    // Scaling by the square root keeps a bubble's area proportional to the room's area.
    return std::max(minimo, base * std::sqrt(area / mayor));
}

QStringList lineasNodo(const QString& texto, double ancho)
{
    // Estimates how many characters fit, taking 14 units of padding and 0.56 of a 13-unit font per
    // character, never fewer than 4. A width of 150 gives floor(136 / 7.28) = 18.
    const int maximo = std::max(4, int(std::floor((ancho - 14) / (13 * 0.56))));
    QStringList lineas;
    // Empty text becomes a single space, which splits into no words and so yields one empty line
    // instead of none.
    const QString fuente = texto.isEmpty() ? QStringLiteral(" ") : texto;
    // Each explicit line break starts a new paragraph, and even an empty paragraph adds one line.
    for (const QString& parrafo : fuente.split(u'\n')) {
        QString actual;
        for (QString palabra : parrafo.split(u' ', Qt::SkipEmptyParts)) {
            // A word longer than the limit flushes the current line, then is cut into pieces of
            // maximo-1 characters plus a hyphen. With maximo 18, a 40-character word gives two
            // 17-character pieces, and its last 6 characters start the next line.
            if (palabra.size() > maximo) {
                if (!actual.isEmpty())
                    lineas << actual;
                actual.clear();
                while (palabra.size() > maximo) {
                    lineas << palabra.left(maximo - 1) + u'-';
                    palabra = palabra.mid(maximo - 1);
                }
                actual = palabra;
            } else if (actual.isEmpty()) {
                actual = palabra;
            } else if (actual.size() + 1 + palabra.size() <= maximo) {
                actual += u' ' + palabra;
            } else {
                lineas << actual;
                actual = palabra;
            }
        }
        lineas << actual;
    }
    // Lines beyond the sixth are dropped without any marker.
    return lineas.mid(0, 6);
}

std::optional<QString> nodoEn(const Diagrama& diagrama, QPointF punto)
{
    // Scans from the end so that, where boxes overlap, the element later in the list wins. The
    // test uses the rectangular box even for circles and ellipses.
    for (auto it = diagrama.nodos.rbegin(); it != diagrama.nodos.rend(); ++it)
        if (std::fabs(punto.x() - it->x) <= it->ancho / 2 && std::fabs(punto.y() - it->y) <= it->alto / 2)
            return it->id;
    return std::nullopt;
}

std::optional<QString> conexionEn(const Diagrama& diagrama, QPointF punto, double anchoMinimo)
{
    // Connections are treated as straight segments between node centres. For duplicate ids, the
    // later node's centre wins.
    std::map<QString, QPointF> centros;
    for (const NodoDiagrama& n : diagrama.nodos)
        centros[n.id] = QPointF(n.x, n.y);
    for (auto it = diagrama.conexiones.rbegin(); it != diagrama.conexiones.rend(); ++it) {
        const auto de = centros.find(it->de), a = centros.find(it->a);
        // Connections with an end that is not a node are skipped.
        if (de == centros.end() || a == centros.end())
            continue;
        const QPointF v = a->second - de->second;
        const double largo2 = QPointF::dotProduct(v, v);
        // t is the projection onto the segment, clamped to 0..1 so the nearest point stays between
        // the ends. A zero-length connection measures from its start.
        const double t = largo2 > 0 ? std::clamp(QPointF::dotProduct(punto - de->second, v) / largo2, 0.0, 1.0) : 0;
        const double distancia = QLineF(punto, de->second + v * t).length();
        // The tolerance is half the larger of anchoMinimo and grosor+8. With the default 14,
        // grosor 2 gives 7 units and grosor 10 gives 9.
        if (distancia <= std::max(anchoMinimo, it->grosor + 8) / 2)
            return it->id;
    }
    return std::nullopt;
}

} // namespace vellisca
