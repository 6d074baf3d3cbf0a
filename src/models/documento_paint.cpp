/*
 * Reads, repairs and writes annotated-plan documents and their portable project files. desdeJson
 * first checks the top-level shape. It then rebuilds the background, the layers and each
 * annotation through the helpers, renames repeated annotation ids, numbers unnumbered comments and
 * keeps unknown top-level keys in otros. aJson writes the known fields in a fixed order and then
 * otros. normalizarDocPaint chains the two, and leerProyectoPaint passes every imported document
 * through it before pairing it with the background bytes decoded from Base64; nombreVisiblePlano
 * and resumenPlano read stored JSON without repairing it.
 */
#include "models/documento_paint.h"

#include "base/campos_json.h"
#include "base/color.h"
#include "base/error.h"
#include "base/json_externo.h"
#include "models/calibracion.h"
#include "store/almacen.h"

#include <cmath>
#include <set>

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace {

// The one message for every failed shape check in desdeJson, whichever field is at fault.
const QString mensajeNoValido = QStringLiteral("El archivo no es un documento de Vellisca Paint válido.");
// Colour given to an annotation whose own colour is missing or fails esColorValido.
const char* const colorPredeterminado = "#d62828";

// A present number is clamped into [minimo, maximo], while a missing one gives predeterminado
// unclamped. For example, grosor 5000 with bounds 0.1 to 1000 reads as 1000.
double numeroEn(const Json& objeto, const char* clave, double predeterminado, double minimo, double maximo)
{
    const auto valor = numeroCampo(objeto, clave);
    return valor ? std::clamp(*valor, minimo, maximo) : predeterminado;
}

// Only a string value counts; a number or null under the key reads as nothing.
std::optional<std::string> texto(const Json& objeto, const char* clave)
{
    const auto it = objeto.find(clave);
    return it != objeto.end() && it->is_string() ? std::optional(it->get<std::string>()) : std::nullopt;
}

// Only a stored boolean counts; 0, 1 or the string "true" read as the default.
bool booleano(const Json& objeto, const char* clave, bool predeterminado)
{
    const auto it = objeto.find(clave);
    return it != objeto.end() && it->is_boolean() ? it->get<bool>() : predeterminado;
}

// The point is rebuilt from x and y alone, so any other field on a stored point is dropped; one
// missing coordinate makes it unusable.
std::optional<Json> punto(const Json& valor)
{
    if (!valor.is_object())
        return std::nullopt;
    const auto x = numeroCampo(valor, "x");
    const auto y = numeroCampo(valor, "y");
    if (!x || !y)
        return std::nullopt;
    return Json{{"x", *x}, {"y", *y}};
}

// A missing key and an unusable point both give nothing, which callers treat as broken geometry.
std::optional<Json> puntoEn(const Json& objeto, const char* clave)
{
    const auto it = objeto.find(clave);
    return it == objeto.end() ? std::nullopt : punto(*it);
}

// The usable points of a list, in order; nothing when it is not a list.
std::optional<Json> puntos(const Json& objeto, const char* clave)
{
    const auto it = objeto.find(clave);
    if (it == objeto.end() || !it->is_array())
        return std::nullopt;
    Json lista = Json::array();
    for (const Json& elemento : *it)
        if (auto p = punto(elemento))
            lista.push_back(std::move(*p));
    return lista;
}

// Comment numbers stop here whatever the file says: bounded before they become an int, and the numbers given to
// unnumbered comments stop there too, so that reading the result again gives the same numbers.
constexpr int mayorNumeroComentario = 1000000000;

// A usable comment number: whole and at least 1.
std::optional<int> numeroComentario(const Json& anotacion)
{
    // Worked: 3.7 becomes 3, 0.5 is rejected, and 5e12 becomes 1000000000; taking the minimum in
    // double before the cast keeps the cast in range.
    const auto n = numeroCampo(anotacion, "numero");
    if (!n || *n < 1)
        return std::nullopt;
    return static_cast<int>(std::min(std::floor(*n), double(mayorNumeroComentario)));
}

// The keys aJson writes itself; every other top-level key goes to otros on read.
bool esCampoDePlano(const std::string& clave)
{
    for (const char* campo : {"version", "nombre", "ancho", "alto", "fondo", "capas", "anotaciones", "calibracion"})
        if (clave == campo)
            return true;
    return false;
}

// Without a non-empty archivoId there is no background, and the plan reads as a blank sheet.
std::optional<FondoPlano> leerFondo(const Json& valor)
{
    if (!valor.is_object())
        return std::nullopt;
    const auto archivoId = texto(valor, "archivoId");
    if (!archivoId || archivoId->empty())
        return std::nullopt;
    FondoPlano fondo;
    fondo.archivoId = QString::fromStdString(*archivoId);
    // Any tipo other than exactly pdf, a missing one included, becomes imagen.
    fondo.tipo = texto(valor, "tipo").value_or("imagen") == "pdf" ? QStringLiteral("pdf") : QStringLiteral("imagen");
    fondo.nombreOriginal = QString::fromStdString(texto(valor, "nombreOriginal").value_or(""));
    if (fondo.esPdf()) {
        // The page is clamped to 1 through 100000 and then floored, so 2.9 reads as page 2.
        fondo.pagina = static_cast<int>(std::floor(numeroEn(valor, "pagina", 1, 1, 100000)));
        fondo.ppp = numeroEn(valor, "ppp", 150, 1, 10000);
        // A scale that is missing, zero or negative stays unset rather than taking a default.
        if (const auto mm = numeroCampo(valor, "mmPapelPorPx"); mm && *mm > 0)
            fondo.mmPapelPorPx = *mm;
        const auto papel = valor.find("papelMm");
        if (papel != valor.end() && papel->is_object()) {
            const auto ancho = numeroCampo(*papel, "ancho");
            const auto alto = numeroCampo(*papel, "alto");
            // The paper size is kept only when both sides are positive; otherwise papelMm stays
            // unset.
            if (ancho && alto && *ancho > 0 && *alto > 0)
                fondo.papelMm = FondoPlano::Papel{*ancho, *alto};
        }
    }
    return fondo;
}

// No background writes null. The PDF-only fields are written only for a PDF, and the optional ones
// only when set, which matches what leerFondo reads back.
Json fondoAJson(const std::optional<FondoPlano>& fondo)
{
    if (!fondo)
        return nullptr;
    Json datos = Json::object();
    datos["archivoId"] = fondo->archivoId.toStdString();
    datos["tipo"] = fondo->tipo.toStdString();
    datos["nombreOriginal"] = fondo->nombreOriginal.toStdString();
    if (fondo->esPdf()) {
        datos["pagina"] = fondo->pagina;
        datos["ppp"] = fondo->ppp;
        if (fondo->mmPapelPorPx)
            datos["mmPapelPorPx"] = *fondo->mmPapelPorPx;
        if (fondo->papelMm)
            datos["papelMm"] = Json{{"ancho", fondo->papelMm->ancho}, {"alto", fondo->papelMm->alto}};
    }
    return datos;
}

Json normalizarCapas(const Json& valor)
{
    Json capas = Json::array();
    std::set<std::string> vistas;
    if (valor.is_array())
        for (const Json& elemento : valor) {
            if (!elemento.is_object())
                continue;
            const auto id = texto(elemento, "id");
            // Layers with no id, an empty id or an id already seen are dropped, so the first of a
            // repeated id wins.
            if (!id || id->empty() || !vistas.insert(*id).second)
                continue;
            Json capa = Json::object();
            capa["id"] = *id;
            // A missing name is numbered by the layers kept so far: the third kept layer without a
            // name becomes Capa 3.
            capa["nombre"] = texto(elemento, "nombre").value_or("Capa " + std::to_string(capas.size() + 1));
            capa["visible"] = booleano(elemento, "visible", true);
            capa["bloqueada"] = booleano(elemento, "bloqueada", false);
            capas.push_back(std::move(capa));
        }
    // Never returns an empty list, because desdeJson takes the first layer as the fallback for
    // annotations on unknown layers.
    if (capas.empty())
        capas.push_back(Json{{"id", docPaint::capaInicial.toStdString()},
                             {"nombre", docPaint::nombreCapaInicial.toStdString()},
                             {"visible", true},
                             {"bloqueada", false}});
    return capas;
}

// One annotation in its current shape, or nothing when its kind is unknown or its geometry unusable.
// Fields this version does not know travel along.
std::optional<Json> normalizarAnotacion(const Json& valor, size_t indice, const std::set<std::string>& capas,
                                        const std::string& primeraCapa)
{
    if (!valor.is_object())
        return std::nullopt;
    const auto tipo = texto(valor, "tipo");
    if (!tipo)
        return std::nullopt;
    // Starting from a copy keeps every field that is not rewritten below, fields of other kinds
    // included.
    Json anotacion = valor;
    const auto id = texto(valor, "id");
    // A stable replacement, so that reading the same broken document twice gives the same document.
    anotacion["id"] = id && !id->empty() ? *id : "a-" + std::to_string(indice + 1);
    const auto capa = texto(valor, "capa");
    // An annotation on a layer missing from the normalised list moves to the first layer.
    anotacion["capa"] = capa && capas.count(*capa) ? *capa : primeraCapa;
    const auto color = texto(valor, "color");
    anotacion["color"] = color && esColorValido(QString::fromStdString(*color)) ? *color : colorPredeterminado;
    // Width defaults to 3 within 0.1 to 1000; opacity defaults to 1 within 0 to 1.
    anotacion["grosor"] = numeroEn(valor, "grosor", 3, 0.1, 1000);
    anotacion["opacidad"] = numeroEn(valor, "opacidad", 1, 0, 1);

    const std::string& t = *tipo;
    if (t == "trazo" || t == "medida") {
        auto lista = puntos(valor, "puntos");
        // The count is taken after puntos drops unusable entries. A medida listing three points,
        // two of them without y, keeps one point and is dropped.
        if (!lista || lista->size() < (t == "trazo" ? 1u : 2u))
            return std::nullopt;
        anotacion["puntos"] = std::move(*lista);
        if (t == "trazo")
            anotacion["resaltador"] = booleano(valor, "resaltador", false);
        else
            anotacion["cerrada"] = booleano(valor, "cerrada", false);
    } else if (t == "linea" || t == "flecha" || t == "cota" || t == "nube" || t == "rect" || t == "elipse") {
        auto a = puntoEn(valor, "a");
        auto b = puntoEn(valor, "b");
        if (!a || !b)
            return std::nullopt;
        anotacion["a"] = std::move(*a);
        anotacion["b"] = std::move(*b);
        if (t == "rect" || t == "elipse")
            anotacion["relleno"] = booleano(valor, "relleno", false);
    } else if (t == "texto" || t == "nota" || t == "comentario") {
        auto p = puntoEn(valor, "p");
        if (!p)
            return std::nullopt;
        anotacion["p"] = std::move(*p);
        anotacion["texto"] = texto(valor, "texto").value_or("");
        // Text size defaults to 24, clamped to 1 through 2000; missing text becomes empty.
        anotacion["tamano"] = numeroEn(valor, "tamano", 24, 1, 2000);
        if (t == "comentario") {
            // Only a usable number is kept. An unusable one is erased, so that desdeJson numbers
            // it after all the numbered comments.
            if (const auto n = numeroComentario(valor))
                anotacion["numero"] = *n;
            else
                anotacion.erase("numero"); // numbered after the others below
        }
    } else {
        // An unknown tipo drops the annotation, since its geometry cannot be checked.
        return std::nullopt;
    }
    return anotacion;
}

} // namespace

