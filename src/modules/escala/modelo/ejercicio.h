#pragma once

#include "models/escalas.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vellisca {

// One practice question: convert a real length to the plan or a plan length to reality.
struct Ejercicio {
    QString tipo;            // "real-plano" or "plano-real"
    Scale escala;            // 1:N with N a preset scale
    double valor = 0;        // the given measure
    QString unidadDato;      // "m" for real-plano, "mm" for plano-real
    QString unidadRespuesta; // "cm" for real-plano, "m" for plano-real
    QString enunciado;
    double solucion = 0;     // exact, in unidadRespuesta
};

// Uniform numbers in [0, 1).
using FuenteAleatoria = std::function<double()>;

// A new exercise; every choice comes from the source, in a fixed order, so a fixed sequence gives a fixed exercise.
Ejercicio generateExercise(const FuenteAleatoria& aleatorio);
// The program's own source.
FuenteAleatoria fuenteAleatoria();

// Within 1 % of the solution, never less than 0.005 in the answer's unit.
bool isCorrectAnswer(std::optional<double> respuesta, double solucion);

// The warnings for a wrong answer that is ten times too large or too small.
QStringList pistasRespuesta(double respuesta, double solucion);

// The worked solution the result shows.
QStringList pasosSolucion(const Ejercicio& ejercicio);

} // namespace vellisca
