/*
 * Converts drawing elements between their stored JSON and ElementoDibujo, and makes new element
 * ids. nombresTipo ties each kind to its stored key and to its fallback layer. normalizarElemento
 * reads the common fields, then the kind's own fields with defaults and clamps, drops some kinds
 * when their points or required names are unusable, and keeps keys it does not own in otros.
 * elementoAJson writes the common fields, then the kind's fields, then otros for keys not already
 * written. nuevoId combines the time, a process-wide counter and random characters.
 */
#include "models/elemento_dibujo.h"

#include "base/campos_json.h"
#include "base/color.h"
#include "models/dibujo.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <vector>

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace {

// One row per kind: its stored key and the layer an element of that kind falls back to.
struct NombreTipo {
    TipoElemento tipo;
    const char* clave;
    const char* capa;
};

// nombreTipo indexes this array by the enum's value, so the entry at position n must be the kind
// whose value is n; tipoDeClave instead searches by key.
constexpr std::array<NombreTipo, 13> nombresTipo{{
    {TipoElemento::trazo, "trazo", "c-bos"},
    {TipoElemento::linea, "linea", "c-ano"},
    {TipoElemento::flecha, "flecha", "c-ano"},
    {TipoElemento::polilinea, "polilinea", "c-ano"},
    {TipoElemento::rect, "rect", "c-ano"},
    {TipoElemento::circulo, "circulo", "c-ano"},
    {TipoElemento::arco, "arco", "c-ano"},
    {TipoElemento::texto, "texto", "c-ano"},
    {TipoElemento::cota, "cota", "c-ano"},
    {TipoElemento::muro, "muro", "c-mur"},
    {TipoElemento::abertura, "abertura", "c-mur"},
    {TipoElemento::simbolo, "simbolo", "c-mob"},
    {TipoElemento::ambiente, "ambiente", "c-amb"},
}};

const NombreTipo& nombreTipo(TipoElemento tipo)
{
    return nombresTipo[static_cast<size_t>(tipo)];
}

// The keys each kind owns besides the common ones; anything else is kept aside as unknown.
std::vector<const char*> clavesPropias(TipoElemento tipo)
{
    switch (tipo) {
    case TipoElemento::trazo: return {"herramienta", "puntos"};
    case TipoElemento::linea: return {"a", "b", "discontinua"};
    case TipoElemento::flecha: return {"a", "b"};
    case TipoElemento::polilinea: return {"puntos", "cerrada", "relleno"};
    case TipoElemento::rect: return {"a", "b", "relleno"};
    case TipoElemento::circulo: return {"c", "r", "relleno"};
    case TipoElemento::arco: return {"c", "r", "desde", "hasta"};
    case TipoElemento::texto: return {"p", "texto", "tamano", "rot"};
    case TipoElemento::cota: return {"a", "b", "desplazamiento"};
    case TipoElemento::muro: return {"a", "b", "espesor", "exterior"};
    case TipoElemento::abertura: return {"muro", "distancia", "ancho", "abertura", "invertir", "espejo"};
    case TipoElemento::simbolo: return {"simbolo", "p", "ancho", "largo", "rot", "espejo", "relleno"};
    case TipoElemento::ambiente: return {"puntos", "nombre", "piso", "trama", "mostrarArea"};
    }
    // Reached only for a value outside the enum, which then owns no keys.
    return {};
}

// grupo counts as common here, although elementoAJson writes it only when it is not empty.
constexpr std::array<const char*, 7> clavesComunes{"id", "tipo", "capa", "color", "grosor", "opacidad", "grupo"};

// When numeroCampo gives nothing, the default is used, and the result is clamped either way:
// grosor 50 with bounds 0.05 to 20 reads as 20.
double numero(const Json& o, const char* clave, double porDefecto, double minimo, double maximo)
{
    return std::clamp(numeroCampo(o, clave).value_or(porDefecto), minimo, maximo);
}

// Infinite bounds leave any finite number as it is; a missing coordinate reads as 0.
double coordenada(const Json& o, const char* clave)
{
    return numero(o, clave, 0, -HUGE_VAL, HUGE_VAL);
}

// A missing or non-object point reads as the origin rather than failing, so the two-point kinds
// are never dropped for it.
QPointF punto(const Json& o, const char* clave)
{
    const auto it = o.find(clave);
    if (it == o.end() || !it->is_object())
        return {};
    return {coordenada(*it, "x"), coordenada(*it, "y")};
}

QString texto(const Json& o, const char* clave)
{
    return textoCampo(o, clave);
}

// Used where a missing key must be told apart from a stored string, empty strings included.
bool esTexto(const Json& o, const char* clave)
{
    const auto it = o.find(clave);
    return it != o.end() && it->is_string();
}

// A stored true: anything else reads as false.
bool verdadero(const Json& o, const char* clave)
{
    const auto it = o.find(clave);
    return it != o.end() && it->is_boolean() && it->get<bool>();
}

// True unless a stored false.
bool salvoFalso(const Json& o, const char* clave)
{
    const auto it = o.find(clave);
    return !(it != o.end() && it->is_boolean() && !it->get<bool>());
}

// Only the seven-character colour form counts; anything else is no colour, which colorJson writes
// back as null.
std::optional<QString> colorOpcional(const Json& o, const char* clave)
{
    const QString c = texto(o, clave);
    return esColorDibujo(c) ? std::optional<QString>(c) : std::nullopt;
}

// Non-object entries are skipped, while an object with a missing coordinate still counts, at 0.
// Pressure p defaults to 0.5 within 0 to 1, and is 0.5 for kinds that have no pressure.
std::vector<PuntoElemento> puntos(const Json& o, bool conPresion)
{
    std::vector<PuntoElemento> lista;
    const auto it = o.find("puntos");
    if (it == o.end() || !it->is_array())
        return lista;
    lista.reserve(it->size());
    for (const Json& q : *it) {
        if (!q.is_object())
            continue; // not a point at all
        lista.push_back({coordenada(q, "x"), coordenada(q, "y"), conPresion ? numero(q, "p", 0.5, 0, 1) : 0.5});
    }
    return lista;
}

Json puntoJson(const QPointF& q)
{
    Json o = Json::object();
    o["x"] = q.x();
    o["y"] = q.y();
    return o;
}

Json colorJson(const std::optional<QString>& c)
{
    return c ? Json(c->toStdString()) : Json();
}

} // namespace

