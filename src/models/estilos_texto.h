#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

namespace vellisca {

// The typographic hierarchy of a panel: six named text styles that texts link to, generated from a body size, a
// type-scale ratio and a pair of fonts.

struct EscalaTipografica {
    QString id;
    QString titulo;
    double razon;
};
const std::vector<EscalaTipografica>& typeScales();

struct ParFuentes {
    QString id;
    QString titulo;
    QString titulos; // heading font
    QString cuerpo;  // body font
};
const std::vector<ParFuentes>& fontPairs();

// min(ancho, alto) / 594: lengths given for an A1 sheet times this fit the panel.
double templateScaleFactor(const nlohmann::ordered_json& panel);
// In half points, never under 9.
double suggestedBodySize(const nlohmann::ordered_json& panel);
// titulo, subtitulo, encabezado, cuerpo, pie, rotulo; an unknown pair reads as `vellisca`.
std::vector<nlohmann::ordered_json> generateTextStyles(double cuerpo, double razon,
                                                       const QString& par = QStringLiteral("vellisca"));
// The panel's own styles, else the ones generated for its size.
std::vector<nlohmann::ordered_json> panelTextStyles(const nlohmann::ordered_json& panel);
// The style's eight text attributes copied into the text, which links to it.
nlohmann::ordered_json applyTextStyle(const nlohmann::ordered_json& texto, const nlohmann::ordered_json& estilo);

using RetoqueTexto = std::function<nlohmann::ordered_json(const nlohmann::ordered_json&)>;
// Stores the styles; every text linked to one of them is restyled and then passed to `despues`.
nlohmann::ordered_json setPanelStyles(const nlohmann::ordered_json& panel,
                                      const std::vector<nlohmann::ordered_json>& estilos,
                                      const RetoqueTexto& despues = {});
// Stores panelTextStyles and links every unlinked text to the style nearest its size (logarithmically; the
// earlier style on a tie), without changing how it looks.
nlohmann::ordered_json linkUnstyledTexts(const nlohmann::ordered_json& panel);

} // namespace vellisca