QString nombreVisiblePlano(const Json& datos)
{
    return nombreOPorDefecto(textoCampo(datos, "nombre"), docPaint::sinTitulo);
}

// Reads the raw JSON without desdeJson. The count therefore includes annotations that normalising
// would drop, and any calibration object counts even if leerCalibracion would reject it.
ResumenPlano resumenPlano(const Json& datos)
{
    ResumenPlano resumen{nombreVisiblePlano(datos)};
    if (!datos.is_object())
        return resumen;
    const auto anotaciones = datos.find("anotaciones");
    resumen.anotaciones = anotaciones != datos.end() && anotaciones->is_array() ? int(anotaciones->size()) : 0;
    const auto calibracion = datos.find("calibracion");
    resumen.calibrado = calibracion != datos.end() && calibracion->is_object();
    return resumen;
}

// The checks run in order: an object, then an anotaciones list and a positive size, and only then
// the version. A missing or older version is accepted and written back as the current one.
PlanoAnotado PlanoAnotado::desdeJson(const Json& valor)
{
    if (!valor.is_object())
        throw Error(mensajeNoValido);
    const auto anotaciones = valor.find("anotaciones");
    const auto ancho = numeroCampo(valor, "ancho");
    const auto alto = numeroCampo(valor, "alto");
    if (anotaciones == valor.end() || !anotaciones->is_array() || !ancho || !alto || *ancho <= 0 || *alto <= 0)
        throw Error(mensajeNoValido);
    if (const auto version = numeroCampo(valor, "version"); version && *version > docPaint::version)
        throw Error(QStringLiteral("Este documento se creó con una versión más nueva de Vellisca Studio."));

    PlanoAnotado plano;
    plano.nombre = nombreVisiblePlano(valor);
    plano.ancho = *ancho;
    plano.alto = *alto;
    plano.fondo = leerFondo(valor.contains("fondo") ? valor["fondo"] : Json());
    Json capas = normalizarCapas(valor.contains("capas") ? valor["capas"] : Json());
    std::set<std::string> idsCapas;
    for (const Json& capa : capas)
        idsCapas.insert(capa["id"].get<std::string>());
    // front() has an element here because normalizarCapas always returns at least one layer.
    const std::string primeraCapa = capas.front()["id"].get<std::string>();

    Json lista = Json::array();
    std::set<std::string> idsVistos;
    int mayorNumero = 0;
    for (size_t i = 0; i < anotaciones->size(); ++i) {
        auto anotacion = normalizarAnotacion((*anotaciones)[i], i, idsCapas, primeraCapa);
        if (!anotacion)
            continue;
        // Two annotations under one id could not be told apart by selection or deletion.
        if (!idsVistos.insert((*anotacion)["id"].get<std::string>()).second) {
            std::string id;
            // Candidates start at the annotation's own positional id a-(i+1) and step by the list
            // length, so later candidates fall past every positional id. Example: three
            // annotations all with id x; the first keeps x, the second becomes a-2 and the third
            // a-3.
            for (size_t n = i + 1; !idsVistos.insert(id = "a-" + std::to_string(n)).second; n += anotaciones->size())
                ;
            (*anotacion)["id"] = id;
        }
        // Only comments are numbered: on another kind, `numero` is a field it does not know, of any kind or size.
        if ((*anotacion)["tipo"] == "comentario" && anotacion->contains("numero"))
            mayorNumero = std::max(mayorNumero, (*anotacion)["numero"].get<int>());
        lista.push_back(std::move(*anotacion));
    }
    // A second pass, so unnumbered comments come after the largest number in the whole list. With
    // comments 4 and 7 and two unnumbered ones, those two get 8 and 9 in list order; at the cap,
    // several comments can share 1000000000.
    for (Json& anotacion : lista)
        if (anotacion["tipo"] == "comentario" && !anotacion.contains("numero"))
            anotacion["numero"] = mayorNumero = std::min(mayorNumero + 1, mayorNumeroComentario);
    plano.capas = std::move(capas);
    plano.anotaciones = std::move(lista);

    const auto calibracion = valor.find("calibracion");
    // A calibration is kept only in the form calibracionAJson writes after leerCalibracion accepts
    // it; anything else becomes null.
    const auto leida = calibracion == valor.end() ? std::nullopt : leerCalibracion(*calibracion);
    plano.calibracion = leida ? calibracionAJson(*leida) : Json();

    // Unknown top-level keys are kept in the input's order, for aJson to append.
    for (const auto& [clave, dato] : valor.items())
        if (!esCampoDePlano(clave))
            plano.otros[clave] = dato;
    return plano;
}