QString claveTipo(TipoElemento tipo)
{
    return QString::fromLatin1(nombreTipo(tipo).clave);
}

// A linear search over the table's keys; an unknown or empty key gives nothing.
std::optional<TipoElemento> tipoDeClave(const QString& clave)
{
    for (const NombreTipo& n : nombresTipo)
        if (clave == QLatin1String(n.clave))
            return n.tipo;
    return std::nullopt;
}

QString capaPorTipo(TipoElemento tipo)
{
    return QString::fromLatin1(nombreTipo(tipo).capa);
}

// A three-digit colour fails the length check, whatever esColorValido says of it.
bool esColorDibujo(const QString& texto)
{
    // Drawings keep the six-digit form: palettes, the lightened wall fills and the panels read it as such.
    return texto.size() == 7 && esColorValido(texto);
}

// Drops each point's pressure and keeps the order.
std::vector<QPointF> ElementoDibujo::puntosPlanos() const
{
    std::vector<QPointF> lista;
    lista.reserve(puntos.size());
    for (const PuntoElemento& q : puntos)
        lista.push_back(q.punto());
    return lista;
}

// Returns nothing for a non-object, an unknown tipo, or a kind whose checked geometry or name is
// unusable; every other field falls back to a default.
std::optional<ElementoDibujo> normalizarElemento(const Json& valor, const QSet<QString>& capas,
                                                 const QString& capaRespaldo)
{
    if (!valor.is_object())
        return std::nullopt;
    const auto tipo = tipoDeClave(texto(valor, "tipo"));
    if (!tipo)
        return std::nullopt;
    ElementoDibujo e;
    e.tipo = *tipo;
    e.id = texto(valor, "id");
    e.capa = texto(valor, "capa");
    // Fallback order: the stored layer, then the kind's default layer, then capaRespaldo. Example:
    // a muro on a missing layer goes to c-mur when that layer exists.
    if (!capas.contains(e.capa))
        e.capa = capas.contains(capaPorTipo(e.tipo)) ? capaPorTipo(e.tipo) : capaRespaldo;
    const QString color = texto(valor, "color");
    // An invalid colour leaves e.color at its default.
    if (esColorDibujo(color))
        e.color = color;
    e.grosor = numero(valor, "grosor", 0.35, 0.05, 20);
    e.opacidad = numero(valor, "opacidad", 1, 0, 1);
    e.grupo = texto(valor, "grupo");

    switch (e.tipo) {
    case TipoElemento::trazo: {
        const QString herramienta = texto(valor, "herramienta");
        // An unknown tool becomes lapiz.
        static const QStringList herramientas{"lapiz", "pluma", "marcador", "pincel"};
        e.herramienta = herramientas.contains(herramienta) ? herramienta : QStringLiteral("lapiz");
        e.puntos = puntos(valor, true);
        // A stroke needs at least one point after unusable entries are skipped.
        if (e.puntos.empty())
            return std::nullopt;
        break;
    }
    case TipoElemento::linea:
    case TipoElemento::flecha:
    case TipoElemento::rect:
    case TipoElemento::cota:
    case TipoElemento::muro:
        // Missing corners read as the origin; none of these kinds is dropped for its geometry.
        e.a = punto(valor, "a");
        e.b = punto(valor, "b");
        e.discontinua = e.tipo == TipoElemento::linea && verdadero(valor, "discontinua");
        if (e.tipo == TipoElemento::rect)
            e.relleno = colorOpcional(valor, "relleno");
        // The offset defaults to 0.5 within -100 to 100; a wall's thickness defaults to 0.15
        // within 0.02 to 3.
        if (e.tipo == TipoElemento::cota)
            e.desplazamiento = numero(valor, "desplazamiento", 0.5, -100, 100);
        if (e.tipo == TipoElemento::muro) {
            e.espesor = numero(valor, "espesor", 0.15, 0.02, 3);
            e.exterior = verdadero(valor, "exterior");
        }
        break;
    case TipoElemento::polilinea:
        e.puntos = puntos(valor, false);
        // A polyline needs two points.
        if (e.puntos.size() < 2)
            return std::nullopt;
        e.cerrada = verdadero(valor, "cerrada");
        e.relleno = colorOpcional(valor, "relleno");
        break;
    case TipoElemento::circulo:
    case TipoElemento::arco:
        e.c = punto(valor, "c");
        // The radius defaults to 1 and is kept at least 0.001, with no upper bound.
        e.r = numero(valor, "r", 1, 0.001, HUGE_VAL);
        if (e.tipo == TipoElemento::circulo)
            e.relleno = colorOpcional(valor, "relleno");
        else {
            e.desde = numero(valor, "desde", 0, -HUGE_VAL, HUGE_VAL);
            // Arc ends are unbounded angles; the end defaults to a quarter turn when the start
            // defaults to 0.
            e.hasta = numero(valor, "hasta", M_PI / 2, -HUGE_VAL, HUGE_VAL);
        }
        break;
    case TipoElemento::texto:
        e.p = punto(valor, "p");
        e.texto = texto(valor, "texto");
        // Text size defaults to 3.5 within 0.5 to 100.
        e.tamano = numero(valor, "tamano", 3.5, 0.5, 100);
        e.rot = numero(valor, "rot", 0, -HUGE_VAL, HUGE_VAL);
        break;
    case TipoElemento::abertura: {
        // An opening without a string muro is dropped; whether that wall exists is not checked
        // here.
        if (!esTexto(valor, "muro"))
            return std::nullopt;
        e.muro = texto(valor, "muro");
        const QString clase = texto(valor, "abertura");
        const TipoAbertura* tipoAbertura = buscarTipoAbertura(clase);
        e.abertura = tipoAbertura ? clase : QStringLiteral("puerta-simple");
        e.distancia = numero(valor, "distancia", 1, 0, HUGE_VAL);
        // The default width comes from the opening type finally chosen, so an unknown class also
        // takes puerta-simple's width; a stored width is clamped to 0.3 to 20.
        e.ancho = numero(valor, "ancho", buscarTipoAbertura(e.abertura)->ancho, 0.3, 20);
        e.invertir = verdadero(valor, "invertir");
        e.espejo = verdadero(valor, "espejo");
        break;
    }
    case TipoElemento::simbolo:
        // A symbol needs its symbol name as a string.
        if (!esTexto(valor, "simbolo"))
            return std::nullopt;
        e.simbolo = texto(valor, "simbolo");
        e.p = punto(valor, "p");
        e.ancho = numero(valor, "ancho", 1, 0.05, 100);
        e.largo = numero(valor, "largo", 1, 0.05, 100);
        e.rot = numero(valor, "rot", 0, -HUGE_VAL, HUGE_VAL);
        e.espejo = verdadero(valor, "espejo");
        e.relleno = colorOpcional(valor, "relleno");
        break;
    case TipoElemento::ambiente:
        e.puntos = puntos(valor, false);
        // A room needs at least three points to enclose an area.
        if (e.puntos.size() < 3)
            return std::nullopt;
        // Only a missing or non-string name becomes Ambiente; an empty stored name stays empty.
        e.nombre = esTexto(valor, "nombre") ? texto(valor, "nombre") : QStringLiteral("Ambiente");
        // The room's floor colour is stored under piso but held in relleno.
        e.relleno = colorOpcional(valor, "piso");
        {
            const QString trama = texto(valor, "trama");
            const auto& tramas = tramasPiso();
            const bool conocida =
                std::any_of(tramas.begin(), tramas.end(), [&](const TramaPiso& t) { return t.clave == trama; });
            // An unknown pattern becomes ninguna.
            e.trama = conocida ? trama : QStringLiteral("ninguna");
        }
        // A room shows its area unless it is explicitly switched off.
        e.mostrarArea = salvoFalso(valor, "mostrarArea");
        break;
    }

    // Keys owned by another kind count as unknown here, so a linea carrying r keeps r in otros.
    const auto propias = clavesPropias(e.tipo);
    for (auto it = valor.begin(); it != valor.end(); ++it) {
        const std::string& clave = it.key();
        const bool conocida =
            std::any_of(clavesComunes.begin(), clavesComunes.end(), [&](const char* c) { return clave == c; }) ||
            std::any_of(propias.begin(), propias.end(), [&](const char* c) { return clave == c; });
        if (!conocida)
            e.otros[clave] = it.value();
    }
    return e;
}

