/*
 * Builds a panel's typographic hierarchy and applies it to the panel's texts. Two static tables
 * hold the type scales and font pairs. A body size comes from the panel's shorter side, and six
 * styles are derived from that size and a scale ratio. Each style is a JSON object keyed by "id",
 * and texts link to it through their "estilo" field. The editing functions return a new panel:
 * they rebuild the "elementos" array, store the style list under "estilos", and pass the result
 * through normalizePanel. panelTextStyles feeds both setPanelStyles callers and linkUnstyledTexts
 * with stored or generated styles.
 */
#include "models/estilos_texto.h"

#include "models/panel.h"

#include <algorithm>
#include <cmath>

namespace vellisca {

using Json = nlohmann::ordered_json;
using namespace Qt::StringLiterals;

namespace {

// Rounds to the nearest half point, with ties going up: 10.3 becomes 20.6 + 0.5 = 21.1, floored to
// 21, giving 10.5; 10.2 gives 10.0.
double mediosPuntos(double x)
{
    return std::floor(x * 2 + 0.5) / 2;
}

// The eight attributes a style owns. applyTextStyle copies exactly these, so every style object
// must carry all of them.
const char* const atributos[] = {"fuente", "tamano", "peso", "cursiva", "mayusculas",
                                 "color",  "interlineado", "espaciado"};

Json normalizado(const Json& elemento)
{
    return *normalizeElement(elemento);
}

// The panel is normalized before its elements and styles are replaced, and again afterwards, so
// the new lists also pass normalizePanel's rules.
Json conElementos(const Json& panel, const Json& elementos, const std::vector<Json>& estilos)
{
    Json resultado = normalizePanel(panel);
    resultado["elementos"] = elementos;
    resultado["estilos"] = Json(estilos);
    return normalizePanel(resultado);
}

} // namespace

const std::vector<EscalaTipografica>& typeScales()
{
    // The equilibrada ratio is computed as 4/3 rather than written as 1.333, so its steps are
    // exact fourths.
    static const std::vector<EscalaTipografica> tabla = {
        {u"suave"_s, u"Suave (1,25 · tercera mayor)"_s, 1.25},
        {u"equilibrada"_s, u"Equilibrada (1,333 · cuarta justa)"_s, 4.0 / 3.0},
        {u"marcada"_s, u"Marcada (1,5 · quinta justa)"_s, 1.5},
        {u"aurea"_s, u"Áurea (1,618)"_s, 1.618},
    };
    return tabla;
}

const std::vector<ParFuentes>& fontPairs()
{
    // The first entry doubles as the fallback generateTextStyles uses for an unknown pair id, so
    // it must stay first.
    static const std::vector<ParFuentes> tabla = {
        {u"vellisca"_s, u"Vellisca (Montserrat)"_s, u"Montserrat"_s, u"Montserrat"_s},
        {u"moderna"_s, u"Moderna (Montserrat + Arial)"_s, u"Montserrat"_s, u"Arial"_s},
        {u"clasica"_s, u"Clásica (Georgia + Arial)"_s, u"Georgia"_s, u"Arial"_s},
        {u"editorial"_s, u"Editorial (Palatino + Helvetica)"_s, u"Palatino Linotype"_s, u"Helvetica Neue"_s},
        {u"tecnica"_s, u"Técnica (Arial + Courier)"_s, u"Arial"_s, u"Courier New"_s},
        {u"impacto"_s, u"Impacto (Impact + Verdana)"_s, u"Impact"_s, u"Verdana"_s},
    };
    return tabla;
}

double templateScaleFactor(const Json& panel)
{
    // Example: an A1 sheet of 594 × 841 gives 1; an A2 sheet of 420 × 594 gives about 0.707.
    // Throws if either dimension is missing.
    return std::min(panel.at("ancho").get<double>(), panel.at("alto").get<double>()) / 594;
}

double suggestedBodySize(const Json& panel)
{
    // Example: A2 gives 0.707 × 16 = 11.31, rounded to 11.5. A3 (297 wide) gives 8, which is
    // raised to the floor of 9.
    return std::max(9.0, mediosPuntos(templateScaleFactor(panel) * 16));
}

std::vector<Json> generateTextStyles(double cuerpo, double razon, const QString& par)
{
    const auto& pares = fontPairs();
    const auto encontrado =
        std::find_if(pares.begin(), pares.end(), [&](const ParFuentes& p) { return p.id == par; });
    // An id not in the table falls back to the first pair.
    const ParFuentes& fuentes = encontrado == pares.end() ? pares.front() : *encontrado;
    const std::string titulos = fuentes.titulos.toStdString();
    const std::string texto = fuentes.cuerpo.toStdString();
    // Size k steps along the scale. With body 16 and ratio 1.5: r(4) = 81, r(2) = 36, r(1) = 24,
    // r(-1) = 10.67 → 10.5, r(-0.5) = 13.06 → 13.
    const auto r = [&](double k) { return mediosPuntos(cuerpo * std::pow(razon, k)); };
    // Every style starts from the same defaults, then `otros` overrides single keys. Overridden
    // keys keep their place in the ordered object.
    const auto estilo = [](const char* id, const char* nombre, const std::string& fuente, double tamano, int peso,
                           Json otros) {
        Json e{{"id", id},       {"nombre", nombre},  {"fuente", fuente},          {"tamano", numeroJson(tamano)},
               {"peso", peso},   {"cursiva", false},  {"mayusculas", false},       {"color", "#111111"},
               {"interlineado", 1.2}, {"espaciado", 0}};
        for (const auto& [clave, valor] : otros.items())
            e[clave] = valor;
        return e;
    };
    // The two smallest styles are held at 6 points or more, so a small body size with a steep
    // ratio cannot shrink them further.
    return {
        estilo("titulo", "Título", titulos, r(4), 800, {{"interlineado", 1.05}, {"espaciado", -10}}),
        estilo("subtitulo", "Subtítulo", titulos, r(2), 700, {{"interlineado", 1.1}}),
        estilo("encabezado", "Encabezado", titulos, r(1), 700, {{"mayusculas", true}, {"espaciado", 40}}),
        estilo("cuerpo", "Cuerpo de texto", texto, cuerpo, 400,
               {{"color", "#333333"}, {"interlineado", 1.4}}),
        estilo("pie", "Pie de imagen", texto, std::max(6.0, r(-1)), 400,
               {{"color", "#4a4a4a"}, {"cursiva", true}, {"interlineado", 1.3}}),
        estilo("rotulo", "Rótulo / etiqueta", titulos, std::max(6.0, r(-0.5)), 700,
               {{"mayusculas", true}, {"espaciado", 100}, {"color", "#4a4a4a"}}),
    };
}

std::vector<Json> panelTextStyles(const Json& panel)
{
    const auto it = panel.find("estilos");
    if (it != panel.end() && it->is_array() && !it->empty())
        return it->get<std::vector<Json>>();
    // Used when "estilos" is missing, is not an array, or is empty. The generated set uses ratio
    // 1.5 and the default font pair.
    return generateTextStyles(suggestedBodySize(panel), 1.5);
}

Json applyTextStyle(const Json& texto, const Json& estilo)
{
    Json resultado = texto;
    // Throws if the style lacks any of the eight attributes.
    for (const char* clave : atributos)
        resultado[clave] = estilo.at(clave);
    resultado["estilo"] = estilo.at("id");
    return normalizado(resultado);
}

Json setPanelStyles(const Json& panel, const std::vector<Json>& estilos, const RetoqueTexto& despues)
{
    Json elementos = Json::array();
    for (const Json& e : panel.at("elementos")) {
        const auto estilo = e.find("estilo");
        // Only text elements whose "estilo" matches an id in the new list are restyled. A text
        // linked to an id absent from the list is copied unchanged and keeps its link.
        const auto propio = e.at("tipo") == "texto" && estilo != e.end()
                                ? std::find_if(estilos.begin(), estilos.end(),
                                               [&](const Json& s) { return s.at("id") == *estilo; })
                                : estilos.end();
        if (propio == estilos.end()) {
            elementos.push_back(e);
            continue;
        }
        const Json restilado = applyTextStyle(e, *propio);
        // The optional hook sees each restyled text before it is stored.
        elementos.push_back(despues ? despues(restilado) : restilado);
    }
    return conElementos(panel, elementos, estilos);
}

Json linkUnstyledTexts(const Json& panel)
{
    const std::vector<Json> estilos = panelTextStyles(panel);
    Json elementos = Json::array();
    for (Json e : panel.at("elementos")) {
        // Texts already linked are left alone, even when their id is not among the styles.
        if (e.at("tipo") == "texto" && !e.contains("estilo") && !estilos.empty()) {
            const double tamano = e.at("tamano").get<double>();
            const Json* cercano = nullptr;
            double mejor = INFINITY;
            for (const Json& estilo : estilos) {
                // The distance is the absolute log of the size ratio, so being 10% too big or too
                // small counts the same. Example for size 12: |ln(10.5/12)| = 0.134 and
                // |ln(13/12)| = 0.080, so 13 wins. The strict < keeps the earlier style on a tie.
                const double distancia = std::fabs(std::log(estilo.at("tamano").get<double>() / tamano));
                if (distancia < mejor) {
                    mejor = distancia;
                    cercano = &estilo;
                }
            }
            // Only the link is added, not the style's attributes, so the text keeps its current
            // look.
            e["estilo"] = cercano->at("id");
            e = normalizado(e);
        }
        elementos.push_back(e);
    }
    // The styles are stored even when they were only generated, so the panel now owns the set its
    // texts link to.
    return conElementos(panel, elementos, estilos);
}

} // namespace vellisca
