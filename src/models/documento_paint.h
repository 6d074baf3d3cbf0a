#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace vellisca {

// An annotated plan (collection `paint`): a background picture or PDF page, or a blank sheet, with layers of
// annotations on top and an optional calibration.
namespace docPaint {

inline constexpr int version = 1;
inline const QString formatoProyecto = QStringLiteral("vellisca-paint");
inline const QString capaInicial = QStringLiteral("capa-1");
inline const QString nombreCapaInicial = QStringLiteral("Anotaciones");
inline const QString sinTitulo = QStringLiteral("Sin título");

} // namespace docPaint

// The document in its current shape, repaired where it can be: missing or broken fields take their defaults,
// numbers are clamped, malformed layers and annotations are dropped, annotations on a missing layer move to
// the first one. Throws Error for what is not an annotated plan at all (no `anotaciones` list, no positive
// size) and for a document of a newer version.
nlohmann::ordered_json normalizarDocPaint(const nlohmann::ordered_json& valor);

// The `.vepaint` file: the document with its background's bytes, so it opens on another computer.
QByteArray serializarProyectoPaint(const nlohmann::ordered_json& documento, const std::optional<QByteArray>& fondo);

struct ProyectoPaint {
    nlohmann::ordered_json documento;
    std::optional<QByteArray> fondo;
};

// Reads a `.vepaint` file; throws Error with the message for the user when it is not one.
ProyectoPaint leerProyectoPaint(const QByteArray& texto);

} // namespace vellisca
