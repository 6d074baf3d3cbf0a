#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace vellisca {

// A segment marked on an image (pixels) and its known real length.
struct ReferenciaCalibracion {
    QPointF p1;
    QPointF p2;
    double longitud = 0;
    QString unidad = QStringLiteral("m"); // mm, cm or m
};

// Makes an image measurable: the real millimetres one pixel stands for. Stored inside plan and annotation
// records, so its JSON keys are part of their files.
struct Calibracion {
    ReferenciaCalibracion referencia;
    std::optional<ReferenciaCalibracion> comprobacion; // a second length that only checks the first
    double mmPorPx = 0;
    QString fecha;                          // ISO 8601 UTC with milliseconds
    std::optional<QString> origen;          // "escala-pdf" when it comes from a PDF's drawing scale
    std::optional<QString> escalaDibujo;    // with "escala-pdf": "1:100"
};

enum class NivelCalibracion { ok, info, advertencia, error }; // best to worst

struct EvaluacionCalibracion {
    NivelCalibracion nivel = NivelCalibracion::ok;
    QStringList mensajes;
    std::optional<double> diferencia; // relative difference of the two references (0.02 is 2 %)
};

inline constexpr double toleranciaComprobacion = 0.02;

QString nombreNivel(NivelCalibracion nivel); // "ok", "info", "advertencia", "error"

// Millimetres per pixel of one reference. Throws Error when its points coincide or its length is not above zero.
double referenceMmPerPx(const ReferenciaCalibracion& referencia);

// A calibration from a marked reference; the check is kept as given and judged only by assessCalibration.
// An empty date stands for now.
Calibracion createCalibration(const ReferenciaCalibracion& referencia,
                              const std::optional<ReferenciaCalibracion>& comprobacion = std::nullopt,
                              const QString& fecha = {});

// A calibration from a PDF page rendered at mmPapelPorPx paper millimetres per pixel and drawn at
// numerador:denominador. Throws "Escala no válida." unless all three are finite and above zero.
Calibracion calibrationFromPdfScale(double mmPapelPorPx, double numerador, double denominador,
                                    const QString& fecha = {});

// How far the calibration can be trusted, with the reasons. Throws what referenceMmPerPx throws for a bad check.
EvaluacionCalibracion assessCalibration(const std::optional<Calibracion>& calibracion,
                                        double tolerancia = toleranciaComprobacion);

// Real measures of pixel geometry: lengths in a length unit, areas in square metres.
double measuredDistance(const Calibracion& calibracion, const QPointF& p1, const QPointF& p2, const QString& unidad);
double measuredLength(const Calibracion& calibracion, const std::vector<QPointF>& puntos, bool cerrada,
                      const QString& unidad);
double measuredArea(const Calibracion& calibracion, const std::vector<QPointF>& puntos);

// The stored form: referencia, comprobacion (when there is one), mmPorPx, fecha, origen, escalaDibujo.
nlohmann::ordered_json calibracionAJson(const Calibracion& calibracion);
// Reads a stored calibration, repairing what can be repaired: a malformed check is dropped, a missing or broken
// mmPorPx is computed again from the reference. Nothing when the reference itself is unusable.
std::optional<Calibracion> leerCalibracion(const nlohmann::ordered_json& valor);

} // namespace vellisca
