/*
 * Converts drawings between stored JSON and the Dibujo model, and supplies the fixed catalogues
 * and unit helpers the drawing code uses. normalizarDibujo reads each field with a default or a
 * clamp, and gives layers, elements and guides unique ids through IdsUnicos. It hands each element
 * to normalizarElemento and finishes with ajustarAberturas. dibujoAJson writes the model back and
 * re-appends unrecognised keys through agregarOtros, and normalizarDatosDibujo chains the two.
 * Sheet size comes from the format table or hojaMm, and tamanoReal, formatoLongitud and
 * leerLongitud convert between sheet millimetres, metres and the chosen unit.
 */
#include "models/dibujo.h"

#include "base/campos_json.h"
#include "base/numeros.h"
#include "models/geometria_dibujo.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace {

// The default goes through the clamp as well. HUGE_VAL bounds are passed where only the default
// matters.
double numero(const Json& o, const char* clave, double porDefecto, double minimo, double maximo)
{
    const auto v = numeroCampo(o, clave);
    return std::clamp(v.value_or(porDefecto), minimo, maximo);
}

QString texto(const Json& o, const char* clave)
{
    return textoCampo(o, clave);
}

// Checks for a real JSON string, so a field keeps its default unless actual text is stored.
bool esTexto(const Json& o, const char* clave)
{
    const auto it = o.find(clave);
    return it != o.end() && it->is_string();
}

// Reads as true unless the key holds the boolean false: a missing key, null, 0 or the string
// "false" all give true.
bool salvoFalso(const Json& o, const char* clave)
{
    const auto it = o.find(clave);
    return !(it != o.end() && it->is_boolean() && !it->get<bool>());
}

// The keys of `o` not among `conocidas`, in their order.
Json desconocidas(const Json& o, std::initializer_list<const char*> conocidas)
{
    Json otros = Json::object();
    for (auto it = o.begin(); it != o.end(); ++it)
        if (std::none_of(conocidas.begin(), conocidas.end(), [&](const char* c) { return it.key() == c; }))
            otros[it.key()] = it.value();
    return otros;
}

// Only keys missing from o are added, so a freshly written known field always wins over a stale
// copy held in otros.
void agregarOtros(Json& o, const Json& otros)
{
    for (auto it = otros.begin(); it != otros.end(); ++it)
        if (!o.contains(it.key()))
            o[it.key()] = it.value();
}

// Ids for entries that came without one, or with one an earlier entry took: the prefix and the entry's position,
// skipping any id already in use, so that reading the same document twice gives the same ids.
class IdsUnicos {
public:
    // presentes_ holds every string id in the raw list, including those of later entries, so a
    // generated id never takes one a later entry will keep.
    explicit IdsUnicos(QSet<QString> presentes) : presentes_(std::move(presentes)) {}

    QString tomar(const QString& id, const QString& prefijo, qsizetype indice)
    {
        // The first holder of an id keeps it; empty ids and repeats get a generated one.
        if (!id.isEmpty() && !usados_.contains(id)) {
            usados_.insert(id);
            return id;
        }
        // Callers pass as indice the number of entries accepted so far. With prefix "d", indice 1
        // and "d-1" already present, the candidates run "d-1", "d-1-1", "d-1-2" until one is free.
        QString candidato = prefijo + QLatin1Char('-') + QString::number(indice);
        for (int n = 1; presentes_.contains(candidato) || usados_.contains(candidato); ++n)
            candidato = prefijo + QLatin1Char('-') + QString::number(indice) + QLatin1Char('-') + QString::number(n);
        usados_.insert(candidato);
        return candidato;
    }

private:
    QSet<QString> presentes_;
    QSet<QString> usados_;
};

// Entries that are later rejected still add their ids here, which only makes generated ids avoid
// them.
QSet<QString> idsPresentes(const Json& lista)
{
    QSet<QString> ids;
    if (lista.is_array())
        for (const Json& e : lista)
            if (e.is_object() && esTexto(e, "id"))
                ids.insert(texto(e, "id"));
    return ids;
}

