/*
 * Reads, repairs and builds the JSON records of a presentation panel: a sheet with background,
 * margins, grid, guides, drawing helpers and a list of elements. normalizePanel turns any stored
 * value into a panel whose known fields are all present, clamped to their ranges and checked
 * (colours, file references, enumerated texts), dropping guides and elements it cannot read and
 * handing out unique ids. The element builders fill in a raw record, lay caller options over it
 * with sobre and pass it through the same element normaliser, so new and loaded elements share one
 * shape. changePanelFormat, panelImageFiles, emptyImageFrames and panelDrawingIds expect such a
 * normalised panel, since they read its fields without checking them. Every number written goes
 * through numeroJson, so whole values are stored as integers.
 */
#include "models/panel.h"

#include "base/color.h"
#include "base/error.h"
#include "base/numeros.h"
#include "files/id_contenido.h"
#include "models/tablas_panel.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <set>

namespace vellisca {

using Json = nlohmann::ordered_json;
using namespace Qt::StringLiterals;

namespace {

// Rounds halves upward, toward positive infinity: 2.5 gives 3 and -2.5 gives -2.
double redondeo(double x)
{
    return std::floor(x + 0.5);
}

// Null both when the value is not an object and when the key is absent; the pointer points into
// objeto and lives only as long as it does.
const Json* campo(const Json& objeto, const char* clave)
{
    if (!objeto.is_object())
        return nullptr;
    const auto it = objeto.find(clave);
    return it == objeto.end() ? nullptr : &*it;
}

// Only a JSON number that is finite counts: a numeric text such as "5" is not converted and gives
// nothing.
std::optional<double> finito(const Json* valor)
{
    if (!valor || !valor->is_number())
        return std::nullopt;
    const double x = valor->get<double>();
    return std::isfinite(x) ? std::optional(x) : std::nullopt;
}

// The default stands in before clamping, so a missing or non-numeric value and an out-of-range one
// are treated alike: with zoom limits 1 to 10, a stored 25 becomes 10 and a stored "3" becomes the
// default 1.
double numero(const Json& objeto, const char* clave, double porDefecto, double minimo = -INFINITY,
              double maximo = INFINITY)
{
    return std::clamp(finito(campo(objeto, clave)).value_or(porDefecto), minimo, maximo);
}

// What a stored value prints as: a text as itself, a number or true/false as written; nothing for a missing
// value, null or a structure.
std::optional<QString> comoTexto(const Json* valor)
{
    if (!valor || valor->is_null() || valor->is_structured())
        return std::nullopt;
    if (valor->is_string())
        return QString::fromStdString(valor->get<std::string>());
    // A number or boolean prints in its JSON form, so 3 gives "3" and true gives "true".
    return QString::fromStdString(valor->dump());
}

// The default replaces only a missing value, null or a structure; a stored empty text stays empty.
QString texto(const Json& objeto, const char* clave, const QString& porDefecto = QString())
{
    return comoTexto(campo(objeto, clave)).value_or(porDefecto);
}

// Stricter than texto: only a non-empty JSON string passes, so a number is rejected here.
std::optional<QString> textoNoVacio(const Json& objeto, const char* clave)
{
    const Json* valor = campo(objeto, clave);
    if (!valor || !valor->is_string() || valor->get_ref<const std::string&>().empty())
        return std::nullopt;
    return QString::fromStdString(valor->get<std::string>());
}

// Loose truth: false, 0, an empty text and null are false; anything else present is true.
bool verdad(const Json* valor)
{
    if (!valor || valor->is_null())
        return false;
    if (valor->is_boolean())
        return valor->get<bool>();
    if (valor->is_number()) {
        const double x = valor->get<double>();
        return x != 0 && !std::isnan(x);
    }
    if (valor->is_string())
        return !valor->get_ref<const std::string&>().empty();
    return true;
}

bool marca(const Json& objeto, const char* clave)
{
    return verdad(campo(objeto, clave));
}

// Converts to UTF-8, the encoding the JSON library stores in its strings.
std::string s(const QString& texto)
{
    return texto.toStdString();
}

// Only a string that esColorValido accepts counts as a colour.
bool esColor(const Json* valor)
{
    return valor && valor->is_string() && esColorValido(QString::fromStdString(valor->get<std::string>()));
}

// A valid stored colour is kept exactly as written; anything else gives the fixed default.
Json color(const Json& objeto, const char* clave, const char* porDefecto)
{
    const Json* valor = campo(objeto, clave);
    return esColor(valor) ? *valor : Json(porDefecto);
}

// Optional colour: a valid one, else null.
Json colorOpcional(const Json& objeto, const char* clave)
{
    const Json* valor = campo(objeto, clave);
    return esColor(valor) ? *valor : Json(nullptr);
}

bool esObjeto(const Json& objeto, const char* clave)
{
    const Json* valor = campo(objeto, clave);
    return valor && valor->is_object();
}

// Never null: a missing or non-object member yields a shared empty object, so callers read its
// fields and get their defaults.
const Json& sub(const Json& objeto, const char* clave)
{
    static const Json vacio = Json::object();
    const Json* valor = campo(objeto, clave);
    return valor && valor->is_object() ? *valor : vacio;
}

// The first option doubles as the fallback: for modes cubrir and mosaico, a stored "estirar" or a
// missing value gives "cubrir". The option list must not be empty, since its first entry is
// dereferenced.
QString uno(const Json& objeto, const char* clave, std::initializer_list<const char*> opciones)
{
    const QString valor = texto(objeto, clave);
    for (const char* opcion : opciones)
        if (valor == QLatin1String(opcion))
            return valor;
    return QLatin1String(*opciones.begin());
}

Json degradado(const Json& valor)
{
    return Json{{"de", color(valor, "de", "#ffffff")},
                {"a", color(valor, "a", "#dedede")},
                {"angulo", numeroJson(numero(valor, "angulo", 90))}};
}

// Nothing unless the value is an object whose tipo esTipoTextura accepts; its colour may come out
// null, scale is kept within 2 to 2000 and opacity within 0 to 1.
std::optional<Json> textura(const Json* valor)
{
    if (!valor || !valor->is_object())
        return std::nullopt;
    const QString tipo = texto(*valor, "tipo");
    if (!esTipoTextura(tipo))
        return std::nullopt;
    return Json{{"tipo", s(tipo)},
                {"color", colorOpcional(*valor, "color")},
                {"escala", numeroJson(numero(*valor, "escala", 40, 2, 2000))},
                {"opacidad", numeroJson(numero(*valor, "opacidad", 0.5, 0, 1))}};
}

// The caller supplies the default thickness (0.5 for images, 0.3 for plans); thickness has a floor
// of zero and no ceiling.
Json borde(const Json& valor, double grosor)
{
    return Json{{"color", color(valor, "color", "#111111")},
                {"grosor", numeroJson(numero(valor, "grosor", grosor, 0))}};
}

// A gradient needs both the tipo and a gradient object, and an image needs a file reference that
// normalizeFileRef accepts; an image background with a bad reference, like any unknown tipo, falls
// through to plain white and drops the stored colour.
Json fondo(const Json& valor)
{
    const QString tipo = texto(valor, "tipo");
    if (tipo == u"degradado"_s && esObjeto(valor, "degradado"))
        return Json{{"tipo", "degradado"}, {"degradado", degradado(sub(valor, "degradado"))}};
    if (tipo == u"imagen"_s) {
        // A missing archivo is passed as null, which normalizeFileRef rejects because campo finds
        // nothing in a non-object.
        if (const auto archivo = normalizeFileRef(campo(valor, "archivo") ? *campo(valor, "archivo") : Json()))
            return Json{{"tipo", "imagen"},
                        {"color", color(valor, "color", "#ffffff")},
                        {"archivo", *archivo},
                        {"modo", s(uno(valor, "modo", {"cubrir", "mosaico"}))},
                        {"escala", numeroJson(numero(valor, "escala", 100, 5, 5000))},
                        {"opacidad", numeroJson(numero(valor, "opacidad", 1, 0, 1))}};
    }
    if (tipo == u"color"_s)
        return Json{{"tipo", "color"}, {"color", color(valor, "color", "#ffffff")}};
    return Json{{"tipo", "color"}, {"color", "#ffffff"}};
}

// The grid step follows the sheet width: 10 for sheets at least 500 wide, 5 below, so a 210-wide
// sheet gets 5 and a 594-wide one gets 10.
Json ayudasPorDefecto(double ancho)
{
    return Json{{"cuadricula", ancho >= 500 ? 10 : 5},
                {"verCuadricula", false},
                {"verMargenes", true},
                {"verReticula", true},
                {"verGuias", true},
                {"verReglas", true},
                {"iman", true}};
}

// Starts from the wide-sheet defaults, so a stored panel without a grid step gets 10 whatever its
// width; each flag present is read with loose truth, and each absent flag keeps its default.
Json ayudas(const Json& valor)
{
    Json resultado = ayudasPorDefecto(1000);
    resultado["cuadricula"] = numeroJson(numero(valor, "cuadricula", 10, 1, 500));
    for (const char* bandera : {"verCuadricula", "verMargenes", "verReticula", "verGuias", "verReglas", "iman"})
        if (const Json* guardado = campo(valor, bandera))
            resultado[bandera] = verdad(guardado);
    return resultado;
}

// Ids that a list may hand out: every id already present is avoided, so a derived one never collides with an id a
// later entry brings.
class Repartidor {
public:
    // presentes must hold every stored id of the list before the first call, so that derived ids
    // avoid ids later entries bring.
    Repartidor(QString prefijo, QSet<QString> presentes) : prefijo_(std::move(prefijo)), usados_(std::move(presentes))
    {
    }

