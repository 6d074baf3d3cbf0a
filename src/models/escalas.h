#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vellisca {

// a:b: a units on paper stand for b units in reality.
struct Scale {
    double numerador = 1;
    double denominador = 100;

    friend bool operator==(const Scale&, const Scale&) = default;
};

// Step-by-step working of a conversion, as the screens show it.
struct Explicacion {
    QString formula;
    QStringList pasos;
    QString resumen;
};

// The quick-pick denominators: chips, comparison rows, exercises.
const std::vector<double>& presetScales();
// The normalized denominators from 1 to 10000, ascending.
const std::vector<double>& normalizedScales();

Scale makeScale(double denominador, double numerador = 1);
bool isValidScale(const Scale& escala);
// a ÷ b; throws Error for an invalid scale.
double scaleRatio(const Scale& escala);
// "1:100", "1.5:100" (each side with at most 4 decimals).
QString formatScale(const Scale& escala);
// "125", "1:125", "1/125", "1,5:100"; nothing unless the text is exactly that and the scale is valid.
std::optional<Scale> parseScale(const QString& texto);

// Length on paper of a real length, in the output unit, trimmed. Throws for a non-finite or negative value.
double realToPlan(double valor, const QString& unidad, const Scale& escala, const QString& unidadSalida);
// Real length of a length measured on paper, in the output unit, trimmed. Throws like realToPlan.
double planToReal(double valor, const QString& unidad, const Scale& escala, const QString& unidadSalida);
// N such that the drawing is at 1:N. Throws for invalid values and for a paper measure of zero.
double scaleFromMeasures(double papel, const QString& unidadPapel, double real, const QString& unidadReal);

Explicacion explainRealToPlan(double valor, const QString& unidad, const Scale& escala, const QString& unidadSalida);
Explicacion explainPlanToReal(double valor, const QString& unidad, const Scale& escala, const QString& unidadSalida);

// The list element closest to x; on a tie the earlier one. The list must not be empty.
double nearestScale(double x, const std::vector<double>& lista);

} // namespace vellisca