std::vector<CapaDibujo> leerCapas(const Json& valor)
{
    std::vector<CapaDibujo> capas;
    const auto it = valor.find("capas");
    if (it != valor.end() && it->is_array()) {
        IdsUnicos ids(idsPresentes(*it));
        for (const Json& c : *it) {
            // Layers without a string id are dropped instead of being given one, so tomar only
            // renames repeated ids.
            if (!c.is_object() || !esTexto(c, "id"))
                continue;
            CapaDibujo capa;
            capa.id = ids.tomar(texto(c, "id"), QStringLiteral("c"), qsizetype(capas.size()));
            if (esTexto(c, "nombre"))
                capa.nombre = texto(c, "nombre");
            capa.visible = salvoFalso(c, "visible");
            capa.bloqueada = marcaCampo(c, "bloqueada");
            capa.otros = desconocidas(c, {"id", "nombre", "visible", "bloqueada"});
            capas.push_back(std::move(capa));
        }
    }
    // A missing, non-array or fully rejected list falls back to the six defaults. This keeps
    // d.capas non-empty for the front() call in normalizarDibujo.
    if (capas.empty())
        capas = capasPredeterminadas();
    return capas;
}

std::optional<ReferenciaDibujo> leerReferencia(const Json& valor)
{
    const auto it = valor.find("referencia");
    if (it == valor.end() || !it->is_object())
        return std::nullopt;
    const Json& r = *it;
    const auto archivo = r.find("archivo");
    // A reference without a file object that holds a string id is dropped as a whole. When kept,
    // the archivo object is stored exactly as read.
    if (archivo == r.end() || !archivo->is_object() || !esTexto(*archivo, "id"))
        return std::nullopt;
    ReferenciaDibujo ref;
    ref.archivo = *archivo;
    ref.x = numero(r, "x", 0, -HUGE_VAL, HUGE_VAL);
    ref.y = numero(r, "y", 0, -HUGE_VAL, HUGE_VAL);
    // The width has a floor of 0.01 and no ceiling; opacity is clamped to 0..1 with a default of
    // 0.6.
    ref.ancho = numero(r, "ancho", 10, 0.01, HUGE_VAL);
    ref.opacidad = numero(r, "opacidad", 0.6, 0, 1);
    ref.visible = salvoFalso(r, "visible");
    ref.bloqueada = marcaCampo(r, "bloqueada");
    const auto papel = r.find("papelMm");
    if (papel != r.end() && papel->is_object()) {
        const double ancho = numero(*papel, "ancho", 0, -HUGE_VAL, HUGE_VAL);
        const double alto = numero(*papel, "alto", 0, -HUGE_VAL, HUGE_VAL);
        // The paper size is kept only when both sides are positive; otherwise papelMm stays empty.
        if (ancho > 0 && alto > 0)
            ref.papelMm = QSizeF(ancho, alto);
    }
    ref.otros = desconocidas(r, {"archivo", "x", "y", "ancho", "opacidad", "visible", "bloqueada", "papelMm"});
    return ref;
}

} // namespace

QString ReferenciaDibujo::archivoId() const
{
    return textoCampo(archivo, "id");
}

// Returns a pointer into capas, or nullptr when the id is absent. The pointer is invalid once the
// vector is modified.
const CapaDibujo* Dibujo::capa(const QString& id) const
{
    const auto it = std::find_if(capas.begin(), capas.end(), [&](const CapaDibujo& c) { return c.id == id; });
    return it == capas.end() ? nullptr : &*it;
}

// Same contract as capa: a pointer into elementos, or nullptr.
const ElementoDibujo* Dibujo::elemento(const QString& id) const
{
    const auto it =
        std::find_if(elementos.begin(), elementos.end(), [&](const ElementoDibujo& e) { return e.id == id; });
    return it == elementos.end() ? nullptr : &*it;
}

// Sizes are in millimetres, longer side first; tamanoHoja swaps them for vertical orientation.
const std::vector<FormatoHoja>& formatosHoja()
{
    static const std::vector<FormatoHoja> formatos{
        {QStringLiteral("A4"), 297, 210},
        {QStringLiteral("A3"), 420, 297},
        {QStringLiteral("A2"), 594, 420},
        {QStringLiteral("A1"), 841, 594},
    };
    return formatos;
}

