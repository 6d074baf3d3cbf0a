/*
 * Runs a work-and-break timer whose state holds a phase, the number of finished work periods and
 * the seconds left. avanzar takes elapsed seconds off the remaining time and, once it runs out,
 * hands over to siguienteFase, which picks the next phase and refills it from the configuration's
 * lengths in minutes.
 */
#include "models/estado_estudio.h"

#include <algorithm>
#include <cmath>

namespace vellisca {

QString idFase(FaseEstudio fase)
{
    switch (fase) {
    case FaseEstudio::descanso:
        return QStringLiteral("descanso");
    case FaseEstudio::descansoLargo:
        return QStringLiteral("descanso-largo");
    case FaseEstudio::trabajo:
        break;
    }
    return QStringLiteral("trabajo");
}

double duracionFase(FaseEstudio fase, const ConfiguracionEstudio& configuracion)
{
    switch (fase) {
    case FaseEstudio::descanso:
        return 60 * configuracion.descanso;
    case FaseEstudio::descansoLargo:
        return 60 * configuracion.descansoLargo;
    case FaseEstudio::trabajo:
        break;
    }
    return 60 * configuracion.trabajo;
}

EstadoEstudio estadoInicial(const ConfiguracionEstudio& configuracion)
{
    return {FaseEstudio::trabajo, 0, duracionFase(FaseEstudio::trabajo, configuracion)};
}

EstadoEstudio siguienteFase(const EstadoEstudio& estado, const ConfiguracionEstudio& configuracion)
{
    EstadoEstudio siguiente = estado;
    if (estado.fase == FaseEstudio::trabajo) {
        siguiente.completados = estado.completados + 1;
        // With cadaCuantos 4 the fourth, eighth and later work periods lead to a long break;
        // values below 1 act as 1, so every break is long.
        const double cada = std::max(1.0, configuracion.cadaCuantos);
        siguiente.fase = std::fmod(siguiente.completados, cada) == 0 ? FaseEstudio::descansoLargo
                                                                      : FaseEstudio::descanso;
    } else {
        siguiente.fase = FaseEstudio::trabajo;
    }
    siguiente.restante = duracionFase(siguiente.fase, configuracion);
    return siguiente;
}

EstadoEstudio avanzar(const EstadoEstudio& estado, const ConfiguracionEstudio& configuracion, double segundos)
{
    if (estado.restante - segundos > 0) {
        EstadoEstudio siguiente = estado;
        siguiente.restante = estado.restante - segundos;
        return siguiente;
    }
    // Overrun is dropped: with 10 s left and 25 s elapsed the next phase starts full, and a call
    // changes phase at most once.
    return siguienteFase(estado, configuracion);
}

QString formatClock(double segundos)
{
    // Seconds round up, so 0.2 s shows 00:01; NaN and negatives give 00:00, and 3600 s gives
    // 60:00, as minutes are not wrapped into hours.
    const double total = std::isnan(segundos) ? 0 : std::max(0.0, std::ceil(segundos));
    const double minutos = std::floor(total / 60);
    const double resto = total - minutos * 60;
    return QStringLiteral("%1:%2")
        .arg(QString::number(minutos, 'f', 0).rightJustified(2, QLatin1Char('0')),
             QString::number(resto, 'f', 0).rightJustified(2, QLatin1Char('0')));
}

} // namespace vellisca
