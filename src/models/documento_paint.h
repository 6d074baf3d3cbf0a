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

// The picture under a plan: an image, or one page of a PDF rendered at `ppp`.
struct FondoPlano {
    QString archivoId; // content id in the file store
    QString tipo = QStringLiteral("imagen"); // imagen or pdf
    QString nombreOriginal;
    // A PDF page only:
    int pagina = 1;
    double ppp = 150;
    std::optional<double> mmPapelPorPx;
    struct Papel {
        double ancho = 0;
        double alto = 0;
        bool operator==(const Papel&) const = default;
    };
    std::optional<Papel> papelMm;

    bool esPdf() const { return tipo == QLatin1String("pdf"); }
    bool operator==(const FondoPlano&) const = default;
};

// An annotated plan's top-level fields. Layers and annotations stay as their JSON lists.
struct PlanoAnotado {
    int version = docPaint::version;
    QString nombre = docPaint::sinTitulo;
    double ancho = 0;
    double alto = 0;
    std::optional<FondoPlano> fondo; // none: a blank sheet
    nlohmann::ordered_json capas = nlohmann::ordered_json::array();
    nlohmann::ordered_json anotaciones = nlohmann::ordered_json::array();
    nlohmann::ordered_json calibracion; // null when not calibrated
    nlohmann::ordered_json otros = nlohmann::ordered_json::object(); // fields of other versions, in their order

    // The document in its current shape, repaired where it can be: missing or broken fields take their defaults,
    // numbers are clamped, malformed layers and annotations are dropped, annotations on a missing layer move to
    // the first one. Throws Error for what is not an annotated plan at all (no `anotaciones` list, no positive
    // size) and for a document of a newer version.
    static PlanoAnotado desdeJson(const nlohmann::ordered_json& valor);
    // A new document of that size with its first layer and no annotations; a blank name reads as "Sin título".
    static PlanoAnotado nuevo(const QString& nombre, double ancho, double alto, std::optional<FondoPlano> fondo);
    // version, nombre, ancho, alto, fondo, capas, anotaciones, calibracion, then the fields of other versions.
    nlohmann::ordered_json aJson() const;
    bool operator==(const PlanoAnotado&) const = default;
};

// The name a stored plan is shown by, read as stored: its name, or "Sin título" when it is blank or missing.
QString nombreVisiblePlano(const nlohmann::ordered_json& datos);

// What a list of plans shows of a stored plan, read as stored, so that a plan that would not open is still listed.
struct ResumenPlano {
    QString nombre; // as nombreVisiblePlano
    int anotaciones = 0;
    bool calibrado = false;
};
ResumenPlano resumenPlano(const nlohmann::ordered_json& datos);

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