    // The stored id when it is one and still free, else one derived from the entry's place.
    QString id(const std::optional<QString>& guardado, int indice)
    {
        if (guardado && !guardado->isEmpty() && !tomados_.contains(*guardado)) {
            tomados_.insert(*guardado);
            return *guardado;
        }
        QString candidato = u"%1-%2"_s.arg(prefijo_).arg(indice);
        for (int sufijo = 2; usados_.contains(candidato) || tomados_.contains(candidato); ++sufijo)
            candidato = u"%1-%2-%3"_s.arg(prefijo_).arg(indice).arg(sufijo);
        tomados_.insert(candidato);
        return candidato;
    }

private:
    QString prefijo_;
    // Every id stored in the list, read before any is handed out.
    QSet<QString> usados_;
    // The ids handed out so far, stored or derived.
    QSet<QString> tomados_;
};

// Element ids must be non-empty strings.
std::optional<QString> idElementoGuardado(const Json& valor)
{
    return textoNoVacio(valor, "id");
}

// Looser than for elements: a numeric guide id is accepted as its text, so a stored 7 becomes "7".
std::optional<QString> idGuiaGuardado(const Json& valor)
{
    const auto id = comoTexto(campo(valor, "id"));
    return id && !id->isEmpty() ? id : std::nullopt;
}

bool esTipoElemento(const QString& tipo)
{
    return tipo == u"imagen"_s || tipo == u"texto"_s || tipo == u"forma"_s || tipo == u"plano"_s ||
           tipo == u"grafico"_s;
}

// "normal" is refused as well, so the default blend is stored by leaving the field out.
bool esFusion(const QString& id)
{
    const auto& modos = blendModes();
    return id != u"normal"_s &&
           std::any_of(modos.begin(), modos.end(), [&](const ModoFusion& modo) { return modo.id == id; });
}

// Only the four listed weights survive; any other value, such as 500, becomes 600.
int peso(const Json& valor)
{
    const auto p = finito(campo(valor, "peso"));
    if (p && (*p == 400 || *p == 600 || *p == 700 || *p == 800))
        return int(*p);
    return 600;
}

// A file reference that does not pass normalizeFileRef is left out, leaving an empty frame that
// emptyImageFrames reports. Border, filters and tint are written only when stored as objects, with
// each inner field defaulted and clamped.
void tipoImagen(const Json& v, Json& e)
{
    if (const Json* archivo = campo(v, "archivo"))
        if (const auto referencia = normalizeFileRef(*archivo))
            e["archivo"] = *referencia;
    e["ajuste"] = s(uno(v, "ajuste", {"rellenar", "ajustar"}));
    e["zoom"] = numeroJson(numero(v, "zoom", 1, 1, 10));
    e["encuadreX"] = numeroJson(numero(v, "encuadreX", 0.5, 0, 1));
    e["encuadreY"] = numeroJson(numero(v, "encuadreY", 0.5, 0, 1));
    e["radio"] = numeroJson(numero(v, "radio", 0, 0));
    if (esObjeto(v, "borde"))
        e["borde"] = borde(sub(v, "borde"), 0.5);
    if (esObjeto(v, "filtros")) {
        const Json& f = sub(v, "filtros");
        e["filtros"] = Json{{"brillo", numeroJson(numero(f, "brillo", 100, 0, 300))},
                            {"contraste", numeroJson(numero(f, "contraste", 100, 0, 300))},
                            {"saturacion", numeroJson(numero(f, "saturacion", 100, 0, 300))},
                            {"grises", numeroJson(numero(f, "grises", 0, 0, 100))},
                            {"desenfoque", numeroJson(numero(f, "desenfoque", 0, 0, 50))}};
    }
    if (esObjeto(v, "tinte")) {
        const Json& t = sub(v, "tinte");
        e["tinte"] = Json{{"modo", s(uno(t, "modo", {"color", "multiplicar", "duotono"}))},
                          {"color", color(t, "color", "#fad02c")},
                          {"color2", color(t, "color2", "#111111")},
                          {"intensidad", numeroJson(numero(t, "intensidad", 1, 0, 1))}};
    }
}

void tipoTexto(const Json& v, Json& e)
{
    e["texto"] = s(texto(v, "texto"));
    // A missing or empty font name falls back to Montserrat.
    e["fuente"] = s(textoNoVacio(v, "fuente").value_or(u"Montserrat"_s));
    e["tamano"] = numeroJson(numero(v, "tamano", 24, 1, 2000));
    e["peso"] = peso(v);
    e["cursiva"] = marca(v, "cursiva");
    e["mayusculas"] = marca(v, "mayusculas");
    e["color"] = color(v, "color", "#111111");
    e["alineacion"] = s(uno(v, "alineacion", {"izquierda", "centro", "derecha", "justificado"}));
    e["interlineado"] = numeroJson(numero(v, "interlineado", 1.2, 0.5, 4));
    e["espaciado"] = numeroJson(numero(v, "espaciado", 0, -200, 1000));
    // The text background is kept only as a valid colour; there is no default, so an invalid one
    // is dropped.
    if (esColor(campo(v, "fondo")))
        e["fondo"] = *campo(v, "fondo");
    if (const auto estilo = textoNoVacio(v, "estilo"))
        e["estilo"] = s(*estilo);
    if (esObjeto(v, "contorno")) {
        const Json& c = sub(v, "contorno");
        e["contorno"] = Json{{"color", color(c, "color", "#ffffff")},
                             {"grosor", numeroJson(numero(c, "grosor", 0.3, 0, 20))}};
    }
    // Columns are clamped to 1..6 and written, with their gutter, only when above 1, rounded half
    // up: a stored 2.6 becomes 3.
    const double columnas = numero(v, "columnas", 1, 1, 6);
    if (columnas > 1) {
        e["columnas"] = numeroJson(redondeo(columnas));
        e["medianil"] = numeroJson(numero(v, "medianil", 5, 0, 200));
    }
}

void tipoForma(const Json& v, Json& e)
{
    e["forma"] = s(uno(v, "forma", {"rect", "elipse", "linea", "flecha", "flecha-doble"}));
    // A missing or invalid fill or stroke is written as null.
    e["relleno"] = colorOpcional(v, "relleno");
    e["trazo"] = colorOpcional(v, "trazo");
    e["grosor"] = numeroJson(numero(v, "grosor", 0.5, 0, 100));
    e["discontinua"] = marca(v, "discontinua");
    e["radio"] = numeroJson(numero(v, "radio", 0, 0));
    if (esObjeto(v, "degradado"))
        e["degradado"] = degradado(sub(v, "degradado"));
    if (const auto t = textura(campo(v, "textura")))
        e["textura"] = *t;
}

void tipoPlano(const Json& v, Json& e)
{
    const auto dibujo = textoNoVacio(v, "dibujoId");
    e["dibujoId"] = dibujo ? Json(s(*dibujo)) : Json(nullptr);
    // A missing region reads as an origin at 0,0 with a 42 by 29.7 size; each side has a floor of
    // 0.01.
    const Json& r = sub(v, "region");
    e["region"] = Json{{"x", numeroJson(numero(r, "x", 0))},
                       {"y", numeroJson(numero(r, "y", 0))},
                       {"ancho", numeroJson(numero(r, "ancho", 42, 0.01))},
                       {"alto", numeroJson(numero(r, "alto", 29.7, 0.01))}};
    const Json* transparente = campo(v, "transparente");
    // Transparent unless stored as the boolean false: unlike marca, a stored 0 or empty text still
    // leaves it true.
    e["transparente"] = !(transparente && transparente->is_boolean() && !transparente->get<bool>());
    e["referencia"] = marca(v, "referencia");
    if (esObjeto(v, "borde"))
        e["borde"] = borde(sub(v, "borde"), 0.3);
}

void tipoGrafico(const Json& v, Json& e)
{
    // An unknown graphic kind becomes "norte", the first option.
    const QString grafico = uno(v, "grafico", {"norte", "escala", "rotulo", "leyenda"});
    e["grafico"] = s(grafico);
    e["color"] = color(v, "color", "#111111");
    e["escala"] = numeroJson(numero(v, "escala", 100, 1, 100000));
    if (const auto vinculo = textoNoVacio(v, "vinculo"))
        e["vinculo"] = s(*vinculo);
    if (grafico == u"rotulo"_s) {
        const Json& c = sub(v, "campos");
        Json campos = Json::object();
        // The title block always gets all six fields as text, empty when absent.
        for (const char* clave : {"titulo", "proyecto", "autor", "fecha", "escala", "lamina"})
            campos[clave] = s(texto(c, clave));
        e["campos"] = campos;
    }
    if (grafico == u"leyenda"_s) {
        e["tituloLeyenda"] = s(texto(v, "tituloLeyenda", u"LEYENDA"_s));
        // The first forty entries that are objects: a list padded with other values still shows forty items.
        Json items = Json::array();
        if (const Json* guardados = campo(v, "items"); guardados && guardados->is_array())
            for (const Json& item : *guardados) {
                if (items.size() >= 40)
                    break;
                if (item.is_object())
                    items.push_back(Json{{"color", color(item, "color", "#8e8e8e")}, {"texto", s(texto(item, "texto"))}});
            }
        e["items"] = items;
    }
}

// Nothing for a non-object or an unknown tipo; otherwise the common fields come first, then tipo,
// then the fields of that kind, which fixes the key order of the written record. Callers that
// dereference the result check the tipo beforehand.
std::optional<Json> elemento(const Json& v, const QString& id)
{
    const QString tipo = texto(v, "tipo");
    if (!v.is_object() || !esTipoElemento(tipo))
        return std::nullopt;
    Json e = Json::object();
    e["id"] = s(id);
    e["nombre"] = s(texto(v, "nombre", u"Elemento"_s));
    e["x"] = numeroJson(numero(v, "x", 0));
    e["y"] = numeroJson(numero(v, "y", 0));
    // Width and height have a floor of 0.5 and no ceiling; position and rotation are not limited.
    e["ancho"] = numeroJson(numero(v, "ancho", 50, 0.5));
    e["alto"] = numeroJson(numero(v, "alto", 50, 0.5));
    e["rotacion"] = numeroJson(numero(v, "rotacion", 0));
    e["opacidad"] = numeroJson(numero(v, "opacidad", 1, 0, 1));
    // Hidden and locked are written only when true, so their absence means false; emptyImageFrames
    // relies on this.
    if (marca(v, "oculto"))
        e["oculto"] = true;
    if (marca(v, "bloqueado"))
        e["bloqueado"] = true;
    if (const auto grupo = textoNoVacio(v, "grupo"))
        e["grupo"] = s(*grupo);
    if (esObjeto(v, "sombra")) {
        const Json& sombra = sub(v, "sombra");
        e["sombra"] = Json{{"color", color(sombra, "color", "#000000")},
                           {"desenfoque", numeroJson(numero(sombra, "desenfoque", 3, 0, 100))},
                           {"dx", numeroJson(numero(sombra, "dx", 1.5))},
                           {"dy", numeroJson(numero(sombra, "dy", 1.5))},
                           {"opacidad", numeroJson(numero(sombra, "opacidad", 0.35, 0, 1))}};
    }
    if (const QString fusion = texto(v, "fusion"); esFusion(fusion))
        e["fusion"] = s(fusion);
    if (esObjeto(v, "desvanecer")) {
        const Json& d = sub(v, "desvanecer");
        const QString direccion = texto(d, "direccion");
        // A fade is kept only with one of the five directions; its amount is clamped to 0.02..1.
        if (QStringList{u"arriba"_s, u"abajo"_s, u"izquierda"_s, u"derecha"_s, u"radial"_s}.contains(direccion))
            e["desvanecer"] = Json{{"direccion", s(direccion)},
                                   {"cantidad", numeroJson(numero(d, "cantidad", 0.4, 0.02, 1))}};
    }
    e["tipo"] = s(tipo);
    if (tipo == u"imagen"_s)
        tipoImagen(v, e);
    else if (tipo == u"texto"_s)
        tipoTexto(v, e);
    else if (tipo == u"forma"_s)
        tipoForma(v, e);
    else if (tipo == u"plano"_s)
        tipoPlano(v, e);
    else
        tipoGrafico(v, e);
    return e;
}

// Options laid over a record: a key already there is replaced where it stands, a new one goes at the end.
Json sobre(Json base, const Json& opciones)
{
    // Any key may be overwritten, including tipo; the element normaliser then rechecks every
    // value.
    if (opciones.is_object())
        for (const auto& [clave, valor] : opciones.items())
            base[clave] = valor;
    return base;
}

// The id written here does not survive: terminado replaces it.
Json comun(const QString& nombre, double x, double y, double ancho, double alto)
{
    return Json{{"id", s(newElementId())}, {"nombre", s(nombre)}, {"x", numeroJson(x)},      {"y", numeroJson(y)},
                {"ancho", numeroJson(ancho)}, {"alto", numeroJson(alto)}, {"rotacion", 0}, {"opacidad", 1}};
}

// A constructed element through the normaliser: the record every reader sees, and a fresh id whatever the options
// carried.
Json terminado(const Json& crudo)
{
    const QString id = newElementId();
    // The record must be an object with a known tipo, since the result is dereferenced unchecked.
    return *elemento(crudo, id);
}

// Each margin is capped at half the sheet side it runs across: a stored 400 on a 594-wide sheet
// becomes 297 left and right.
Json margenes(const Json& m, double ancho, double alto)
{
    return Json{{"superior", numeroJson(numero(m, "superior", 15, 0, alto / 2))},
                {"inferior", numeroJson(numero(m, "inferior", 15, 0, alto / 2))},
                {"izquierdo", numeroJson(numero(m, "izquierdo", 15, 0, ancho / 2))},
                {"derecho", numeroJson(numero(m, "derecho", 15, 0, ancho / 2))}};
}

// Throws when the key is missing or not a number, so it is used only on records that were already
// normalised.
double num(const Json& objeto, const char* clave)
{
    return objeto.at(clave).get<double>();
}

} // namespace

// Whole numbers below 2^53 in magnitude are stored as integers, so 10.0 is written as 10, while
// 2.5 and non-finite values stay floating point.
Json numeroJson(double x)
{
    if (std::isfinite(x) && x == std::floor(x) && std::fabs(x) < 9007199254740992.0)
        return Json(static_cast<std::int64_t>(x));
    return Json(x);
}

// A non-string or unreadable colour gives porDefecto.
QColor colorPanel(const Json& valor, const QColor& porDefecto)
{
    if (!valor.is_string())
        return porDefecto;
    return leerColor(QString::fromStdString(valor.get<std::string>())).value_or(porDefecto);
}

// A custom sheet defaults to 600 by 900, throws an Error with panel::mensajeTamano when a side is
// non-finite or outside 50..5000, and is reordered by orientation: 600 by 900 horizontal becomes
// 900 by 600. Any orientation other than "horizontal" counts as vertical.
TamanoMm panelSheetSize(const QString& formato, const QString& orientacion, std::optional<TamanoMm> personalizado)
{
    const bool horizontal = orientacion == u"horizontal"_s;
    if (formato == u"personalizado"_s) {
        const TamanoMm pedido = personalizado.value_or(TamanoMm{600, 900});
        const auto dentro = [](double lado) { return std::isfinite(lado) && lado >= 50 && lado <= 5000; };
        if (!dentro(pedido.ancho) || !dentro(pedido.alto))
            throw Error(panel::mensajeTamano);
        const double mayor = std::max(pedido.ancho, pedido.alto);
        const double menor = std::min(pedido.ancho, pedido.alto);
        return horizontal ? TamanoMm{mayor, menor} : TamanoMm{menor, mayor};
    }
    return sheetSize(formato, horizontal ? Orientacion::horizontal : Orientacion::vertical);
}

// 2.5% of the shorter side, rounded, with a floor of 8: a 594 by 841 sheet gets 15, and a 210 by
// 297 sheet (5.25, rounded to 5) gets 8.
double defaultPanelMargin(double ancho, double alto)
{
    return std::max(8.0, redondeo(std::min(ancho, alto) * 0.025));
}

// Throws through panelSheetSize for a bad custom size. A blank or whitespace-only name becomes
// panel::sinTitulo; the gutter is half the margin rounded, so a margin of 15 gives 8.
Json createPanel(const QString& nombre, const QString& formato, const QString& orientacion,
                 std::optional<TamanoMm> personalizado)
{
    const TamanoMm hoja = panelSheetSize(formato, orientacion, personalizado);
    const double m = defaultPanelMargin(hoja.ancho, hoja.alto);
    const QString limpio = nombre.trimmed();
    return Json{{"nombre", s(limpio.isEmpty() ? panel::sinTitulo : limpio)},
                {"formato", s(formato)},
                {"orientacion", orientacion == u"horizontal"_s ? "horizontal" : "vertical"},
                {"ancho", numeroJson(hoja.ancho)},
                {"alto", numeroJson(hoja.alto)},
                {"fondo", Json{{"tipo", "color"}, {"color", "#ffffff"}}},
                {"margenes", Json{{"superior", numeroJson(m)},
                                  {"inferior", numeroJson(m)},
                                  {"izquierdo", numeroJson(m)},
                                  {"derecho", numeroJson(m)}}},
                {"reticula", Json{{"columnas", 6}, {"filas", 1}, {"medianil", numeroJson(redondeo(m / 2))}}},
                {"guias", Json::array()},
                {"ayudas", ayudasPorDefecto(hoja.ancho)},
                {"elementos", Json::array()},
                {"ppp", 150}};
}

std::optional<Json> normalizeFileRef(const Json& valor)
{
    const Json* id = campo(valor, "id");
    // The id becomes a file name in the data folder: only a content identifier may reach it.
    if (!id || !id->is_string() || !esIdContenido(QString::fromStdString(id->get<std::string>())))
        return std::nullopt;
    // Width and height default to 1 and have a floor of 1.
    return Json{{"id", *id},
                {"nombre", s(texto(valor, "nombre", u"imagen"_s))},
                {"ancho", numeroJson(numero(valor, "ancho", 1, 1))},
                {"alto", numeroJson(numero(valor, "alto", 1, 1))}};
}

// A style without a non-empty string id is dropped; its name defaults to the id.
std::optional<Json> normalizeTextStyle(const Json& valor)
{
    const auto id = textoNoVacio(valor, "id");
    if (!id)
        return std::nullopt;
    return Json{{"id", s(*id)},
                {"nombre", s(texto(valor, "nombre", *id))},
                {"fuente", s(textoNoVacio(valor, "fuente").value_or(u"Montserrat"_s))},
                {"tamano", numeroJson(numero(valor, "tamano", 24, 1, 2000))},
                {"peso", peso(valor)},
                {"cursiva", marca(valor, "cursiva")},
                {"mayusculas", marca(valor, "mayusculas")},
                {"color", color(valor, "color", "#111111")},
                {"interlineado", numeroJson(numero(valor, "interlineado", 1.2, 0.5, 4))},
                {"espaciado", numeroJson(numero(valor, "espaciado", 0, -200, 1000))}};
}

// The stored id is kept as it is, with no duplicate check against other elements; only a missing
// or empty id gets a new one.
std::optional<Json> normalizeElement(const Json& valor)
{
    return elemento(valor, idElementoGuardado(valor).value_or(newElementId()));
}

// A formato not listed in panelFormats becomes "personalizado"; width and height are read from the
// stored values, each clamped to 50..5000, not derived from the format.
Json normalizePanel(const Json& valor)
{
    const QString formato = texto(valor, "formato");
    const bool conocido = std::any_of(panelFormats().begin(), panelFormats().end(),
                                      [&](const OpcionPanel& f) { return f.id == formato; });
    const double ancho = numero(valor, "ancho", 594, 50, 5000);
    const double alto = numero(valor, "alto", 841, 50, 5000);
    const Json& reticula = sub(valor, "reticula");

    Json guias = Json::array();
    if (const Json* guardadas = campo(valor, "guias"); guardadas && guardadas->is_array()) {
        // All stored ids are gathered first so that Repartidor can avoid them when deriving ids
        // for entries before them.
        QSet<QString> presentes;
        for (const Json& guia : *guardadas)
            if (const auto id = idGuiaGuardado(guia))
                presentes.insert(*id);
        Repartidor ids(u"g"_s, presentes);
        // The index counts every stored entry, dropped ones included, so a derived id reflects the
        // entry's stored place: a third guide without an id becomes "g-2".
        int indice = 0;
        for (const Json& guia : *guardadas) {
            const QString orientacion = texto(guia, "orientacion");
            const auto pos = finito(campo(guia, "pos"));
            // A guide needs an orientation of exactly "v" or "h" and a finite numeric position;
            // otherwise it is dropped.
            if ((orientacion == u"v"_s || orientacion == u"h"_s) && pos)
                guias.push_back(Json{{"id", s(ids.id(idGuiaGuardado(guia), indice))},
                                     {"orientacion", s(orientacion)},
                                     {"pos", numeroJson(*pos)}});
            ++indice;
        }
    }

    Json elementos = Json::array();
    if (const Json* guardados = campo(valor, "elementos"); guardados && guardados->is_array()) {
        QSet<QString> presentes;
        for (const Json& e : *guardados)
            if (const auto id = idElementoGuardado(e))
                presentes.insert(*id);
        Repartidor ids(u"el"_s, presentes);
        int indice = 0;
        for (const Json& e : *guardados) {
            if (e.is_object() && esTipoElemento(texto(e, "tipo")))
                elementos.push_back(*elemento(e, ids.id(idElementoGuardado(e), indice)));
            ++indice;
        }
    }

    // Grid columns and rows are clamped to 1..24 and rounded; resolution is kept within 36..600.
    Json resultado{{"nombre", s(texto(valor, "nombre", panel::sinTitulo))},
                   {"formato", s(conocido ? formato : u"personalizado"_s)},
                   {"orientacion", texto(valor, "orientacion") == u"horizontal"_s ? "horizontal" : "vertical"},
                   {"ancho", numeroJson(ancho)},
                   {"alto", numeroJson(alto)},
                   {"fondo", fondo(sub(valor, "fondo"))},
                   {"margenes", margenes(sub(valor, "margenes"), ancho, alto)},
                   {"reticula", Json{{"columnas", numeroJson(redondeo(numero(reticula, "columnas", 6, 1, 24)))},
                                     {"filas", numeroJson(redondeo(numero(reticula, "filas", 1, 1, 24)))},
                                     {"medianil", numeroJson(numero(reticula, "medianil", 5, 0, 100))}}},
                   {"guias", guias},
                   {"ayudas", ayudas(sub(valor, "ayudas"))},
                   {"elementos", elementos},
                   {"ppp", numeroJson(numero(valor, "ppp", 150, 36, 600))}};
    // A template is kept whenever it is a string, even empty; a project id only when non-empty.
    if (const Json* plantilla = campo(valor, "plantilla"); plantilla && plantilla->is_string())
        resultado["plantilla"] = *plantilla;
    if (const auto proyecto = textoNoVacio(valor, "proyectoId"))
        resultado["proyectoId"] = s(*proyecto);
    if (const Json* estilos = campo(valor, "estilos"); estilos && estilos->is_array() && !estilos->empty()) {
        Json lista = Json::array();
        for (const Json& estilo : *estilos)
            if (const auto normal = normalizeTextStyle(estilo))
                lista.push_back(*normal);
        // A list whose every entry was broken is no list: the generated styles take its place.
        if (!lista.empty())
            resultado["estilos"] = lista;
    }
    if (const auto t = textura(campo(valor, "texturaFondo")))
        resultado["texturaFondo"] = *t;
    return resultado;
}

// The id joins the prefix, the current milliseconds in base 36, a process-wide counter in base 36
// and four random base-36 characters; the atomic counter keeps ids made in the same millisecond
// distinct across threads.
QString newElementId(const QString& prefijo)
{
    static std::atomic<quint64> contador{0};
    static constexpr char digitos[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QString azar(4, Qt::Uninitialized);
    for (QChar& c : azar)
        c = QLatin1Char(digitos[QRandomGenerator::global()->bounded(36)]);
    return prefijo + u'-' + QString::number(QDateTime::currentMSecsSinceEpoch(), 36) + u'-' +
           QString::number(++contador, 36) + azar;
}

Json newImageElement(double x, double y, double ancho, double alto, const std::optional<Json>& archivo,
                     const QString& nombre)
{
    // The name comes from the argument, then from the file reference, then "Imagen".
    QString elegido = nombre;
    if (elegido.isEmpty() && archivo)
        elegido = texto(*archivo, "nombre");
    if (elegido.isEmpty())
        elegido = u"Imagen"_s;
    Json e = comun(elegido, x, y, ancho, alto);
    e["tipo"] = "imagen";
    // Without a file the element is an empty frame.
    if (archivo)
        e["archivo"] = *archivo;
    e["ajuste"] = "rellenar";
    e["zoom"] = 1;
    e["encuadreX"] = 0.5;
    e["encuadreY"] = 0.5;
    e["radio"] = 0;
    return terminado(e);
}

Json newTextElement(double x, double y, const QString& textoInicial, const Json& opciones)
{
    // The option size drives the height estimate here, and sobre later writes the same option over
    // the default size.
    const auto tamanoOpcion = finito(campo(opciones, "tamano"));
    const double tamano = tamanoOpcion.value_or(24);
    const QStringList lineas = textoInicial.split(u'\n');
    const double n = std::max<qsizetype>(1, lineas.size());
    // Without a name option, the first line cut to 30 characters names the element; an empty first
    // line gives "Texto".
    QString nombre = textoNoVacio(opciones, "nombre").value_or(lineas.first().left(30));
    if (nombre.isEmpty())
        nombre = u"Texto"_s;
    const double ancho = finito(campo(opciones, "ancho")).value_or(120);
    // The default height allows 1.25 line heights per line plus 2: with mmPorPunto written m, 24
    // pt over two lines gives 60m + 2.
    const double alto = finito(campo(opciones, "alto")).value_or(tamano * panel::mmPorPunto * 1.25 * n + 2);
    Json e = comun(nombre, x, y, ancho, alto);
    e["tipo"] = "texto";
    e["texto"] = s(textoInicial);
    e["fuente"] = "Montserrat";
    e["tamano"] = numeroJson(tamano);
    e["peso"] = 600;
    e["cursiva"] = false;
    e["mayusculas"] = false;
    e["color"] = "#111111";
    e["alineacion"] = "izquierda";
    e["interlineado"] = 1.2;
    e["espaciado"] = 0;
    return terminado(sobre(e, opciones));
}

Json newShapeElement(const QString& forma, double x, double y, double ancho, double alto, const Json& opciones)
{
    const bool linea = forma == u"linea"_s || forma == u"flecha"_s || forma == u"flecha-doble"_s;
    static const QHash<QString, QString> nombres = {{u"rect"_s, u"Rectángulo"_s},
                                                    {u"elipse"_s, u"Elipse"_s},
                                                    {u"linea"_s, u"Línea"_s},
                                                    {u"flecha"_s, u"Flecha"_s},
                                                    {u"flecha-doble"_s, u"Flecha doble"_s}};
    // Lines and arrows get a height of at least 4 and a stroke instead of a fill. An unknown shape
    // is named "Rectángulo", and the normaliser then turns its forma into "rect".
    Json e = comun(nombres.value(forma, u"Rectángulo"_s), x, y, ancho, linea ? std::max(alto, 4.0) : alto);
    e["tipo"] = "forma";
    e["forma"] = s(forma);
    e["relleno"] = linea ? Json(nullptr) : Json("#fad02c");
    e["trazo"] = linea ? Json("#111111") : Json(nullptr);
    e["grosor"] = linea ? Json(1) : Json(0.5);
    e["discontinua"] = false;
    e["radio"] = 0;
    return terminado(sobre(e, opciones));
}

Json newPlanElement(double x, double y, double ancho, double alto, const QString& dibujoId, const Json& region,
                    const QString& nombre)
{
    Json e = comun(nombre, x, y, ancho, alto);
    e["tipo"] = "plano";
    e["dibujoId"] = dibujoId.isEmpty() ? Json(nullptr) : Json(s(dibujoId));
    // The region is passed as given; terminado clamps and defaults its fields.
    e["region"] = region;
    e["transparente"] = true;
    e["referencia"] = false;
    return terminado(e);
}

Json newGraphicElement(const QString& grafico, double x, double y, double ancho, double alto, const Json& opciones)
{
    static const QHash<QString, QString> nombres = {{u"escala"_s, u"Escala gráfica"_s},
                                                    {u"norte"_s, u"Norte"_s},
                                                    {u"rotulo"_s, u"Rótulo"_s},
                                                    {u"leyenda"_s, u"Leyenda"_s}};
    // An unknown graphic kind is named "Norte", and the normaliser turns its kind into "norte".
    Json e = comun(nombres.value(grafico, u"Norte"_s), x, y, ancho, alto);
    e["tipo"] = "grafico";
    e["grafico"] = s(grafico);
    e["color"] = "#111111";
    e["escala"] = 100;
    // Placeholder title-block texts; options laid over the record by sobre may replace them.
    if (grafico == u"rotulo"_s)
        e["campos"] = Json{{"titulo", "NOMBRE DEL PROYECTO"}, {"proyecto", "Lámina de presentación"},
                           {"autor", "Autor · Taller"},       {"fecha", "2026"},
                           {"escala", "Indicada"},            {"lamina", "01"}};
    if (grafico == u"leyenda"_s) {
        e["tituloLeyenda"] = "LEYENDA";
        e["items"] = Json::array({Json{{"color", "#fad02c"}, {"texto", "Zona pública"}},
                                  Json{{"color", "#8e8e8e"}, {"texto", "Zona privada"}},
                                  Json{{"color", "#111111"}, {"texto", "Servicios"}}});
    }
    return terminado(sobre(e, opciones));
}

// Throws through panelSheetSize for a bad custom size, before anything is changed.
Json changePanelFormat(const Json& origen, const QString& formato, const QString& orientacion,
                       std::optional<TamanoMm> personalizado)
{
    const TamanoMm nuevo = panelSheetSize(formato, orientacion, personalizado);
    // Normalising first guarantees every field that num reads below exists and is numeric.
    Json resultado = normalizePanel(origen);
    const double sx = nuevo.ancho / num(resultado, "ancho");
    const double sy = nuevo.alto / num(resultado, "alto");
    // Positions scale along each axis while sizes scale by the smaller factor, keeping each
    // element's proportions and the relative place of its centre. Going from 594 by 841 to 841 by
    // 594: sx is 1.416, sy and c are 0.706; a 100 by 50 element at 0,0 with centre 50,25 moves its
    // centre to 70.8,17.7 and becomes 70.6 by 35.3 at 35.5,0.
    const double c = std::min(sx, sy);
    for (Json& e : resultado["elementos"]) {
        const double ancho = num(e, "ancho") * c;
        const double alto = num(e, "alto") * c;
        const double cx = (num(e, "x") + num(e, "ancho") / 2) * sx;
        const double cy = (num(e, "y") + num(e, "alto") / 2) * sy;
        e["x"] = numeroJson(cx - ancho / 2);
        e["y"] = numeroJson(cy - alto / 2);
        e["ancho"] = numeroJson(ancho);
        e["alto"] = numeroJson(alto);
        // Text size and shape line width also scale by c, the text size through redondearA and
        // never below 1; other lengths such as radii and borders keep their values.
        if (e["tipo"] == "texto")
            e["tamano"] = numeroJson(std::max(1.0, redondearA(num(e, "tamano") * c, 1)));
        else if (e["tipo"] == "forma")
            e["grosor"] = numeroJson(num(e, "grosor") * c);
    }
    for (auto& [clave, margen] : resultado["margenes"].items())
        margen = numeroJson(margen.get<double>() * c);
    for (Json& guia : resultado["guias"])
        guia["pos"] = numeroJson(num(guia, "pos") * (guia["orientacion"] == "v" ? sx : sy));
    resultado["formato"] = s(formato);
    resultado["orientacion"] = orientacion == u"horizontal"_s ? "horizontal" : "vertical";
    resultado["ancho"] = numeroJson(nuevo.ancho);
    resultado["alto"] = numeroJson(nuevo.alto);
    return resultado;
}

// The panel must be normalised, since fields are read without checks. Files are listed once each
// by id, in first-seen order, elements before the background; hidden elements count too.
std::vector<Json> panelImageFiles(const Json& panel)
{
    std::vector<Json> archivos;
    std::set<std::string> vistos;
    const auto agregar = [&](const Json& archivo) {
        if (vistos.insert(archivo["id"].get<std::string>()).second) {
            archivos.push_back(archivo);
        }
    };
    for (const Json& e : panel["elementos"])
        if (e["tipo"] == "imagen" && e.contains("archivo"))
            agregar(e["archivo"]);
    if (panel["fondo"]["tipo"] == "imagen")
        agregar(panel["fondo"]["archivo"]);
    return archivos;
}

// Image elements without a file that are not hidden; the presence test works because the
// normaliser writes oculto only when true.
std::vector<Json> emptyImageFrames(const Json& panel)
{
    std::vector<Json> marcos;
    for (const Json& e : panel["elementos"])
        if (e["tipo"] == "imagen" && !e.contains("archivo") && !e.contains("oculto"))
            marcos.push_back(e);
    return marcos;
}

// Each drawing id once, in element order; plans with a null drawing id are skipped.
QStringList panelDrawingIds(const Json& panel)
{
    QStringList ids;
    for (const Json& e : panel["elementos"])
        if (e["tipo"] == "plano" && e["dibujoId"].is_string()) {
            const QString id = QString::fromStdString(e["dibujoId"].get<std::string>());
            if (!ids.contains(id))
                ids.append(id);
        }
    return ids;
}

} // namespace vellisca