Json elementoAJson(const ElementoDibujo& e)
{
    Json o = Json::object();
    o["id"] = e.id.toStdString();
    o["tipo"] = nombreTipo(e.tipo).clave;
    o["capa"] = e.capa.toStdString();
    o["color"] = e.color.toStdString();
    o["grosor"] = e.grosor;
    o["opacidad"] = e.opacidad;
    if (!e.grupo.isEmpty())
        o["grupo"] = e.grupo.toStdString();
    // Pressure is written only for strokes, matching puntos, which reads it only for them.
    const auto listaPuntos = [&](bool conPresion) {
        Json lista = Json::array();
        for (const PuntoElemento& q : e.puntos) {
            Json punto = puntoJson(q.punto());
            if (conPresion)
                punto["p"] = q.p;
            lista.push_back(std::move(punto));
        }
        return lista;
    };
    switch (e.tipo) {
    case TipoElemento::trazo:
        o["herramienta"] = e.herramienta.toStdString();
        o["puntos"] = listaPuntos(true);
        break;
    case TipoElemento::linea:
    case TipoElemento::flecha:
    case TipoElemento::rect:
    case TipoElemento::cota:
    case TipoElemento::muro:
        o["a"] = puntoJson(e.a);
        o["b"] = puntoJson(e.b);
        if (e.tipo == TipoElemento::linea && e.discontinua)
            o["discontinua"] = true;
        if (e.tipo == TipoElemento::rect)
            o["relleno"] = colorJson(e.relleno);
        if (e.tipo == TipoElemento::cota)
            o["desplazamiento"] = e.desplazamiento;
        if (e.tipo == TipoElemento::muro) {
            o["espesor"] = e.espesor;
            o["exterior"] = e.exterior;
        }
        break;
    case TipoElemento::polilinea:
        o["puntos"] = listaPuntos(false);
        o["cerrada"] = e.cerrada;
        o["relleno"] = colorJson(e.relleno);
        break;
    case TipoElemento::circulo:
        o["c"] = puntoJson(e.c);
        o["r"] = e.r;
        o["relleno"] = colorJson(e.relleno);
        break;
    case TipoElemento::arco:
        o["c"] = puntoJson(e.c);
        o["r"] = e.r;
        o["desde"] = e.desde;
        o["hasta"] = e.hasta;
        break;
    case TipoElemento::texto:
        o["p"] = puntoJson(e.p);
        o["texto"] = e.texto.toStdString();
        o["tamano"] = e.tamano;
        o["rot"] = e.rot;
        break;
    case TipoElemento::abertura:
        o["muro"] = e.muro.toStdString();
        o["distancia"] = e.distancia;
        o["ancho"] = e.ancho;
        o["abertura"] = e.abertura.toStdString();
        o["invertir"] = e.invertir;
        o["espejo"] = e.espejo;
        break;
    case TipoElemento::simbolo:
        o["simbolo"] = e.simbolo.toStdString();
        o["p"] = puntoJson(e.p);
        o["ancho"] = e.ancho;
        o["largo"] = e.largo;
        o["rot"] = e.rot;
        o["espejo"] = e.espejo;
        o["relleno"] = colorJson(e.relleno);
        break;
    case TipoElemento::ambiente:
        o["puntos"] = listaPuntos(false);
        o["nombre"] = e.nombre.toStdString();
        // Written under piso, where normalizarElemento reads it back.
        o["piso"] = colorJson(e.relleno);
        o["trama"] = e.trama.toStdString();
        o["mostrarArea"] = e.mostrarArea;
        break;
    }
    // Unknown keys come after the known ones and never replace a key already written.
    for (auto it = e.otros.begin(); it != e.otros.end(); ++it)
        if (!o.contains(it.key()))
            o[it.key()] = it.value();
    return o;
}

// Format: prefijo, a dash, the current milliseconds in base 36, a dash, then the counter in base
// 36 followed by three random base-36 characters. Two ids made in the same millisecond differ by
// the counter, which all threads and all prefixes share.
QString nuevoId(const QString& prefijo)
{
    static std::atomic<qint64> contador{0};
    // 36 symbols, matching bounded(36), so every index is in range.
    static const char digitos[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QString azar;
    for (int i = 0; i < 3; ++i)
        azar += QLatin1Char(digitos[QRandomGenerator::global()->bounded(36)]);
    return prefijo + QLatin1Char('-') + QString::number(QDateTime::currentMSecsSinceEpoch(), 36) +
           QLatin1Char('-') + QString::number(contador++, 36) + azar;
}

} // namespace vellisca