// Size and name are not checked here beyond the blank-name default; the layer list comes from
// normalizarCapas and so holds the initial layer.
PlanoAnotado PlanoAnotado::nuevo(const QString& nombre, double ancho, double alto, std::optional<FondoPlano> fondo)
{
    PlanoAnotado plano;
    plano.nombre = nombreOPorDefecto(nombre, docPaint::sinTitulo);
    plano.ancho = ancho;
    plano.alto = alto;
    plano.fondo = std::move(fondo);
    plano.capas = normalizarCapas(Json());
    return plano;
}

Json PlanoAnotado::aJson() const
{
    // Known fields go first in a fixed order, so normalising an already normal document yields the
    // same key order.
    Json documento = Json::object();
    documento["version"] = version;
    documento["nombre"] = nombre.toStdString();
    documento["ancho"] = ancho;
    documento["alto"] = alto;
    documento["fondo"] = fondoAJson(fondo);
    documento["capas"] = capas;
    documento["anotaciones"] = anotaciones;
    documento["calibracion"] = calibracion;
    // Fields of later versions travel along untouched.
    for (const auto& [clave, dato] : otros.items())
        documento[clave] = dato;
    return documento;
}

// A round trip through desdeJson, so it throws on the same inputs and otherwise yields the current
// shape.
Json normalizarDocPaint(const Json& valor)
{
    return PlanoAnotado::desdeJson(valor).aJson();
}

