/*
 * Reads the program's link table from JSON and serves it from a table built once per run.
 * `leerTablaEnlaces` parses without exceptions and throws `Error` only when the text is not an
 * object or its `formato` is wrong; it keeps a web link, social network or resource link only when
 * its `url` is an http or https address with a host. `tablaEnlaces` turns an unreadable resource
 * or a thrown `Error` into an empty table, and `enlaceWeb` searches that table.
 * `insigniaTipoRecurso` maps a group's `tipo` to its badge text.
 */
#include "models/enlaces_vellisca.h"

#include "base/campos_json.h"
#include "base/error.h"

#include <QFile>
#include <QUrl>

#include <nlohmann/json.hpp>

namespace vellisca {

namespace {

using Json = nlohmann::ordered_json;

// Both checks are needed: a relative address or one such as `mailto:` has no host, and a `file:`
// address has another scheme. The scheme is lowercased first, so "HTTPS" passes too.
bool esDireccionWeb(const QString& texto)
{
    const QUrl url(texto, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (esquema == QLatin1String("http") || esquema == QLatin1String("https"));
}

// A missing key or a non-array value gives a shared static empty array. Callers can loop over the
// result without checks, and the reference stays valid because it points either into `datos` or at
// the static.
const Json& lista(const Json& datos, const char* clave)
{
    static const Json vacia = Json::array();
    const auto it = datos.find(clave);
    return it != datos.end() && it->is_array() ? *it : vacia;
}

} // namespace

QString TablaEnlaces::dominio() const
{
    return QUrl(sitio).host();
}

TablaEnlaces leerTablaEnlaces(const QByteArray& json)
{
    // With exceptions turned off, bad JSON parses to a discarded value, which is not an object, so
    // the check below reports it as `Error`.
    const Json datos = Json::parse(json.constData(), json.constData() + json.size(), nullptr, false);
    if (!datos.is_object() || textoCampo(datos, "formato") != QLatin1String("vellisca-enlaces"))
        throw Error(QStringLiteral("La tabla de enlaces no es válida."));
    TablaEnlaces tabla;
    tabla.verificado = textoCampo(datos, "verificado");
    // A site address that fails the web check is stored empty, and `dominio()` then returns an
    // empty host.
    tabla.sitio = esDireccionWeb(textoCampo(datos, "sitio")) ? textoCampo(datos, "sitio") : QString();
    for (const Json& e : lista(datos, "web"))
        if (e.is_object() && esDireccionWeb(textoCampo(e, "url")))
            tabla.web.push_back({textoCampo(e, "id"), textoCampo(e, "titulo"), textoCampo(e, "detalle"), textoCampo(e, "url")});
    for (const Json& r : lista(datos, "redes"))
        if (r.is_object() && esDireccionWeb(textoCampo(r, "url")))
            tabla.redes.push_back({textoCampo(r, "id"), textoCampo(r, "titulo"), textoCampo(r, "url")});
    // A group is kept even when none of its links pass, so it can end up with an empty list. Only
    // entries that are not objects are skipped.
    for (const Json& g : lista(datos, "recursos")) {
        if (!g.is_object())
            continue;
        GrupoRecursos grupo{textoCampo(g, "id"), textoCampo(g, "titulo"), textoCampo(g, "tipo"), textoCampo(g, "detalle"), {}};
        for (const Json& e : lista(g, "enlaces"))
            if (e.is_object() && esDireccionWeb(textoCampo(e, "url")))
                grupo.enlaces.push_back({textoCampo(e, "titulo"), textoCampo(e, "url")});
        tabla.recursos.push_back(std::move(grupo));
    }
    return tabla;
}

const TablaEnlaces& tablaEnlaces()
{
    // The static is initialised on the first call only, so a failed read stays cached as an empty
    // table for the rest of the run.
    static const TablaEnlaces tabla = [] {
        QFile archivo(QStringLiteral(":/datos/enlaces.json"));
        if (!archivo.open(QIODevice::ReadOnly))
            return TablaEnlaces{};
        try {
            return leerTablaEnlaces(archivo.readAll());
        } catch (const Error&) {
            return TablaEnlaces{};
        }
    }();
    return tabla;
}

// This is a linear search: on duplicate ids, the first one in the table wins.
std::optional<EnlaceWeb> enlaceWeb(const QString& id)
{
    for (const EnlaceWeb& enlace : tablaEnlaces().web)
        if (enlace.id == id)
            return enlace;
    return std::nullopt;
}

QString insigniaTipoRecurso(const QString& tipo)
{
    if (tipo == QLatin1String("gratuito"))
        return QStringLiteral("Gratis");
    if (tipo == QLatin1String("premium"))
        return QStringLiteral("Premium");
    if (tipo == QLatin1String("curso"))
        return QStringLiteral("Curso");
    return {};
}

} // namespace vellisca
