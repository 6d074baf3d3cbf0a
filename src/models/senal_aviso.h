#pragma once

#include <vector>

namespace vellisca {

// The study timer's end sound: three short 880 Hz beeps. Kept apart from the audio output so it can be checked
// without a sound card.
struct SenalAviso {
    static constexpr double frecuencia = 880;
    static constexpr double inicios[3] = {0, 0.25, 0.5}; // seconds
    static constexpr double subida = 0.02;               // rises to the peak in this time
    static constexpr double caida = 0.2;                 // back to the floor by this time
    static constexpr double fin = 0.22;                  // each beep stops here
    static constexpr double piso = 0.0001;
    static constexpr double pico = 0.25;
    static constexpr int msHastaLiberar = 1200; // the audio output is let go after this

    // Gain at a time from the start of the sound: exponential rise and fall, 0 between the beeps.
    static double ganancia(double segundos);
    // Length of the whole sound in seconds.
    static double duracion() { return inicios[2] + fin; }
    // Mono samples in [-1, 1].
    static std::vector<float> muestras(int muestrasPorSegundo);
};

} // namespace vellisca