// The document is embedded as given, not normalised; fondoBase64 is null when there are no bytes.
QByteArray serializarProyectoPaint(const Json& documento, const std::optional<QByteArray>& fondo)
{
    Json proyecto = Json::object();
    proyecto["formato"] = docPaint::formatoProyecto.toStdString();
    proyecto["version"] = docPaint::version;
    proyecto["doc"] = documento;
    proyecto["fondoBase64"] = fondo ? Json(fondo->toBase64().toStdString()) : Json();
    // Compact output without ASCII escaping; invalid UTF-8 in strings is replaced instead of
    // making dump throw.
    return QByteArray::fromStdString(proyecto.dump(-1, ' ', false, Json::error_handler_t::replace));
}

ProyectoPaint leerProyectoPaint(const QByteArray& texto)
{
    // The document is stored as it comes: nesting within the store's own import limit keeps it importable again.
    const Json proyecto = leerJsonExterno(
        texto, Almacen::profundidadMaximaImportada,
        QStringLiteral("El archivo no es un proyecto de Vellisca Paint (no es JSON válido)."));
    // The formato marker must match exactly; a missing one reads as null and fails.
    if (!proyecto.is_object() || proyecto.value("formato", Json()) != docPaint::formatoProyecto.toStdString())
        throw Error(QStringLiteral("El archivo no es un proyecto de Vellisca Paint."));
    // A doc that is not an annotated plan makes normalizarDocPaint throw with its own message.
    ProyectoPaint leido{normalizarDocPaint(proyecto.value("doc", Json())), std::nullopt};
    const auto base64 = proyecto.find("fondoBase64");
    if (base64 != proyecto.end() && base64->is_string()) {
        // Strict decoding: a malformed Base64 string leaves fondo unset rather than yielding
        // partial bytes.
        const auto decodificado = QByteArray::fromBase64Encoding(QByteArray::fromStdString(base64->get<std::string>()),
                                                                 QByteArray::AbortOnBase64DecodingErrors);
        if (decodificado)
            leido.fondo = *decodificado;
    }
    // A plan that names a background must arrive with its bytes; bytes that are missing and bytes
    // that did not decode both fail here.
    if (!leido.documento["fondo"].is_null() && !leido.fondo)
        throw Error(QStringLiteral("Al proyecto le falta la imagen de fondo."));
    return leido;
}

} // namespace vellisca
