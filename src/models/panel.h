#pragma once

#include "models/laminas.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace vellisca {

// A presentation sheet (collection `paneles`): a paper size with positioned elements, in millimetres from the
// top-left corner. Panels live as their JSON record; everything below takes and returns whole records and never
// changes its arguments.
namespace panel {

inline const QString sinTitulo = QStringLiteral("Panel sin título");
inline const QString mensajeTamano = QStringLiteral("El tamaño personalizado debe estar entre 50 y 5000 mm por lado.");
inline constexpr double mmPorPunto = 0.35277777777777775;

} // namespace panel

// The sheet of a format (`A0` … `A4`, `personalizado`) and orientation (`vertical`, `horizontal`); a custom size
// defaults to 600 × 900 and takes its width from the orientation. Throws Error when a custom side is outside
// 50..5000 mm.
TamanoMm panelSheetSize(const QString& formato, const QString& orientacion,
                        std::optional<TamanoMm> personalizado = std::nullopt);
double defaultPanelMargin(double ancho, double alto);

nlohmann::ordered_json createPanel(const QString& nombre, const QString& formato = QStringLiteral("A1"),
                                   const QString& orientacion = QStringLiteral("vertical"),
                                   std::optional<TamanoMm> personalizado = std::nullopt);

// Any value to a complete panel in its key order. An element or guide without an id, or repeating one already
// used, gets `el-{n}` or `g-{n}` from its place in the list (a suffix added while that is taken), so two reads of
// one record agree and every id is unique.
nlohmann::ordered_json normalizePanel(const nlohmann::ordered_json& valor);
// One element, or nothing when it is not of a known kind. A missing id gets a fresh `newElementId`.
std::optional<nlohmann::ordered_json> normalizeElement(const nlohmann::ordered_json& valor);
std::optional<nlohmann::ordered_json> normalizeTextStyle(const nlohmann::ordered_json& valor);
// A file reference, or nothing unless its `id` is a content identifier (64 lower-case hex digits).
std::optional<nlohmann::ordered_json> normalizeFileRef(const nlohmann::ordered_json& valor);

// prefix-{ms base 36}-{counter base 36}{4 random base-36 characters}.
QString newElementId(const QString& prefijo = QStringLiteral("el"));

// The constructors lay their options over the kind's defaults and return a normalised element with a new id.
nlohmann::ordered_json newImageElement(double x, double y, double ancho, double alto,
                                       const std::optional<nlohmann::ordered_json>& archivo = std::nullopt,
                                       const QString& nombre = QString());
nlohmann::ordered_json newTextElement(double x, double y, const QString& texto = QStringLiteral("Texto"),
                                      const nlohmann::ordered_json& opciones = nlohmann::ordered_json::object());
nlohmann::ordered_json newShapeElement(const QString& forma, double x, double y, double ancho, double alto,
                                       const nlohmann::ordered_json& opciones = nlohmann::ordered_json::object());
// `region` as {x, y, ancho, alto} in metres of the drawing; an empty `dibujoId` makes an empty plan frame.
nlohmann::ordered_json newPlanElement(double x, double y, double ancho, double alto, const QString& dibujoId,
                                      const nlohmann::ordered_json& region,
                                      const QString& nombre = QStringLiteral("Plano"));
nlohmann::ordered_json newGraphicElement(const QString& grafico, double x, double y, double ancho, double alto,
                                         const nlohmann::ordered_json& opciones = nlohmann::ordered_json::object());

// Every element keeps its centre in proportion and scales by the smaller factor; margins scale with it, guides
// with their own axis. Throws Error like panelSheetSize.
nlohmann::ordered_json changePanelFormat(const nlohmann::ordered_json& panel, const QString& formato,
                                         const QString& orientacion,
                                         std::optional<TamanoMm> personalizado = std::nullopt);

// The image files of the frames, then of the background, once per id.
std::vector<nlohmann::ordered_json> panelImageFiles(const nlohmann::ordered_json& panel);
// Visible image frames that still wait for a picture.
std::vector<nlohmann::ordered_json> emptyImageFrames(const nlohmann::ordered_json& panel);
QStringList panelDrawingIds(const nlohmann::ordered_json& panel);

// The colour a stored field is drawn in: any colour the colour rule reads, alpha kept; five or seven digits, a
// missing or any other value draw as the field's default.
QColor colorPanel(const nlohmann::ordered_json& valor, const QColor& porDefecto);

// A number as JSON, written whole when it is whole (15, not 15.0), so records read as they were written.
nlohmann::ordered_json numeroJson(double x);

} // namespace vellisca