const std::vector<TipoAbertura>& tiposAbertura()
{
    static const std::vector<TipoAbertura> tipos{
        {QStringLiteral("puerta-simple"), QStringLiteral("Puerta simple"), true, 0.9},
        {QStringLiteral("puerta-doble"), QStringLiteral("Puerta doble"), true, 1.6},
        {QStringLiteral("puerta-corrediza"), QStringLiteral("Puerta corrediza"), true, 1.2},
        {QStringLiteral("puerta-plegable"), QStringLiteral("Puerta plegable"), true, 1.2},
        {QStringLiteral("ventana-simple"), QStringLiteral("Ventana simple"), false, 1.2},
        {QStringLiteral("ventana-doble"), QStringLiteral("Ventana doble (dos hojas)"), false, 1.8},
        {QStringLiteral("ventana-corrediza"), QStringLiteral("Ventana corrediza"), false, 1.8},
        {QStringLiteral("ventana-alta"), QStringLiteral("Ventana alta"), false, 1.2},
        {QStringLiteral("mampara"), QStringLiteral("Mampara"), false, 2.4},
        {QStringLiteral("ventanal"), QStringLiteral("Ventanal"), false, 3},
    };
    return tipos;
}

// Linear search by clave; returns nullptr for an unknown key.
const TipoAbertura* buscarTipoAbertura(const QString& clave)
{
    const auto& tipos = tiposAbertura();
    const auto it = std::find_if(tipos.begin(), tipos.end(), [&](const TipoAbertura& t) { return t.clave == clave; });
    return it == tipos.end() ? nullptr : &*it;
}

const std::vector<TramaPiso>& tramasPiso()
{
    static const std::vector<TramaPiso> tramas{
        {QStringLiteral("ninguna"), QStringLiteral("Sin trama")},
        {QStringLiteral("ceramico"), QStringLiteral("Cerámico / porcelanato")},
        {QStringLiteral("madera"), QStringLiteral("Piso de madera")},
        {QStringLiteral("piedra"), QStringLiteral("Piedra")},
        {QStringLiteral("alfombra"), QStringLiteral("Alfombra")},
        {QStringLiteral("concreto"), QStringLiteral("Concreto / cemento")},
        {QStringLiteral("cesped"), QStringLiteral("Césped")},
    };
    return tramas;
}

const std::vector<double>& escalasDibujo()
{
    static const std::vector<double> escalas{20, 25, 50, 75, 100, 125, 200, 250, 500};
    return escalas;
}

// The order matters: these are copied into new and normalised drawings, and the first id here is
// the one normalizarDibujo passes to normalizarElemento when the stored list is unusable.
const std::vector<CapaDibujo>& capasPredeterminadas()
{
    static const std::vector<CapaDibujo> capas{
        {QStringLiteral("c-ref"), QStringLiteral("Referencia")},
        {QStringLiteral("c-amb"), QStringLiteral("Ambientes")},
        {QStringLiteral("c-mur"), QStringLiteral("Muros y aberturas")},
        {QStringLiteral("c-mob"), QStringLiteral("Mobiliario y símbolos")},
        {QStringLiteral("c-ano"), QStringLiteral("Cotas y anotaciones")},
        {QStringLiteral("c-bos"), QStringLiteral("Boceto a mano alzada")},
    };
    return capas;
}

// A blank or whitespace-only name becomes "Dibujo sin título". formato, orientacion and escala are
// stored without checks, unlike in normalizarDibujo.
Dibujo nuevoDibujo(const QString& nombre, const QString& formato, const QString& orientacion, double escala)
{
    Dibujo d;
    const QString limpio = nombre.trimmed();
    d.nombre = limpio.isEmpty() ? QStringLiteral("Dibujo sin título") : limpio;
    d.formato = formato;
    d.orientacion = orientacion;
    d.escala = escala;
    d.capas = capasPredeterminadas();
    return d;
}

