#pragma once

#include <QString>

namespace vellisca {

enum class FaseEstudio { trabajo, descanso, descansoLargo };

// Stored and routed spelling of a phase: "trabajo", "descanso", "descanso-largo".
QString idFase(FaseEstudio fase);

// Minutes of each phase and how many work blocks come before a long break. Kept in memory only.
struct ConfiguracionEstudio {
    double trabajo = 25;
    double descanso = 5;
    double descansoLargo = 15;
    double cadaCuantos = 4;

    bool operator==(const ConfiguracionEstudio&) const = default;
};

// Where the study cycle stands. `restante` is in seconds and may carry fractions between ticks.
struct EstadoEstudio {
    FaseEstudio fase = FaseEstudio::trabajo;
    int completados = 0; // work blocks finished since the last reset
    double restante = 0;

    bool operator==(const EstadoEstudio&) const = default;
};

// Full length of a phase in seconds.
double duracionFase(FaseEstudio fase, const ConfiguracionEstudio& configuracion);

EstadoEstudio estadoInicial(const ConfiguracionEstudio& configuracion);

// The phase that follows, at its full length. Leaving a work phase counts it as completed.
EstadoEstudio siguienteFase(const EstadoEstudio& estado, const ConfiguracionEstudio& configuracion);

// Lets `segundos` pass. A phase that runs out gives way to the next one at full length: the excess is dropped,
// so a long pause of the computer never skips through several phases.
EstadoEstudio avanzar(const EstadoEstudio& estado, const ConfiguracionEstudio& configuracion, double segundos);

// "25:00": minutes and seconds, the seconds raised to the next whole one, never negative.
QString formatClock(double segundos);

} // namespace vellisca
