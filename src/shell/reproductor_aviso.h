#pragma once

namespace vellisca {

// Plays the study timer's end sound on the default audio output.
class ReproductorAviso {
public:
    // False when nothing was played: no audio device, or none that takes a format we can write. Never throws.
    static bool reproducir();
};

} // namespace vellisca