Dibujo normalizarDibujo(const Json& valor)
{
    Dibujo d;
    // The defaults are set before the type check, so non-object input still gets layers.
    d.capas = capasPredeterminadas();
    if (!valor.is_object())
        return d;
    if (esTexto(valor, "nombre"))
        d.nombre = texto(valor, "nombre");
    static const QStringList formatos{"A4", "A3", "A2", "A1", "personalizado"};
    const QString formato = texto(valor, "formato");
    // Unknown formats become A3. Any orientation other than exactly "vertical" becomes horizontal.
    d.formato = formatos.contains(formato) ? formato : QStringLiteral("A3");
    d.orientacion = texto(valor, "orientacion") == QLatin1String("vertical") ? QStringLiteral("vertical")
                                                                             : QStringLiteral("horizontal");
    const auto hoja = valor.find("hojaMm");
    const Json hojaMm = hoja != valor.end() && hoja->is_object() ? *hoja : Json::object();
    // hojaMm is read for every format. Missing sides default to A3 landscape (420 by 297), and
    // both are clamped to 50..5000.
    d.hojaMm = QSizeF(numero(hojaMm, "ancho", 420, 50, 5000), numero(hojaMm, "alto", 297, 50, 5000));
    // escala is clamped to 1..10000 with default 100; cuadricula to 0.01..100 with default 0.5;
    // iman is on unless stored as false.
    d.escala = numero(valor, "escala", 100, 1, 10000);
    static const QStringList fondos{"blanco", "cuadriculado", "transparente"};
    const QString fondo = texto(valor, "fondo");
    d.fondo = fondos.contains(fondo) ? fondo : QStringLiteral("blanco");
    d.cuadricula = numero(valor, "cuadricula", 0.5, 0.01, 100);
    d.iman = salvoFalso(valor, "iman");
    static const QStringList unidades{"m", "cm", "mm"};
    const QString unidad = texto(valor, "unidad");
    d.unidad = unidades.contains(unidad) ? unidad : QStringLiteral("m");
    // Layers are read before elements, so the id set handed to normalizarElemento holds the final,
    // de-duplicated layer ids.
    d.capas = leerCapas(valor);

    QSet<QString> capas;
    for (const CapaDibujo& c : d.capas)
        capas.insert(c.id);
    const auto elementos = valor.find("elementos");
    if (elementos != valor.end() && elementos->is_array()) {
        IdsUnicos ids(idsPresentes(*elementos));
        for (const Json& e : *elementos) {
            // normalizarElemento returns nothing for an entry it rejects, which is then skipped
            // without taking an index.
            auto elemento = normalizarElemento(e, capas, d.capas.front().id);
            if (!elemento)
                continue;
            elemento->id = ids.tomar(elemento->id, QStringLiteral("d"), qsizetype(d.elementos.size()));
            d.elementos.push_back(std::move(*elemento));
        }
    }

    const auto guias = valor.find("guias");
    if (guias != valor.end() && guias->is_array()) {
        IdsUnicos ids(idsPresentes(*guias));
        for (const Json& g : *guias) {
            // Guides whose orientacion is not exactly "v" or "h", including non-objects, are
            // dropped.
            const QString orientacion = g.is_object() ? texto(g, "orientacion") : QString();
            if (orientacion != QLatin1String("v") && orientacion != QLatin1String("h"))
                continue;
            GuiaDibujo guia;
            guia.id = ids.tomar(texto(g, "id"), QStringLiteral("g"), qsizetype(d.guias.size()));
            guia.orientacion = orientacion;
            guia.pos = numero(g, "pos", 0, -HUGE_VAL, HUGE_VAL);
            guia.otros = desconocidas(g, {"id", "orientacion", "pos"});
            d.guias.push_back(std::move(guia));
        }
    }
    d.referencia = leerReferencia(valor);
    d.proyectoId = texto(valor, "proyectoId");
    const QString miniatura = texto(valor, "miniatura");
    // The thumbnail is kept only when it is a data: image URL; any other text is discarded.
    if (miniatura.startsWith(QLatin1String("data:image/")))
        d.miniatura = miniatura;
    // This list must name every key read above; a key left out would also be kept in otros, though
    // agregarOtros would still let the written value win.
    d.otros = desconocidas(valor, {"nombre", "formato", "orientacion", "hojaMm", "escala", "fondo", "cuadricula",
                                   "iman", "unidad", "capas", "elementos", "guias", "referencia", "proyectoId",
                                   "miniatura"});
    // Last, so that an opening narrowed to a short wall is not widened again by the next read.
    d.elementos = ajustarAberturas(std::move(d.elementos));
    return d;
}

