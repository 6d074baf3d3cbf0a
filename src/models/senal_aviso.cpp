#include "models/senal_aviso.h"

#include <cmath>
#include <numbers>

namespace vellisca {

namespace {

// An exponential ramp between two positive values, as audio envelopes are usually drawn.
double rampa(double desde, double hasta, double fraccion)
{
    return desde * std::pow(hasta / desde, fraccion);
}

} // namespace

double SenalAviso::ganancia(double segundos)
{
    for (const double inicio : inicios) {
        const double t = segundos - inicio;
        if (t < 0 || t >= fin)
            continue;
        if (t < subida)
            return rampa(piso, pico, t / subida);
        if (t < caida)
            return rampa(pico, piso, (t - subida) / (caida - subida));
        return piso;
    }
    return 0;
}

std::vector<float> SenalAviso::muestras(int muestrasPorSegundo)
{
    if (muestrasPorSegundo <= 0)
        return {};
    const auto cantidad = static_cast<std::size_t>(std::ceil(duracion() * muestrasPorSegundo));
    std::vector<float> resultado(cantidad);
    for (std::size_t i = 0; i < cantidad; ++i) {
        const double t = double(i) / muestrasPorSegundo;
        // Each beep is its own oscillator starting at phase zero.
        double tono = 0;
        for (const double inicio : inicios)
            if (t >= inicio && t < inicio + fin)
                tono = std::sin(2 * std::numbers::pi * frecuencia * (t - inicio));
        resultado[i] = static_cast<float>(ganancia(t) * tono);
    }
    return resultado;
}

} // namespace vellisca
