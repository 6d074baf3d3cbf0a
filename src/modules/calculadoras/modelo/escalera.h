#pragma once

#include <QString>

namespace vellisca {

// What the student knows about a straight flight, in centimetres.
struct DatosEscalera {
    double altura = 0;           // floor to floor
    double contrapasoMaximo = 0; // the tallest riser they accept
    double objetivoBlondel = 0;  // the 2C + P they aim for
};

// A straight flight without landings. Counts are whole numbers kept as doubles so that absurd inputs give an
// infinite count on screen instead of overflowing an integer.
struct Escalera {
    double contrapasos = 0;
    double pasos = 0;
    double contrapaso = 0;         // cm
    double paso = 0;               // cm
    double blondel = 0;            // 2C + P, cm
    double longitudHorizontal = 0; // cm
    double angulo = 0;             // degrees
    QString formula;
};

// Sizes the flight by Blondel's rule. Throws vellisca::Error when a measure is not above zero or the tread would
// come out negative. Minimum and maximum sizes are not checked: they belong to the regulations.
Escalera stairOf(const DatosEscalera& datos);

} // namespace vellisca