// Writes top-level keys in a fixed order. proyectoId, miniatura and referencia are omitted when
// empty or absent, and unknown keys are appended last.
Json dibujoAJson(const Dibujo& d)
{
    Json o = Json::object();
    o["nombre"] = d.nombre.toStdString();
    o["formato"] = d.formato.toStdString();
    o["orientacion"] = d.orientacion.toStdString();
    o["hojaMm"] = Json{{"ancho", d.hojaMm.width()}, {"alto", d.hojaMm.height()}};
    o["escala"] = d.escala;
    o["fondo"] = d.fondo.toStdString();
    o["cuadricula"] = d.cuadricula;
    o["iman"] = d.iman;
    o["unidad"] = d.unidad.toStdString();
    Json capas = Json::array();
    for (const CapaDibujo& c : d.capas) {
        Json capa{{"id", c.id.toStdString()},
                  {"nombre", c.nombre.toStdString()},
                  {"visible", c.visible},
                  {"bloqueada", c.bloqueada}};
        agregarOtros(capa, c.otros);
        capas.push_back(std::move(capa));
    }
    o["capas"] = std::move(capas);
    Json elementos = Json::array();
    for (const ElementoDibujo& e : d.elementos)
        elementos.push_back(elementoAJson(e));
    o["elementos"] = std::move(elementos);
    Json guias = Json::array();
    for (const GuiaDibujo& g : d.guias) {
        Json guia{{"id", g.id.toStdString()}, {"orientacion", g.orientacion.toStdString()}, {"pos", g.pos}};
        agregarOtros(guia, g.otros);
        guias.push_back(std::move(guia));
    }
    o["guias"] = std::move(guias);
    if (d.referencia) {
        const ReferenciaDibujo& r = *d.referencia;
        Json ref{{"archivo", r.archivo}, {"x", r.x},           {"y", r.y},
                 {"ancho", r.ancho},     {"opacidad", r.opacidad}, {"visible", r.visible},
                 {"bloqueada", r.bloqueada}};
        if (r.papelMm)
            ref["papelMm"] = Json{{"ancho", r.papelMm->width()}, {"alto", r.papelMm->height()}};
        agregarOtros(ref, r.otros);
        o["referencia"] = std::move(ref);
    }
    if (!d.proyectoId.isEmpty())
        o["proyectoId"] = d.proyectoId.toStdString();
    if (!d.miniatura.isEmpty())
        o["miniatura"] = d.miniatura.toStdString();
    agregarOtros(o, d.otros);
    return o;
}

Json normalizarDatosDibujo(const Json& valor)
{
    return dibujoAJson(normalizarDibujo(valor));
}

QSizeF tamanoHoja(const Dibujo& dibujo)
{
    // Custom sheets use hojaMm as stored, without swapping for orientation.
    if (dibujo.formato == QLatin1String("personalizado"))
        return dibujo.hojaMm;
    const auto& formatos = formatosHoja();
    auto it = std::find_if(formatos.begin(), formatos.end(),
                           [&](const FormatoHoja& f) { return f.clave == dibujo.formato; });
    // An unknown format falls back to the second entry, A3, which matches normalizarDibujo's
    // default.
    if (it == formatos.end())
        it = formatos.begin() + 1; // A3
    // For example, A4 with vertical orientation gives 210 by 297.
    return dibujo.orientacion == QLatin1String("vertical") ? QSizeF(it->alto, it->ancho) : QSizeF(it->ancho, it->alto);
}

QSizeF tamanoReal(const Dibujo& dibujo)
{
    const QSizeF mm = tamanoHoja(dibujo);
    return {papelAMetros(mm.width(), dibujo.escala), papelAMetros(mm.height(), dibujo.escala)};
}

// Takes metres. cm and mm multiply by 100 and 1000; any other unit, including an empty one, is
// shown in metres.
QString formatoLongitud(double metros, const QString& unidad)
{
    if (unidad == QLatin1String("cm"))
        return formatearNumeroFijo(metros * 100, 1) + QStringLiteral(" cm");
    if (unidad == QLatin1String("mm"))
        return formatearNumeroFijo(metros * 1000, 0) + QStringLiteral(" mm");
    return formatearNumeroFijo(metros, 2) + QStringLiteral(" m");
}

std::optional<double> leerLongitud(const QString& texto, const QString& unidadPredeterminada)
{
    // Accepts an optional minus sign, digits, an optional decimal part after a dot or comma, and
    // an optional unit in any case, with surrounding spaces. Forms such as "1e3", "+2" or "3 km"
    // are rejected.
    static const QRegularExpression forma(QStringLiteral(R"(\A\s*(-?[0-9]+(?:[.,][0-9]+)?)\s*(m|cm|mm)?\s*\z)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto encontrado = forma.match(texto);
    if (!encontrado.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double valor = encontrado.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(valor))
        return std::nullopt;
    // Without a unit the default applies, and a default other than cm or mm counts as metres. "25"
    // with default "cm" gives 0.25; "2,5 CM" gives 0.025.
    const QString unidad = encontrado.hasCaptured(2) ? encontrado.captured(2).toLower() : unidadPredeterminada;
    if (unidad == QLatin1String("cm"))
        return valor / 100;
    if (unidad == QLatin1String("mm"))
        return valor / 1000;
    return valor;
}

} // namespace vellisca
