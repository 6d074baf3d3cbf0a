#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace vellisca {

// A piece of a template: a box in fractions of the sheet's usable area and what goes in it. Lengths inside a
// piece (font sizes, radii, line widths, column gaps) are for an A1 sheet and scale with the panel.
struct PiezaPlantilla {
    enum class Tipo { titulo, cuerpo, etiqueta, conEstilo, imagen, rectangulo, elipse, linea, flecha, plano, grafico };
    Tipo tipo;
    double fx, fy, fw, fh;
    QString texto;  // the text of a text piece; the name of a frame, shape or plan
    double pt = 0;  // text size of T, B and L
    QString estilo; // the style id of S
    nlohmann::ordered_json opciones = nlohmann::ordered_json::object(); // text options over the kind's defaults
    QString relleno;
    QString trazo;  // stroke of a shape, colour of a line
    double radio = 0;
    double grosor = 0.6;
    QString grafico;
    QString tituloLeyenda;
    nlohmann::ordered_json items; // legend items, when the legend brings its own
};

struct PlantillaPanel {
    QString id;
    QString titulo;
    QString descripcion;
    nlohmann::ordered_json fondo;
    std::optional<nlohmann::ordered_json> textura;
    std::vector<PiezaPlantilla> piezas;
};

// The seventeen templates, in the order the screens list them.
const std::vector<PlantillaPanel>& panelTemplates();

// The panel laid out anew from the template: its elements replaced, background, texture, styles and template id
// set, everything else kept. Throws Error "Plantilla desconocida." for an unknown id.
nlohmann::ordered_json applyTemplate(const nlohmann::ordered_json& panel, const QString& plantilla);

// The first image frame of that name, which other modules fill; nothing when there is none.
std::optional<std::size_t> buscarMarco(const nlohmann::ordered_json& panel, const QString& nombre);
// The panel with that frame showing the file; unchanged when there is no such frame.
nlohmann::ordered_json rellenarMarco(const nlohmann::ordered_json& panel, const QString& nombre,
                                     const nlohmann::ordered_json& archivo,
                                     const QString& ajuste = QStringLiteral("rellenar"));

} // namespace vellisca
